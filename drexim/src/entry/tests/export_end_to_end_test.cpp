// A host drawing exported through the module's entry WG1WRI, called through the binder as the
// multi-model session calls it, and the file read back by ezdxf.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "export_fixture.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "vlk_test_paths.h"

namespace {

using Wg1wri = int(const int*, const int*, const int*, char*, int*, std::size_t);
using Axtxmain = int(const int*, const char*, const int*, int*, std::size_t);
const host::Bound<Wg1wri> wg1wri{"DREXIM", "WG1WRI"};
const host::Bound<Axtxmain> axtxmain{"DREXIM", "AXTXMAIN"};

// Points and lines on several layers with colours, line types, a hidden and an unpickable one.
constexpr const char* kExportDrawing = R"(model 100000 10
draft A3
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 -500 500 -400 400
layer 5
dpoint 1 2 colour=3
dline 0 0 10 10 linetype=2
dline -5 3 7 3 colour=12 linetype=5 layer=17
dpoint 4 -2 layer=0 colour=7 show=0
set GEO
point 1 2 3 colour=2 layer=9
line 0 0 0 1 1 1 colour=4 linetype=3 layer=9
line 5 5 5 6 6 6 pick=0
)";

class ExportEndToEnd : public export_test::ExportFixture {
  protected:
    ExportEndToEnd() : ExportFixture("e2e") {}
    void SetUp() override {
        ExportFixture::SetUp();
        if (HasFatalFailure()) return;
        Model(kExportDrawing);
        if (HasFatalFailure()) return;
        Declarations("");
    }
    // The exchange's declarations with the shipped tables (no colour-width table), the log in
    // the test's folder, and `extra` lines after them (a later key overrides).
    void Declarations(const std::string& extra, bool tables = true) {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.GENERAL.MAX_ERROR INTEGER 50\n"
                          "VLKDXF.GENERAL.MODE STRING \"graphic\"\n" +
                          (tables ? export_test::kTables : "") + export_test::kStartModel +
                          "VLKDXF.EXPORT.PROCESS_NO_PICK STRING \"no\"\n"
                          "VLKDXF.EXPORT.PROCESS_NO_SHOW STRING \"yes\"\n"
                          "VLKDXF.EXPORT.DRAFT STRING \"paper\"\n"
                          "VLKDXF.EXPORT.VIEW_2D STRING \"explode\"\n" +
                          extra);
    }
    static std::string View(const std::string& file) {
        return export_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                   "/dxf_view.py '" + file + "'");
    }
};

TEST_F(ExportEndToEnd, PointsAndLinesReachTheFileWithTheirMappedAttributes) {
    const std::string file = dir_ + "/plan.dxf";
    ASSERT_EQ(Export(file), 0) << Slurp(dir_ + "/plan.log");
    // Drafting elements go to paper space, space elements to model space; colours, line types
    // and layers through the shipped tables (colour 12 -> 40, line type 5 -> CENTER ...); the
    // unpickable line is left out, the hidden point is written invisible.
    EXPECT_EQ(View(file),
              "LAYER 0 color=7 ltype=CONTINUOUS\n"
              "LAYER 17 color=7 ltype=CONTINUOUS\n"
              "LAYER 5 color=7 ltype=CONTINUOUS\n"
              "LAYER 9 color=7 ltype=CONTINUOUS\n"
              "MS LINE layer=9 color=5 ltype=DASHDOT invisible=0 (0.000000,0.000000,0.000000) "
              "(1.000000,1.000000,1.000000)\n"
              "MS POINT layer=9 color=1 ltype=CONTINUOUS invisible=0 (1.000000,2.000000,3.000000)\n"
              "PS LINE layer=17 color=40 ltype=CENTER invisible=0 (-5.000000,3.000000,0.000000) "
              "(7.000000,3.000000,0.000000)\n"
              "PS LINE layer=5 color=7 ltype=DASHED invisible=0 (0.000000,0.000000,0.000000) "
              "(10.000000,10.000000,0.000000)\n"
              "PS POINT layer=0 color=4 ltype=CONTINUOUS invisible=1 (4.000000,-2.000000,0.000000)\n"
              "PS POINT layer=5 color=3 ltype=CONTINUOUS invisible=0 (1.000000,2.000000,0.000000)\n"
              "VERSION AC1009\n"
              "AUDIT 0\n");
    // The run report went to the log named after the file.
    const std::string log = Slurp(dir_ + "/plan.log");
    EXPECT_NE(log.find("VELKA Entities:"), std::string::npos) << log;
    EXPECT_NE(log.find("DXF/DWG Entities:"), std::string::npos) << log;
}

