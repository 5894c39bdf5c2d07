// DXF files imported through the module's entry WG2REA, called through the binder as the host
// calls it: files written by ezdxf, the round trip of a host drawing, files the reader refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/batch/batch.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "import_fixture.h"

namespace {

using import_test::Element;

class ImportEndToEnd : public import_test::ImportFixture {
  protected:
    ImportEndToEnd() : ImportFixture("imp") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
        EmptyModel();
    }
    // Writes model 1 into the library under `name`.
    int WriteModel(const std::string& name) {
        host::Name8 ddn;
        int info = 0, ier = 0;
        const host::Fixed<44> lib(dir_);
        const host::Fixed<8> type("MODEL");
        if (gifddn(type.data(), lib.data(), ddn.data(), &info, &ier, 8, 44, 8) != 0) return ier;
        const int n = 1, one = 1;
        const host::Fixed<80> model(name);
        gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, 8, 80);
        return ier;
    }
    std::string Log(const std::string& base) {
        std::string log = Slurp(dir_ + "/" + base + ".log");
        for (char& c : log) c = c == '\n' ? ' ' : c;
        return log;
    }
};

TEST_F(ImportEndToEnd, EzdxfFilesOfBothReleasesTextAndBinaryHoldExactlyTheirPointsAndLines) {
    // Model space becomes space elements, paper space drafting elements; colours, line types
    // and layers map back through the shipped tables (DXF colour 40 -> 12, CENTER -> 5 ...).
    const std::vector<Element> want = {
        {"dline", {-5, 3, 7, 3}, 12, 5, 17, 1, 1},
        {"dpoint", {4, -2}, 7, 1, 0, 1, 1},
        {"line", {0, 0, 0, 1, 1, 1}, 4, 3, 9, 1, 1},
        {"point", {1, 2, 3}, 2, 1, 9, 1, 1},
    };
    for (const char* release : {"R12", "R2000"}) {
        for (const char* format : {"text", "bin"}) {
            SCOPED_TRACE(std::string(release) + " " + format);
            const std::string base = std::string("basic-") + release + "-" + format;
            const std::string file = dir_ + "/" + base + ".dxf";
            Make("basic", release, format, file);
            EmptyModel();
            ASSERT_EQ(Import(file), 0) << Log(base);
            import_test::ExpectSame(want, Imported(), 1e-12);
            // The circles and the arc of model space are space circles.
            const std::string log = Log(base);
            EXPECT_EQ(log.find("is not supported"), std::string::npos) << log;
            for (const char* row : {"Space Point 1", "Space Line 1", "Space Circle 3", "Draw Point 1",
                                    "Draw Line 1"}) {
                std::string spaced = log;
                // The report pads its columns: compare with runs of blanks made one.
                spaced.erase(std::unique(spaced.begin(), spaced.end(),
                                         [](char a, char b) { return a == ' ' && b == ' '; }),
                             spaced.end());
                EXPECT_NE(spaced.find(row), std::string::npos) << row;
            }
        }
    }
}

TEST_F(ImportEndToEnd, ANewHostModelHasTheCurrentStateTheImportReads) {
    // The host program imports into a model it has just made, not one of a description.
    host::model::put(1, host::model::make_model(100000.0, 1.0));
    const std::string file = dir_ + "/fresh.dxf";
    Make("basic", "R12", "text", file);
    ASSERT_EQ(Import(file), 0);
    const std::string log = Log("fresh");
    EXPECT_EQ(log.find("is not set"), std::string::npos) << log;
    EXPECT_EQ(log.find("VLKGEO_GENERIC_ERROR"), std::string::npos) << log;
}

