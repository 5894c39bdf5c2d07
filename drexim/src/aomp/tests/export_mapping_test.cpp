// The export mapping of points, lines, circles and conics, the attribute mapping, the element
// readers and the driver's small rules, on a started translator run with a host model of the
// test's making.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "aomp/aomp.h"
#include "aomp/tests/export_fixture.h"
#include "aopr/aopr.h"
#include "aotx/aotx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {

TEST_F(ExportMappingTest, DraftingPointGoesThroughItsPlacement) {
    Start(std::string(kHead) + "dpoint 1 2\n");
    Place({1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 0});
    ASSERT_EQ(aomp_DrawPointToDXFPoint(1 + host::model::slot(1)->elements() - 1, axtx_MapInfo), 0)
        << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    const auto p = Read<dxf_point>(made[0]);
    EXPECT_EQ(std::vector<double>(p.xyzloc, p.xyzloc + 3), (std::vector<double>{11, 22, 0}));
}

TEST_F(ExportMappingTest, LinesAtTheInfinityLengthByRelease) {
    // Drafting lines y = 5 (normal (0, 1), distance 5) and space lines along x, by their
    // parameters; the host's infinity length is 100000.
    const struct {
        const char* element;
        int release;
        MDA_TF kind;
        double at[3];  // start of a LINE, base of a RAY or XLINE
    } cases[] = {
        {"element 81:1 0 1 5 -100000 100000", 13, DXF_XLINE_TF, {-100000, 5, 0}},
        {"element 81:1 0 1 5 -3 100000", 13, DXF_RAY_TF, {-3, 5, 0}},
        {"element 81:1 0 1 5 -100000 100000", 12, DXF_LINE_TF, {-100000, 5, 0}},
        {"element 81:1 0 1 5 -100000 100000", 14, DXF_LINE_TF, {-100000, 5, 0}},
        // Within 1e-13 for drafting lines, 0.0001 for space lines.
        {"element 81:1 0 1 5 0 99999.99999", 13, DXF_LINE_TF, {0, 5, 0}},
        {"element 2:1 0 99999.99999 1 0 0 0 0 0", 13, DXF_RAY_TF, {0, 0, 0}},
        {"element 2:1 0 99999.99999 1 0 0 0 0 0", 12, DXF_LINE_TF, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " release " + std::to_string(c.release));
        Start(std::string(kHead) + c.element + "\n", "",
              " autocad_version = " + std::to_string(c.release) + ";");
        const int element = host::model::slot(1)->elements();
        const bool space = c.element[8] == '2';
        Place({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
        ASSERT_EQ(space ? aomp_SpaceLineToDXF(element, axtx_MapInfo)
                        : aomp_DrawLineToDXF(element, axtx_MapInfo),
                  0)
            << g_said;
        const auto made = Made();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(KindOf(made[0]), c.kind);
        std::vector<double> at;
        if (c.kind == DXF_LINE_TF) {
            const auto e = Read<dxf_line>(made[0]);
            at.assign(e.xyzstr, e.xyzstr + 3);
        } else if (c.kind == DXF_RAY_TF) {
            const auto e = Read<dxf_ray>(made[0]);
            at.assign(e.base, e.base + 3);
        } else {
            const auto e = Read<dxf_xline>(made[0]);
            at.assign(e.base, e.base + 3);
        }
        EXPECT_EQ(at, std::vector<double>(c.at, c.at + 3));
        aotx_Terminate();
        axtx_Terminate();
        started_ = false;
        host::model::clear_all();
    }
}

TEST_F(ExportMappingTest, AttributesThroughTheTables) {
    // Mode 2 groups logical colours by layer: colour 126 on layer 4 is host colour 5.
    Start(std::string(kHead) + "colourmode 2\nelement 1006:1 i:126,4 i:2,5\n"
                               "dpoint 0 0 colour=12 linetype=5 layer=17 show=0\n"
                               "dpoint 1 0 colour=126 layer=4\n");
    const int hidden = host::model::slot(1)->elements() - 1, logical = hidden + 1;
    ASSERT_EQ(aomp_DrawPointToDXFPoint(hidden, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(aomp_DrawPointToDXFPoint(logical, axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 2u);
    const auto a = Read<dxf_point>(made[0]).dxfhdr;
    EXPECT_EQ(a.color, 40);
    EXPECT_STREQ(a.line_type, "CENTER");
    EXPECT_STREQ(a.lay_name, "17");
    EXPECT_EQ(a.visibility, 1);
    // The logical colour as the host resolves it, then through the colour table (5 -> 2).
    const auto b = Read<dxf_point>(made[1]).dxfhdr;
    EXPECT_EQ(b.color, 2);
    EXPECT_EQ(b.visibility, 0);
    // Every layer an entity got is in the export's layer table.
    EXPECT_NE(otm_GetObject(OTM_QUIET, aotx_LayerTable, "17"), nullptr);
}

TEST_F(ExportMappingTest, ColourWidthTableDecidesTheColour) {
    const std::string table = dir_ + "/cw.tab";
    std::ofstream(table) << "vlkatt_color_width_map:\n    table = {1, 30}, {2, 140};\n";
    Start(std::string(kHead) + "dpoint 0 0 colour=3 thickness=2\ndpoint 1 1 colour=3 thickness=0\n",
          " color_width_table = \"" + table + "\";");
    const int wide = host::model::slot(1)->elements() - 1;
    ASSERT_EQ(aomp_DrawPointToDXFPoint(wide, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(aomp_DrawPointToDXFPoint(wide + 1, axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(Read<dxf_point>(made[0]).dxfhdr.color, 140);
    // Width 0: the colour table's value for -1, its default.
    EXPECT_EQ(Read<dxf_point>(made[1]).dxfhdr.color, 7);
}

TEST_F(ExportMappingTest, RecordLineTypeOtherThanByLayerStays) {
    Start(std::string(kHead) + "dpoint 0 0 linetype=2\n");
    DXF_HDR record{};
    dxfi_GetFromHeaderStack(0, &record);
    dxfi__CopyName(record.line_type, sizeof record.line_type, "DOT2");
    olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record);
    ASSERT_EQ(aomp_DrawPointToDXFPoint(host::model::slot(1)->elements(), axtx_MapInfo), 0);
    olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
    EXPECT_STREQ(Read<dxf_point>(Made()[0]).dxfhdr.line_type, "DOT2");
}

TEST_F(ExportMappingTest, ReadersReportHostFailuresAndEmptyStrings) {
    Start(std::string(kHead) + "linestring\n");
    void* record = nullptr;
    ASSERT_EQ(mda_MallocEntity2(0, axtx_VELKAModel, VLK_TF_LINE_STRING, &record), 0);
    ASSERT_EQ(aopr_DrawLineString(host::model::slot(1)->elements(), record), 0) << g_said;
    EXPECT_EQ(static_cast<VLK_LINE_STRING*>(record)->npts, 0);
    EXPECT_EQ(static_cast<VLK_LINE_STRING*>(record)->xypts, nullptr);
    mda_FreeEntity(0, record);
    ASSERT_EQ(mda_MallocEntity2(0, axtx_VELKAModel, ddf_MakeTF(82, 1), &record), 0);
    g_said.clear();
    EXPECT_EQ(aopr_DrawCircle(999, record), AOPR_VLKGEO_GENERIC_ERROR);
    std::string said = g_said;
    for (char& ch : said) ch = ch == '\n' ? ' ' : ch;
    EXPECT_NE(said.find("calling the routine 'girsiz' from the translator function "
                        "'aopr_DrawCircle'"),
              std::string::npos)
        << said;
    mda_FreeEntity(0, record);
}

TEST_F(ExportMappingTest, DuplicateEntityOfTheXrefTree) {
    Start(kHead);
    const std::int32_t object[2] = {42, 0x2000123};
    otm_AddObject(0, aotx_XrefTree, object);
    EXPECT_EQ(aomp_IsDuplicateEntity(42), 0x2000123u);
    EXPECT_EQ(aomp_IsDuplicateEntity(43), 0u);
}

TEST(ExportDriverRules, LayerFilterRule) {
    unsigned char mask[256] = {};
    mask[3] = 1;
    const struct {
        int kind, current, layer, visible;
    } cases[] = {{0, 7, 3, 1}, {0, 7, 4, 0}, {1, 7, 200, 1}, {2, 7, 7, 1},
                 {2, 7, 0, 0}, {3, 7, 0, 1}, {3, 7, 7, 1}, {3, 7, 3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(aotx__LayerVisible(c.kind, mask, c.current, c.layer), c.visible)
            << c.kind << " " << c.layer;
    }
}

TEST(ExportDriverRules, ViewMatrixRotatesThenScales) {
    double m[12];
    const double origin[2] = {10, 20};
    aotx__GetViewMatrix(90.0, 2.0, origin, 1, m);
    double p[3] = {1, 0, 0};
    gdx_ApplyMatrix3D(0, 1, m, p, p);
    // (1, 0) turned to (0, 1), scaled by (2, -2), moved by (10, 20).
    EXPECT_NEAR(p[0], 10.0, 1e-15);
    EXPECT_NEAR(p[1], 18.0, 1e-15);
    EXPECT_EQ(p[2], 0.0);
}

}  // namespace

namespace {

TEST_F(ExportMappingTest, SpaceEntitiesOfAnExportAreThoseInModelSpace) {
    Start(std::string(kHead) + "dpoint 0 0\n");
    const int element = host::model::slot(1)->elements();
    ASSERT_EQ(aotx_SetDXFEntityHeader(0, 0, element), 1);
    ASSERT_EQ(aomp_DrawPointToDXFPoint(element, axtx_MapInfo), 0);
    olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
    const MDA_PTR ptr = Made()[0];
    // Drafting elements of a "paper" export go to paper space.
    EXPECT_EQ(axtx__Is3D(ptr), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
    dxfi__Entity(e)->dxfhdr.space = 0;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
    EXPECT_EQ(axtx__Is3D(ptr), 1);
}

}  // namespace

namespace {

// The filter of a ditto shows its own layers and, as every layer filter, the current layer.
TEST_F(ExportMappingTest, DittoFilterShowsTheCurrentLayer) {
    // Filter 5 shows layer 3; detail 6 holds lines on layers 3, 5 and 7; ditto 11 of the detail
    // takes filter 5; the current layer is 5.
    Start(std::string(kHead) + "filter F 0 3\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\n"
                               "dline 0 0 1 0 layer=3\ndline 0 0 1 1 layer=5\n"
                               "dline 0 0 2 2 layer=7\nmaster\nlayer 5\n"
                               "element 90:1 i:6,5 1 1 0 0 0 0 0 0\n");
    const struct {
        int element, visible;
    } cases[] = {{8, 1}, {9, 1}, {10, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(aotx_IsVisibleThroughDittoFilter(1, 4, 11, c.element), c.visible) << c.element;
    }
}

}  // namespace

namespace {

constexpr double kPiExportMapping = std::numbers::pi;

// A fresh run for each case of a table.
class ExportCurvesTest : public ExportMappingTest {
  protected:
    // Maps the model's last element under `matrix` with `map` and gives what it made.
    template <class Map>
    std::vector<MDA_PTR> MapLast(const std::string& element, Map map, const double (&matrix)[12],
                                 int release = 2000, KXX_CODE* code = nullptr) {
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Start(std::string(kHead) + element + "\n", "",
              " autocad_version = " + std::to_string(release) + ";");
        Place(matrix);
        const KXX_CODE rc = map(host::model::slot(1)->elements(), axtx_MapInfo);
        if (code != nullptr) {
            *code = rc;
        } else {
            EXPECT_EQ(rc, 0) << g_said;
        }
        return Made();
    }
    static constexpr double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

TEST_F(ExportCurvesTest, DraftingCircleOrArcByItsSweep) {
    const struct {
        const char* element;
        MDA_TF kind;
    } cases[] = {
        {"dcircle 1 2 3 0 359.995", DXF_CIRCLE_TF},  // within 0.01 of a full turn
        {"dcircle 1 2 3 0 359.9", DXF_ARC_TF},
        {"dcircle 1 2 3 10 730", DXF_CIRCLE_TF},  // more than a turn is a turn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto made = MapLast(c.element, aomp_DrawCircleToDXF, kIdentity);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(KindOf(made[0]), c.kind);
    }
}

TEST_F(ExportCurvesTest, DraftingArcsFollowTheirPlacement) {
    const struct {
        const char* what;
        double matrix[12];
        double centre[3], radius, start, end;
    } cases[] = {
        // Mirrored in X: the quarter from 90 to 180 degrees, its ends exchanged.
        {"mirror", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {0, 0, 0}, 2, 450, 180},
        {"scale 2", {2, 0, 0, 1, 0, 2, 0, 1, 0, 0, 1, 0}, {1, 1, 0}, 4, 0, 90},
        {"turn 30", {0.8660254037844387, -0.5, 0, 0, 0.5, 0.8660254037844387, 0, 0, 0, 0, 1, 0},
         {0, 0, 0}, 2, 30, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = MapLast("dcircle 0 0 2 0 90", aomp_DrawCircleToDXF, c.matrix);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(KindOf(made[0]), DXF_ARC_TF);
        const auto a = Read<dxf_arc>(made[0]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyzloc[k], c.centre[k], 1e-14);
        EXPECT_NEAR(a.radius, c.radius, 1e-14);
        EXPECT_NEAR(a.sang, c.start, 1e-12);
        EXPECT_NEAR(a.eang, c.end, 1e-12);
        EXPECT_EQ(std::vector<double>(a.dxfhdr.extrusion, a.dxfhdr.extrusion + 3),
                  (std::vector<double>{0, 0, 1}));
    }
    // A full circle under the scale keeps its centre placed and its radius scaled.
    const double twice[12] = {2, 0, 0, 1, 0, 2, 0, 1, 0, 0, 1, 0};
    const auto made = MapLast("dcircle 1 1 3 0 360", aomp_DrawCircleToDXF, twice);
    const auto c = Read<dxf_circle>(made[0]);
    EXPECT_EQ(std::vector<double>(c.xyzloc, c.xyzloc + 3), (std::vector<double>{3, 3, 0}));
    EXPECT_EQ(c.radius, 6);
}

TEST_F(ExportCurvesTest, DraftingEllipseTurnsAndScalesWithItsPlacement) {
    // Axis at 30 degrees under a placement turned by 15 and scaled by 2: at 45, twice as long.
    const double c15 = std::cos(15 * kPiExportMapping / 180), s15 = std::sin(15 * kPiExportMapping / 180);
    const double m[12] = {2 * c15, -2 * s15, 0, 5, 2 * s15, 2 * c15, 0, 0, 0, 0, 1, 0};
    const auto made = MapLast("dellipse 0 0 3 1 30 0 90", aomp_DrawEllipseToDXFEllipse, m);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(KindOf(made[0]), DXF_ELLIPSE_TF);
    const auto e = Read<dxf_ellipse>(made[0]);
    EXPECT_NEAR(e.center[0], 5, 1e-14);
    EXPECT_NEAR(e.majaxis[0], 6 * std::cos(kPiExportMapping / 4), 1e-8);  // the exchange's degree factor
    EXPECT_NEAR(e.majaxis[1], 6 * std::sin(kPiExportMapping / 4), 1e-8);
    EXPECT_NEAR(e.minlen, 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(e.strparm, 0, 1e-15);
    EXPECT_NEAR(e.endparm, kPiExportMapping / 2, 1e-9);
}

TEST_F(ExportCurvesTest, MirroredDraftingEllipseRunsTheOtherWay) {
    // Mirrored in X: the axis at 30 degrees turns to 150 and the quarter from parameter 0 to 90
    // keeps its ends where the mirror puts them: (3 cos 30, 3 sin 30) and (-sin 30, cos 30)
    // become (-3 cos 30, 3 sin 30) and (sin 30, cos 30).
    const double mirror[12] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const auto made = MapLast("dellipse 0 0 3 1 30 0 90", aomp_DrawEllipseToDXFEllipse, mirror);
    const auto e = Read<dxf_ellipse>(made[0]);
    const double c30 = std::cos(kPiExportMapping / 6), s30 = std::sin(kPiExportMapping / 6);
    EXPECT_NEAR(e.majaxis[0], -3 * c30, 1e-9);
    EXPECT_NEAR(e.majaxis[1], 3 * s30, 1e-9);
    const auto at = [&](double t) {
        return std::vector<double>{e.majaxis[0] * std::cos(t) - e.minlen * e.majaxis[1] * std::sin(t),
                                   e.majaxis[1] * std::cos(t) + e.minlen * e.majaxis[0] * std::sin(t)};
    };
    const auto a = at(e.strparm), b = at(e.endparm);
    EXPECT_NEAR(a[0], s30, 1e-9);
    EXPECT_NEAR(a[1], c30, 1e-9);
    EXPECT_NEAR(b[0], -3 * c30, 1e-9);
    EXPECT_NEAR(b[1], 3 * s30, 1e-9);
}

TEST_F(ExportCurvesTest, EllipseWithTheLongerSecondAxisKeepsItsRatioBelowOne) {
    // Semi-axes 1 and 2 at 0 degrees from parameter 0 to 90: the format's major axis is the
    // longer one, turned a quarter, the parameters with it; the points stay where they were.
    const auto made = MapLast("dellipse 0 0 1 2 0 0 90", aomp_DrawEllipseToDXFEllipse, kIdentity);
    const auto e = Read<dxf_ellipse>(made[0]);
    EXPECT_NEAR(e.minlen, 0.5, 1e-15);
    EXPECT_NEAR(e.majaxis[0], 0, 1e-15);
    EXPECT_NEAR(e.majaxis[1], 2, 1e-15);
    // Point at parameter t: centre + M cos t + ratio (Z x M) sin t; the ends (1, 0) and (0, 2).
    const auto at = [&](double t) {
        return std::vector<double>{e.majaxis[0] * std::cos(t) - e.minlen * e.majaxis[1] * std::sin(t),
                                   e.majaxis[1] * std::cos(t) + e.minlen * e.majaxis[0] * std::sin(t)};
    };
    const auto a = at(e.strparm), b = at(e.endparm);
    EXPECT_NEAR(a[0], 1, 1e-9);
    EXPECT_NEAR(a[1], 0, 1e-9);
    EXPECT_NEAR(b[0], 0, 1e-9);
    EXPECT_NEAR(b[1], 2, 1e-9);
}

TEST_F(ExportCurvesTest, SpaceCircleInItsPlane) {
    // The XY plane with its first axis along X: extrusion +Z, angles as they are.
    auto made = MapLast("circle 0 1 0 0 0 1 0 0 0 1 2 3 4 10 100", aomp_SpaceCircleToDXF, kIdentity);
    auto a = Read<dxf_arc>(made[0]);
    EXPECT_EQ(std::vector<double>(a.dxfhdr.extrusion, a.dxfhdr.extrusion + 3),
              (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(std::vector<double>(a.xyzloc, a.xyzloc + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(a.sang, 10);
    EXPECT_EQ(a.eang, 100);
    // A sweep of 360 within 1e-13 is a circle, 359.999999 an arc.
    made = MapLast("circle 0 1 0 0 0 1 0 0 0 1 2 3 4 0 360", aomp_SpaceCircleToDXF, kIdentity);
    EXPECT_EQ(KindOf(made[0]), DXF_CIRCLE_TF);
    made = MapLast("circle 0 1 0 0 0 1 0 0 0 1 2 3 4 0 359.999999", aomp_SpaceCircleToDXF, kIdentity);
    EXPECT_EQ(KindOf(made[0]), DXF_ARC_TF);
    // Upside down (second axis -Y): extrusion -Z, whose object X axis is -X; the first axis
    // lies at 180 degrees there and the centre's X changes sign.
    made = MapLast("circle 0 1 0 0 0 -1 0 0 0 1 2 3 4 0 90", aomp_SpaceCircleToDXF, kIdentity);
    a = Read<dxf_arc>(made[0]);
    EXPECT_EQ(std::vector<double>(a.dxfhdr.extrusion, a.dxfhdr.extrusion + 3),
              (std::vector<double>{0, 0, -1}));
    EXPECT_EQ(std::vector<double>(a.xyzloc, a.xyzloc + 3), (std::vector<double>{-1, 2, -3}));
    EXPECT_NEAR(a.sang, 180, 1e-6);
    EXPECT_NEAR(a.eang, 270, 1e-6);
    // The pushed default attributes are gone again.
    DXF_HDR front{};
    dxfi_GetFromHeaderStack(0, &front);
    EXPECT_EQ(front.extrusion[2], dxfi__DefaultHeader.extrusion[2]);
}

TEST_F(ExportCurvesTest, CirclesAndArcsRecordTheHostElementTheyComeFrom) {
    using Map = KXX_CODE (*)(int, OLM_LIST*);
    const struct {
        const char* element;
        Map map;
        MDA_TF kind;
    } cases[] = {
        {"dcircle 1 2 3 0 360", aomp_DrawCircleToDXF, DXF_CIRCLE_TF},
        {"dcircle 1 2 3 0 90", aomp_DrawCircleToDXF, DXF_ARC_TF},
        {"circle 0 1 0 0 0 1 0 0 0 1 2 3 4 0 360", aomp_SpaceCircleToDXF, DXF_CIRCLE_TF},
        {"circle 0 1 0 0 0 1 0 0 0 1 2 3 4 0 90", aomp_SpaceCircleToDXF, DXF_ARC_TF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto made = MapLast(c.element, c.map, kIdentity);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(KindOf(made[0]), c.kind);
        const MDA_PTR origin = c.kind == DXF_CIRCLE_TF ? Read<dxf_circle>(made[0]).hdr.orig_db_ptr
                                                       : Read<dxf_arc>(made[0]).hdr.orig_db_ptr;
        EXPECT_EQ(origin, static_cast<MDA_PTR>(host::model::slot(1)->elements()));
    }
}

// A space circle or conic whose plane has no normal cannot be placed: it is not written, the
// run log names it, and it is counted as every element the mapping was given. The description
// refuses such a plane; a model file may hold one, given here word by word.
TEST_F(ExportCurvesTest, ASpaceConicWhosePlaneHasNoNormalIsNamed) {
    using Map = KXX_CODE (*)(int, OLM_LIST*);
    const struct {
        const char* element;
        Map map;
        MDA_TF kind;
    } cases[] = {
        {"element 20:1 0 1 0 0 0 0 0 0 0 1 2 3 4 0 360", aomp_SpaceCircleToDXF, VLK_TF_CIRCLE},
        {"element 21:1 0 1 1 0 0 0 0 0 0 1 2 3 4 2 30 0 360", aomp_SpaceEllipseToDXF, VLK_TF_ELLIPSE},
        {"element 22:1 0 0 0 0 0 0 0 0 0 1 2 3 1 0 -1 1", aomp_SpaceParabolaToDXFPolyline, VLK_TF_PARABOLA},
        {"element 23:1 0 0 0 1 0 0 0 1 0 1 2 3 2 1 0 -1 1", aomp_SpaceHyperbolaToDXFPolyline, VLK_TF_HYPERBOLA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        g_said.clear();
        KXX_CODE code = 0;
        const auto made = MapLast(c.element, c.map, kIdentity, 2000, &code);
        EXPECT_NE(code, 0);
        EXPECT_TRUE(made.empty());
        EXPECT_NE(g_said.find("PLANE_WITHOUT_NORMAL"), std::string::npos) << g_said;
        EXPECT_NE(g_said.find("jele = " + std::to_string(host::model::slot(1)->elements())), std::string::npos)
            << g_said;
        EXPECT_EQ(mda__Model[axtx_VELKAModel].entity_lists->counts[ddf_FindTF(vlkdat_ddf.typeforms,
                                                                              vlkdat_ddf.tf_count, c.kind)],
                  1);
    }
}

TEST_F(ExportCurvesTest, SpaceEllipseIsAnEllipseOnlyParallelToXYFromRelease13) {
    const struct {
        const char* element;
        int release;
        MDA_TF kind;
        bool told;
    } cases[] = {
        {"ellipse 0 1 0 0 0 1 0 0 0 1 2 3 4 2 30 0 360", 14, DXF_ELLIPSE_TF, false},
        {"ellipse 0 1 0 0 0 0.6 0 0 0.8 1 2 3 4 2 30 0 360", 14, DXF_3DPOLYLINE_TF, true},
        {"ellipse 0 1 0 0 0 0.6 0 0 0.8 1 2 3 4 2 30 0 360", 12, DXF_3DPOLYLINE_TF, false},
        {"ellipse 0 1 0 0 0 1 0 0 0 1 2 3 4 2 30 0 360", 12, DXF_3DPOLYLINE_TF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " release " + std::to_string(c.release));
        g_said.clear();
        const auto made = MapLast(c.element, aomp_SpaceEllipseToDXF, kIdentity, c.release);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(KindOf(made[0]), c.kind);
        const std::string text = "has been converted to a DXF 3D Polyline";
        const auto first = g_said.find(text);
        EXPECT_EQ(first != std::string::npos, c.told) << g_said;
        if (c.told) {
            EXPECT_EQ(g_said.find(text, first + 1), std::string::npos);
            EXPECT_NE(g_said.find("jele = " + std::to_string(host::model::slot(1)->elements())),
                      std::string::npos)
                << g_said;
        }
    }
}

TEST_F(ExportCurvesTest, ConicPolylinesCloseOnlyWhenTheConicDoes) {
    const struct {
        const char* element;
        KXX_CODE (*map)(int, OLM_LIST*);
        bool closed;
    } cases[] = {
        {"dellipse 0 0 3 1 0 0 360", aomp_DrawEllipseToDXFPolyline, true},
        {"dellipse 0 0 3 1 0 0 180", aomp_DrawEllipseToDXFPolyline, false},
        {"dparabola 0 0 2 0 -1 1", aomp_DrawParabolaToDXFPolyline, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto made = MapLast(c.element, c.map, kIdentity, 12);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(KindOf(made[0]), DXF_LWPOLYLINE_TF);
        EXPECT_EQ(Read<dxf_lwpolyline>(made[0]).pflag & 1, c.closed ? 1 : 0);
    }
}

TEST_F(ExportCurvesTest, ConicsReachingFarHaveBoundedPolylinesOrAreRefused) {
    // A parabola out to a million focal lengths gets a polyline of bounded length; a hyperbola
    // whose range reaches past any number is refused.
    auto made = MapLast("dparabola 0 0 2 0 -1000000 1000000", aomp_DrawParabolaToDXFPolyline,
                        kIdentity);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LT(Read<dxf_lwpolyline>(made[0]).npoints, 100000);
    KXX_CODE code = 0;
    made = MapLast("dhyperbola 0 0 2 40 0 -1000 1000", aomp_DrawHyperbolaToDXFPolyline, kIdentity,
                   2000, &code);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(made.empty());
}

TEST_F(ExportCurvesTest, AnEllipseWithoutSizeIsRefusedAndStillCounted) {
    // A semi-axis of no length: as ELLIPSE the ratio would be no number the file can carry. The
    // description refuses such an ellipse; a model file may hold one, given here word by word.
    for (const char* element : {"element 86:1 0 0 0 1 0 0 360", "element 86:1 0 0 2 0 0 0 360",
                                "dellipse 0 0 1e-300 2 0 0 360"}) {
        SCOPED_TRACE(element);
        KXX_CODE code = 0;
        const auto made = MapLast(element, aomp_DrawEllipseToDXFEllipse, kIdentity, 2000, &code);
        EXPECT_EQ(code, AOMP_DEGENERATE);
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(mda__Model[axtx_VELKAModel].entity_lists->counts[ddf_FindTF(
                      vlkdat_ddf.typeforms, vlkdat_ddf.tf_count, VLK_TF_ELLIPSE_2D)],
                  1);
    }
}

TEST_F(ExportCurvesTest, AConicWithoutSizeIsRefusedAndStillCounted) {
    // A hyperbola whose asymptote angle is 0 has no second semi-axis.
    KXX_CODE code = 0;
    const auto made = MapLast("dhyperbola 0 0 2 0 0 -1 1", aomp_DrawHyperbolaToDXFPolyline,
                              kIdentity, 2000, &code);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(mda__Model[axtx_VELKAModel].entity_lists->counts[ddf_FindTF(
                  vlkdat_ddf.typeforms, vlkdat_ddf.tf_count, VLK_TF_HYPERBOLA_2D)],
              1);
}

}  // namespace