// Reals are written in a form that reads back as the same double: with six decimals a short
// line or a small angle of a real drawing turns degenerate when the file is read again.
TEST_F(ExportEndToEnd, RealsReadBackAsTheSameDoubles) {
    const double x = 1.0 / 3.0, y = 2.5e-7, cx = 12345.678901234567, cy = -0.1 * 3.0, r = 0.1 + 0.2;
    char text[256];
    std::snprintf(text, sizeof text,
                  "model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50000 50000 -40000 40000\n"
                  "dpoint %.17g %.17g\ndcircle %.17g %.17g %.17g 0 360\n",
                  x, y, cx, cy, r);
    Model(text);
    for (const char* release : {"12", "2000"}) {
        SCOPED_TRACE(release);
        Declarations(std::string("VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER ") + release + "\n");
        const std::string file = dir_ + "/exact" + release + ".dxf";
        ASSERT_EQ(Export(file), 0);
        // The groups of the point and the circle, read as the text they are.
        std::istringstream in(Slurp(file));
        std::map<std::string, double> read;
        std::string kind;
        for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
            const int c = std::stoi(code);
            if (c == 0) kind = value;
            if ((kind == "POINT" || kind == "CIRCLE") && (c == 10 || c == 20 || c == 40))
                read[kind + code] = std::strtod(value.c_str(), nullptr);
        }
        EXPECT_EQ(read["POINT 10"], x);
        EXPECT_EQ(read["POINT 20"], y);
        EXPECT_EQ(read["CIRCLE 10"], cx);
        EXPECT_EQ(read["CIRCLE 20"], cy);
        EXPECT_EQ(read["CIRCLE 40"], r);
    }
}

TEST_F(ExportEndToEnd, EachReleaseTheConfigurationAllows) {
    // Lines that run on to the host's infinity on one or both sides.
    std::string why;
    auto m = host::model::build("model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                                "view 1 0 0 0 -500 500 -400 400\n"
                                "dline 0 0 10 0\ndline 0 5 10 5 end=0\ndline 0 9 10 9 start=0 end=0\n",
                                &why);
    ASSERT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    const struct {
        int release;
        const char* version;
        const char* kinds;  // what the three lines become
    } cases[] = {
        {12, "AC1009", "LINE LINE LINE"},
        {13, "AC1012", "LINE RAY XLINE"},
        {14, "AC1014", "LINE LINE LINE"},
        {2000, "AC1015", "LINE LINE LINE"},
    };
    for (const auto& c : cases) {
        Declarations("VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " + std::to_string(c.release) + "\n");
        const std::string file = dir_ + "/r" + std::to_string(c.release) + ".dxf";
        ASSERT_EQ(Export(file), 0) << c.release;
        const std::string view = View(file);
        EXPECT_NE(view.find(std::string("VERSION ") + c.version), std::string::npos) << view;
        EXPECT_NE(view.find("AUDIT 0"), std::string::npos) << view;
        std::string kinds;
        std::istringstream lines(view);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("PS ", 0) == 0) kinds += (kinds.empty() ? "" : " ") + line.substr(3, line.find(' ', 3) - 3);
        }
        std::string sorted_kinds = c.kinds;
        EXPECT_EQ(kinds, sorted_kinds) << c.release << "\n" << view;
    }
}