TEST_F(ImportEndToEnd, ShortLinesPointsRaysAndConstructionLines) {
    const std::string file = dir_ + "/edges.dxf";
    Make("edges", "R2000", "text", file);
    const double s = std::sqrt(0.5), inf = 100000.0;
    const struct {
        const char* mode;
        std::vector<Element> want;
    } cases[] = {
        {"space",
         {
             {"line", {10, 0, 0, 10.002, 0, 0}, 1, 1, 0, 1, 1},
             {"line", {20, 0, 0, 20, inf, 0}, 1, 1, 0, 1, 1},
             {"line", {30 - inf * s, -inf * s, 0, 30 + inf * s, inf * s, 0}, 1, 1, 0, 1, 1},
             {"line", {50, 0, 0, 50, 0, 5}, 1, 1, 0, 1, 1},
             {"point", {0, 0, 0}, 1, 1, 0, 1, 1},
             {"point", {1, 0, 3}, 1, 1, 0, 1, 1},
         }},
        // In a drawing only X and Y count: the vertical line is a point.
        {"draft",
         {
             {"dline", {10, 0, 10.002, 0}, 1, 1, 0, 1, 1},
             {"dline", {15 - inf * s, -15 - inf * s, 15 + inf * s, -15 + inf * s}, 1, 1, 0, 1, 1},
             {"dline", {20, 0, 20, inf}, 1, 1, 0, 1, 1},
             {"dpoint", {0, 0}, 1, 1, 0, 1, 1},
             {"dpoint", {1, 0}, 1, 1, 0, 1, 1},
             {"dpoint", {50, 0}, 1, 1, 0, 1, 1},
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + c.mode + "\"\n");
        EmptyModel();
        ASSERT_EQ(Import(file), 0) << Log("edges");
        import_test::ExpectSame(c.want, Imported(), 1e-9);
        EXPECT_EQ(Log("edges").find("*** Error (AICR"), std::string::npos) << Log("edges");
    }
}

// Rays and construction lines written by the export (of release 13, the one it writes them
// in) come back as they were, in space (with its views, which the export writes from) and on a
// drawing.
TEST_F(ImportEndToEnd, RaysAndConstructionLinesSurviveAReadOfTheirExport) {
    const std::string file = dir_ + "/edges.dxf";
    Make("edges", "R2000", "text", file);
    for (const char* mode : {"view", "draft"}) {
        SCOPED_TRACE(mode);
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + mode + "\"\n" +
                     "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER 13\n"
                     "VLKDXF.EXPORT.DRAFT STRING \"model\"\n");
        EmptyModel();
        ASSERT_EQ(Import(file), 0) << Log("edges");
        const auto first = Imported();
        const std::string again = dir_ + "/edges-again.dxf";
        ASSERT_EQ(Export(again, 1), 0) << Log("edges-again");
        const std::string written = Slurp(again);
        const std::size_t from = written.find("\nENTITIES\n");
        ASSERT_NE(from, std::string::npos);
        const std::string entities = written.substr(from, written.find("\nENDSEC\n", from) - from);
        EXPECT_NE(entities.find("\nXLINE\n"), std::string::npos) << entities;
        EXPECT_NE(entities.find("\nRAY\n"), std::string::npos) << entities;
        EmptyModel();
        ASSERT_EQ(Import(again), 0) << Log("edges-again");
        import_test::ExpectSame(first, Imported(), 1e-9);
    }
}

// Points and lines of both kinds with colours, line types, layers and a hidden point.
constexpr const char* kImportDrawing = R"(model 10000 1
draft A3
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 -500 500 -400 400
layer 5
dpoint 1 2 colour=3
dline 0 0 10 10 linetype=2
dline -5 3 7 3 colour=12 linetype=5 layer=17
dpoint 4 -2 layer=0 colour=7 show=0
dline 100 -40 -250.5 33.25 colour=15 linetype=8 layer=200
set GEO
point 1 2 3 colour=2 layer=9
line 0 0 0 1 1 1 colour=4 linetype=3 layer=9
line 5 -5 5 6 6 -600 colour=14 linetype=7 layer=99
)";

TEST_F(ImportEndToEnd, RoundTripKeepsEveryPointAndLineWithItsAttributes) {
    for (const char* release : {"12", "2000"}) {
        SCOPED_TRACE(release);
        Declarations(std::string("VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER ") + release + "\n"
                     "VLKDXF.GENERAL.MODE STRING \"graphic\"\n"
                     "VLKDXF.EXPORT.PROCESS_NO_SHOW STRING \"yes\"\n"
                     "VLKDXF.EXPORT.DRAFT STRING \"paper\"\n"
                     "VLKDXF.EXPORT.VIEW_2D STRING \"explode\"\n");
        Model(kImportDrawing);
        const std::vector<Element> original = Imported();
        ASSERT_EQ(original.size(), 8u);
        const std::string file = dir_ + "/trip" + release + ".dxf";
        ASSERT_EQ(Export(file, 1), 0) << Slurp(dir_ + "/trip" + release + ".log");
        EmptyModel();
        ASSERT_EQ(Import(file), 0) << Log(std::string("trip") + release);
        import_test::ExpectSame(original, Imported(), 1e-9);
    }
}

