// Stream files from outside through the input streams.
#include <unistd.h>

#include <cstdlib>

#include "host/arena/arena.h"
#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/streams/fuzz/read_any.h"

namespace {

// Reads each fuzz input as one stream file through streamfuzz::read_any, against a temporary
// stream directory, a base variable and a discarding output sink that the first input sets up.
struct Setup {
    Setup() {
        char tmpl[] = "/tmp/stream_reader_fuzzXXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        host::decl::load_text("[VLKQLM]\nVLKQLM.D_STREAM STRING \"" + dir + "\"\n");
        base = static_cast<char*>(host::ptr(host::arena_alloc(8)));
        qdb::set_output_sink([](int, std::string_view) { return true; });
    }
    std::string dir;
    char* base;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept, so later inputs reuse the same directory and base.
    static Setup s;
    streamfuzz::read_any(data, size, s.dir, s.base);
    return 0;
}
