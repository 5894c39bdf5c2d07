// The import mapping's shared rules on a started import run with a host model of the test's
// making: attributes, counts, current-state parameters, thickness classes, the lines of a
// neutral polyline, and arcs, circles and ellipses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "aimp/aimp.h"
#include "aitx/aitx.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mda/mda_dir_int.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"
#include "import_run_fixture.h"

namespace {

using aimp_test::g_import_said;

class ImportMappingTest : public aimp_test::ImportRun {
  protected:
    // Entities of a kind in the host-entity model.
    static int Count(MDA_TF kind) {
        const MDA_MODEL& m = mda__Model[axtx_VELKAModel];
        const int k = ddf_FindTF(m.ddf->typeforms, m.ddf->tf_count, kind);
        return k >= 0 ? m.entity_lists->counts[k] : -1;
    }
    // A DXF LINE with its header's colour, layer and visibility set.
    static MDA_PTR Line(int colour, const char* layer, int visibility) {
        const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0}, z[3] = {0, 0, 1};
        MDA_PTR ptr = 0;
        EXPECT_EQ(dxcr_Line(0, 0, a, b, z, 0.0, axtx_DXFModel, &ptr), 0);
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        auto& h = dxfi__Entity(e)->dxfhdr;
        h.color = colour;
        dxfi__CopyName(h.lay_name, sizeof h.lay_name, layer);
        dxfi__CopyName(h.line_type, sizeof h.line_type, "CENTER");
        h.visibility = visibility;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return ptr;
    }
    static host::model::Header HeaderOf(int element) {
        return host::model::header(host::model::record(*host::model::slot(1), element));
    }
};

TEST_F(ImportMappingTest, AttributesOfTheEntityMapThroughTheTables) {
    // A layer that is off gives its colour negated; DXF 5 maps to host 4, CENTER to 5.
    const struct {
        int colour;
        const char* layer;
        int visibility;
        int host_colour, host_layer, show;
    } cases[] = {{5, "17", 0, 4, 17, 1}, {-5, "17", 0, 4, 17, 1}, {40, "3", 1, 12, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        const MDA_PTR line = Line(c.colour, c.layer, c.visibility);
        ASSERT_EQ(aimp_DXFLineToDrawLine(line, axtx_MapInfo), 0) << g_import_said;
        const int element = *static_cast<int*>(olm_GetObject(0, axtx_MapInfo, OLM_LAST));
        const host::model::Header h = HeaderOf(element);
        EXPECT_EQ(h.colour, c.host_colour);
        EXPECT_EQ(h.line_type, 5);
        EXPECT_EQ(h.layer, c.host_layer);
        EXPECT_EQ((h.state & host::model::kShow) ? 1 : 0, c.show);
    }
    EXPECT_EQ(Count(VLK_TF_LINE_2D), 3);
}

TEST_F(ImportMappingTest, ARayWithoutDirectionMakesNoLineAndSaysNothing) {
    const double base[3] = {1, 2, 0}, none[3] = {0, 0, 0};
    MDA_PTR ray = 0;
    ASSERT_EQ(dxcr_Ray(0, 0, base, none, axtx_DXFModel, &ray), 0);
    const int elements = host::model::slot(1)->elements();
    g_import_said.clear();
    EXPECT_EQ(aimp_DXFRayToLine(ray, axtx_MapInfo), MTH_DEGENERATE_LINE);
    EXPECT_EQ(aimp_DXFRayToDrawLine(ray, axtx_MapInfo), MTH_DEGENERATE_LINE);
    EXPECT_EQ(g_import_said, "");
    EXPECT_EQ(host::model::slot(1)->elements(), elements);
    EXPECT_EQ(axtx_MapInfo->count, 0);
    // A drafting ray is counted whether its line was made or not; a space ray only when made.
    EXPECT_EQ(Count(VLK_TF_LINE), 0);
    EXPECT_EQ(Count(VLK_TF_LINE_2D), 1);
}

TEST_F(ImportMappingTest, APointLiesAtItsLocationWhateverItsAngle) {
    const double at[3] = {3, 4, 5};
    for (const double angle : {0.0, 30.0, 0.5235987755982988}) {
        SCOPED_TRACE(angle);
        MDA_PTR point = 0;
        ASSERT_EQ(dxcr_Point(0, 0, at, axtx_DXFModel, &point), 0);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, point, &e), 0);
        static_cast<dxf_point*>(e)->xaxisang = angle;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, point);
        ASSERT_EQ(aimp_DXFPointToPoint(point, axtx_MapInfo), 0) << g_import_said;
        int element = *static_cast<int*>(olm_GetObject(0, axtx_MapInfo, OLM_LAST));
        auto where = host::model::element_polyline(*host::model::slot(1), element);
        ASSERT_EQ(where.size(), 1u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(where[0][k], at[k], 1e-12) << k;
        ASSERT_EQ(aimp_DXFPointToDrawPoint(point, axtx_MapInfo), 0) << g_import_said;
        element = *static_cast<int*>(olm_GetObject(0, axtx_MapInfo, OLM_LAST));
        where = host::model::element_polyline(*host::model::slot(1), element);
        ASSERT_EQ(where.size(), 1u);
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(where[0][k], at[k], 1e-12) << k;
    }
}

TEST_F(ImportMappingTest, CountsAreKeptOutWhileTemporaryAndTakenBackOneByOne) {
    aimp_TemporaryEntity = 1;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(aimp__IncrementVelkaEntityCount(0, VLK_TF_LINE), 0);
    aimp_TemporaryEntity = 0;
    EXPECT_EQ(Count(VLK_TF_LINE), 0);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(aimp__IncrementVelkaEntityCount(0, VLK_TF_LINE), 0);
    EXPECT_EQ(aimp__IncrementVelkaEntityCount(0, VLK_TF_POINT), 0);
    // Taking back a kind that has none deletes nothing.
    EXPECT_EQ(aimp__DecrimentVelkaEntityCount(0, VLK_TF_LINE_2D), 0);
    EXPECT_EQ(aimp__DecrimentVelkaEntityCount(0, VLK_TF_LINE), 0);
    EXPECT_EQ(Count(VLK_TF_LINE), 1);
    EXPECT_EQ(Count(VLK_TF_POINT), 1);
    EXPECT_EQ(TEMP_GLOBAL_TF, -1);
}

