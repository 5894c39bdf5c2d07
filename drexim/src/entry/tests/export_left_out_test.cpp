// What an export leaves out is named and counted, and an export with nothing to write is no
// success: host drawings exported through WG1WRI, the files read back by ezdxf.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "vlk_test_paths.h"

namespace {

class ExportLeftOut : public export_test::ExportFixture {
  protected:
    ExportLeftOut() : ExportFixture("leftout") {}
    void SetUp() override {
        ExportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
    }
    void Declarations(const std::string& extra) {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel + extra);
    }
    // The run's log with its lines joined.
    std::string Log(const std::string& stem) {
        std::string log = Slurp(dir_ + "/" + stem + ".log");
        for (char& c : log) c = c == '\n' ? ' ' : c;
        return log;
    }
    // The kinds of model and paper space as ezdxf reads them, and its audit.
    static std::string Kinds(const std::string& file) {
        const std::string view =
            export_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_view.py '" + file + "'");
        std::string out;
        std::istringstream lines(view);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("MS ") || line.starts_with("PS ")) out += line.substr(0, line.find(' ', 3)) + "\n";
            else if (line.starts_with("AUDIT ")) out += line + "\n";
        return out;
    }
    // The names of the blocks the file defines, the spaces' own but for.
    static std::set<std::string> Blocks(const std::string& text) {
        std::set<std::string> out;
        std::istringstream in(text);
        std::string code, value, kind;
        while (std::getline(in, code) && std::getline(in, value)) {
            if (std::stoi(code) == 0) kind = value;
            if (kind == "BLOCK" && std::stoi(code) == 2 && !value.starts_with("*")) out.insert(value);
        }
        return out;
    }
};

constexpr const char* kView = "draft A3\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n";

// Elements with no extent are named and left out, as raw element words give them; the rest of
// the drawing is written and the export says it is partial.
TEST_F(ExportLeftOut, ElementsWithNoExtentAreNamedAndTheRestWritten) {
    Model(std::string("model 100000 10\n") + kView +
          "dline 0 0 10 0\n"                          // 5
          "element 82:1 0 0 -5 0 360\n"               // 6: radius -5
          "element 82:1 10 10 -1 0 360\n"             // 7: radius -1
          "element 82:1 20 20 0 0 360\n"              // 8: radius 0
          "dcircle 5 5 2 0 360\n"                     // 9
          "linestring\n"                              // 10: no point
          "dcurve 1 1 0 0 arc 1 1 3 3 vol 0 0 0 0\n"  // 11: one point
          "dpoint 7 7\n");
    for (const char* release : {"12", "2000"}) {
        SCOPED_TRACE(release);
        // Past the message limit, the elements are still counted by kind.
        Declarations(std::string("VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER ") + release +
                     "\nVLKDXF.GENERAL.MAX_ERROR INTEGER 1\n");
        const std::string file = dir_ + "/flat" + release + ".dxf";
        const int ier = Export(file);
        EXPECT_EQ(ier, host::err::kExchangeLeftOut);
        EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: 5; see its run log");
        guerjo();
        const std::string log = Log("flat" + std::string(release));
        EXPECT_NE(log.find("The Velka element 6 (Draw Circle) is left out of the drawing: it has no extent (a "
                           "radius of zero or less, or too few points)."),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("The Velka element 7 "), std::string::npos) << log;
        const std::string raw = Slurp(dir_ + "/flat" + release + ".log");
        const std::size_t table = raw.find("VELKA Elements Left Out:");
        ASSERT_NE(table, std::string::npos) << raw;
        std::istringstream rows(raw.substr(table));
        std::vector<std::string> got;
        for (std::string line; std::getline(rows, line) && !line.starts_with("Error Summary");)
            if (line.find_first_of("0123456789") != std::string::npos) got.push_back(line);
        const auto row = [](std::string kind, int n) {
            const std::string count = std::to_string(n);
            return kind + std::string(60 - kind.size() - count.size(), ' ') + count;
        };
        EXPECT_EQ(got, (std::vector<std::string>{row("Draw Circle", 3), row("Draw Curve", 1), row("Line String", 1),
                                                 std::string(47, ' ') + "Total       5"}))
            << raw.substr(table);
        EXPECT_EQ(Kinds(file), "PS CIRCLE\nPS LINE\nPS POINT\nAUDIT 0\n");
        // The circle written is the one of radius 2.
        EXPECT_NE(Slurp(file).find("CIRCLE\n"), std::string::npos);
        EXPECT_NE(Slurp(file).find("\n 40\n2.0\n"), std::string::npos);
    }
}

