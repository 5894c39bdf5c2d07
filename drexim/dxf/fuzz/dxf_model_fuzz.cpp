// Feeds arbitrary bytes, as a DXF file, through the reader into a fresh neutral DXF model; what
// reads is written back and read again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dxf/dxfi.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The order matters: the defaults come first, so the name and backptrs set here are not
// overwritten, and the info is complete before allocation. The caller owns the model and frees it
// with mda_FreeModel.
int NewModel() {
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    std::snprintf(info.name, sizeof info.name, "DXF");
    info.backptrs = 1;
    dxfi_InitModelInfo(0, &info);
    int model = 0;
    if (mda_AllocateModel(MDA_MEMORY_ONLY, &info, &model) != 0) std::abort();
    return model;
}

// The first call does the one-time setup and later calls only return the path. It therefore has to
// run before NewModel, as the entry point's first line ensures.
const std::string& Dir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/dxffuzzXXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        ::setenv("KXELIB_TMP", pattern, 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
        dxfi_Initialize();
        return std::string(pattern);
    }();
    return dir;
}

}  // namespace

// Input that the reader rejects is an ordinary outcome; the trap is reached only when a file just
// written fails to read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = Dir() + "/in.dxf", out = Dir() + "/out.dxf";
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const int model = NewModel();
    if (dxfi_ParseFile(0, model, in.c_str(), nullptr) == 0 &&
        dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, out.c_str(), nullptr) == 0) {
        const int again = NewModel();
        // What the writer made must read.
        if (dxfi_ParseFile(0, again, out.c_str(), nullptr) != 0) __builtin_trap();
        mda_FreeModel(0, again);
    }
    mda_FreeModel(0, model);
    // Messages from one input must not pile up into the next.
    mpm_ClearStack(0);
    return 0;
}