TEST(ImportThickness, ClassOfALineweight) {
    const struct {
        double w;
        int thickness;
    } cases[] = {{15.99, 1}, {16, 2}, {29.99, 2}, {30, 3}, {49.99, 3}, {50, 4},
                 {69.99, 4}, {70, 5}, {89.99, 5}, {90, 6}, {211, 6}, {-3, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& c : cases) EXPECT_EQ(aicr__ThicknessClass(c.w), c.thickness) << c.w;
}

TEST(ImportPolyline, VertexPositionOfAParameter) {
    // Single precision first: 2.9999999 rounds to 3.0 before it is cut.
    EXPECT_EQ(aimp__ParmToIndex(2.99999), 2);
    EXPECT_EQ(aimp__ParmToIndex(2.9999999), 3);
    EXPECT_EQ(aimp__ParmToIndex(0.0), 0);
    EXPECT_EQ(aimp__ParmToIndex(1.0), 1);
}

TEST_F(ImportMappingTest, CurrentStateParametersAreSetOnlyWhenGiven) {
    const auto* m = host::model::slot(1);
    EXPECT_EQ(aicr_SetCurStateParams(-1, -1, -1, 0.0, -1, -1, 1), 0);
    for (const char* name : {"UMIRUL", "SPTACT", "UGRPRG", "IAFHAU", "SECHVU", "SECRIT"}) {
        EXPECT_EQ(host::model::find_parameter(*m, name), 0) << name;
    }
    EXPECT_EQ(aicr_SetCurStateParams(3, -1, 7, 2.5, -1, 1, 1), 0);
    std::int32_t values[2] = {};
    int nread = 0;
    EXPECT_EQ(aicr_ReadIntCurStateParam("UMIRUL", values, 2, &nread, 1), 0);
    EXPECT_EQ(nread, 1);
    EXPECT_EQ(values[0], 3);
    double real = 0;
    EXPECT_EQ(aicr_ReadDoubleCurStateParam("IAFHAU", &real, 1, &nread, 1), 0);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(host::model::find_parameter(*m, "SPTACT"), 0);
    // A text of 12 characters takes the size code of 8 characters.
    EXPECT_EQ(aicr_SetCharCurStateParam("TITLE", "ABCDEFGHIJKL", 1, 12, 1), 0);
    char text[8];
    const host::Fixed<8> name("TITLE");
    const int size = 18, one = 1;
    int ier = 0;
    EXPECT_EQ(gyrcpn(&axtx_VlkModel, name.data(), &size, &one, text, &nread, &ier, 8), 0);
    EXPECT_EQ(std::string(text, 8), "ABCDEFGH");
    // A parameter that is not set is reported under its name.
    g_import_said.clear();
    EXPECT_EQ(aicr_ReadIntCurStateParam("NOSUCH", values, 1, &nread, 1), AICR_VLKGEO_GENERIC_ERROR);
    EXPECT_NE(g_import_said.find("GYRCPN(NOSUCH)"), std::string::npos) << g_import_said;
    guerjo();
}

TEST_F(ImportMappingTest, PolylineSegmentsBecomeLines) {
    const MDA_PTR source = Line(40, "3", 1);
    // Every segment carries the attributes the source entity gives an element of its own.
    const double a[2] = {0, 0}, b[2] = {1, 1};
    int own = 0;
    ASSERT_EQ(host::model::make_draw_line(*host::model::slot(1), a, 1, b, 1, &own), 0);
    ASSERT_EQ(aimp_MapAttributes(0, source, 1, own, aimp__AttrStack(axtx_MapInfo)), 0);
    const host::model::Header want = HeaderOf(own);
    ASSERT_EQ(want.colour, 12);
    ASSERT_EQ(want.layer, 3);
    const struct {
        std::vector<double> points;
        int lines;
    } cases[] = {
        {{0, 0, 0, 10, 0, 0}, 1},
        {{0, 0, 0, 10, 5, 0, 20, 0, 0, 30, 5, 0}, 3},
        // A segment of no length is left out, the others still made.
        {{0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 10, 0}, 2},
    };
    int total = 0;
    for (const auto& c : cases) {
        MDA_PTR polyline = 0;
        ASSERT_EQ(gcr_Polyline2(0, 0, static_cast<int>(c.points.size() / 3), c.points.data(),
                                axtx_GDXModel, &polyline),
                  0);
        const int before = axtx_MapInfo->count;
        EXPECT_EQ(aimp_GDXPolylineToLines(2, polyline, source, axtx_MapInfo), 0) << g_import_said;
        EXPECT_EQ(axtx_MapInfo->count - before, c.lines);
        for (int k = before + 1; k <= axtx_MapInfo->count; ++k) {
            const int element = *static_cast<int*>(olm_GetObject(0, axtx_MapInfo, k));
            const host::model::Header h = HeaderOf(element);
            EXPECT_EQ(std::tie(h.colour, h.line_type, h.layer, h.thickness, h.state),
                      std::tie(want.colour, want.line_type, want.layer, want.thickness, want.state))
                << element;
        }
        total += c.lines;
        EXPECT_EQ(Count(VLK_TF_LINE_2D), total);
    }
}



// Arcs, circles and ellipses made into host elements; the run's curve tolerance is 0.1.
class ImportCurvesTest : public ImportMappingTest {
  protected:
    static MDA_PTR Arc(const double* centre, double radius, double start, double end,
                       const double* extrusion) {
        MDA_PTR ptr = 0;
        EXPECT_EQ(dxcr_Arc(0, 0, centre, radius, start, end, extrusion, axtx_DXFModel, &ptr), 0);
        return ptr;
    }
    // A neutral quarter arc of radius 2 about the origin of the given placement.
    static MDA_PTR QuarterArc(const double* placement) {
        const double origin[2] = {0, 0};
        MDA_PTR arc = 0;
        EXPECT_EQ(gcr_Arc(0, 0, origin, 0.0, 2.0, 0.0, std::numbers::pi / 2, placement, axtx_GDXModel,
                          &arc),
                  0)
            << g_import_said;
        return arc;
    }
    // A LINE in paper space, whose mapping makes drafting elements.
    static MDA_PTR DraftingLine() {
        const MDA_PTR line = Line(5, "17", 0);
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, line, &e), 0);
        dxfi__Entity(e)->dxfhdr.space = 1;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, line);
        return line;
    }
    // The data words of the last element made, as reals.
    static std::vector<double> LastReals(int* type = nullptr) {
        const host::model::Model& m = *host::model::slot(1);
        const host::model::Word* r = host::model::record(m, m.elements());
        if (type != nullptr) *type = host::model::header(r).type;
        std::vector<double> out;
        for (const auto& w : host::model::block(r)) out.push_back(host::model::get_real(w));
        return out;
    }
    // The points of the model's last element, a drafting shape, as the model's listing gives
    // them.
    static std::vector<std::array<double, 2>> LastShapePoints(int* type) {
        const host::model::Model& m = *host::model::slot(1);
        *type = host::model::header(host::model::record(m, m.elements())).type;
        std::istringstream listing(host::model::print(m));
        std::string line, last;
        const std::string number = std::to_string(m.elements()) + " ";
        while (std::getline(listing, line))
            if (line.rfind(number, 0) == 0) last = line;
        std::vector<std::array<double, 2>> out;
        const std::size_t at = last.find(" polygon ");
        if (at == std::string::npos) return out;
        std::istringstream words(last.substr(at + 9));
        int orient = 0;
        words >> orient;
        for (double x = 0, y = 0; words >> x >> y;) out.push_back({x, y});
        return out;
    }
    static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want,
                           double tolerance) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tolerance) << k;
    }
    static constexpr double kUp[3] = {0, 0, 1}, kDown[3] = {0, 0, -1};
};

TEST(ImportArcs, ArcTooShortTooSmallOrTooLargeForAHostCircle) {
    axtx_MinArcLen = 0.01, axtx_MinArcRad = 0.05, axtx_TOLIN = 10000;
    const struct {
        double radius, start, end;
        int lines;
    } cases[] = {
        {10, 0, 0.05, 1},  // about 0.0087 long
        {10, 0, 1, 0},
        {0.04, 0, 360, 1},
        {0.05, 0, 360, 1},
        {10000, 0, 90, 1},
        {9999, 0, 90, 0},
        {std::nan(""), 0, 90, 0},  // compares with nothing: left to the host to refuse
    };
    for (const auto& c : cases) {
        EXPECT_EQ(aimp_CheckArc(c.radius, c.start, c.end), c.lines) << c.radius << " " << c.end;
    }
}

