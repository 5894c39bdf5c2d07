// libFuzzer entry of the configuration parser.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kxelib/cfg/fuzz/cfg_parse_input.h"
#include "kxelib/kxx/kxx.h"

namespace {

// Process-wide, so the library is initialized on the first input only and stays up for the later
// ones.
bool cfg__FuzzStarted = false;

// Discards the text of reports, which malformed inputs would otherwise print.
int cfg__Quiet(const char*, std::FILE*) {
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!cfg__FuzzStarted) {
        kxx_Initialize();
        mpm__Output = cfg__Quiet;
        cfg__FuzzStarted = true;
    }
    cfg__ParseInput(data, size);
    return 0;
}