TEST_F(ImportEndToEnd, FilesTheReaderRefusesGiveTheExchangeErrorAndChangeNothing) {
    const std::string good = dir_ + "/good.dxf";
    Make("basic", "R2000", "text", good);
    const std::string text = Slurp(good);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.dxf", text.substr(0, text.size() / 2)},
        {"cut-in-entities.dxf", text.substr(0, text.find("ENTITIES") + 40)},
        {"damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\nten\n1.0\n0\nENDSEC\n0\nEOF\n"},
        {"drawing.dwg", std::string("AC1015") + std::string(200, '\0')},
        {"empty.dxf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_ + "/" + c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        EmptyModel();
        const std::string before = host::model::print(*host::model::slot(1));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int ier = Import(file);
        testing::internal::GetCapturedStdout();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ier, 19904);
        // The host reports the number with a text that sends the user to the run log, and the
        // user reads the first cause at once.
        EXPECT_EQ(host::error_message(ier), "The exchange failed; see its run log");
        EXPECT_NE(told.find("First error of the exchange: *** Error ("), std::string::npos) << told;
        if (std::string(c.name) == "damaged.dxf") {
            EXPECT_NE(told.find("First error of the exchange: *** Error (DXFI_TRELLIFORM_ERR) *** Invalid "
                                "group code. invalid group code \"ten\" at line 9\n"),
                      std::string::npos)
                << told;
        }
        EXPECT_EQ(host::model::print(*host::model::slot(1)), before);
        guerjo();
    }
    // A file that is not there, and a name that is not a file.
    for (const std::string& file : {dir_ + "/none.dxf", dir_}) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Import(file), 19904) << file;
        testing::internal::GetCapturedStdout();
        const std::string told = testing::internal::GetCapturedStderr();
        if (file.ends_with("none.dxf")) {
            EXPECT_NE(told.find("First error of the exchange: *** Error (KXX_NOT_FOUND) *** File '" + file +
                                "' does not exist.\n"),
                      std::string::npos)
                << told;
        }
        guerjo();
    }
}

// A scratch run (the batch road): the model is made, filled and written under -vm, or nothing is
// written at all.
class ScratchImport : public ImportEndToEnd {
  protected:
    int Run(const std::string& file, const std::string& name, const std::string& more = "") {
        const std::string words = "-d import -ef " + file + " -dl " + dir_ + " -vm " + name + more;
        const int count = 8 + (more.empty() ? 0 : 2), scratch = -1;
        int status = -1;
        static const host::Bound<int(const int*, const char*, const int*, int*, std::size_t)> axtxmain{
            "DREXIM", "AXTXMAIN"};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        axtxmain(&count, words.data(), &scratch, &status, words.size());
        console_ = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        guerjo();
        return status;
    }
    bool Exists(const std::string& name) {
        return std::filesystem::exists(dir_ + "/" + name + ".vlm");
    }
    std::string console_;
};

TEST_F(ScratchImport, WritesTheModelOnlyWhenTheFileWasRead) {
    host::model::clear_all();
    const std::string good = dir_ + "/good.dxf";
    Make("basic", "R12", "text", good);
    ASSERT_EQ(Run(good, "NEW"), 0) << console_;
    ASSERT_TRUE(Exists("NEW"));
    // The scratch slot is given back.
    EXPECT_EQ(host::model::slot(1), nullptr);
    host::Name8 ddn;
    int info = 0, ier = 0;
    const host::Fixed<44> lib(dir_);
    const host::Fixed<8> type("MODEL");
    ASSERT_EQ(gifddn(type.data(), lib.data(), ddn.data(), &info, &ier, 8, 44, 8), 0);
    const int n = 2, zero = 0;
    const host::Fixed<80> name("NEW");
    ASSERT_EQ(gimrea(&n, ddn.data(), name.data(), &zero, &zero, &ier, 8, 80), 0);
    EXPECT_EQ(Imported(2).size(), 4u);

    const std::string bad = dir_ + "/bad.dxf";
    std::ofstream(bad) << Slurp(good).substr(0, 3000);
    EXPECT_NE(Run(bad, "BAD"), 0);
    EXPECT_FALSE(Exists("BAD"));
}

