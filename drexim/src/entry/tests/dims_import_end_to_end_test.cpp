// Dimensions, leaders and tolerance frames of files that ezdxf writes, imported through WG2REA:
// host dimensions of each kind with the measured points and the overridden texts, or exploded
// dimension blocks; host leaders or plain lines; tolerance symbols compartment by compartment;
// and drawings with a broken dimension or leader, whose rest is imported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host/model/annotation_data.h"
#include "host/model/routines.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

using host::model::AnnotationData;

// An annotation of the imported model: element, form (1 a text, 2 a dimension), its annotation
// type and components.
struct Annotation {
    int element = 0, form = 0, type = 0;
    AnnotationData data;
};

// The text a dimension shows: what was added before its value, the value (its first text), and
// what was added after it.
std::string Shown(const AnnotationData& a) {
    std::string before, after;
    for (std::size_t k = 1; k < a.texts.size(); ++k) {
        (a.texts[k].kind == 7 ? before : after) += a.texts[k].text;
    }
    return a.texts.empty() ? "" : before + a.texts[0].text + after;
}

class DimsImport : public import_test::ImportFixture {
  protected:
    DimsImport() : ImportFixture("dimi") {}
    // Writes the drawing `kind` with ezdxf and imports it into an empty drafting model in `mode`;
    // the run's ier.
    int Run(const std::string& kind, const std::string& mode, const std::string& format = "text") {
        Declarations(
            "VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n"
            "VLKDXF.GENERAL.MODE STRING \"" +
            mode + "\"\n");
        EmptyModel();
        base_ = kind + "-" + mode + "-" + format;
        const std::string file = dir_ + "/" + base_ + ".dxf";
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_dims_import.py " + kind + " R2000 " + format + " '" +
                                    file + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Import(file);
    }
    std::string RunLog() { return Log(base_); }
    static std::vector<Annotation> Annotations() {
        using namespace host::model;
        std::vector<Annotation> out;
        const host::model::Model& m = *slot(1);
        for (int e = 1; e <= m.elements(); ++e) {
            const Word* r = record(m, e);
            if (r == nullptr || header(r).type != kind::kAnnotation) continue;
            Annotation a{e, header(r).form, 0, load_annotation(m, e)};
            const int n = 1;
            int ier = 0;
            gyratp(&n, &e, &a.type, &ier);
            out.push_back(std::move(a));
        }
        return out;
    }
    // Elements of a type in the master workspace.
    static int CountOf(int type) {
        using namespace host::model;
        const host::model::Model& m = *slot(1);
        int master = 0, count = 0;
        for (int e = 1; e <= m.elements() && master == 0; ++e) {
            const Word* r = record(m, e);
            if (r != nullptr && header(r).type == kind::kWorkspace &&
                header(r).form == kind::kMasterForm) {
                master = e;
            }
        }
        for (int e = 1; e <= m.elements(); ++e) {
            const Word* r = record(m, e);
            count += r != nullptr && header(r).type == type && header(r).workspace == master &&
                     !import_test::HeldByAnnotation(m, header(r));
        }
        return count;
    }
    std::string base_;
};