TEST_F(ImportCurvesTest, ArcAnglesRunOnPastTheirStart) {
    const double centre[3] = {1, 2, 0};
    const struct {
        double start, end, host_start, host_end;
    } cases[] = {{350, 10, 350, 370}, {90, 90, 90, 450}, {0, 720, 0, 720}, {30, -700, 30, 380}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ASSERT_EQ(aimp_DXFArcToCircle(2, Arc(centre, 3, c.start, c.end, kUp), axtx_MapInfo), 0)
            << g_import_said;
        ExpectNear(LastReals(), {1, 2, 3, c.host_start, c.host_end}, 1e-12);
    }
    EXPECT_EQ(Count(VLK_TF_CIRCLE_2D), 4);
}

TEST_F(ImportCurvesTest, ArcsAHostCircleCannotHoldBecomeLines) {
    const double centre[3] = {0, 0, 0};
    const struct {
        double radius, end;
        int options;
        MDA_TF kind;
    } cases[] = {{0.04, 90, 2, VLK_TF_LINE_2D}, {10, 0.05, 2, VLK_TF_LINE_2D},
                 {0.04, 270, 1, VLK_TF_LINE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const int before = host::model::slot(1)->elements();
        ASSERT_EQ(aimp_DXFArcToCircle(c.options, Arc(centre, c.radius, 0, c.end, kUp), axtx_MapInfo),
                  0)
            << g_import_said;
        const int after = host::model::slot(1)->elements();
        ASSERT_GT(after, before);
        // Each is a line between points of the arc, counted as one.
        for (int e = before + 1; e <= after; ++e) {
            const host::model::Word* r = host::model::record(*host::model::slot(1), e);
            EXPECT_EQ(host::model::header(r).type, c.kind == VLK_TF_LINE ? 2 : 81);
        }
        EXPECT_GE(Count(c.kind), after - before);
    }
    EXPECT_EQ(Count(VLK_TF_CIRCLE_2D) + Count(VLK_TF_CIRCLE), 0);
}

TEST_F(ImportCurvesTest, SeenFromBelowADraftingCurveIsMirrored) {
    const double centre[3] = {5, 2, 0};
    ASSERT_EQ(aimp_DXFArcToCircle(2, Arc(centre, 1, 0, 90, kDown), axtx_MapInfo), 0) << g_import_said;
    ExpectNear(LastReals(), {-5, 2, 1, 90, 180}, 1e-12);
    MDA_PTR circle = 0;
    ASSERT_EQ(dxcr_Circle(0, 0, centre, 1, kDown, axtx_DXFModel, &circle), 0);
    ASSERT_EQ(aimp_DXFCircleToCircle(2, circle, axtx_MapInfo), 0) << g_import_said;
    ExpectNear(LastReals(), {-5, 2, 1, 0, 360}, 1e-12);
    // An ellipse keeps its world centre and axis; its parameters run the other way.
    const double major[3] = {2, 0, 0};
    MDA_PTR ellipse = 0;
    ASSERT_EQ(dxcr_Ellipse(0, 0, centre, major, 0.5, 0, std::numbers::pi / 2, kDown, axtx_DXFModel,
                           &ellipse),
              0);
    ASSERT_EQ(aimp_DXFEllipseToEllipse(2, ellipse, axtx_MapInfo), 0) << g_import_said;
    ExpectNear(LastReals(), {5, 2, 2, 1, 0, -90, 0}, 1e-7);
}

TEST_F(ImportCurvesTest, EllipseAxisAngleFromItsMajorAxis) {
    const double centre[3] = {0, 0, 0};
    const struct {
        double major[3];
        int options;
        std::vector<double> want;
    } cases[] = {
        {{0, -2, 0}, 2, {0, 0, 2, 1, -90, 0, 90}},
        {{-1, 1, 0}, 2, {0, 0, std::sqrt(2.0), std::sqrt(0.5), 135, 0, 90}},
        // In space the angle is taken from the plane's first axis.
        {{0, -2, 0}, 1, {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 1, -90, 0, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        MDA_PTR ellipse = 0;
        ASSERT_EQ(dxcr_Ellipse(0, 0, centre, c.major, 0.5, 0, std::numbers::pi / 2, kUp,
                               axtx_DXFModel, &ellipse),
                  0);
        ASSERT_EQ(aimp_DXFEllipseToEllipse(c.options, ellipse, axtx_MapInfo), 0) << g_import_said;
        ExpectNear(LastReals(), c.want, 1e-7);
    }
}

TEST_F(ImportCurvesTest, SpaceArcInTheObjectSystemOfItsExtrusion) {
    // Extrusion +X: the object X axis is world Y, its Y axis world Z; the centre (1, 2, 3) in
    // object coordinates is (3, 1, 2) in the world.
    const double centre[3] = {1, 2, 3}, along_x[3] = {2, 0, 0};
    ASSERT_EQ(aimp_DXFArcToCircle(1, Arc(centre, 1.5, 10, 80, along_x), axtx_MapInfo), 0) << g_import_said;
    int type = 0;
    ExpectNear(LastReals(&type), {3, 0, 0, 1, 1, 0, 2, 0, 1, 3, 1, 2, 1.5, 10, 80}, 1e-15);
    EXPECT_EQ(type, 20);
    EXPECT_EQ(Count(VLK_TF_CIRCLE), 1);
}

TEST_F(ImportCurvesTest, DraftingCurveOffTheXYPlaneIsReplacedByItsProjection) {
    // A circle of paper space standing upright (extrusion +X) around (3, 1, 2) in the world:
    // seen from above, the stretch of x = 3 from y = -1 to 3, run there and back. No arc or
    // ellipse traces that: its entity becomes the polyline of the flat curve's lines under the
    // same identifier, which the driver maps as a drafting shape.
    const double centre[3] = {1, 2, 3}, along_x[3] = {1, 0, 0};
    MDA_PTR circle = 0;
    ASSERT_EQ(dxcr_Circle(0, 0, centre, 2, along_x, axtx_DXFModel, &circle), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, circle, &e), 0);
    dxfi__Entity(e)->dxfhdr.space = 1;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, circle);
    ASSERT_EQ(aimp_DXFCircleToCircle(2, circle, axtx_MapInfo), 0) << g_import_said;
    int type = 0, form = 0;
    ASSERT_EQ(mda_ReadTypeForm(circle, &type, &form), 0);
    EXPECT_EQ(ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)), DXF_3DPOLYLINE_TF);
    const auto points = LastShapePoints(&type);
    EXPECT_EQ(type, 102);
    ASSERT_FALSE(points.empty());
    double low = points[0][1], high = low;
    for (const auto& p : points) {
        EXPECT_NEAR(p[0], 3, 1e-9);
        low = std::min(low, p[1]);
        high = std::max(high, p[1]);
    }
    EXPECT_NEAR(low, -1, 1e-9);
    EXPECT_NEAR(high, 3, 1e-9);
    EXPECT_EQ(Count(VLK_TF_CIRCLE_2D), 0);
}

