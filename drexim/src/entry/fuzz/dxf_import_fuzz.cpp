// Feeds arbitrary bytes, as a DXF file, through the whole import: the module entry WG2REA, called
// through the binder as the host calls it, into a fresh host model with the shipped mapping tables.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace {

// A folder of its own for the file, the run log and the library's temporary files, with the
// exchange's declarations for an import into millimetres.
const std::string& Dir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/dxfimportfuzzXXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        const std::string d = pattern;
        // Gone again when the run ends, as libFuzzer ends it (exit), so that runs leave no folders.
        static std::string made;
        made = d;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        ::setenv("KXELIB_TMP", pattern, 1);
        ::setenv("VLKDXF_DATA", VLKDXF_DIR, 1);
        std::ofstream(d + "/fuzz.decl")
            << "# velka-decl v1\n[VLKDXF]\n"
            << "VLKDXF.INITIALIZE.DLNAME STRING \"" << d << "\"\n"
            << "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" << d << "\"\n"
            << "VLKDXF.GENERAL.MAX_ERROR INTEGER 50\n"
               "VLKDXF.GENERAL.COLOR_TABLE STRING \"$VLKDXF_DATA/color.tab\"\n"
               "VLKDXF.GENERAL.LINE_TYPE_TABLE STRING \"$VLKDXF_DATA/line_type.tab\"\n"
               "VLKDXF.GENERAL.CHARACTER_FONT_TABLE STRING \"$VLKDXF_DATA/character_font.tab\"\n"
               "VLKDXF.GENERAL.LAYER_TABLE STRING \"$VLKDXF_DATA/layer.tab\"\n"
               "VLKDXF.GENERAL.PATTERN_TABLE STRING \"$VLKDXF_DATA/pattern.tab\"\n"
               "VLKDXF.IMPORT.UNITS STRING \"mm\"\n"
               "VLKDXF.IMPORT.CURVE_TOL REAL 0.1\n"
               "VLKDXF.IMPORT.MODEL_SPACE STRING \"space\"\n";
        ::setenv("VELKA_DECL", (d + "/fuzz.decl").c_str(), 1);
        host::decl::reset();
        // Loaded once, before the first input: libFuzzer cannot follow a module unloaded again.
        int ier = 0;
        if (host::binder::load("DREXIM", &ier) == nullptr) std::abort();
        return d;
    }();
    return dir;
}

// The drawing an import starts from: a draft with a plane and a view for drafting elements.
constexpr const char* kEmptyModel =
    "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
    "param STEXEP real 0.35\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = Dir();
    const std::string file = dir + "/in.dxf";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                static_cast<std::streamsize>(size));
    host::model::clear_all();
    std::string why;
    auto model = host::model::build(kEmptyModel, &why);
    if (!model) std::abort();
    host::model::put(1, std::move(model));

    static const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)> wg2rea{
        "DREXIM", "WG2REA"};
    std::array<char, 1024> name{};
    name.fill(' ');
    file.copy(name.data(), file.size());
    const int slot = 1, length = static_cast<int>(file.size());
    int ier = 0;
    {
        host::SilentErrors quiet;
        wg2rea(&slot, &length, name.data(), &ier, name.size());
    }
    guerjo();
    host::model::clear_all();
    // Nothing of a run stays for the next but the declarations.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() != "fuzz.decl") std::filesystem::remove_all(entry.path());
    }
    return 0;
}