TEST_F(DimsImport, ToleranceFramesBecomeSymbolsCompartmentByCompartment) {
    ASSERT_EQ(Run("tolerances", "concept"), 0) << RunLog();
    using Cell = host::model::ToleranceCell;
    // Symbol codes of the GDT letters a b c d e f g h i j k r t u.
    const int codes[] = {10, 12, 3, 1, 6, 11, 5, 21, 15, 13, 2, 14, 20, 4};
    struct Want {
        double x, y, angle;
        std::vector<Cell> cells;
    };
    std::vector<Want> want;
    for (int k = 0; k < 14; ++k) {
        want.push_back({0.0,
                        10.0 * k,
                        0.0,
                        {{1, 1, codes[k], 1, 1, 0, ""},
                         {1, 2, 0, 1, 1, 0, "0." + std::to_string(k + 1)},
                         {1, 2, 0, 1, 1, 0, "A"}}});
    }
    // A diameter before the value (value kind 2), modifiers after it and after a datum; a frame
    // turned a quarter.
    want.push_back({50.0,
                    0.0,
                    90.0,
                    {{1, 1, 13, 1, 1, 0, ""},
                     {1, 2, 0, 2, 2, 30, "0.5"},
                     {1, 2, 0, 1, 2, 31, "A"},
                     {1, 2, 0, 1, 1, 0, "B"}}});
    // Two rows.
    want.push_back({50.0,
                    20.0,
                    0.0,
                    {{1, 1, 14, 1, 1, 0, ""},
                     {1, 2, 0, 1, 1, 0, "0.2"},
                     {1, 2, 0, 1, 1, 0, "A"},
                     {2, 1, 14, 1, 1, 0, ""},
                     {2, 2, 0, 1, 1, 0, "0.05"}}});
    // Frames turned clockwise keep the sense of their turn.
    for (const double angle : {-90.0, -30.0}) {
        want.push_back({80.0,
                        angle == -90.0 ? 0.0 : 20.0,
                        angle,
                        {{1, 1, 11, 1, 1, 0, ""}, {1, 2, 0, 1, 1, 0, "0.1"}}});
    }
    const auto got = Annotations();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        const AnnotationData& a = got[k].data;
        EXPECT_EQ(got[k].type, 13);
        EXPECT_NEAR(a.tx, want[k].x, 1e-12);
        EXPECT_NEAR(a.ty, want[k].y, 1e-12);
        EXPECT_NEAR(a.tangle, want[k].angle, 1e-12);
        ASSERT_EQ(a.cells.size(), want[k].cells.size());
        for (std::size_t c = 0; c < a.cells.size(); ++c) {
            Cell g = a.cells[c];
            const Cell& w = want[k].cells[c];
            // The row of a further symbol is where the host puts it.
            if (c > 0 && w.kind == 1) g.row = w.row;
            EXPECT_EQ((std::vector<int>{g.row, g.kind, g.code, g.value_kind, g.modifier_kind,
                                        g.modifier}),
                      (std::vector<int>{w.row, w.kind, w.code, w.value_kind, w.modifier_kind,
                                        w.modifier}))
                << c;
            EXPECT_EQ(g.text, w.text) << c;
        }
    }
    // The frame without a symbol is reported and left out; the others are counted.
    const std::string log = RunLog();
    EXPECT_NE(log.find("holds no geometric characteristic symbol"), std::string::npos) << log;
}

TEST_F(DimsImport, LeadersInOtherModesAreLinesWithTwoShortArrowLines) {
    ASSERT_EQ(Run("leaders", "graphic"), 0) << RunLog();
    std::vector<import_test::Element> lines = Imported();
    // 2 + 19 + 2 leader segments, the arrow lines of the first and third leaders, the line.
    ASSERT_EQ(lines.size(), 28u) << import_test::Describe(lines);
    const double c = std::cos(0.2), s = std::sin(0.2), u = std::sqrt(0.5);
    const double tips[2][2] = {{u * c - u * s, u * s + u * c}, {u * c + u * s, -u * s + u * c}};
    for (const auto& tip : tips) {
        bool found = false;
        for (const auto& l : lines) {
            found = found ||
                    (std::fabs(l.xyz[0]) < 1e-12 && std::fabs(l.xyz[1]) < 1e-12 &&
                     std::fabs(l.xyz[2] - tip[0]) < 1e-12 && std::fabs(l.xyz[3] - tip[1]) < 1e-12);
        }
        EXPECT_TRUE(found) << tip[0] << " " << tip[1] << "\n" << import_test::Describe(lines);
    }
    for (const auto& a : Annotations()) EXPECT_TRUE(a.data.leader.empty()) << a.element;
}

