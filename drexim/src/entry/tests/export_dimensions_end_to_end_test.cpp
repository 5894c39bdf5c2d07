// Host dimensions of every kind exported in the concept mode through WG1WRI and read back by ezdxf:
// the file is audit-clean, each dimension a DIMENSION of style "STANDARD" with the measured
// points and text of its host dimension, its block in the file, and the overrides of a dimension
// that differs from the first. The members of a dimension set are written once each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

// Two points, a line, a circle and an arc; the state the dimensions take.
constexpr const char* kDimensionsDrawing = R"(model 100000 1
draft A
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 -500 500 -400 400
param SPELRB real 2
param SDEPLR real 1
param SINNEN real 1 2
param UNBWHO int 0
param SPLCLB real 1
param SMODO6 int 1
param UVAPRE real 0.05 0.05 0.5 0.05 0.05 0.05
param SCHOA2 int 2 2 2 2 2 2 2 2
param SSYLO1 real 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5
param SECHE1 real 1 1 1 1 1 1 1 1
param UGEHAU real 3.5
dpoint 0 0
dpoint 50 0
dline 0 100 30 140
dcircle 100 0 10 0 360
dcircle 200 0 10 0 90
)";

class ExportDimensionsEndToEnd : public export_test::ExportFixture {
  protected:
    ExportDimensionsEndToEnd() : ExportFixture("dims") {}
    // The model with its five dimensions and a second distance dimension of a wider text gap.
    void Build() {
        Model(kDimensionsDrawing);
        int n = 1, zero = 0, ier = 0, dim = 0;
        const int last = host::model::slot(1)->elements();
        const int p1 = last - 4, p2 = last - 3, line = last - 2, circle = last - 1, arc = last;
        const double o[2] = {0, 0};
        int kind[2] = {4, 3};
        const double angle = 0.0, at[2] = {25, 8};
        ASSERT_EQ(gycdbe(&n, &zero, kind, &zero, &angle, &zero, at, o, &zero, &p1, &p2, o, o,
                         &dim, &ier), 0);
        const double along[2] = {7, 126};
        ASSERT_EQ(gycdln(&n, &zero, &zero, along, o, &zero, &line, &zero, &zero, &zero, &dim,
                         &ier), 0);
        const double out[2] = {120, 0};
        ASSERT_EQ(gycdrc(&n, &zero, out, o, &circle, &dim, &ier), 0);
        ASSERT_EQ(gycddc(&n, &zero, out, &circle, &dim, &ier), 0);
        const double arm[2] = {215, 0};
        ASSERT_EQ(gycdac(&n, &zero, &zero, arm, o, &zero, &arc, &dim, &ier), 0);
        const host::Fixed<8> gap("SPLCLB");
        int size = 8, count = 1;
        const double wider = 2.5;
        ASSERT_EQ(gymcpn(&n, gap.data(), &size, &count, &wider, &ier, gap.size()), 0);
        const double below[2] = {25, -20};
        ASSERT_EQ(gycdbe(&n, &zero, kind, &zero, &angle, &zero, below, o, &zero, &p1, &p2, o, o,
                         &dim, &ier), 0);
        // Its value text overridden by the user's.
        int sel[4] = {0, 11, 1, 1};
        const std::string text = "ABOUT <>";
        const int length = static_cast<int>(text.size());
        ASSERT_EQ(gymaxc(&n, &dim, sel, &zero, &zero, &length, text.data(), &ier, text.size()), 0);
    }
    std::string ExportAndRead(int release) {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel +
                          "VLKDXF.GENERAL.MODE STRING \"concept\"\n"
                          "VLKDXF.EXPORT.DRAFT STRING \"model\"\n"
                          "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " +
                          std::to_string(release) + "\n");
        const std::string file = dir_ + "/dims" + std::to_string(release) + ".dxf";
        EXPECT_EQ(Export(file), 0) << Slurp(dir_ + "/dims" + std::to_string(release) + ".log");
        return import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                   "/dxf_dimensions.py '" + file + "'");
    }
};

