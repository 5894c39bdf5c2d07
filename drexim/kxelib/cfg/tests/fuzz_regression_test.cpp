#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kxelib/cfg/fuzz/cfg_parse_input.h"
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

// Every input kept in fuzz_regressions beside this file parses, with whatever reports, to its
// end and leaves nothing behind.
TEST_F(ConfigTest, InputsTheFuzzerKept) {
    const auto folder = std::filesystem::path(__FILE__).parent_path() / "fuzz_regressions";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        cfg__ParseInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(cfg__Sections, nullptr);
        EXPECT_EQ(cfg__Models, nullptr);
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
