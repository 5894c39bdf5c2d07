// Knot removal, data reduction and recognition on records they cannot work on: knots of more
// copies than a removal handles, counts that disagree, and entities that are no NURBS curve.
#include <cfloat>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"

namespace {

class KnotRemovalBadRecordsTest : public CurveGeometryTest {
  protected:
    // A straight cubic with `copies` copies of the knot 1.
    gdx_nurb_curve* Repeated(int copies) {
        std::vector<double> knots{0, 0, 0, 0};
        knots.insert(knots.end(), copies, 1.0);
        knots.insert(knots.end(), {2, 2, 2, 2});
        std::vector<double> pts;
        for (int i = 0; i < copies + 4; ++i) pts.insert(pts.end(), {double(i), 0, 0, 1});
        return NurbsInMemory(3, knots, pts);
    }
};

TEST_F(KnotRemovalBadRecordsTest, CopiesBeyondTheOrderPlusOne) {
    // Order + 1 copies leave one pole without support: it goes, exactly. More copies than that
    // made the removal write before its polygon; they are left alone.
    const struct {
        int copies, removed;
        double error;
    } cases[] = {{5, 1, 0.0}, {6, 0, DBL_MAX}, {9, 0, DBL_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        gdx_nurb_curve* curve = Repeated(c.copies);
        GDX_KNOT_REMOVE_ERR rec{};
        int count = 0;
        const int last = 3 + c.copies;
        ASSERT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, curve, last, last, &rec, &count), 0);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(rec.multiplicity, c.copies);
        EXPECT_EQ(rec.error, c.error);
        int removed = -1;
        ASSERT_EQ(gdx_RemoveOneKnotCurve(0, curve, 1.0, 1, 1.0, &removed), 0);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(curve->num_of_knots, 8 + c.copies - c.removed);
        mda_FreeEntity(0, curve);
    }
}

TEST_F(KnotRemovalBadRecordsTest, CountsThatDisagreeAreRefused) {
    gdx_nurb_curve* curve = Wavy();
    curve->num_of_ctrl_pts = 9;  // two more poles than the arrays hold
    int removed = -1;
    EXPECT_EQ(gdx_RemoveOneKnotCurve(0, curve, 2.0, 1, 1.0, &removed), GDX_BADDATA);
    EXPECT_EQ(removed, 0);
    GDX_KNOT_REMOVE_ERR rec[3];
    int count = -1;
    EXPECT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, curve, 4, 6, rec, &count), GDX_BADDATA);
    EXPECT_EQ(count, 0);
    curve->num_of_ctrl_pts = 7;
    curve->degree = GDX_MAX_DEG + 1;
    EXPECT_EQ(gdx_RemoveOneKnotCurve(0, curve, 2.0, 1, 1.0, &removed), GDX_BADDATA);
    mda_FreeEntity(0, curve);
}

TEST_F(KnotRemovalBadRecordsTest, DataReductionOfAnotherKindIsRefused) {
    // An arc was read as a NURBS record, past its end.
    MDA_PTR result = 7;
    EXPECT_EQ(gdx_DataReduceNurbCurve(0, model_, Arc(0, 0, 0, 1, 0, 3), 1e-3, &result),
              GDX_ENTITY_NOT_NURBS);
    EXPECT_EQ(result, 0u);
    gdx_nurb_curve* bad = Wavy();
    bad->num_of_knots = 40;
    EXPECT_EQ(gdx_DataReduceNurbCurve(0, model_, Enter(bad), 1e-3, &result), GDX_BADDATA);
    EXPECT_EQ(result, 0u);
}

TEST_F(KnotRemovalBadRecordsTest, DataReductionOfARecordWithTooFewPolesIsRefused) {
    // Fewer poles than the order made the error table's size negative: the reduction threw
    // instead of answering.
    gdx_nurb_curve* curve = Wavy();
    curve->num_of_ctrl_pts = 2;
    std::vector<double> ub{0, 1, 2, 3, 4}, ek(5, 0.0);
    EXPECT_EQ(gdx__GetNurbCurveDataRedInfo(0, curve, ub.data(), ek.data(), 5, 1e-3), GDX_BADDATA);
    EXPECT_EQ(curve->num_of_knots, 11);
    EXPECT_EQ(ek, std::vector<double>(5, 0.0));
    curve->num_of_ctrl_pts = 7;
    mda_FreeEntity(0, curve);
}

TEST_F(KnotRemovalBadRecordsTest, RecognitionOfAnotherKindIsRefused) {
    // An arc or a polyline was taken for a NURBS record and its fields for knots and poles.
    GDX_OUT out{};
    EXPECT_EQ(gdx_ConvertNurbCurveToCurve(0, Arc(1, 0, 0, 1, 0, 3), model_, 1e-3, &out),
              GDX_ENTITY_NOT_NURBS);
    EXPECT_EQ(gdx_ConvertNurbCurveToCurve(0, Polyline({0, 0, 0, 1, 0, 0, 2, 1, 0}), model_, 1e-3,
                                          &out),
              GDX_ENTITY_NOT_NURBS);
    gdx_nurb_curve* bad = Wavy();
    bad->num_of_ctrl_pts = 3;
    EXPECT_EQ(gdx_ConvertNurbCurveToCurve(0, Enter(bad), model_, 1e-3, &out), GDX_BADDATA);
}

TEST_F(KnotRemovalBadRecordsTest, RecognitionOfKnotsThatDoNotRiseIsRefused) {
    // A knot that is not a number sent the conic analysis past the poles, knots all equal the
    // degree reduction; knots that fall back gave a copy of the broken curve.
    const double nan = std::nan("");
    const std::vector<double> poles{0, 0, 0, 1, 1, 3, 0, 1, 2, -3, 0, 1, 3, 0, 0, 1};
    const struct {
        const char* name;
        std::vector<double> knots;
        char form;
    } cases[] = {
        {"not a number", {0, 0, 0, nan, 1, 1, 1}, GDX_NURB_GENERAL},
        {"not a number, conic code", {0, 0, 0, nan, 1, 1, 1}, GDX_NURB_ELLIPSE},
        {"all equal", {0, 0, 0, 0, 0, 0, 0}, GDX_NURB_GENERAL},
        {"falling back", {0, 0, 0, 0.7, 0.3, 1, 1}, GDX_NURB_GENERAL},
        {"falling back, composite code", {0, 0, 0, 0.7, 0.3, 1, 1}, GDX_NURB_COMPOSITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gdx_nurb_curve* bad = NurbsInMemory(2, c.knots, poles);
        bad->type = c.form;
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertNurbCurveToCurve(GDX_CONVERT_ENTER, Enter(bad), model_, 1e-3, &out),
                  GDX_BADDATA);
        EXPECT_EQ(out.db_ptr, 0u);
    }
}

}  // namespace