TEST_F(ImportCurvesTest, ProjectionOfAnArcWithFarOffAnglesStaysWithinATurn) {
    // Upright (extrusion +X) from 1e15 + 0 to 1e15 + 90 degrees: the angles are whole turns away
    // from where they point, 280 to 370 degrees, and the projection is made at once. Seen from
    // above it runs along x = 0 from y = 2 cos 280 up to 2 and back a little.
    const double centre[3] = {0, 0, 0}, along_x[3] = {1, 0, 0};
    const MDA_PTR arc = Arc(centre, 2, 1e15, 1e15 + 90, along_x);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, arc, &e), 0);
    dxfi__Entity(e)->dxfhdr.space = 1;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, arc);
    ASSERT_EQ(aimp_DXFArcToCircle(2, arc, axtx_MapInfo), 0) << g_import_said;
    int type = 0;
    const auto points = LastShapePoints(&type);
    EXPECT_EQ(type, 102);
    ASSERT_FALSE(points.empty());
    double low = points[0][1], high = low;
    for (const auto& p : points) {
        EXPECT_NEAR(p[0], 0, 1e-9);
        low = std::min(low, p[1]);
        high = std::max(high, p[1]);
    }
    EXPECT_NEAR(low, 2 * std::cos(280 * std::numbers::pi / 180), 1e-9);
    // The lines cut the turn at 360 degrees by no more than the curve tolerance.
    EXPECT_LE(high, 2 + 1e-9);
    EXPECT_GE(high, 2 - 0.1);
}

TEST_F(ImportCurvesTest, HugeArcTakenToLinesStaysBounded) {
    // Within the curve tolerance a quarter of radius 1e30 would want some 1e15 segments; it is
    // approximated to a share of its own size instead, and its lines lie far beyond the model.
    const double centre[3] = {0, 0, 0};
    const int before = host::model::slot(1)->elements();
    aimp_DXFArcToCircle(2, Arc(centre, 1e30, 0, 90, kUp), axtx_MapInfo);
    EXPECT_EQ(host::model::slot(1)->elements(), before);
    EXPECT_NE(g_import_said.find("gcdln"), std::string::npos) << g_import_said;
}

TEST_F(ImportCurvesTest, AHostThatRefusesTheCurveIsReported) {
    // A centre beyond the model's dimension (10000).
    const double far[3] = {20000, 0, 0};
    EXPECT_NE(aimp_DXFArcToCircle(2, Arc(far, 1, 0, 90, kUp), axtx_MapInfo), 0);
    EXPECT_NE(g_import_said.find("gidcir"), std::string::npos) << g_import_said;
    EXPECT_EQ(Count(VLK_TF_CIRCLE_2D), 0);
}

// A flat neutral arc in a drafting import with no entity kept in memory between uses: what the
// temporary ARC was given, the entity's header and the height dropped, is read back from the
// paging file, and the host arc carries the entity's layer.
TEST_F(ImportCurvesTest, NeutralArcTakesTheEntitysHeaderWithoutTheCache) {
    const double raised[12] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 5};
    const MDA_PTR arc = QuarterArc(raised);
    const MDA_PTR line = DraftingLine();
    MDA_MODEL& dxf = mda__Model[axtx_DXFModel];
    ASSERT_EQ(mda__FlushCache(axtx_DXFModel), 0);
    const std::int32_t slots = dxf.cache_size;
    dxf.cache_size = 0;
    const KXX_CODE code = aimp_GDXArcToCircle(2, arc, line, axtx_MapInfo);
    dxf.cache_size = slots;
    ASSERT_EQ(code, 0) << g_import_said;
    int type = 0;
    const auto v = LastReals(&type);
    ASSERT_EQ(type, 82) << g_import_said;
    ExpectNear(v, {1, 1, 2, 0, 90}, 1e-9);
    EXPECT_EQ(HeaderOf(host::model::slot(1)->elements()).layer, 17);
    EXPECT_EQ(Count(VLK_TF_CIRCLE_2D), 1);
}

// The NURBS curve of a drafting SPLINE off the XY plane is flattened where it is kept: read back
// from the paging file, past the cache, it lies in the XY plane. One in the XY plane is kept as it
// came.
TEST_F(ImportCurvesTest, NurbsCurveOfASplineIsKeptAsTheImportLeftIt) {
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double points[12] = {0, 0, 1, 1, 2, 2, 3, 2, 3, 4, 0, 4};
    for (const bool tilted : {true, false}) {
        SCOPED_TRACE(tilted ? "tilted" : "flat");
        MDA_PTR spline = 0;
        ASSERT_EQ(dxcr_Spline(0, 0, 3, 0, 8, 4, knots, points, nullptr, axtx_DXFModel, &spline), 0);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, spline, &e), 0);
        double* z = dxfi__Entity(e)->dxfhdr.extrusion;
        z[0] = 0, z[1] = tilted ? 1 : 0, z[2] = tilted ? 0 : 1;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, spline);
        static std::vector<MDA_PTR> curves;
        curves.clear();
        ASSERT_EQ(aimp_DXFSplineToCurve(2, spline, axtx_MapInfo), 0) << g_import_said;
        ASSERT_EQ(mda__FlushCache(axtx_GDXModel), 0);
        ASSERT_EQ(mda_TraverseModel(0, axtx_GDXModel, [](MDA_PTR p) {
                      int type = 0, form = 0;
                      mda_ReadTypeForm(p, &type, &form);
                      if (ddf_MakeTF(type, form) == GDX_NURB_CURVE_TF) curves.push_back(p);
                      return 0;
                  }),
                  0);
        ASSERT_EQ(curves.size(), 1u);
        ASSERT_EQ(mda_LockEntity(0, curves[0], &e), 0);
        const auto* n = static_cast<const gdx_nurb_curve*>(e);
        ASSERT_EQ(n->num_of_ctrl_pts, 4);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(n->ctrl_pts[4 * k + 2], tilted ? 0.0 : points[3 * k + 2]) << k;
        EXPECT_EQ(n->xy_planar, tilted ? 1 : 0);
        mda_UnlockEntity(0, curves[0]);
        ASSERT_EQ(gdx_DeleteEntity(0, curves[0]), 0);
    }
}

// A geometry model that has no number left for the parametric spline: the import fails with the
// store's own message, and the spline, never entered, is freed (the sanitizer build sees a leak).
TEST_F(ImportCurvesTest, SplineTheGeometryModelCannotNumberIsFreedAndReported) {
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double points[12] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
    MDA_PTR spline = 0;
    ASSERT_EQ(dxcr_Spline(0, 0, 3, 0, 8, 4, knots, points, nullptr, axtx_DXFModel, &spline), 0);
    // Every number of the model issued, but one: the NURBS curve of the entity takes it.
    const double line[6] = {0, 0, 0, 1, 0, 0};
    MDA_PTR spare = 0;
    ASSERT_EQ(gcr_Polyline2(0, 0, 2, line, axtx_GDXModel, &spare), 0);
    ASSERT_EQ(mda__ReserveUpTo(axtx_GDXModel, std::uint32_t{kMdaFirstLevelMax} * kMdaDirBlock), 0);
    ASSERT_EQ(mda__FreePtr(0, spare), 0);
    mpm__LastError = 0;
    EXPECT_EQ(aimp_DXFSplineToCurve(2, spline, axtx_MapInfo), MDA_NO_MORE_PTR) << g_import_said;
    EXPECT_EQ(mpm__LastError, MDA_NO_MORE_PTR);
    // The NURBS curve of the entity is there under the spare number; nothing else came in.
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, spare, &e), 0);
    EXPECT_EQ(static_cast<const MDA_ENTITY_HEADER*>(e)->TF, GDX_NURB_CURVE_TF);
    mda_UnlockEntity(0, spare);
    EXPECT_EQ(Count(VLK_TF_CURVE_2D), 0);
    EXPECT_EQ(mda_DbgGetLockedCount(0, axtx_GDXModel), 0);
}

