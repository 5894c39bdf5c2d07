// The exchange commands: a host model written as DXF or DWG (model-export, or through a session by
// the file's ending, model-write), and a DXF or DWG file read into a new model (model-import).
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/vlkhost/commands.h"

namespace vlkhost {

namespace {

// Whether a file's name ends in ".dxf" or ".dwg", in any case.
bool drawing_name(std::string_view path) {
    const auto ends_in = [&path](std::string_view ending) {
        return path.size() > ending.size() &&
               std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return ends_in(".dxf") || ends_in(".dwg");
}

// After a failed exchange, the run log it wrote, where its declarations put it (the folder of
// VLKDXF.INITIALIZE.LOG_DIRECTORY, a leading $NAME read from the environment, and the exchange
// file's name with ".log"): named when it is there, since the error's text only says "its run log".
void name_exchange_log(std::string_view file) {
    const auto d = host::decl::find("VLKDXF", "VLKDXF.INITIALIZE.LOG_DIRECTORY");
    if (!d || d->values.empty()) return;
    std::string dir = d->values[0];
    if (dir.starts_with('$')) {
        const std::size_t slash = std::min(dir.find('/'), dir.size());
        const char* v = std::getenv(dir.substr(1, slash - 1).c_str());
        dir = std::string(v ? v : "") + dir.substr(slash);
    }
    const std::filesystem::path name = std::filesystem::path(file).filename().replace_extension(".log");
    const std::filesystem::path log = dir.empty() ? name : std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(log, ec)) std::fprintf(stderr, "vlkhost: the exchange's run log is %s\n", log.c_str());
}

// Where a viewer finds an exported model's drafts: in paper space as the shipped declarations
// ask, on a layout tab, where a viewer opening the model tab sees none of it.
std::string where_drawn(int n) {
    const host::model::Model* m = host::model::slot(n);
    bool drafts = false;
    for (int e = 1; m && e <= m->elements() && !drafts; ++e) drafts = host::model::is_kind(*m, e, host::model::kind::kDraft);
    if (!drafts) return {};
    const auto d = host::decl::find("VLKDXF", "VLKDXF.EXPORT.DRAFT");
    const bool model_space = d && !d->values.empty() && d->values[0] == "model";
    return model_space ? "; its drafts are in model space" : "; its drafts are in paper space (a layout tab, not the model tab)";
}

}  // namespace

// The model writer's road for ".dxf" and ".dwg": the exchange module's WG1WRI, bound by name.
int model_export(const char* library, const char* name, const char* file) {
    if (!model_name_fits(name)) return 1;
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const int n = 1, zero = 0;
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size()))
        return report(ier);
    const std::string_view path(file);
    if (path.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return 1;
    }
    // The exchange tells DXF from DWG by the name's ending alone: any other ending would get a
    // DXF under a name that says something else.
    if (!drawing_name(path)) {
        std::fprintf(stderr, "vlkhost: %s: the exchange writes files ending in \".dxf\" or \".dwg\"\n", file);
        return 1;
    }
    host::Fixed<1024> field(path);
    static const host::Bound<int(const int*, const int*, const int*, char*, int*, std::size_t)>
        wg1wri{"DREXIM", "WG1WRI"};
    const int overwrite = 1, length = static_cast<int>(path.size());
    if (wg1wri(&n, &overwrite, &length, field.data(), &ier, field.size()) || ier) {
        report(ier);
        name_exchange_log(path);
        return 1;
    }
    std::printf("model %s exported to %.*s%s\n", name, length, field.data(), where_drawn(1).c_str());
    return 0;
}

// The session's road: the model read into the session and written through a file reference, which
// picks the writer by the name's ending.
int model_write(const char* library, const char* name, const char* file) {
    if (!model_name_fits(name)) return 1;
    const std::string_view to(file);
    if (to.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return 1;
    }
    // The exchange writes a blank of the name as "_": another file than the one named would be
    // written and reported as FILE.
    if ((to.ends_with(".dxf") || to.ends_with(".dwg")) && to.find(' ') != std::string_view::npos) {
        std::fprintf(stderr, "vlkhost: a DXF or DWG file name cannot hold a blank: %s\n", file);
        return 1;
    }
    int ier = 0, number = 0;
    if (!read_into_session(library, name, &number, &ier)) return 1;
    const int zone = 0, overwrite = 1, to_length = static_cast<int>(to.size());
    if (g7mwri(&number, &zone, "FILE", &to_length, to.data(), &overwrite, &ier, 4, to.size()) || ier) {
        // The session's number for a name whose ending it writes no file of.
        constexpr int kUnknownType = 20001;
        if (ier == kUnknownType)
            std::fprintf(stderr, "vlkhost: %s: the session writes files ending in \".dxf\" or \".dwg\" (the exchange "
                         "module), \".wrl\" (VRML), \".vlm\" or no ending (the host's own)\n", file);
        report(ier);
        name_exchange_log(to);
        return 1;
    }
    std::printf("model %s read into the session and written to %s%s\n", name, file,
                (to.ends_with(".dxf") || to.ends_with(".dwg")) ? where_drawn(number).c_str() : "");
    return 0;
}

// The model reader's road for ".dxf" and ".dwg": a new model filled by the exchange module's
// WG2REA, bound by name, then written into the library.
int model_import(const char* file, const char* library, const char* name) {
    if (!model_name_fits(name)) return 1;
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const std::string_view path(file);
    if (path.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return 1;
    }
    // Said here, as the exchange would say it only after a run log of its own: it would read any
    // other ending as DXF.
    if (!drawing_name(path)) {
        std::fprintf(stderr, "vlkhost: %s: the exchange reads files ending in \".dxf\" or \".dwg\"\n", file);
        return 1;
    }
    std::error_code ec;
    std::FILE* f = std::filesystem::is_directory(file, ec) ? nullptr : std::fopen(file, "rb");
    if (!f) {
        std::fprintf(stderr, "vlkhost: %s cannot be read (%s); no model written\n", file,
                     ec || !std::filesystem::is_directory(file, ec) ? std::strerror(errno) : "a folder");
        return 1;
    }
    std::fclose(f);
    const int n = 1, one = 1;
    host::model::put(n, host::model::make_model(100000.0, 1.0));
    const host::Fixed<1024> field(path);
    static const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)> wg2rea{
        "DREXIM", "WG2REA"};
    const int length = static_cast<int>(path.size());
    // An import that left entities out still gives the model what it made, and says so last.
    if (wg2rea(&n, &length, field.data(), &ier, field.size()) || (ier && ier != host::err::kExchangeLeftOut)) {
        report(ier);
        name_exchange_log(path);
        return 1;
    }
    const bool partial = ier == host::err::kExchangeLeftOut;
    const std::string loss = partial ? host::error_message(ier) : std::string();
    if (partial) guerjo();
    const host::Fixed<host::kModelNameLen> model(name);
    ier = 0;
    // Not in the middle of another command's read and write of the model.
    LibraryHold hold;
    if (!hold_library(library, hold)) return 1;
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size()))
        return report(ier);
    std::printf("%s imported into model %s of %s: %d elements\n", file, name, library,
                host::model::slot(n)->elements());
    if (partial) {
        std::printf("not all of %s was imported: %s\n", file, loss.c_str());
        std::fflush(stdout);
        name_exchange_log(path);
        return 1;
    }
    return 0;
}

}  // namespace vlkhost