std::vector<std::string> Lines(const std::string& text, const std::string& start) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(start, 0) == 0) out.push_back(line);
    }
    return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines) {
        if (l.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST_F(ExportDimensionsEndToEnd, EveryKindReadsBackWithItsMeasuredPoints) {
    for (int release : {2000, 12}) {
        SCOPED_TRACE("release " + std::to_string(release));
        Build();
        if (HasFatalFailure()) return;
        const std::string text = ExportAndRead(release);
        EXPECT_NE(text.find("AUDIT 0\n"), std::string::npos) << text;
        const auto dims = Lines(text, "DIM ");
        ASSERT_EQ(dims.size(), 6u) << text;
        for (const auto& d : dims) {
            EXPECT_NE(d.find("style=STANDARD"), std::string::npos) << d;
            EXPECT_NE(d.find(":yes "), std::string::npos) << "block missing: " << d;
        }
        // Rotated linear, aligned, radius, diameter, angular: ezdxf's kind numbers 0, 1, 4, 3, 5.
        const std::string expected[] = {
            "DIM type=0 style=STANDARD def=(50.000000,8.000000,0.000000) "
            "mid=(25.000000,8.000000,0.000000) p13=(0.000000,0.000000,0.000000) "
            "p14=(50.000000,0.000000,0.000000)",
            "DIM type=1 style=STANDARD def=(22.000000,146.000000,0.000000) "
            "mid=(7.000000,126.000000,0.000000) p13=(0.000000,100.000000,0.000000) "
            "p14=(30.000000,140.000000,0.000000)",
            "DIM type=4 style=STANDARD def=(100.000000,0.000000,0.000000) "
            "mid=(105.000000,0.000000,0.000000)",
            "DIM type=3 style=STANDARD def=(110.000000,0.000000,0.000000) "
            "mid=(100.000000,0.000000,0.000000)",
            "DIM type=5 style=STANDARD def=(210.606602,10.606602,0.000000) "
            "mid=(210.606602,10.606602,0.000000) p13=(210.000000,0.000000,0.000000) "
            "p14=(200.000000,10.000000,0.000000) p15=(200.000000,0.000000,0.000000)",
            "DIM type=0 style=STANDARD def=(50.000000,-20.000000,0.000000) "
            "mid=(25.000000,-20.000000,0.000000) p13=(0.000000,0.000000,0.000000) "
            "p14=(50.000000,0.000000,0.000000) p15=(0.000000,0.000000,0.000000) rot=0.000000 "
            "obl=0.000000 text='ABOUT <>'",
        };
        for (const auto& e : expected) EXPECT_TRUE(Has(dims, e)) << e << "\n" << text;
        // The values the host shows are the measures, written as such for the reader to measure;
        // and the radius and diameter dimensions' points on the circle.
        EXPECT_EQ(std::count_if(dims.begin(), dims.end(),
                                [](const std::string& d) { return d.find("text='<>'") != std::string::npos; }),
                  5)
            << text;
        EXPECT_TRUE(Has(dims, "p15=(110.000000,0.000000,0.000000)")) << text;
        EXPECT_TRUE(Has(dims, "p15=(90.000000,0.000000,0.000000)")) << text;
        // Overrides only where a dimension differs from the style: the variables in force are the
        // host's, the wider gap for the last dimension and one place for the angle (precision 0.5).
        for (const auto& d : dims) {
            EXPECT_NE(d.find(" same= "), std::string::npos) << d;
            const bool wide = d.find("def=(50.000000,-20.000000") != std::string::npos;
            const bool angle = d.find("type=5") != std::string::npos;
            const std::string force =
                std::string("force=dimtxt=3.500000 dimgap=") + (wide ? "2.500000" : "1.000000") +
                " dimtad=1 dimtih=0 dimtoh=0 dimdec=" + (angle ? "1" : "2") +
                " dimtdec=" + (angle ? "1" : "2") +
                " dimasz=3.000000 dimsah=1 dimexo=2.000000 dimexe=1.000000 dimclre=7 dimclrt=7";
            EXPECT_NE(d.find(force), std::string::npos) << force << "\n" << d;
        }
    }
}

}  // namespace

namespace {

// A diameter dimension keeps its sign once: the DIMENSION of the diameter kind draws it before the
// measured value, a sign in a text the user wrote in place of the value stays.
TEST_F(ExportDimensionsEndToEnd, DiameterSignWrittenOnce) {
    for (int release : {2000, 12}) {
        SCOPED_TRACE("release " + std::to_string(release));
        Model(kDimensionsDrawing);
        int n = 1, zero = 0, ier = 0, measured = 0, written = 0;
        const int circle = host::model::slot(1)->elements() - 1;
        const double out[2] = {120, 0};
        ASSERT_EQ(gycddc(&n, &zero, out, &circle, &measured, &ier), 0);
        ASSERT_EQ(gycddc(&n, &zero, out, &circle, &written, &ier), 0);
        const std::string sign = "\xD8";
        int before = 1, length = 1;
        ASSERT_EQ(gyadwc(&n, &measured, &zero, &before, &length, sign.data(), &ier, sign.size()),
                  0);
        int sel[4] = {0, 11, 1, 1};
        const std::string sign_value = "\xD8" "20.0";
        length = static_cast<int>(sign_value.size());
        ASSERT_EQ(gymaxc(&n, &written, sel, &zero, &zero, &length, sign_value.data(), &ier,
                         sign_value.size()),
                  0);
        const std::string text = ExportAndRead(release);
        EXPECT_NE(text.find("AUDIT 0\n"), std::string::npos) << text;
        const auto dims = Lines(text, "DIM type=3 ");
        ASSERT_EQ(dims.size(), 2u) << text;
        EXPECT_TRUE(Has(dims, "text='<>'")) << text;
        EXPECT_TRUE(Has(dims, "text='\xC3\x98" "20.0'")) << text;
    }
}

// A dimension whose value was blanked shows only what was added to it afterwards: the DIMENSION
// text holds that alone, without the measure the reader would put back; blanked alone it is the
// single blank that suppresses the text. Each keeps its dimension line and text point.
TEST_F(ExportDimensionsEndToEnd, BlankedValueStaysBlankBesideAddedTexts) {
    Model(kDimensionsDrawing);
    int n = 1, zero = 0, ier = 0, four = 4;
    const int last = host::model::slot(1)->elements();
    const int p1 = last - 4, p2 = last - 3;
    const double o[2] = {0, 0}, angle = 0.0;
    int kind[2] = {4, 3};
    const struct {
        int position;
        const char* added;
        const char* points;
        const char* written;
    } cases[] = {{0, "", "def=(50.000000,10.000000,0.000000) mid=(25.000000,10.000000,0.000000)",
                  "text=' '"},
                 {1, "PRE", "def=(50.000000,20.000000,0.000000) mid=(25.000000,20.000000,0.000000)",
                  "text='PRE'"},
                 {2, "mm", "def=(50.000000,30.000000,0.000000) mid=(25.000000,30.000000,0.000000)",
                  "text='mm'"}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const double at[2] = {25, 10.0 * static_cast<double>(k + 1)};
        int dim = 0;
        ASSERT_EQ(
            gycdbe(&n, &zero, kind, &zero, &angle, &zero, at, o, &zero, &p1, &p2, o, o, &dim, &ier),
            0);
        ASSERT_EQ(gybmte(&n, &dim, &four, &ier), 0);
        if (cases[k].position == 0) continue;
        const std::string added = cases[k].added;
        int position = cases[k].position, length = static_cast<int>(added.size());
        ASSERT_EQ(gyadwc(&n, &dim, &zero, &position, &length, added.data(), &ier, added.size()), 0);
    }
    const std::string text = ExportAndRead(2000);
    EXPECT_NE(text.find("AUDIT 0\n"), std::string::npos) << text;
    const auto dims = Lines(text, "DIM ");
    ASSERT_EQ(dims.size(), std::size(cases)) << text;
    for (const auto& c : cases) {
        EXPECT_TRUE(std::any_of(dims.begin(), dims.end(),
                                [&](const std::string& d) {
                                    return d.find(c.points) != std::string::npos &&
                                           d.find(c.written) != std::string::npos;
                                }))
            << c.points << " " << c.written << "\n"
            << text;
    }
}

// An arrow size that is no number in a dimension's own state leaves the drawing's arrow size as
// it was: the file is written whole and reads back.
TEST_F(ExportDimensionsEndToEnd, ArrowSizeThatIsNoNumberKeepsTheFileWhole) {
    Model(kDimensionsDrawing);
    int n = 1, zero = 0, ier = 0, dim = 0;
    const int circle = host::model::slot(1)->elements() - 1;
    const double out[2] = {120, 0};
    ASSERT_EQ(gycddc(&n, &zero, out, &circle, &dim, &ier), 0);
    const host::Fixed<8> sizes("SSYLO1");
    int size = 8, count = 13;
    const std::vector<double> none(13, std::nan(""));
    ASSERT_EQ(gympar(&n, &dim, sizes.data(), &size, &count, none.data(), &ier, sizes.size()), 0);
    const std::string text = ExportAndRead(2000);
    EXPECT_NE(text.find("AUDIT 0\n"), std::string::npos) << text;
    EXPECT_EQ(Lines(text, "DIM type=3 ").size(), 1u) << text;
}

}  // namespace

namespace {

class DimensionSetEndToEnd : public import_test::ImportFixture {
  protected:
    DimensionSetEndToEnd() : ImportFixture("dimset") {}
    // Three distance dimensions between the first two points on layer 0 and the set of them on
    // layer 7.
    void Build() {
        Model(kDimensionsDrawing);
        host::model::Model& m = *host::model::slot(1);
        const int n = 1, zero = 0, p1 = m.elements() - 4, p2 = m.elements() - 3;
        int ier = 0;
        const double o[2] = {0, 0}, angle = 0.0;
        int kind[2] = {4, 3};
        std::vector<host::model::Word> set(2 + 3);
        host::model::set32(set[1], 0, 3);
        for (int k = 0; k < 3; ++k) {
            const double at[2] = {25, 8.0 * (k + 1)};
            int dim = 0;
            ASSERT_EQ(gycdbe(&n, &zero, kind, &zero, &angle, &zero, at, o, &zero, &p1, &p2, o, o,
                             &dim, &ier),
                      0);
            host::model::set32(set[2 + static_cast<std::size_t>(k)], 0, dim);
        }
        int made = 0;
        ASSERT_EQ(host::model::add_element(m, host::model::kind::kAnnotation,
                                           host::model::kind::kDimensionSetForm, set, &made),
                  0);
        const int layer = 7;
        ASSERT_EQ(giclay(&n, &made, &layer, &ier), 0);
    }
    // Exports model 1 in the mode to `base`.dxf; what `reader` (ezdxf) reads of it.
    std::string ExportAndRead(const std::string& base, const char* mode = "concept",
                              const char* reader = "dxf_dimensions.py") {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel +
                          "VLKDXF.GENERAL.MODE STRING \"" + mode + "\"\n" +
                          "VLKDXF.EXPORT.DRAFT STRING \"model\"\n");
        const std::string file = dir_ + "/" + base + ".dxf";
        EXPECT_EQ(Export(file), 0) << Slurp(dir_ + "/" + base + ".log");
        return import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/" + reader +
                                   " '" + file + "'");
    }
    // The kind, style, measured points and layer of each DIMENSION, in order.
    static std::vector<std::string> Dimensions(const std::string& text) {
        std::vector<std::string> out;
        for (const std::string& line : Lines(text, "DIM "))
            out.push_back(line.substr(0, line.find(" p15=")) + line.substr(line.rfind(" layer=")));
        return out;
    }
};