TEST_F(DimsImport, LeadersInConceptModeLeadFromATextToTheArrowPoint) {
    ASSERT_EQ(Run("leaders", "concept"), 0) << RunLog();
    // Leaders by their arrow point, the last of their points.
    std::map<std::pair<double, double>, const Annotation*> leaders;
    const auto got = Annotations();
    for (const auto& a : got) {
        const auto& p = a.data.leader;
        if (p.size() >= 2) leaders[{p[p.size() - 2], p.back()}] = &a;
    }
    ASSERT_EQ(leaders.size(), 3u) << RunLog();
    // Three points from the last vertex to the arrow point, with its arrow, on a blank text
    // raised above the last vertex.
    const Annotation* first = leaders[{0, 0}];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data.leader, (std::vector<double>{10, 5, 5, 5, 0, 0}));
    EXPECT_EQ(first->data.leader_arrow, 1);
    ASSERT_EQ(first->data.texts.size(), 1u);
    EXPECT_EQ(first->data.texts[0].text, " ");
    EXPECT_GT(first->data.texts[0].cy, 5.0);
    // Twenty vertices: the first fifteen, from the fifteenth back to the first.
    const Annotation* many = leaders[{20, 0}];
    ASSERT_NE(many, nullptr);
    std::vector<double> fifteen;
    for (int k = 14; k >= 0; --k) fifteen.push_back(20 + k), fifteen.push_back((k % 2) * 2.0);
    EXPECT_EQ(many->data.leader, fifteen);
    EXPECT_EQ(many->data.leader_arrow, 0);
    // The MTEXT's own text carries the third; it is counted as a leader text, not as a text.
    const Annotation* noted = leaders[{40, 0}];
    ASSERT_NE(noted, nullptr);
    ASSERT_EQ(noted->data.texts.size(), 1u);
    EXPECT_EQ(noted->data.texts[0].text, "NOTE");
    EXPECT_EQ(noted->data.leader, (std::vector<double>{45, 10, 43, 10, 40, 0}));
    EXPECT_EQ(got.size(), 3u);
    const std::string log = RunLog();
    EXPECT_NE(log.find("Leader Text (old) 3"), std::string::npos) << log;
    // No row of plain texts: the MTEXT's text was counted over to its leader.
    EXPECT_EQ(log.find("Text (old)"), log.rfind("Text (old)")) << log;
    EXPECT_EQ(log.find("(AICR"), std::string::npos) << log;
}

TEST_F(DimsImport, ABrokenDimensionOrLeaderIsReportedAndTheRestImported) {
    ASSERT_EQ(Run("bad", "graphic"), 0) << RunLog();
    const std::string log = RunLog();
    EXPECT_NE(log.find("refers to no block of the file. The dimension has been left out"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("has 1 vertices, fewer than the 2 a leader needs"), std::string::npos)
        << log;
    // The good dimension is placed once; the line is there, and the leaders with a vertex given
    // twice draw their segments on both sides of it, the arrow along the first that has a length.
    EXPECT_EQ(CountOf(host::model::kind::kDrawDitto), 1);
    const double c = std::cos(0.2), s = std::sin(0.2), ux = 0.6, uy = 0.8;
    const double wants[][4] = {{0, -10, 10, -10},
                               {30, 20, 35, 25},
                               {35, 25, 40, 25},
                               {50, 20, 53, 24},
                               {50, 20, 50 + ux * c + uy * s, 20 - ux * s + uy * c},
                               {50, 20, 50 + ux * c - uy * s, 20 + ux * s + uy * c}};
    for (const auto& want : wants) {
        bool line = false;
        for (const auto& l : Imported()) {
            bool same = l.kind == "dline" && l.xyz.size() == 4;
            for (std::size_t k = 0; same && k < 4; ++k)
                same = std::fabs(l.xyz[k] - want[k]) < 1e-12;
            line = line || same;
        }
        EXPECT_TRUE(line) << want[0] << "\n" << import_test::Describe(Imported());
    }
}

// Text point (P11), measured points (P13, P14) and measure of each DIMENSION of a file, as ezdxf
// reads them.
struct DxfDim {
    int type;
    double p[6];
    double measure;
};
std::vector<DxfDim> ReadDims(const std::string& file) {
    std::vector<DxfDim> out;
    std::istringstream in(import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                              "/dxf_dims_import.py view '" + file + "'"));
    std::string word;
    while (in >> word) {
        if (word != "DIM") continue;
        DxfDim d{};
        in >> d.type;
        for (double& v : d.p) in >> v;
        in >> d.measure;
        out.push_back(d);
    }
    return out;
}