TEST_F(ImportCurvesTest, NeutralArcGoesThroughAnArcWithTheEntitysAttributes) {
    // A quarter of radius 2 around (1, 1, 5) in a plane tilted about X by 60 degrees: seen from
    // above, a quarter of an ellipse with semi-axes 2 and 1, on the LINE's layer.
    const double c = 0.5, s = std::sqrt(0.75);
    const double tilt[12] = {1, 0, 0, 1, 0, c, -s, 1, 0, s, c, 5};
    const MDA_PTR arc = QuarterArc(tilt);
    const MDA_PTR line = DraftingLine();
    ASSERT_EQ(aimp_GDXArcToCircle(0, arc, line, axtx_MapInfo), 0) << g_import_said;
    int type = 0;
    const auto v = LastReals(&type);
    ASSERT_EQ(type, 86) << g_import_said;
    // Centre, semi-axes, axis angle and the parameters of the quarter from (3, 1) to (1, 2).
    const double t0 = v[5] * std::numbers::pi / 180, t1 = v[6] * std::numbers::pi / 180;
    const double a = v[4] * std::numbers::pi / 180;
    const auto at = [&](double t) {
        return std::array<double, 2>{
            v[0] + v[2] * std::cos(t) * std::cos(a) - v[3] * std::sin(t) * std::sin(a),
            v[1] + v[2] * std::cos(t) * std::sin(a) + v[3] * std::sin(t) * std::cos(a)};
    };
    const auto p = at(t0), q = at(t1);
    EXPECT_NEAR(v[0], 1, 1e-9);
    EXPECT_NEAR(v[1], 1, 1e-9);
    EXPECT_NEAR(std::max(v[2], v[3]), 2, 1e-9);
    EXPECT_NEAR(std::min(v[2], v[3]), 1, 1e-9);
    EXPECT_NEAR(p[0], 3, 1e-7);
    EXPECT_NEAR(p[1], 1, 1e-7);
    EXPECT_NEAR(q[0], 1, 1e-7);
    EXPECT_NEAR(q[1], 2, 1e-7);
    EXPECT_EQ(HeaderOf(host::model::slot(1)->elements()).layer, 17);
    EXPECT_EQ(Count(VLK_TF_ELLIPSE_2D), 1);
}



// A quarter of radius 2 around (1, 1, 5) in a plane tilted about X by 60 degrees, 0 when it
// cannot be made.
MDA_PTR TiltedQuarter() {
    const double c = 0.5, s = std::sqrt(0.75);
    const double tilt[12] = {1, 0, 0, 1, 0, c, -s, 1, 0, s, c, 5};
    const double origin[2] = {0, 0};
    MDA_PTR arc = 0;
    return gcr_Arc(0, 0, origin, 0.0, 2.0, 0.0, std::numbers::pi / 2, tilt, axtx_GDXModel, &arc) == 0 ? arc : 0;
}

// The projection of a neutral curve onto the XY plane, under its own identifier: a quarter of
// radius 2 tilted about X by 60 degrees becomes a quarter ellipse with semi-axes 2 and 1; a
// polyline loses its heights in place.
TEST_F(ImportCurvesTest, NeutralCurvesAreProjectedOntoTheXYPlaneUnderTheirIdentifier) {
    const MDA_PTR arc = TiltedQuarter();
    ASSERT_NE(arc, 0);
    ASSERT_EQ(aimp__ProjectGDXToXYPlane(arc), 0) << g_import_said;
    int type = 0, form = 0;
    ASSERT_EQ(mda_ReadTypeForm(arc, &type, &form), 0);
    EXPECT_EQ(ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)), GDX_CONIC_TF);
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, arc, range), 0);
    const double tol = 10 * gdx_Tol(MODEL_SPACE_PNT_TOL);
    for (int k = 0; k <= 8; ++k) {
        double p[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, arc, range[0] + (range[1] - range[0]) * k / 8, 0, p), 0);
        EXPECT_NEAR(p[2], 0.0, 1e-12);
        // On the ellipse around (1, 1) with semi-axes 2 along X and 1 along Y, in its first quarter.
        EXPECT_NEAR(std::hypot((p[0] - 1) / 2, p[1] - 1), 1.0, tol) << k;
        EXPECT_GE(p[0], 1 - tol);
        EXPECT_GE(p[1], 1 - tol);
    }
    const double points[6] = {0, 0, 4, 3, 1, -2};
    MDA_PTR line = 0;
    ASSERT_EQ(gcr_Polyline2(0, 0, 2, points, axtx_GDXModel, &line), 0);
    ASSERT_EQ(aimp__ProjectGDXToXYPlane(line), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, line, &e), 0);
    const auto* p = static_cast<const gdx_polyline*>(e);
    EXPECT_EQ(std::vector<double>(p->points, p->points + 6), (std::vector<double>{0, 0, 0, 3, 1, 0}));
    EXPECT_EQ(p->xy_planar, 1);
    EXPECT_EQ(p->plane_normal[2], 1.0);
    mda_UnlockEntity(0, line);
}

// A parabola tilted out of the XY plane projects onto another parabola: recognised as such it is
// no curve of a drawing, and comes in as lines in the XY plane, not as a conic.
TEST_F(ImportCurvesTest, AProjectedParabolaBecomesLines) {
    const double c = 0.5, s = std::sqrt(0.75);
    const double tilt[12] = {1, 0, 0, 1, 0, c, -s, 1, 0, s, c, 5};
    const double vertex[2] = {0, 0};
    MDA_PTR parabola = 0;
    ASSERT_EQ(gcr_ParabolicConic(0, 0, vertex, 0.0, 1.0, -2.0, 2.0, tilt, axtx_GDXModel, &parabola), 0);
    ASSERT_EQ(aimp__ProjectGDXToXYPlane(parabola), 0) << g_import_said;
    int type = 0, form = 0;
    ASSERT_EQ(mda_ReadTypeForm(parabola, &type, &form), 0);
    const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    EXPECT_NE(tf, GDX_CONIC_TF);
    EXPECT_NE(tf, GDX_NURB_CURVE_TF);
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, parabola, range), 0);
    for (int k = 0; k <= 8; ++k) {
        double p[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, parabola, range[0] + (range[1] - range[0]) * k / 8, 0, p), 0);
        EXPECT_NEAR(p[2], 0.0, 1e-12) << k;
    }
}