// Each member of a set is exported once, as a DIMENSION on the set's layer, and the three come
// back as host dimensions that export as before.
TEST_F(DimensionSetEndToEnd, EachMemberExportedOnceAndImportedBack) {
    Build();
    if (HasFatalFailure()) return;
    const std::string text = ExportAndRead("set");
    EXPECT_NE(text.find("AUDIT 0\n"), std::string::npos) << text;
    std::vector<std::string> want;
    for (const char* y : {"8", "16", "24"}) {
        want.push_back(std::string("DIM type=0 style=STANDARD def=(50.000000,") + y +
                       ".000000,0.000000) mid=(25.000000," + y +
                       ".000000,0.000000) p13=(0.000000,0.000000,0.000000) "
                       "p14=(50.000000,0.000000,0.000000) layer=7");
    }
    EXPECT_EQ(Dimensions(text), want) << text;

    Declarations(
        "VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\nVLKDXF.GENERAL.MODE STRING \"concept\"\n");
    EmptyModel();
    ASSERT_EQ(Import(dir_ + "/set.dxf"), 0) << Log("set");
    const host::model::Model& m = *host::model::slot(1);
    int count = 0;
    for (int e = 1; e <= m.elements(); ++e) {
        const host::model::Word* r = host::model::record(m, e);
        count += r != nullptr && host::model::header(r).type == host::model::kind::kAnnotation;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Dimensions(ExportAndRead("back")), want);
}