// A member of a detail that has no place in the drawing is named once, by itself: the ditto
// that places the detail is written, and is no loss of its own.
TEST_F(ExportLeftOut, AMemberOfAPlacedDetailIsNamedOnce) {
    Model("model 100000 10\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\n"  // 2, its plane 3
          "dline 0 0 4 0\n"                                       // 4
          "element 82:1 1 1 0 0 360\n"                            // 5: radius 0
          "master\n" + std::string(kView) + "element 90:1 i:2,0 1 1 0 0 0 0 10 20\n");
    const std::string file = dir_ + "/member.dxf";
    const int ier = Export(file);
    EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: 1; see its run log");
    guerjo();
    const std::string log = Log("member");
    EXPECT_NE(log.find("The Velka element 5 (Draw Circle) is left out of the drawing"), std::string::npos) << log;
    const std::string named = "*** Error (AOTX_ELEMENT_LEFT_OUT)";
    EXPECT_EQ(log.find(named, log.find(named) + 1), std::string::npos) << log;
    EXPECT_EQ(Kinds(file), "PS INSERT\nAUDIT 0\n");
}

// Details and symbols that nothing places are written as blocks alone when the declarations
// ask for them: the export succeeds with them; not asked for, there is nothing to export.
TEST_F(ExportLeftOut, BlocksNothingPlacesAreWrittenWhenAskedFor) {
    const std::string tree = "detail TREE\nbplane 0 0 0 1 0 0 0 1 0\ndcircle 0 0 3 0 360\n";  // detail 2
    const struct {
        const char* what;
        std::string model, extra;
        std::set<std::string> blocks;  // those written; none: refused
    } cases[] = {
        {"a detail nothing places, asked for", "model 100000 10\n" + tree + "master\n",
         "VLKDXF.EXPORT.PROCESS_UNUSED_DETAIL STRING \"yes\"\n", {"TREE"}},
        {"a detail nothing places, not asked for", "model 100000 10\n" + tree + "master\n",
         "VLKDXF.EXPORT.PROCESS_UNUSED_DETAIL STRING \"no\"\n", {}},
        {"a symbol nothing places, asked for", "model 100000 10\n" + tree + "master\nsymbol VALVE detail=2\n",
         "VLKDXF.EXPORT.PROCESS_UNUSED_DETAIL STRING \"no\"\nVLKDXF.EXPORT.PROCESS_UNUSED_SYMBOL STRING \"yes\"\n",
         {"5_VALVE"}},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model(c.model);
        Declarations(c.extra);
        const std::string stem = "case" + std::to_string(++k);
        const std::string file = dir_ + "/" + stem + ".dxf";
        testing::internal::CaptureStdout();
        const int ier = Export(file, 1);
        testing::internal::GetCapturedStdout();
        guerjo();
        if (c.blocks.empty()) {
            EXPECT_EQ(ier, 19904);
            EXPECT_FALSE(std::filesystem::exists(file));
            EXPECT_NE(Log(stem).find("AOTX_NOTHING_TO_EXPORT"), std::string::npos) << Log(stem);
            continue;
        }
        EXPECT_EQ(ier, 0) << Log(stem);
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(Blocks(Slurp(file)), c.blocks);
        EXPECT_EQ(Kinds(file), "AUDIT 0\n");
        // The empty section is what was asked for: no error of the run.
        EXPECT_EQ(Log(stem).find("*** Error"), std::string::npos) << Log(stem);
    }
}

