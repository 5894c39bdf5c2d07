// The model commands (model-build, model-print) and the library helpers every family uses: a
// library's DD name, its models read into slot 1 or into a session, and written back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "host/files.h"
#include "host/mmsession/session_start.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/vlkhost/commands.h"

namespace vlkhost {

bool hold_library(const char* library, LibraryHold& hold) {
    host::Name8 ddn;
    int ier = 0;
    if (!library_ddn(library, ddn, &ier)) {
        if (ier) report(ier);
        return false;
    }
    const std::string dir = host::model::library_dir(ddn.text());
    hold.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (hold.fd < 0 || ::flock(hold.fd, LOCK_EX) != 0) {
        std::fprintf(stderr, "vlkhost: library %s cannot be held: %s\n", library, std::strerror(errno));
        return false;
    }
    return true;
}

// Writes the model of slot 1 back into its library.
int write_back(const host::Name8& ddn, const char* library, const char* name) {
    const int slot = 1, one = 1;
    int ier = 0;
    // The call is a step done: its object-layer changes are accepted, so that what a deleted
    // object held goes from the model before it is saved.
    host::objects::checkpoint();
    // A model the library could not read back is not written over the one it holds.
    if (const host::model::Model* m = host::model::slot(slot)) {
        if (const std::string why = host::model::check(*m); !why.empty()) {
            report(host::post_error(host::model::err::kModelBroken, {why}, {slot}));
            std::fprintf(stderr, "vlkhost: model %s not saved\n", name);
            return 1;
        }
    }
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimwri(&slot, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("model %s saved into %s\n", name, library);
    return 0;
}

// The DD name of a library, through the host.
bool library_ddn(const char* library, host::Name8& ddn, int* ier) {
    const auto field = host::Fixed<host::kLibraryLen>::make(library);
    if (!field) {
        std::fprintf(stderr, "vlkhost: library name longer than %zu characters: %s (name the folder in "
                     "VELKA_LIBRARIES)\n", host::kLibraryLen, library);
        *ier = 0;
        return false;
    }
    const host::Fixed<host::kLibraryLen>& lib = *field;
    const host::Fixed<8> type("MODEL");
    int info = 0;
    return gifddn(type.data(), lib.data(), ddn.data(), &info, ier, type.size(), lib.size(),
                  ddn.size()) == 0;
}

// A model name the host's field cannot hold is refused, not cut into another model's name.
bool model_name_fits(const char* name) {
    if (std::strlen(name) <= host::kModelNameLen) return true;
    std::fprintf(stderr, "vlkhost: model name longer than %zu characters: %s\n", host::kModelNameLen,
                 name);
    return false;
}

// Reads a model of a library into slot 1, and gives the library's DD name for writing it back;
// false, said, when it cannot.
bool read_model(const char* library, const char* name, host::Name8& ddn) {
    if (!model_name_fits(name)) return false;
    int ier = 0;
    if (!library_ddn(library, ddn, &ier)) {
        if (ier) report(ier);
        return false;
    }
    const int n = 1, zero = 0;
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size())) {
        report(ier);
        return false;
    }
    return true;
}

// The library's model read into a multi-model session by its file, shown by model number 1 as a
// model of its own in the work area, placed where it was drawn. False (reported) when it is not.
bool read_into_session(const char* library, const char* name, int* number, int* ier) {
    host::Name8 ddn;
    if (!library_ddn(library, ddn, ier)) {
        if (*ier) report(*ier);
        return false;
    }
    const std::string from = host::model::model_path(host::model::library_dir(ddn.text()), name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) {
        std::fprintf(stderr, "vlkhost: model %s is not in library %s\n", name, library);
        return false;
    }
    if (from.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return false;
    }
    static const host::Bound<int(int*, const char*, int*, char*, const int*, const int*, const double*,
                                 const int*, const int*, const int*, int*, int*, char*, int*, std::size_t,
                                 std::size_t, std::size_t)>
        g7mrea{"MULTIMDL", "G7MREA"};
    host::mmsession::start_session();
    *number = 1;
    int length = static_cast<int>(from.size()), model_object = 0, ident_len = 0;
    const int reuse = 0, draw = 1, kind = 2, image = 0, options[5] = {};
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    char ident[80];
    std::string reference = from;
    if (g7mrea(number, "FILE", &length, reference.data(), &reuse, options, identity, &draw, &kind, &image,
               &model_object, &ident_len, ident, ier, 4, reference.size(), sizeof ident)) {
        report(*ier);
        return false;
    }
    return true;
}

const host::Bound<int(const int*, const int*, const char*, const int*, const char*, const int*, int*, std::size_t,
                      std::size_t)>
    g7mwri{"MULTIMDL", "G7MWRI"};

int model_build(const char* description, const char* library, const char* name) {
    if (!model_name_fits(name)) return 1;
    std::string text, why;
    if (!host::read_regular_file(description, text, &why)) {
        std::fprintf(stderr, "vlkhost: %s cannot be read (%s); no model written\n", description,
                     why.c_str());
        return 1;
    }
    auto m = host::model::build(text, &why);
    if (!m) {
        std::fprintf(stderr, "vlkhost: %s: %s; no model written\n", description, why.c_str());
        return 1;
    }
    const int elements = m->elements();
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const int n = 1, one = 1;
    host::model::put(n, std::move(m));
    const host::Fixed<host::kModelNameLen> model(name);
    // Not in the middle of another command's read and write of the model.
    LibraryHold hold;
    if (!hold_library(library, hold)) return 1;
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size()))
        return report(ier);
    std::printf("model %s written into %s: %d elements\n", name, library, elements);
    return 0;
}

int model_print(const char* library, const char* name, bool listing) {
    host::Name8 ddn;
    if (!read_model(library, name, ddn)) return 1;
    const host::model::Model& m = *host::model::slot(1);
    if (!listing) {
        // Its objects are statements of the description too.
        std::fputs(host::model::describe(m, 1).c_str(), stdout);
        return 0;
    }
    std::fputs(host::model::print(m).c_str(), stdout);
    // The objects of its object layer with their attributes and links, the model read in slot 1.
    std::fputs(host::objects::print().c_str(), stdout);
    return 0;
}

}  // namespace vlkhost