TEST_F(ScratchImport, AnExistingModelIsKeptWhenOverwritingIsOff) {
    host::model::clear_all();
    const std::string good = dir_ + "/good.dxf";
    Make("basic", "R2000", "text", good);
    ASSERT_EQ(Run(good, "OLD"), 0) << console_;
    const std::string before = Slurp(dir_ + "/OLD.vlm");
    const std::string other = dir_ + "/other.dxf";
    Make("edges", "R2000", "text", other);
    EXPECT_EQ(Run(other, "OLD", " -ov no"), 3);
    EXPECT_NE(console_.find("OLD"), std::string::npos) << console_;
    EXPECT_EQ(Slurp(dir_ + "/OLD.vlm"), before);
    // With overwriting, the model is replaced.
    EXPECT_EQ(Run(other, "OLD", " -ov yes"), 0) << console_;
    EXPECT_NE(Slurp(dir_ + "/OLD.vlm"), before);
}

TEST_F(ImportEndToEnd, OverwritingOffGivesTheImportItsOwnErrorNumber) {
    // WG2REA with a model name declared: the model in the library is the target.
    ASSERT_EQ(WriteModel("KEEP"), 0);
    const std::string before = Slurp(dir_ + "/KEEP.vlm");
    Declarations("VLKDXF.INITIALIZE.VELKA_MODEL STRING \"KEEP\"\n"
                 "VLKDXF.GENERAL.OVERWRITE STRING \"no\"\n");
    const std::string file = dir_ + "/good.dxf";
    Make("basic", "R12", "text", file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Import(file), 19903);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Slurp(dir_ + "/KEEP.vlm"), before);
    EXPECT_TRUE(Imported().empty());
}

TEST_F(ImportEndToEnd, ANameWithBlanksIsReadThroughALinkOfTheRunAlone) {
    const std::string tmp = dir_ + "/tmp";
    ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const std::string folder = dir_ + "/my data";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string file = folder + "/my file.dxf";
    Make("basic", "R2000", "text", file);
    EXPECT_EQ(Import(file), 0);
    EXPECT_EQ(Imported().size(), 4u);
    // The log is named after the name without blanks; the link and its folder are gone.
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/my_file.log"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_TRUE(std::filesystem::exists(file));
    // Also when the run fails.
    std::ofstream(folder + "/bad one.dxf") << "0\nSECTION\n";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Import(folder + "/bad one.dxf"), 19904);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    ::unsetenv("TMPDIR");
}

TEST_F(ScratchImport, BatchImportReadsEveryListedMember) {
    host::model::clear_all();
    // Members A and C have their files; B has none and fails alone.
    const std::string in = dir_ + "/in";
    std::filesystem::create_directories(in);
    Make("basic", "R12", "text", in + "/A.dxf");
    Make("edges", "R2000", "text", in + "/C.dxf");
    std::string why;
    ASSERT_TRUE(host::batch::load_text("DXFDWG DXF\nCURVE 0.1\nDXFILE \"" + in + "\"\nVLKFILE \"" +
                                           dir_ + "\"\nMEMBER A B C\n",
                                       &why))
        << why;
    auto* wg2job = reinterpret_cast<int (*)()>(ModuleSymbol("wg2job"));
    ASSERT_NE(wg2job, nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    wg2job();
    const std::string console =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    host::batch::reset();
    EXPECT_TRUE(Exists("A")) << console;
    EXPECT_FALSE(Exists("B"));
    EXPECT_TRUE(Exists("C")) << console;
    guerjo();
}

}  // namespace