TEST_F(DimsImport, DimensionsInConceptModeKeepTheirKindMeasureTextAndTextPoint) {
    ASSERT_EQ(Run("dims", "concept"), 0) << RunLog();
    const auto dxf = ReadDims(dir_ + "/" + base_ + ".dxf");
    ASSERT_EQ(dxf.size(), 10u);
    const double c30 = std::cos(std::numbers::pi / 6), s30 = 0.5;
    // Host annotation type (1 distance, 2 length, 3 angle, 4 radius, 5 diameter; 15 the text of
    // an ordinate's leader), measure and text; overrides with the value inside, in its place and
    // a blank.
    const struct {
        int form, type;
        double value;
        const char* text;
    } want[] = {
        {2, 1, 10.0, "10.00 mm"},
        {2, 1, 8.0, "8.00"},
        {2, 1, 10 * c30 + 5 * s30, "WIDTH"},
        {2, 2, 10.0, "10.00"},
        {2, 4, 4.0, "R4.00"},
        {2, 5, 10.0, "10.00"},
        {2, 3, std::atan2(8.0, 5.0) * 180 / std::numbers::pi, "57.99"},
        {2, 3, 90.0, ""},
        {1, 15, 0.0, "130.000000"},
        {1, 15, 0.0, "4.000000"},
    };
    const auto got = Annotations();
    ASSERT_EQ(got.size(), std::size(want)) << RunLog();
    for (std::size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        const Annotation& a = got[k];
        EXPECT_EQ(a.form, want[k].form);
        EXPECT_EQ(a.type, want[k].type);
        ASSERT_FALSE(a.data.texts.empty());
        EXPECT_EQ(Shown(a.data), want[k].text);
        EXPECT_NEAR(a.data.texts[0].cx, dxf[k].p[0], 1e-12);
        EXPECT_NEAR(a.data.texts[0].cy, dxf[k].p[1], 1e-12);
        // An ordinate's text is its measure.
        if (a.form != 2) {
            EXPECT_NEAR(std::stod(a.data.texts[0].text), dxf[k].measure, 1e-6);
            continue;
        }
        const int n = 1;
        int element = a.element, ier = 0;
        double value = 0.0;
        EXPECT_EQ(gyrdvl(&n, &element, &value, &ier), 0);
        EXPECT_NEAR(value, want[k].value, 1e-9);
        EXPECT_NEAR(value, dxf[k].measure, 1e-9);
        // The extension lines of a linear dimension start at its measured points, off them by
        // the style's gap.
        if (a.type <= 2) {
            ASSERT_EQ(a.data.ext.size(), 2u);
            for (int e = 0; e < 2; ++e) {
                EXPECT_NEAR(std::hypot(a.data.ext[e].d[0] - dxf[k].p[2 + 2 * e],
                                       a.data.ext[e].d[1] - dxf[k].p[3 + 2 * e]),
                            0.125, 1e-12)
                    << e;
            }
        }
    }
    // The ordinates: the X one's text upright; each leader runs from the leader end bending
    // twice towards the feature, short of it by the gap.
    EXPECT_EQ(got[8].data.texts[0].rotation, 90.0);
    const std::vector<double> leaders[2] = {{130, 12, 130, 11.65, 130, 11.3, 130, 3.125},
                                            {148, 4, 147.65, 4, 147.3, 4, 140.125, 4}};
    for (int o = 0; o < 2; ++o) {
        const auto& leader = got[8 + static_cast<std::size_t>(o)].data.leader;
        ASSERT_EQ(leader.size(), leaders[o].size());
        for (std::size_t k = 0; k < leader.size(); ++k) {
            EXPECT_NEAR(leader[k], leaders[o][k], 1e-12) << o << " " << k;
        }
    }
    EXPECT_EQ(got[9].data.texts[0].rotation, 0.0);
    const std::string log = RunLog();
    for (const char* row :
         {"Distance Dimension (old) 3", "Length Dimension (old) 1", "Angle Dimension (old) 2",
          "Radius Dimension (old) 1", "Diameter Dimension (old) 1", "Leader Text (old) 2"}) {
        EXPECT_NE(log.find(row), std::string::npos) << row << "\n" << log;
    }
    // The temporary geometry is gone.
    EXPECT_EQ(CountOf(host::model::kind::kDrawPoint) + CountOf(host::model::kind::kDrawCircle), 0);
    EXPECT_EQ(Imported().size(), 1u) << import_test::Describe(Imported());
}