TEST_F(ExportEndToEnd, AnExistingFileIsKeptWhenOverwritingIsOff) {
    const std::string file = dir_ + "/kept.dxf";
    std::ofstream(file) << "0\nEOF\n";
    // Checked before the log opens: the message goes to the console.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Export(file, 0), 286);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Slurp(file), "0\nEOF\n");
    EXPECT_NE(console.find("already exists"), std::string::npos) << console;
    // With overwriting asked for, the file is replaced.
    guerjo();
    EXPECT_EQ(Export(file, 1), 0);
    EXPECT_NE(View(file).find("VERSION AC1009"), std::string::npos);
}

TEST_F(ExportEndToEnd, BlanksAndQuotesOfTheNameBecomeUnderscores) {
    std::string file = dir_ + "/b c\"d.dxf";
    std::array<char, 1024> name{};
    name.fill(' ');
    file.copy(name.data(), file.size());
    const int model = 1, overwrite = 0, length = static_cast<int>(file.size());
    int ier = -1;
    wg1wri(&model, &overwrite, &length, name.data(), &ier, name.size());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::string(name.data(), file.size()), dir_ + "/b_c_d.dxf");
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/b_c_d.dxf"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/b_c_d.log"));
}

TEST_F(ExportEndToEnd, ADollarOfTheNameIsWrittenWhereTheCallerNamedIt) {
    // With the variable set, expanding it would write the drawing elsewhere and report success.
    ::setenv("VLKSUB", "elsewhere", 1);
    std::string file = dir_ + "/a$VLKSUB.dxf";
    std::array<char, 1024> name{};
    name.fill(' ');
    file.copy(name.data(), file.size());
    const int model = 1, overwrite = 0, length = static_cast<int>(file.size());
    int ier = -1;
    wg1wri(&model, &overwrite, &length, name.data(), &ier, name.size());
    ::unsetenv("VLKSUB");
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::string(name.data(), file.size()), dir_ + "/a_VLKSUB.dxf");
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/a_VLKSUB.dxf"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/aelsewhere.dxf"));
}

TEST_F(ExportEndToEnd, AModelWhoseElementsTheWalkDoesNotReachIsNoSuccess) {
    // As an import in space or draft mode leaves them: a space line in no set, a drafting line
    // in a draft without a view.
    Model("model 100000 10\ndraft A3\ndline 0 0 10 10\nline 0 0 0 1 1 1\n");
    const std::string file = dir_ + "/unreached.dxf";
    testing::internal::CaptureStdout();
    const int ier = Export(file, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, 19904);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::string log = Slurp(dir_ + "/unreached.log");
    for (char& ch : log) ch = ch == '\n' ? ' ' : ch;
    EXPECT_NE(log.find("AOTX_NOTHING_TO_EXPORT"), std::string::npos) << log;
}

TEST_F(ExportEndToEnd, AModelWhoseDrawingWouldHoldBlocksAloneIsNoSuccess) {
    // The detail becomes a block; its placement, in no view, is not reached: nothing would be
    // drawn.
    Model("model 100000 10\ndetail TREE\nbplane 0 0 0 1 0 0 0 1 0\ndcircle 0 0 3 0 360\nmaster\n"
          "draft A3\nbplane 0 0 0 1 0 0 0 1 0\nelement 90:1 i:2,0 1 1 1 0 0 1 10 20\n");
    const std::string file = dir_ + "/blocks.dxf";
    testing::internal::CaptureStdout();
    const int ier = Export(file, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, 19904);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NE(Slurp(dir_ + "/blocks.log").find("AOTX_NOTHING_TO_EXPORT"), std::string::npos)
        << Slurp(dir_ + "/blocks.log");
}