// A NURBS curve flattened in place: control points at height 0, a general planar curve in XY.
TEST_F(ImportCurvesTest, AFlattenedNurbsCurveLiesInTheXYPlane) {
    const MDA_PTR arc = TiltedQuarter();
    ASSERT_NE(arc, 0);
    GDX_OUT nurbs;
    ASSERT_EQ(gdx_ConvertCurveToNurbCurve(1, arc, axtx_GDXModel, 1e-6, 0, 10, &nurbs), 0);
    ASSERT_EQ(aimp__FlattenNurbCurve(nurbs.db_ptr), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, nurbs.db_ptr, &e), 0);
    const auto* n = static_cast<const gdx_nurb_curve*>(e);
    ASSERT_GT(n->num_of_ctrl_pts, 0);
    for (MDA_COUNT k = 0; k < n->num_of_ctrl_pts; ++k) EXPECT_EQ(n->ctrl_pts[4 * k + 2], 0.0) << k;
    EXPECT_EQ(n->type, GDX_NURB_GENERAL);
    EXPECT_EQ(n->planar, 1);
    EXPECT_EQ(n->xy_planar, 1);
    EXPECT_EQ((std::vector<double>(n->plane_normal, n->plane_normal + 3)), (std::vector<double>{0, 0, 1}));
    mda_UnlockEntity(0, nurbs.db_ptr);
}

// The linear approximation of a curve: points on the curve within the chord tolerance, from end
// to end; the curve itself is gone.
TEST_F(ImportCurvesTest, ACurveApproximatedByPolylinesIsReplacedByItsLines) {
    const double origin[2] = {0, 0};
    MDA_PTR arc = 0;
    ASSERT_EQ(gcr_Arc(0, 0, origin, 0.0, 3.0, 0.0, std::numbers::pi, nullptr, axtx_GDXModel, &arc), 0);
    MDA_PTR lines = 0;
    ASSERT_EQ(aimp__ApproxCurveByPolylines(arc, axtx_GDXModel, &lines), 0) << g_import_said;
    EXPECT_FALSE(mda_IsValidDbptr(arc));
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, lines, &e), 0);
    const auto* p = static_cast<const gdx_polyline*>(e);
    ASSERT_GE(p->num_of_pnts, 3);
    gdx_approx_params params;
    gdx_InitApproxParams(0, &params);
    for (MDA_COUNT k = 0; k < p->num_of_pnts; ++k)
        EXPECT_NEAR(std::hypot(p->points[3 * k], p->points[3 * k + 1]), 3.0, 1e-9) << k;
    EXPECT_NEAR(p->points[0], 3.0, 1e-9);
    EXPECT_NEAR(p->points[3 * (p->num_of_pnts - 1)], -3.0, 1e-9);
    // The chords stay within the tolerance of the arc.
    for (MDA_COUNT k = 1; k < p->num_of_pnts; ++k) {
        const double mx = (p->points[3 * k] + p->points[3 * k - 3]) / 2, my = (p->points[3 * k + 1] + p->points[3 * k - 2]) / 2;
        EXPECT_LE(3.0 - std::hypot(mx, my), params.tolerance * 1.0001) << k;
    }
    mda_UnlockEntity(0, lines);
}

TEST_F(ImportCurvesTest, SeenFromBelowASpaceEllipseKeepsItsParameters) {
    // Extrusion -Z: the plane's first axis is world -X, its second world Y, so the axis angle is
    // 180 degrees and the quarter from (7, 2) to (5, 1) runs from 0 to 90 as in the file. The
    // exchange's degree factor puts 180 off by 1e-7.
    const double centre[3] = {5, 2, 0}, major[3] = {2, 0, 0};
    MDA_PTR ellipse = 0;
    ASSERT_EQ(dxcr_Ellipse(0, 0, centre, major, 0.5, 0, std::numbers::pi / 2, kDown,
                           axtx_DXFModel, &ellipse),
              0);
    ASSERT_EQ(aimp_DXFEllipseToEllipse(1, ellipse, axtx_MapInfo), 0) << g_import_said;
    ExpectNear(LastReals(), {5, -1, 0, 2, 0, 1, 0, 0, 0, 5, 2, 0, 2, 1, 180, 0, 90}, 2e-7);
}

// Polylines of the drafting import, bulged so that a unit segment bends into a circle of radius
// 2.5e9 (bulge 1e10), far beyond the model; the curve tolerance 0.1 would want some 350,000
// chords for it.
class ImportBulgesTest : public ImportCurvesTest {
  protected:
    static MDA_PTR HugeBulge() {
        const double points[6] = {0, 0, 1, 0, 1, 1}, bulges[3] = {1e10, 0, 0}, widths[6] = {};
        MDA_PTR ptr = 0;
        EXPECT_EQ(dxcr_LWPolyline(0, 0, 0, 0.0, 0.0, 0.0, 3, points, bulges, widths,
                                  axtx_DXFModel, &ptr),
                  0);
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        dxfi__Entity(e)->dxfhdr.space = 1;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return ptr;
    }
    // Chords of a full turn to a ten-millionth of the radius: about 2 pi / sqrt(8e-7).
    static constexpr std::size_t kChords = 7100;
    static std::size_t Said(const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = g_import_said.find(what); at != std::string::npos;
             at = g_import_said.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
};

TEST_F(ImportBulgesTest, HugeBulgeOfACompositeTakesBoundedChords) {
    // The arc's chords lie beyond the model and are refused one by one; the straight segment
    // is made.
    EXPECT_EQ(aimp_DXFLWPolylineToComposite(2, HugeBulge(), axtx_MapInfo), 0);
    EXPECT_EQ(Count(VLK_TF_LINE_2D), 1);
    EXPECT_GT(Said("'gcdln'"), 0u) << g_import_said;
    EXPECT_LT(Said("'gcdln'"), kChords);
}

TEST_F(ImportBulgesTest, HugeBulgeFreedOfItsBulgesKeepsBoundedPoints) {
    MDA_PTR flat = 0;
    ASSERT_EQ(aimp_GetNonBulgedLWPolyline(HugeBulge(), &flat), 0) << g_import_said;
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, flat, &e), 0);
    const auto count = static_cast<const dxf_polyline_base1*>(e)->num_vtx;
    mda_UnlockEntity(0, flat);
    EXPECT_GT(count, 3);
    EXPECT_LT(count, static_cast<MDA_COUNT>(kChords));
}