// An ordinate measures from its own origin, and a text of its own stands in for the measure,
// which takes its place at "<>".
TEST_F(DimsImport, AnOrdinateMeasuresFromItsOriginAndKeepsItsOwnText) {
    ASSERT_EQ(Run("ordinates", "concept"), 0) << RunLog();
    const auto dxf = ReadDims(dir_ + "/" + base_ + ".dxf");
    ASSERT_EQ(dxf.size(), 2u);
    EXPECT_NEAR(dxf[0].measure, 20.0, 1e-9);
    EXPECT_NEAR(dxf[1].measure, -30.0, 1e-9);
    const auto got = Annotations();
    ASSERT_EQ(got.size(), 2u) << RunLog();
    EXPECT_EQ(Shown(got[0].data), "X=20.000000");
    EXPECT_EQ(Shown(got[1].data), "-30.000000 m");
}

// Radius, diameter and angle dimensions far from the origin: each text at its own point, each
// measure as ezdxf's.
TEST_F(DimsImport, RadialAndAngleDimensionsFarOutKeepTheirTextPointsAndMeasures) {
    for (const char* mode : {"concept", "out_of_scale"}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(Run("far", mode), 0) << RunLog();
        const auto dxf = ReadDims(dir_ + "/" + base_ + ".dxf");
        ASSERT_EQ(dxf.size(), 5u);
        const auto got = Annotations();
        ASSERT_EQ(got.size(), dxf.size()) << RunLog();
        for (std::size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_FALSE(got[k].data.texts.empty());
            EXPECT_NEAR(got[k].data.texts[0].cx, dxf[k].p[0], 1e-12);
            EXPECT_NEAR(got[k].data.texts[0].cy, dxf[k].p[1], 1e-12);
            const int n = 1;
            int element = got[k].element, ier = 0;
            double value = 0.0;
            EXPECT_EQ(gyrdvl(&n, &element, &value, &ier), 0);
            EXPECT_NEAR(value, dxf[k].measure, 1e-9);
        }
    }
}