// A host colour or line type the tables do not hold is written with the table's default and
// said once, as a warning: the element is exported, and the run has no error.
TEST_F(ExportLeftOut, ValuesWithoutARowOfTheTablesAreWarnings) {
    Model(std::string("model 100000 10\n") + kView + "dline 0 0 10 0 colour=250 linetype=99\n");
    const std::string file = dir_ + "/defaults.dxf";
    EXPECT_EQ(Export(file), 0) << Log("defaults");
    const std::string log = Log("defaults");
    EXPECT_NE(log.find("*** Warning (AXTX_VELKA_COLOR_NOT_FOUND)"), std::string::npos) << log;
    EXPECT_NE(log.find("*** Warning (AXTX_VELKA_LINETYPE_NOT_FOUND)"), std::string::npos) << log;
    EXPECT_EQ(log.find("*** Error"), std::string::npos) << log;
    EXPECT_EQ(Kinds(file), "PS LINE\nAUDIT 0\n");
}

// A model of geometric sets alone, without any draft, exports its sets with no message.
TEST_F(ExportLeftOut, AModelWithoutDraftingExportsItsSets) {
    Model("model 100000 10\nset GEO\nline 0 0 0 1 1 1\npoint 4 5 6\n");
    const std::string file = dir_ + "/sets.dxf";
    EXPECT_EQ(Export(file), 0) << Log("sets");
    EXPECT_EQ(Kinds(file), "MS LINE\nMS POINT\nAUDIT 0\n");
    EXPECT_EQ(Log("sets").find("*** "), std::string::npos) << Log("sets");
}

// Each failed run tells its own first cause on the terminal, not one of an earlier run.
TEST_F(ExportLeftOut, EachFailedRunTellsItsOwnCause) {
    Model(std::string("model 100000 10\n") + kView + "dline 0 0 10 0\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Export(dir_ + "/nodir/first.dxf"), 19904);
    const std::string first = testing::internal::GetCapturedStderr();
    guerjo();
    EXPECT_NE(first.find("First error of the exchange: *** Error"), std::string::npos) << first;
    EXPECT_EQ(first.find("AOTX_NOTHING_TO_EXPORT"), std::string::npos) << first;
    Model(std::string("model 100000 10\n") + kView);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Export(dir_ + "/second.dxf"), 19904);
    const std::string second = testing::internal::GetCapturedStderr();
    guerjo();
    EXPECT_NE(second.find("First error of the exchange: *** Error (AOTX_NOTHING_TO_EXPORT)"), std::string::npos)
        << second;
}

// Runs on files of one name share a log, each going on at its end: a refused export, the export
// that follows and the import of its file all stay there, in their order.
TEST_F(ExportLeftOut, RunsOnOneFileKeepTheirLogs) {
    const std::string file = dir_ + "/shared.dxf";
    Model(std::string("model 100000 10\n") + kView);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Export(file, 1), 19904);
    guerjo();
    Model(std::string("model 100000 10\n") + kView + "dline 0 0 10 0\n");
    EXPECT_EQ(Export(file, 1), 0);
    static const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)> wg2rea{"DREXIM", "WG2REA"};
    const int into = 1, length = static_cast<int>(file.size());
    int ier = -1;
    wg2rea(&into, &length, file.c_str(), &ier, file.size());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ier, 0) << Log("shared");
    const std::string log = Log("shared");
    const std::size_t refused = log.find("AOTX_NOTHING_TO_EXPORT"),
                      second = log.find("\"export\"", refused == std::string::npos ? 0 : refused),
                      import = log.find("\"import\"", second == std::string::npos ? 0 : second);
    EXPECT_NE(refused, std::string::npos) << log;
    EXPECT_NE(second, std::string::npos) << log;
    EXPECT_NE(import, std::string::npos) << log;
}

}  // namespace
