// Knot removal (exactly the removable knots go), its error table, and the straightness and
// degeneracy tests of curves.
#include <cfloat>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class KnotRemovalTest : public CurveGeometryTest {};

TEST_F(KnotRemovalTest, InsertedKnotsComeOutAgainAndOthersStay) {
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        gdx_nurb_curve* orig = Wavy(rational);
        gdx_nurb_curve* c = nullptr;
        ASSERT_EQ(gdx__CopyNurbCurve(0, model_, orig, &c), 0);
        int mult = 0;
        ASSERT_EQ(gdx_InsertKnotCurve(0, c, 2.5, 2, &mult), 0);
        ASSERT_EQ(gdx_InsertKnotCurve(0, c, 1.0, 1, &mult), 0);
        ASSERT_EQ(c->num_of_ctrl_pts, 10);
        int removed = -1;
        // The original knot 2 is not removable within 1e-9; the inserted ones are.
        ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 2.0, 1, 1e-9, &removed), 0);
        EXPECT_EQ(removed, 0);
        ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 2.5, 5, 1e-9, &removed), 0);
        EXPECT_EQ(removed, 2);
        ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 1.0, 2, 1e-9, &removed), 0);
        EXPECT_EQ(removed, 1);
        ASSERT_EQ(c->num_of_ctrl_pts, 7);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(c->knots[i], orig->knots[i]);
        for (int i = 0; i < 28; ++i) EXPECT_NEAR(c->ctrl_pts[i], orig->ctrl_pts[i], 1e-12) << i;
        // Ends and values that are no knots are left alone.
        for (double v : {0.0, 4.0, 1.5}) {
            ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, v, 1, 1e9, &removed), 0);
            EXPECT_EQ(removed, 0);
        }
        ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 2.0, 0, 1e9, &removed), 0);
        EXPECT_EQ(removed, 0);
        // A loose tolerance removes the knot and the curve moves by no more than it says.
        ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 2.0, 1, 10.0, &removed), 0);
        EXPECT_EQ(removed, 1);
        mda_FreeEntity(0, c);
        mda_FreeEntity(0, orig);
    }
}

TEST_F(KnotRemovalTest, ErrorTableMatchesRemovals) {
    gdx_nurb_curve* c = Wavy();
    int mult = 0;
    ASSERT_EQ(gdx_InsertKnotCurve(0, c, 3.0, 1, &mult), 0);  // knot 3 now double
    std::vector<GDX_KNOT_REMOVE_ERR> recs(3);
    int count = -1;
    // Last copies: knot 1 at 4, knot 2 at 5, knot 3 at 7.
    ASSERT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, c, 4, 7, recs.data(), &count), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(recs[0].value, 1.0);
    EXPECT_EQ(recs[0].multiplicity, 1);
    EXPECT_EQ(recs[2].value, 3.0);
    EXPECT_EQ(recs[2].index, 7);
    EXPECT_EQ(recs[2].multiplicity, 2);
    EXPECT_LT(recs[2].error, 1e-12);  // the inserted copy
    EXPECT_GT(recs[1].error, 1e-3);
    // The error bounds the change of a removal: removal with a tolerance just above it works.
    gdx_nurb_curve* before = nullptr;
    ASSERT_EQ(gdx__CopyNurbCurve(0, model_, c, &before), 0);
    int removed = 0;
    ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 2.0, 1, recs[1].error * 1.0001, &removed), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_LE(MaxDeviation(before, c), recs[1].error * 1.0001);
    // Indices that name no last copy.
    EXPECT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, c, 3, 6, recs.data(), &count), GDX_BADDATA);
    EXPECT_EQ(count, 0);
    mda_FreeEntity(0, before);
    mda_FreeEntity(0, c);
}

// With a count of c each removal may move the curve by tolerance / c only, so that all of them
// together stay within the tolerance: a knot whose removal moves the curve by E stays at a
// tolerance of 1.5 E asked for two removals, though a second copy is not there to go.
TEST_F(KnotRemovalTest, EachOfSeveralRemovalsTakesItsShareOfTheTolerance) {
    gdx_nurb_curve* c = Wavy();
    GDX_KNOT_REMOVE_ERR rec{};
    int count = 0;
    ASSERT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, c, 5, 5, &rec, &count), 0);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(rec.value, 2.0);
    int removed = -1;
    ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 2.0, 2, 1.5 * rec.error, &removed), 0);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(c->num_of_ctrl_pts, 7);
    ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, 2.0, 2, 2.01 * rec.error, &removed), 0);
    EXPECT_EQ(removed, 1);
    mda_FreeEntity(0, c);
}