namespace {
// Two drawings imported in turn whose layers of the same names carry each other's colours and
// line types: the lines that go by layer take those of their own drawing's layers, in each run.
TEST_F(ImportEndToEnd, LinesByLayerTakeTheirOwnDrawingsLayerColoursRunAfterRun) {
    auto drawing = [](int colour_a, int colour_b, const char* type_a, const char* type_b) {
        std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n2\n";
        for (const char* lt : {"DASHED", "CENTER"})
            text += std::string("0\nLTYPE\n2\n") + lt + "\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n";
        text += "0\nENDTAB\n0\nTABLE\n2\nLAYER\n70\n2\n";
        text += "0\nLAYER\n2\nA\n70\n0\n62\n" + std::to_string(colour_a) + "\n6\n" + type_a + "\n";
        text += "0\nLAYER\n2\nB\n70\n0\n62\n" + std::to_string(colour_b) + "\n6\n" + type_b + "\n";
        text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 6; ++i)
            text += std::string("0\nLINE\n8\n") + (i % 2 ? "B" : "A") + "\n10\n" +
                    std::to_string(i) + "\n20\n0\n30\n0\n11\n" + std::to_string(i) +
                    "\n21\n5\n31\n1\n";
        return text + "0\nENDSEC\n0\nEOF\n";
    };
    // Colour and line type of the line starting at x, by the layer of that x.
    auto attributes = [](const std::vector<Element>& lines, bool layer_b) {
        std::vector<std::pair<int, int>> out;
        for (const Element& e : lines)
            if (e.kind == "line" && (int(std::lround(e.xyz[0])) % 2 == 1) == layer_b)
                out.emplace_back(e.colour, e.line_type);
        return out;
    };
    const std::string first = dir_ + "/layers1.dxf", second = dir_ + "/layers2.dxf";
    std::ofstream(first) << drawing(1, 5, "DASHED", "CENTER");
    std::ofstream(second) << drawing(5, 1, "CENTER", "DASHED");
    ASSERT_EQ(Import(first), 0) << Log("layers1");
    const std::vector<Element> one = Imported();
    EmptyModel();
    ASSERT_EQ(Import(second), 0) << Log("layers2");
    const std::vector<Element> two = Imported();
    const auto a1 = attributes(one, false), b1 = attributes(one, true);
    ASSERT_EQ(a1.size(), 3u);
    ASSERT_EQ(b1.size(), 3u);
    EXPECT_NE(a1[0], b1[0]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a1[std::size_t(k)], a1[0]);
        EXPECT_EQ(b1[std::size_t(k)], b1[0]);
    }
    EXPECT_EQ(attributes(two, false), b1);
    EXPECT_EQ(attributes(two, true), a1);
}
}  // namespace

namespace {
// The same drawing imported twice in one process, the second time through other colour and
// layer tables: each run maps through its own tables, not what the run before them gave.
TEST_F(ImportEndToEnd, EachRunMapsColoursAndLayersThroughItsOwnTables) {
    const std::string file = dir_ + "/mapped.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nA\n62\n1\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n1\n"
                           "0\nENDSEC\n0\nEOF\n";
    const struct {
        int colour, layer;
    } runs[] = {{4, 3}, {6, 8}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.colour);
        const std::string colours = dir_ + "/colours" + std::to_string(run.colour) + ".tab";
        const std::string layers = dir_ + "/layers" + std::to_string(run.layer) + ".tab";
        std::ofstream(colours) << "vlkatt_color_map:\n    table = {1, 7}, {" << run.colour
                               << ", 1};\n";
        std::ofstream(layers) << "vlkatt_layer_map:\n    table = {0, \"0\"}, {" << run.layer
                              << ", \"A\"};\n";
        Declarations("VLKDXF.GENERAL.COLOR_TABLE STRING \"" + colours + "\"\n" +
                     "VLKDXF.GENERAL.LAYER_TABLE STRING \"" + layers + "\"\n");
        EmptyModel();
        ASSERT_EQ(Import(file), 0) << Log("mapped");
        const std::vector<Element> got = Imported();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].colour, run.colour);
        EXPECT_EQ(got[0].layer, run.layer);
    }
}
}  // namespace
