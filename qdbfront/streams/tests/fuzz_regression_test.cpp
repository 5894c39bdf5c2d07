// Every seed of the stream reader's fuzz target, and every input it ever found a fault with,
// read through the input streams without a fault and with every unit free afterwards.
#include <cstdint>

#include "qdbfront/streams/fuzz/read_any.h"
#include "qdbfront/streams/tests/fixture.h"
#include "vlk_test_paths.h"

using namespace streamtest;

namespace {

using StreamReaderInputs = StreamDir;

TEST_F(StreamReaderInputs, ReadWithoutFault) {
    const fs::path here = fs::path(kStreamsSourceDir) / "tests";
    Capture quiet;
    int n = 0;
    for (const fs::path& folder : {here / "../fuzz/corpus/stream_reader_fuzz", here / "fuzz_regressions"}) {
        if (!fs::exists(folder)) continue;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string bytes = read_file(e.path());
            streamfuzz::read_any(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), dir.string(), base);
            for (int u = qdb::streams::kUnitMin; u <= qdb::streams::kUnitMax; ++u)
                EXPECT_EQ(qdb::streams::reg().ifcopn[u], 0) << e.path();
            ++n;
        }
    }
    EXPECT_GE(n, 2);
}

}  // namespace