// The error of removing a knot of a rational curve is measured on the curve's own points as
// well as on the weighted ones: weights all scaled below one leave the curve as it is, and its
// errors too, where the weighted distance alone would shrink with them.
TEST_F(KnotRemovalTest, RationalRemovalErrorsAreThoseOfTheCurvesPoints) {
    gdx_nurb_curve* plain = Wavy();
    gdx_nurb_curve* scaled = nullptr;
    ASSERT_EQ(gdx__CopyNurbCurve(0, model_, plain, &scaled), 0);
    scaled->rational = 1;
    for (int i = 0; i < 4 * scaled->num_of_ctrl_pts; ++i) scaled->ctrl_pts[i] *= 0.25;
    GDX_KNOT_REMOVE_ERR want[3], got[3];
    int nw = 0, ng = 0;
    ASSERT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, plain, 4, 6, want, &nw), 0);
    ASSERT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, scaled, 4, 6, got, &ng), 0);
    ASSERT_EQ(nw, 3);
    ASSERT_EQ(ng, 3);
    for (int k = 0; k < 3; ++k) {
        ASSERT_GT(want[k].error, 1e-3);
        EXPECT_NEAR(got[k].error, want[k].error, 1e-12 * want[k].error) << "knot " << want[k].value;
    }
    mda_FreeEntity(0, scaled);
    mda_FreeEntity(0, plain);
}

TEST_F(KnotRemovalTest, StraightnessAndDegeneracy) {
    const double tol = 1e-7;
    const struct {
        const char* name;
        MDA_PTR curve;
        int linear;
    } cases[] = {
        {"quadratic in order", Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 2, 0, 1}), 1},
        {"quadratic turning back", Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 3, 3, 0, 1, 2, 2, 0, 1}), 0},
        {"bent quadratic", Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1.1, 0, 1, 2, 2, 0, 1}), 0},
        {"two points degree 1", Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1}), 1},
        {"one-point polyline", Polyline({1, 2, 3}), 0},
        {"two-point polyline", Polyline({0, 0, 0, 1, 1, 0}), 1},
        {"arc", Arc(0, 0, 0, 1, 0, 1), 0},
        {"composite at an angle", Composite({Polyline({0, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 2, 1, 0})}), 0},
        {"composite with a reversed member",
         Composite({Polyline({0, 0, 0, 1, 0, 0}), Polyline({3, 0, 0, 1, 0, 0})}, {1, 0}), 1},
        {"trim of a line", Trim(Polyline({0, 0, 0, 1, 0, 0, 2, 0, 0}), 0.5, 1.5, 1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int linear = -1;
        ASSERT_EQ(gdx_IsCurveLinear(0, c.curve, tol, &linear), 0);
        EXPECT_EQ(linear, c.linear);
    }
    // Weighted points off the line: not straight by the weighted test, a segment by the Cartesian.
    gdx_nurb_curve* r = NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 3, 2, 2, 0, 1});
    EXPECT_EQ(gdx__CheckNurbCurveLine(r), 1);
    const MDA_PTR rp = Enter(r);
    int linear = -1;
    ASSERT_EQ(gdx_IsCurveLinear(0, rp, tol, &linear), 0);
    EXPECT_EQ(linear, 0);
    gdx_nurb_curve* closed = NurbsInMemory(1, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1});
    closed->closed = 1;
    EXPECT_EQ(gdx__CheckNurbCurveLine(closed), 0);
    gdx_nurb_curve* rep = NurbsInMemory(2, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1});
    EXPECT_EQ(gdx__CheckNurbCurveLine(rep), 1);
    // Degenerate: a polygon within MODEL_SPACE_PNT_TOL; steps each shorter but longer in all.
    gdx_nurb_curve* tiny = NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 4e-4, 0, 0, 1, 8e-4, 0, 0, 1});
    EXPECT_EQ(gdx__CheckNurbCurveDegenerate(tiny), 1);
    gdx_nurb_curve* small = NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 6e-4, 0, 0, 1, 1.2e-3, 0, 0, 1});
    EXPECT_EQ(gdx__CheckNurbCurveDegenerate(small), 0);
    for (auto* e : {closed, rep, tiny, small}) mda_FreeEntity(0, e);
}

}  // namespace