// In the mode "graphic" each member is exploded into a block of its own.
TEST_F(DimensionSetEndToEnd, EachMemberExplodedInTheGraphicMode) {
    Build();
    if (HasFatalFailure()) return;
    const std::string text = ExportAndRead("graphic", "graphic", "dxf_annotation_blocks.py");
    EXPECT_NE(text.find("AUDIT 0\n"), std::string::npos) << text;
    // Each block's dimension line, between the extension lines at 0 and 50.
    std::vector<std::string> lines;
    std::istringstream in(text);
    int inserts = 0;
    for (std::string line; std::getline(in, line);) {
        inserts += line.rfind("INSERT MS *UDIM", 0) == 0;
        if (line.rfind("  LINE 0.000000 ", 0) == 0 && line.find(" 50.000000 ") != std::string::npos)
            lines.push_back(line);
    }
    EXPECT_EQ(inserts, 3) << text;
    EXPECT_EQ(lines, (std::vector<std::string>{"  LINE 0.000000 8.000000 50.000000 8.000000",
                                               "  LINE 0.000000 16.000000 50.000000 16.000000",
                                               "  LINE 0.000000 24.000000 50.000000 24.000000"}))
        << text;
}

// Sets listing sets: the set of Build keeps its first two dimensions, or its first and a second
// set, and the second set lists the first set and the third dimension. Each dimension is written
// once.
TEST_F(DimensionSetEndToEnd, SetsListingSetsWriteEachDimensionOnce) {
    for (const bool each_other : {false, true}) {
        SCOPED_TRACE(each_other ? "listing each other" : "one within the other");
        Build();
        if (HasFatalFailure()) return;
        host::model::Model& m = *host::model::slot(1);
        const int first = m.elements(), second = first + 1;
        const auto list = host::model::block(host::model::record(m, first));
        const int last = host::model::get32(list[4], 0);
        host::model::set32(list[1], 0, 2);
        if (each_other) host::model::set32(list[3], 0, second);
        std::vector<host::model::Word> set(2 + 2);
        host::model::set32(set[1], 0, 2);
        host::model::set32(set[2], 0, first);
        host::model::set32(set[3], 0, last);
        int made = 0;
        ASSERT_EQ(host::model::add_element(m, host::model::kind::kAnnotation,
                                           host::model::kind::kDimensionSetForm, set, &made),
                  0);
        ASSERT_EQ(made, second);
        std::vector<std::string> written;
        for (const std::string& d : Lines(ExportAndRead(each_other ? "cycle" : "nested"), "DIM "))
            written.push_back(d.substr(d.find(" def=") + 1, 30));
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, (std::vector<std::string>{"def=(50.000000,16.000000,0.000",
                                                     "def=(50.000000,24.000000,0.000",
                                                     "def=(50.000000,8.000000,0.0000"}));
    }
}

}  // namespace
