// Every entity of a real drawing is either made or named: for the drawings the project's tests
// read (the DXF files of the Debian package z88-data and the drawings in the tree), the run
// report's count of the spaces' entities, imported and left out, is ezdxf's count, kind by kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "spaces_report.h"
#include "vlk_test_paths.h"

namespace {

namespace fs = std::filesystem;

class RealDrawings : public import_test::ImportFixture, public testing::WithParamInterface<std::string> {
  protected:
    RealDrawings() : ImportFixture("real") {}
};

TEST_P(RealDrawings, EveryEntityOfTheSpacesIsMadeOrNamed) {
    const std::string file = GetParam();
    ASSERT_TRUE(fs::exists(file)) << file << " is missing (scripts/deps installs z88-data)";
    // A copy of its own: the run log is named after the file.
    const std::string copy = dir_ + "/drawing.dxf";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    const std::map<std::string, long> peer = spaces_report::Peer(copy);
    ASSERT_FALSE(peer.empty()) << "ezdxf reads no entity of " << file;
    Declarations("");
    EmptyModel();
    testing::internal::CaptureStdout();
    Import(copy);
    testing::internal::GetCapturedStdout();
    const std::string log = Slurp(dir_ + "/drawing.log");
    std::string why;
    std::map<std::string, long> left;
    EXPECT_EQ(spaces_report::Reported(log, &why, &left), peer) << why << log.substr(log.find("Processing Summary"));
    // Every entity the spaces' table counts as left out has been named.
    const std::map<std::string, long> named = spaces_report::Named(log);
    for (const auto& [kind, n] : left) {
        const auto at = named.find(kind);
        EXPECT_GE(at != named.end() ? at->second : 0, n) << kind << "\n" << log.substr(log.find("Processing Summary"));
    }
}

std::vector<std::string> Drawings() {
    std::vector<std::string> out;
    for (const char* name : {"b10_n", "b13_x", "b16_n", "b16step1", "b16step2", "b16step3", "b16step4",
                             "b16step5", "b18_x", "b1_x", "b22_x", "b23_x", "b2_x", "b3_x", "b4_20ele_x",
                             "b4_x", "b5_x", "b6_x", "b7_x", "z88x"})
        out.push_back(std::string("/usr/share/z88/") + name + ".dxf");
    const fs::path root = fs::path(kEntryTestDir).parent_path().parent_path().parent_path().parent_path();
    for (const char* name : {"drexim/kit/tests/fixtures/owners_r2000.dxf", "drexim/kit/tests/fixtures/r12.dxf",
                             "drexim/kit/tests/fixtures/r12_bin.dxf", "drexim/kit/tests/fixtures/r2000.dxf",
                             "drexim/kit/tests/fixtures/r2000_bin.dxf", "drexim/kit/tests/fixtures/solid_r2000.dxf",
                             "drexim/kit/tests/fixtures/tables_r2000.dxf",
                             "drexim/kit/tests/fixtures/viewports_r12.dxf",
                             "drexim/kit/tests/fixtures/viewports_r2000.dxf",
                             "drexim/src/entry/tests/fixtures/line_beyond_dimension.dxf"})
        out.push_back((root / name).string());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Files, RealDrawings, testing::ValuesIn(Drawings()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).parent_path().filename().string() + "_" +
                                                fs::path(info.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