TEST_F(DimsImport, DimensionsExportedAndImportedAgainKeepTheirKindMeasureAndText) {
    // The host dimensions, by kind, measure and text; the ordinates became texts with leaders.
    // Without the value's digits, the measured value stands as "<>".
    const auto dimensions = [](bool digits) {
        std::vector<std::tuple<int, long long, std::string>> out;
        for (Annotation a : Annotations()) {
            if (a.form != 2) continue;
            const int n = 1;
            int element = a.element, ier = 0;
            double value = 0.0;
            EXPECT_EQ(gyrdvl(&n, &element, &value, &ier), 0);
            if (!digits && !a.data.texts.empty() && a.data.texts[0].kind == 1)
                a.data.texts[0].text = "<>";
            // A radius goes without its sign, which the DXF kind carries; the circle's points go to
            // the file's 6 decimals.
            std::string shown = Shown(a.data);
            if (a.type == 4 && shown.starts_with("R")) shown.erase(0, 1);
            out.emplace_back(a.type, std::llround(value * 1e6), shown);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    // A release that carries the count of decimals (DIMDEC), which the value's format travels in,
    // and one that does not, where the value takes the receiving drawing's format.
    for (const int release : {2000, 12}) {
        SCOPED_TRACE(release);
        ASSERT_EQ(Run("dims", "concept"), 0) << RunLog();
        const bool digits = release != 12;
        auto before = dimensions(digits);
        ASSERT_EQ(before.size(), 8u);
        Declarations(
            "VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n"
            "VLKDXF.GENERAL.MODE STRING \"concept\"\n"
            "VLKDXF.EXPORT.DRAFT STRING \"model\"\n"
            "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " +
            std::to_string(release) + "\n");
        const std::string base = "again" + std::to_string(release),
                          again = dir_ + "/" + base + ".dxf";
        ASSERT_EQ(Export(again), 0) << Log(base);
        EXPECT_EQ(Log(base).find("(ERROR: 9706"), std::string::npos) << Log(base);
        const std::string read = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                                     "/dxf_dimensions.py '" + again + "'");
        EXPECT_NE(read.find("AUDIT 0\n"), std::string::npos) << read;
        EmptyModel();
        ASSERT_EQ(Import(again), 0) << Log(base);
        // A radius or diameter dimension keeps the circle it measures, which the import made only
        // to create it and erased after: written again it is a dimension still. Only the ordinates'
        // texts with their leaders go as drawn parts, placed once.
        EXPECT_EQ(dimensions(digits), before) << Log(base);
        EXPECT_EQ(CountOf(host::model::kind::kDrawDitto), 2) << Log(base);
        // The model the import made has the host's current state.
        EXPECT_EQ(Log(base).find("Current-state parameter"), std::string::npos) << Log(base);
    }
}

TEST_F(DimsImport, TheStateAroundADimensionIsPutBackAndArrowSettingsStay) {
    // A host model with its annotation state set as the host keeps it.
    std::string state;
    for (const char* p : {"STEXCO int 3", "SLDACO int 4", "SLDCCO int 5", "ICOSYM int 6",
                          "SECRIT int 1", "USYPOS int 1", "SSYLO1 real 9 9 9 9 9 9 9 9 9 9 9 9 9",
                          "SPOREL2 real 1 1 1 1 1 1 1", "UJESOC int 0 0 0 0 0 0 0 0 0 0 0 0"}) {
        state += std::string("param ") + p + "\n";
    }
    Declarations(
        "VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n"
        "VLKDXF.GENERAL.MODE STRING \"concept\"\n");
    Model(
        "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
        "param STEXEP real 0.35\n" +
        state);
    const std::string file = dir_ + "/state.dxf";
    const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                "/dxf_dims_import.py dims R2000 text '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(Import(file), 0) << Log("state");
    const auto read = [](const char* name, int size, int count, void* values) {
        const int n = 1;
        int got = 0, ier = 0;
        const host::Fixed<8> field(name);
        gyrcpn(&n, field.data(), &size, &count, values, &got, &ier, field.size());
    };
    for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{{"STEXCO", 3},
                                                                              {"SLDACO", 4},
                                                                              {"SLDCCO", 5},
                                                                              {"ICOSYM", 6},
                                                                              {"SECRIT", 1},
                                                                              {"USYPOS", 1}}) {
        std::int32_t v = 0;
        read(name, 4, 1, &v);
        EXPECT_EQ(v, value) << name;
    }
    // The arrows of radius and diameter dimensions stay as the last one set them.
    double arrow = 0.0, size = 0.0;
    std::vector<double> placing(7);
    read("SSYLO1", 8, 1, &arrow);
    read("SLDACA", 8, 1, &size);
    read("SPOREL2", 8, 7, placing.data());
    EXPECT_NE(arrow, 9.0);
    EXPECT_GT(size, 0.0);
    EXPECT_EQ(placing, (std::vector<double>{1, 2 * size, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Log("state").find("(AICR"), std::string::npos) << Log("state");
}

TEST_F(DimsImport, DimensionsInGraphicModeAreTheirBlocksPlacedOnce) {
    ASSERT_EQ(Run("dims", "graphic"), 0) << RunLog();
    EXPECT_EQ(CountOf(host::model::kind::kDrawDitto), 10);
    // Their texts are in the details, none in the drawing itself.
    EXPECT_EQ(CountOf(host::model::kind::kAnnotation), 0);
    const std::string log = RunLog();
    EXPECT_EQ(log.find("(AIMP_DIMENSION"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not supported"), std::string::npos) << log;
}

TEST_F(DimsImport, TypeFlagsAreReadAndAnOrdinateFlagElsewhereIsBogus) {
    testing::internal::CaptureStdout();
    const int ier = Run("types", "concept");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ier, 0) << RunLog();
    // 32 is a linear dimension, 164 a radius, 230 an ordinate along X; 64 and 96 are said only.
    std::vector<std::pair<int, int>> kinds;
    for (const auto& a : Annotations()) kinds.emplace_back(a.form, a.type);
    EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{2, 1}, {2, 4}, {1, 15}}));
    std::size_t bogus = 0;
    for (std::size_t at = out.find("BOGUS DIMENSION\n"); at != std::string::npos;
         at = out.find("BOGUS DIMENSION\n", at + 1)) {
        ++bogus;
    }
    EXPECT_EQ(bogus, 2u) << out;
    const auto got = Annotations();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].data.texts.at(0).text, "130.000000");
}