TEST_F(ImportCurvesTest, BulgedDraftingShapeLeavesNoReplacementBehind) {
    // Three vertices, the first bulged into a half circle: one shape, and the bulge-free
    // polyline made for it goes again with its vertices, quietly.
    const double points[6] = {0, 0, 4, 0, 4, 3}, bulges[3] = {1, 0, 0}, widths[6] = {};
    MDA_PTR ptr = 0;
    ASSERT_EQ(dxcr_LWPolyline(0, 0, 0, 0.0, 0.0, 0.0, 3, points, bulges, widths, axtx_DXFModel,
                              &ptr),
              0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
    dxfi__Entity(e)->dxfhdr.space = 1;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
    const int before = mda__Model[axtx_DXFModel].entity_count;
    ASSERT_EQ(aitx__DispatchLWPolyline(ptr, axtx_MapInfo), 0) << g_import_said;
    EXPECT_EQ(Count(VLK_TF_SHAPE_2D), 1);
    EXPECT_EQ(mda__Model[axtx_DXFModel].entity_count, before);
    EXPECT_EQ(g_import_said.find("MDA_HAS_PARENTS"), std::string::npos) << g_import_said;
}

// A bulged polyline as segments, in space and in drafting: two lines and a circle arc with the
// polyline's colour and layer. Its neutral curve and the arc made to map the bulge are gone
// again, and no entity is left locked.
TEST_F(ImportCurvesTest, BulgedCompositeLeavesItsSegmentsAndNothingElse) {
    const struct {
        int options, space;
        MDA_TF line, circle;
    } cases[] = {{1, 0, VLK_TF_LINE, VLK_TF_CIRCLE}, {2, 1, VLK_TF_LINE_2D, VLK_TF_CIRCLE_2D}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const double points[8] = {0, 0, 6, 0, 6, 4, 0, 6}, bulges[4] = {0, 0.5, 0, 0};
        const double widths[8] = {};
        MDA_PTR ptr = 0;
        ASSERT_EQ(dxcr_LWPolyline(0, 0, 0, 0.0, 0.0, 0.0, 4, points, bulges, widths,
                                  axtx_DXFModel, &ptr),
                  0);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
        auto& h = dxfi__Entity(e)->dxfhdr;
        h.color = 5;
        dxfi__CopyName(h.lay_name, sizeof h.lay_name, "17");
        h.space = c.space;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        const int dxf = mda__Model[axtx_DXFModel].entity_count;
        const int gdx = mda__Model[axtx_GDXModel].entity_count;
        const int lines = Count(c.line), circles = Count(c.circle);
        const int locked = mda_DbgGetLockedCount(0, axtx_DXFModel);
        ASSERT_EQ(olm_RemoveAll(0, axtx_MapInfo), 0);
        ASSERT_EQ(aimp_DXFLWPolylineToComposite(c.options, ptr, axtx_MapInfo), 0) << g_import_said;
        EXPECT_EQ(Count(c.line) - lines, 2);
        EXPECT_EQ(Count(c.circle) - circles, 1);
        EXPECT_EQ(mda__Model[axtx_DXFModel].entity_count, dxf);
        EXPECT_EQ(mda__Model[axtx_GDXModel].entity_count, gdx);
        EXPECT_EQ(mda_DbgGetLockedCount(0, axtx_DXFModel), locked);
        EXPECT_EQ(mda_DbgGetLockedCount(0, axtx_GDXModel), 0);
        int made = 0;
        int* elements = static_cast<int*>(olm_GetArray(0, axtx_MapInfo, &made));
        ASSERT_NE(elements, nullptr);
        EXPECT_EQ(made, 3);
        for (int k = 0; k < made; ++k) {
            const host::model::Header header = HeaderOf(elements[k]);
            EXPECT_EQ(header.colour, 4) << k;
            EXPECT_EQ(header.layer, 17) << k;
        }
        // The arc lies between the two lines.
        if (made == 3) {
            EXPECT_EQ(HeaderOf(elements[0]).type, HeaderOf(elements[2]).type);
            EXPECT_NE(HeaderOf(elements[1]).type, HeaderOf(elements[0]).type);
        }
        std::free(elements);
    }
}

// A drafting polyline on a tilted plane: its bulge's arc is projected onto the XY plane
// before it is mapped. The arc made for the mapping, replaced by its projection, goes too.
TEST_F(ImportCurvesTest, TiltedBulgeInDraftingLeavesNoTemporaryArc) {
    const double points[6] = {0, 0, 6, 0, 6, 4}, bulges[3] = {0, 0.5, 0}, widths[6] = {};
    MDA_PTR ptr = 0;
    ASSERT_EQ(dxcr_LWPolyline(0, 0, 0, 0.0, 0.0, 0.0, 3, points, bulges, widths, axtx_DXFModel,
                              &ptr),
              0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
    auto& h = dxfi__Entity(e)->dxfhdr;
    h.extrusion[0] = 0.6;
    h.extrusion[1] = 0.0;
    h.extrusion[2] = 0.8;
    h.space = 1;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
    const int dxf = mda__Model[axtx_DXFModel].entity_count;
    const int gdx = mda__Model[axtx_GDXModel].entity_count;
    const int locked = mda_DbgGetLockedCount(0, axtx_DXFModel);
    ASSERT_EQ(olm_RemoveAll(0, axtx_MapInfo), 0);
    ASSERT_EQ(aimp_DXFLWPolylineToComposite(2, ptr, axtx_MapInfo), 0) << g_import_said;
    EXPECT_EQ(axtx_MapInfo->count, 2) << g_import_said;
    EXPECT_EQ(mda__Model[axtx_DXFModel].entity_count, dxf);
    EXPECT_EQ(mda__Model[axtx_GDXModel].entity_count, gdx);
    EXPECT_EQ(mda_DbgGetLockedCount(0, axtx_DXFModel), locked);
    EXPECT_EQ(mda_DbgGetLockedCount(0, axtx_GDXModel), 0);
}

TEST_F(ImportMappingTest, CurveRecordHoldsAtMostTheCountsItCanTell) {
    // A piece count or a piece length past 16 bits would reach the host cut to its low bits.
    const struct {
        bool space;
        int pieces, order;
        bool made;
    } cases[] = {
        {false, 32767, 2, true},
        {false, 65537, 2, false},  // would be read as one piece
        {true, 65537, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        g_import_said.clear();
        const std::vector<double> coefficients(3 * static_cast<std::size_t>(c.order), 0.0);
        const std::vector<const double*> pieces(static_cast<std::size_t>(c.pieces),
                                                coefficients.data());
        const int before = host::model::slot(1)->elements();
        int element = 0;
        const KXX_CODE code = (c.space ? aicr_SpaceCurve : aicr_DrawCurve)(
            c.pieces, c.order, pieces.data(), axtx_VlkModel, 0.0, &element);
        EXPECT_EQ(code == 0, c.made) << g_import_said;
        EXPECT_EQ(host::model::slot(1)->elements(), before + (c.made ? 1 : 0));
        if (c.made) {
            const auto b = host::model::block(host::model::record(*host::model::slot(1), element));
            EXPECT_EQ(host::model::get16(b[3], 0), c.pieces);
        } else {
            EXPECT_NE(g_import_said.find(c.space ? "'giwcrv'" : "'gidcrv'"), std::string::npos) << g_import_said;
        }
    }
}


TEST_F(ImportMappingTest, FilledShapesTakeTheNearestColourPatternOfTheirColour) {
    // Host colours of the colour patterns in model order, the shape's colour and the colour of
    // the pattern it gets: the exact one, else the nearest in the colour's range (for colours 1
    // to 5 the nearest to the range's end, equal distances to the first met), else the pattern
    // of the range's base colour.
    const struct {
        std::vector<int> patterns;
        int colour, want;
    } cases[] = {{{6, 8, 1}, 7, 6}, {{8, 1}, 7, 8}, {{1}, 7, 1},   {{40, 49}, 3, 49},
                 {{2, 30}, 2, 2},   {{3, 20}, 115, 3}, {{60, 4}, 121, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        aimp_Terminate();
        aimp_Initialize();
        std::string text = "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n";
        text += "pattern HATCH 1 0 2\n";
        for (int p : c.patterns) text += "pattern P" + std::to_string(p) + " 3 " + std::to_string(p) + " 0\n";
        std::string why;
        auto m = host::model::build(text, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        const double square[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        int model = 1, open = 0, flag = 1, count = 4, shape = 0, ier = 0;
        ASSERT_EQ(gidsha(&model, &open, &flag, &count, square, &shape, &ier), 0);
        ASSERT_EQ(giccol(&model, &shape, &c.colour, &ier), 0);
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(aimp__AddColorPattern(shape, axtx_MapInfo), 0);
            int kind = 0, pattern = 0, colour = 0;
            ASSERT_EQ(girpsh(&model, &shape, &kind, &pattern, &ier), 0);
            EXPECT_EQ(kind, 3);
            ASSERT_EQ(girpac(&pattern, &colour, &ier), 0);
            EXPECT_EQ(colour, c.want);
        }
    }
}

TEST_F(ImportMappingTest, BlockNamesBecomeUniqueDetailNamesOfSixteenCharacters) {
    const struct {
        const char* read;
        const char* want;  // nullptr for a generated name
    } cases[] = {{"*U12", "U12"}, {"$*$", ""}, {"A_LONG_BLOCK_NAME_1", "A_LONG_BLOCK_NAM"},
                 {"A_LONG_BLOCK_NAME_2", nullptr}, {"A_LONG_BLOCK_NAME_3", nullptr},
                 {"A_LONG_BLOCK_NA", "A_LONG_BLOCK_NA"}, {"SIXTEEN_LETTERS1", "SIXTEEN_LETTERS1"},
                 {"SIXTEEN_LETTERS2", "SIXTEEN_LETTERS2"}, {"U12", nullptr}};
    int generated = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        char name[256] = {};
        std::strcpy(name, c.read);
        g_import_said.clear();
        EXPECT_EQ(aimp_ProcessBlockName(name), 0);
        if (c.want != nullptr) {
            EXPECT_STREQ(name, c.want);
            EXPECT_EQ(g_import_said, "");
            continue;
        }
        // A name met before is replaced by the next "DETAIL n" of the process, with the warning.
        int n = -1;
        ASSERT_EQ(std::sscanf(name, "DETAIL %d", &n), 1) << name;
        if (generated != -1) {
            EXPECT_EQ(n, generated + 1);
        }
        generated = n;
        EXPECT_NE(g_import_said.find(std::string("The block name, ") + c.read + ", is already in use as, "),
                  std::string::npos)
            << g_import_said;
        EXPECT_NE(g_import_said.find(std::string("changed to ") + name), std::string::npos) << g_import_said;
    }
}

TEST_F(ImportMappingTest, DefaultColourPatternOfAnEarlierModelIsNotUsedInAnother) {
    // A model whose only colour pattern is far from colour 7 makes it the default pattern; in a
    // model without colour patterns that element number is no pattern and nothing is applied.
    const double square[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (const char* patterns : {"pattern BLUE 3 60 0\n", ""}) {
        aimp_Terminate();
        aimp_Initialize();
        std::string why;
        auto m = host::model::build(std::string("model 10000 1\npattern HATCH 1 0 2\n") + patterns +
                                        "draft A\nbplane 0 0 0 1 0 0 0 1 0\n",
                                    &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        int model = 1, open = 0, flag = 1, count = 4, shape = 0, ier = 0, colour = 7;
        ASSERT_EQ(gidsha(&model, &open, &flag, &count, square, &shape, &ier), 0);
        ASSERT_EQ(giccol(&model, &shape, &colour, &ier), 0);
        g_import_said.clear();
        EXPECT_EQ(aimp__AddColorPattern(shape, axtx_MapInfo), 0);
        int kind = -1, pattern = -1;
        ASSERT_EQ(girpsh(&model, &shape, &kind, &pattern, &ier), 0);
        if (*patterns != '\0') {
            EXPECT_EQ(kind, 3);
            EXPECT_NE(g_import_said.find("A color pattern for color, 7, could not be found."), std::string::npos) << g_import_said;
        } else {
            EXPECT_EQ(kind, 0);
            EXPECT_NE(g_import_said.find("No color patterns were found in this project file."), std::string::npos)
                << g_import_said;
        }
    }
}

}  // namespace

namespace {

// A bulge counts only beyond 1e-13 in size, on a light-weight polyline and on a POLYLINE's vertex.
TEST_F(ImportCurvesTest, ABulgeCountsOnlyBeyondItsThreshold) {
    const struct {
        double bulge;
        KXX_CODE has;
    } cases[] = {{0, 0}, {1e-14, 0}, {-1e-14, 0}, {1e-13, 0}, {2e-13, 1}, {-2e-13, 1}, {0.5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bulge);
        const double points[6] = {0, 0, 4, 0, 4, 3}, bulges[3] = {0, c.bulge, 0}, widths[6] = {};
        MDA_PTR lw = 0;
        ASSERT_EQ(dxcr_LWPolyline(0, 0, 0, 0.0, 0.0, 0.0, 3, points, bulges, widths, axtx_DXFModel, &lw), 0);
        EXPECT_EQ(aimp_LWPolylineHasBulge(lw), c.has);
        std::vector<MDA_PTR> vertices;
        for (int k = 0; k < 3; ++k) {
            const double at[3] = {points[2 * k], points[2 * k + 1], 0};
            MDA_PTR v = 0;
            ASSERT_EQ(dxcr_Vertex(0, 0, at, bulges[k], 0, nullptr, axtx_DXFModel, &v), 0);
            vertices.push_back(v);
        }
        MDA_PTR polyline = 0;
        ASSERT_EQ(dxcr_Polyline(0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 1, 3, vertices.data(), axtx_DXFModel,
                                &polyline),
                  0);
        EXPECT_EQ(aimp_PolylineHasBulge(polyline), c.has);
    }
}

// A SOLID is a closed shape: its corners go round 1, 2, 4, 3, and a fourth corner on the third
// or on the first (to within 1e-13) leaves the triangle 1, 2, 3.
TEST_F(ImportCurvesTest, SolidCornersGoRoundAndATriangleKeepsThree) {
    using C = std::array<double, 2>;
    const struct {
        const char* name;
        C fourth;
        std::vector<C> shape;
    } cases[] = {
        {"quadrilateral", {1, 1}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"fourth on the third", {0, 1}, {{0, 0}, {1, 0}, {0, 1}}},
        {"fourth on the first", {0, 0}, {{0, 0}, {1, 0}, {0, 1}}},
        {"fourth just off the third", {5e-14, 1}, {{0, 0}, {1, 0}, {0, 1}}},
        {"fourth just off the first", {0, -5e-14}, {{0, 0}, {1, 0}, {0, 1}}},
        {"fourth a little further off", {0, -1e-9}, {{0, 0}, {1, 0}, {0, -1e-9}, {0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dxf_solid* s = nullptr;
        ASSERT_EQ(dxcr__New(axtx_DXFModel, DXF_SOLID_TF, &s), 0);
        dxfi_GetDefaultHeader(0, &s->dxfhdr);
        s->dxfhdr.space = 1;
        const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {c.fourth[0], c.fourth[1], 0}};
        std::copy_n(corners[0], 3, s->xyz1);
        std::copy_n(corners[1], 3, s->xyz2);
        std::copy_n(corners[2], 3, s->xyz3);
        std::copy_n(corners[3], 3, s->xyz4);
        MDA_PTR solid = 0;
        ASSERT_EQ(dxcr__Finish(0, s, 0, &solid, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__), 0);
        ASSERT_EQ(aimp_DXFSolidToDrawShape(solid, axtx_MapInfo), 0) << g_import_said;
        int type = 0;
        const auto points = LastShapePoints(&type);
        ASSERT_EQ(points.size(), c.shape.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_EQ(points[k][0], c.shape[k][0]) << k;
            EXPECT_EQ(points[k][1], c.shape[k][1]) << k;
        }
    }
}

}  // namespace