TEST_F(ExportEndToEnd, AModelWithoutGeometryIsNoSuccess) {
    // A drawing of no entity would say that something was exported: a draft alone, and a draft
    // with a view but no element, have nothing to export.
    for (const char* text : {"model 100000 10\n", "model 100000 10\ndraft A3\n",
                             "model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                             "view 1 0 0 0 -500 500 -400 400\nset GEO\n"}) {
        SCOPED_TRACE(text);
        Model(text);
        const std::string file = dir_ + "/empty.dxf";
        testing::internal::CaptureStdout();
        const int ier = Export(file, 1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(ier, 19904);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_NE(Slurp(dir_ + "/empty.log").find("AOTX_NOTHING_TO_EXPORT"), std::string::npos)
            << Slurp(dir_ + "/empty.log");
        guerjo();
    }
}

TEST_F(ExportEndToEnd, NoNameIsRefusedWithoutARunOrAFile) {
    // Without the check the empty word let "-t" pass for the file's name.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::array<char, 1024> name{};
    name.fill(' ');
    const int model = 1, overwrite = 1, length = 0;
    int ier = -1;
    EXPECT_EQ(wg1wri(&model, &overwrite, &length, name.data(), &ier, name.size()), 0);
    std::filesystem::current_path(here);
    EXPECT_EQ(ier, 19904);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/-t"));
}

TEST_F(ExportEndToEnd, BadDeclarationsAndTablesEndTheRunWithTheirMessages) {
    const std::string table = dir_ + "/bad.tab";
    std::ofstream(table) << "vlkatt_color_map:\n    table = {1, 7}, {2\n";
    const struct {
        std::string extra;
        bool tables;
        const char* message;
    } cases[] = {
        // Tables not declared: reported before the log opens.
        {"", false, "The parameter, color_table, is missing."},
        // A table that is not there, and one that does not parse.
        {"VLKDXF.GENERAL.COLOR_TABLE STRING \"" + dir_ + "/none.tab\"\n", true,
         "The 'color_table' parameter is required but is not specified or is invalid"},
        {"VLKDXF.GENERAL.COLOR_TABLE STRING \"" + table + "\"\n", true,
         "The 'color_table' parameter is required but is not specified or is invalid"},
        // A declared text that would end the configuration text early.
        {"VLKDXF.GENERAL.MODE STRING \"gra\"\"phic\"\n", true,
         "The parameter 'VLKDXF.GENERAL.MODE' has an invalid value."},
    };
    for (const auto& c : cases) {
        Declarations(c.extra, c.tables);
        const std::string file = dir_ + "/bad.dxf";
        testing::internal::CaptureStderr();
        const int ier = Export(file);
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ier, 19904) << c.message;
        std::string said = console + Slurp(dir_ + "/bad.log");
        for (char& ch : said) ch = ch == '\n' ? ' ' : ch;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(file));
        std::filesystem::remove(dir_ + "/bad.log");
        guerjo();
    }
}

TEST_F(ExportEndToEnd, AHostModelThatCannotBeReadIsAFileStatus) {
    // A scratch run loads the model named by the options: one the library lacks.
    const std::string words = "-d export -ef " + dir_ + "/none.dxf -dl " + dir_ + " -vm NOSUCH";
    const int count = 8, scratch = -1;
    int status = -1;
    testing::internal::CaptureStderr();
    axtxmain(&count, words.data(), &scratch, &status, words.size());
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("NOSUCH"), std::string::npos) << console;
    EXPECT_EQ(status, 3);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/none.dxf"));
}

TEST_F(ExportEndToEnd, KindsWithoutAMappingAreReportedAndSkipped) {
    std::string why;
    auto m = host::model::build("model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                                "view 1 0 0 0 -500 500 -400 400\n"
                                "dline 0 0 10 0\nelement 92:1 0 0 0 0 0 0\n",
                                &why);
    ASSERT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    const std::string file = dir_ + "/partial.dxf";
    ASSERT_EQ(Export(file), 0);
    std::string log = Slurp(dir_ + "/partial.log");
    for (char& ch : log) ch = ch == '\n' ? ' ' : ch;
    EXPECT_NE(log.find("The Velka entity, velka_line_grid, is not supported.(jele = 6)."),
              std::string::npos)
        << log;
    const std::string view = View(file);
    EXPECT_NE(view.find("PS LINE"), std::string::npos) << view;
    EXPECT_EQ(view.find("PS LINE"), view.rfind("PS ")) << view;
}

}  // namespace