TEST_F(DimsImport, OutOfScaleDimensionsTakeTheTextOfTheirBlock) {
    ASSERT_EQ(Run("dims", "out_of_scale"), 0) << RunLog();
    // The texts ezdxf drew into each block, the diameter and degree signs in the graphism's
    // font; a block without text keeps the measured value.
    const char* want[] = {"10.00 mm",
                          "800",
                          "WIDTH",
                          "1000",
                          "R4.00",
                          ("\xd8"
                           "1000"),
                          "302.01\xb0",
                          "90.00",
                          "130.000000",
                          "4.000000"};
    const auto got = Annotations();
    ASSERT_EQ(got.size(), std::size(want)) << RunLog();
    for (std::size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(got[k].data.texts.empty());
        EXPECT_EQ(Shown(got[k].data), want[k]);
    }
}

TEST_F(DimsImport, OutOfScaleADimensionWhoseBlockIsGoneKeepsItsOwnText) {
    ASSERT_EQ(Run("bad", "out_of_scale"), 0) << RunLog();
    const auto dxf = ReadDims(dir_ + "/" + base_ + ".dxf");
    const auto got = Annotations();
    ASSERT_EQ(got.size(), 2u) << RunLog();
    ASSERT_EQ(dxf.size(), 2u);
    EXPECT_EQ(Shown(got[0].data), "10.00 mm");
    // Both placed at their text points.
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(got[k].data.texts.at(0).cx, dxf[k].p[0], 1e-12) << k;
        EXPECT_NEAR(got[k].data.texts.at(0).cy, dxf[k].p[1], 1e-12) << k;
    }
    const std::string log = RunLog();
    EXPECT_NE(log.find("Distance Dimension (old) 2"), std::string::npos) << log;
    EXPECT_EQ(log.find("MDA_INVALID_PTR"), std::string::npos) << log;
}

}  // namespace
