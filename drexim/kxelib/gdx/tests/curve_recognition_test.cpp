// Recognition of NURBS curves as arcs, conics, polylines, splines or copies; degree reduction and
// the polyline and composite builders behind it.
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

// The tests here share two helpers for stored curves: one changes a curve record in place, the
// other reads its degree back after a conversion has worked on it.
class CurveRecognitionTest : public CurveGeometryTest {
  protected:
    // Locks the record, hands it to the callback and unlocks it as modified. The callback gets a
    // raw pointer that holds just for the duration of the lock, so it must not keep it.
    template <class F>
    static void Edit(MDA_PTR p, F f) {
        void* e = nullptr;
        // A failed lock leaves this helper alone; the test that called it runs on with an unedited
        // curve.
        ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
        f(static_cast<gdx_nurb_curve*>(e));
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
    }
    static int Degree(MDA_PTR p) {
        // The result code is not looked at, so -1 stands for a degree that was never written and
        // cannot match an expected one.
        int d = -1;
        gdx_GetCurveDegree(0, p, &d);
        return d;
    }
};

TEST_F(CurveRecognitionTest, DegreeReductionUndoesElevationOnly) {
    gdx_nurb_curve* quad = NurbsInMemory(2, {0, 0, 0, 1, 2, 2, 2},
                                         {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 1, 1, 3, 1, 0, 1});
    gdx_nurb_curve* c = nullptr;
    // The copy is raised and lowered while quad stays untouched as the reference for the
    // comparison below.
    ASSERT_EQ(gdx__CopyNurbCurve(0, model_, quad, &c), 0);
    ASSERT_EQ(gdx_ElevateCurveDegree(0, c), 0);
    ASSERT_EQ(c->degree, 3);
    double dev = -1;
    // A count of 0 permits no reduction: the degree stays 3, and the -1 put into dev beforehand
    // proves that the 0 was written by the call.
    ASSERT_EQ(gdx_ReduceCurveDegree(0, c, 0, 1e-9, &dev), 0);
    EXPECT_EQ(c->degree, 3);
    EXPECT_EQ(dev, 0.0);
    ASSERT_EQ(gdx_ReduceCurveDegree(0, c, 1, 1e-9, &dev), 0);
    ASSERT_EQ(c->degree, 2);
    EXPECT_LT(dev, 1e-12);
    // At degree 3 the inner knot 1 has to appear twice to keep the same smoothness, which makes
    // ten knots and six points. Coming back to four points shows that the extra knot went as well.
    ASSERT_EQ(c->num_of_ctrl_pts, 4);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(c->knots[i], quad->knots[i], 1e-15);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(c->ctrl_pts[i], quad->ctrl_pts[i], 1e-12);
    // A true cubic stays, its deviation beyond the tolerance reported.
    gdx_nurb_curve* cubic = NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                          {0, 0, 0, 1, 1, 3, 0, 1, 2, -3, 0, 1, 3, 0, 0, 1});
    // The y values 0, 3, -3, 0 have the third difference 18, so by the formula further down the
    // deviation is about 0.87, far above 1e-3.
    ASSERT_EQ(gdx_ReduceCurveDegree(0, cubic, 2, 1e-3, &dev), 0);
    EXPECT_EQ(cubic->degree, 3);
    // An ordered comparison with NaN is false, so a check that refuses when the deviation is
    // greater than the tolerance would let this reduction through.
    ASSERT_EQ(gdx_ReduceCurveDegree(0, cubic, 2, std::nan(""), &dev), 0);  // no number: no pass
    EXPECT_EQ(cubic->degree, 3);
    // A refused pass still reports what it measured before the refusal: the first span, nearly
    // quadratic, deviates by g (1 - g) (1 - 2 g) / 2 times its third difference (0, 0.001) at
    // the sample g; the second span is refused.
    gdx_nurb_curve* two = NurbsInMemory(
        3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
        {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0.001, 0, 1, 4, 3, 0, 1, 5, -3, 0, 1, 6, 0, 0, 1});
    ASSERT_EQ(gdx_ReduceCurveDegree(0, two, 1, 1e-3, &dev), 0);
    EXPECT_EQ(two->degree, 3);
    // At this g the product g (1 - g) (1 - 2 g) has its peak, about 0.0962, so the first span
    // gives about 4.8e-5 and passes. The second span, with a third difference of 17.999, would
    // give about 0.87; seeing the small value shows that the refused span is left out of dev.
    const double g = 0.211325;
    EXPECT_NEAR(dev, g * (1 - g) * (1 - 2 * g) / 2 * 0.001, 1e-17);
    for (auto* e : {quad, c, cubic, two}) mda_FreeEntity(0, e);
}

TEST_F(CurveRecognitionTest, PolylinesMergeStraightRuns) {
    // A point is dropped where the run goes straight on through it: (1, 0) goes in the first case,
    // leaving (0, 0), (2, 0) and (2, 1). A reversal on the same line is kept, since 0 to 2 to 1
    // covers more than 0 to 1. Coincident points shrink to a single one.
    const struct {
        const char* name;
        int degree;
        std::vector<double> knots, pts;
        int points;
    } cases[] = {
        {"run then turn", 1, {0, 0, 1, 2, 3, 3}, {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 2, 1, 0, 1}, 3},
        {"forward and back", 1, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 2, 0, 0, 1, 1, 0, 0, 1}, 3},
        {"straight cubic", 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1}, 2},
        {"coincident", 1, {0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GDX_OUT out{};
        ASSERT_EQ(gdx__NurbCurveToPolyline(0, model_, Nurbs(c.degree, c.knots, c.pts), &out), 0);
        auto* pl = static_cast<gdx_polyline*>(out.entity);
        EXPECT_EQ(pl->num_of_pnts, c.points);
        mda_FreeEntity(0, pl);
    }
    GDX_OUT out{};
    // The points are fine for a polyline, but the weights 1 and 2 differ, and this builder refuses
    // them.
    EXPECT_EQ(gdx__NurbCurveToPolyline(0, model_,
                                       Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 2, 0, 0, 2}), &out),
              GDX_NURBNOTPOLYLINE);
    // The fifth point repeats the first, which makes the polyline closed; the counter-clockwise
    // order gives the normal +z.
    const std::vector<double> square{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    ASSERT_EQ(gdx__CreatePolyline(0, 0, 5, 0, square.data(), model_, 0.001, &out), 0);
    auto* pl = static_cast<gdx_polyline*>(out.entity);
    EXPECT_EQ(pl->planar, 1);
    EXPECT_EQ(pl->xy_planar, 1);
    EXPECT_EQ(pl->closed, 1);
    EXPECT_EQ(pl->plane_normal[2], 1.0);
    mda_FreeEntity(0, pl);
    // One point spans no plane, so planar stays 0, yet a height of 5e-9 still counts as lying in
    // the xy plane.
    const std::vector<double> one{1, 2, 5e-9};
    ASSERT_EQ(gdx__CreatePolyline(0, 0, 1, 0, one.data(), model_, 0.001, &out), 0);
    pl = static_cast<gdx_polyline*>(out.entity);
    EXPECT_EQ(pl->num_of_pnts, 1);
    EXPECT_EQ(pl->xy_planar, 1);
    EXPECT_EQ(pl->planar, 0);
    mda_FreeEntity(0, pl);
    // The two lines join at (1, 0, 0) but end at (0, 1, 0), away from the start, so the composite
    // is open. One member alone is refused.
    const MDA_PTR a = Polyline({0, 0, 0, 1, 0, 0}), b = Polyline({1, 0, 0, 0, 1, 0});
    const MDA_PTR members[2] = {a, b};
    EXPECT_EQ(gdx__CreateCompositeCurve(0, 0, 1, members, nullptr, nullptr, nullptr, model_, 0.001,
                                        &out),
              GDX_NOCOMPOSITE);
    ASSERT_EQ(gdx__CreateCompositeCurve(0, 0, 2, members, nullptr, nullptr, nullptr, model_, 0.001,
                                        &out),
              0);
    EXPECT_EQ(static_cast<gdx_comp_curve*>(out.entity)->closed, 0);
    mda_FreeEntity(0, out.entity);
}

TEST_F(CurveRecognitionTest, FormCodesLeadToTheirForms) {
    const MDA_PTR circle = NurbsOf(Arc(1, 2, 0, 3, 0.2, 2.0));
    const MDA_PTR ellipse = NurbsOf(Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0.1, 1.2));
    // The form code claims an ellipse for a true circle; the geometry decides and an arc comes
    // out.
    const MDA_PTR circle_as_conic = NurbsOf(Arc(0, 0, 0, 1, 0, 1));
    Edit(circle_as_conic, [](gdx_nurb_curve* c) { c->type = GDX_NURB_ELLIPSE; });
    // A circle raised to degree 3 with the general form code is still found.
    const MDA_PTR raised = NurbsOf(Arc(0, 0, 0, 2, 0, 1.5));
    Edit(raised, [](gdx_nurb_curve* c) {
        gdx_ElevateCurveDegree(0, c);
        c->type = GDX_NURB_GENERAL;
    });
    const MDA_PTR cubic =
        Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 3, 0, 1, 2, -3, 0, 1, 3, 0, 0, 1});
    const MDA_PTR rational_line = Nurbs(1, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1, 1, 0, 2, 2, 0, 0, 1});
    const struct {
        const char* name;
        MDA_PTR curve;
        int options;
        MDA_TF kind;
    } cases[] = {
        {"circle", circle, 0, GDX_ARC_TF},
        {"ellipse", ellipse, 0, GDX_CONIC_TF},
        {"circle with a conic code", circle_as_conic, 0, GDX_ARC_TF},
        {"raised circle", raised, 0, GDX_ARC_TF},
        {"cubic", cubic, 0, GDX_NURB_CURVE_TF},
        {"cubic as spline", cubic, GDX_RECOGNISE_SPLINE, GDX_SPLINE_CURVE_TF},
        {"rational chain", rational_line, 0, GDX_POLYLINE_TF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GDX_OUT out{};
        ASSERT_EQ(gdx_ConvertNurbCurveToCurve(c.options | GDX_CONVERT_ENTER, c.curve, model_, 0.001,
                                              &out),
                  0);
        EXPECT_EQ(Kind(out.db_ptr), c.kind);
        // Polylines, splines and copies run where the curve runs (arcs and conics: their own tests).
        for (int i = 0; i <= 10; ++i) {
            double p[3], q[3];
            // The source is evaluated after its conversion. For the rational chain this matters:
            // its weights 1, 2, 1 have been dropped from the stored record by then, so both curves
            // run evenly along their legs.
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, c.curve, i / 10.0, 0, p), 0);
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, out.db_ptr, i / 10.0, 0, q), 0);
            // A rational arc does not turn at an even rate over its knots, so equal normalised
            // parameters may give different points on the same circle.
            if (c.kind != GDX_CONIC_TF && c.kind != GDX_ARC_TF) {
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-9) << i;
            }
        }
    }
    EXPECT_EQ(Degree(raised), 2);  // reduced in place
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, rational_line, &e), 0);
    EXPECT_EQ(static_cast<gdx_nurb_curve*>(e)->rational, 0);
    mda_UnlockEntity(0, rational_line);
    // Refusals by form code.
    GDX_OUT out{};
    // The opposite mismatch is an error: semi-axes 3 and 1 cannot satisfy the circle code, and no
    // conic is tried instead.
    const MDA_PTR not_circle = NurbsOf(Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0.1, 1.2));
    Edit(not_circle, [](gdx_nurb_curve* c) { c->type = GDX_NURB_CIRCLE; });
    EXPECT_EQ(gdx_ConvertNurbCurveToCurve(0, not_circle, model_, 0.001, &out), GDX_NURBNOTARC);
    const MDA_PTR rational_coded = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 2});
    Edit(rational_coded, [](gdx_nurb_curve* c) { c->type = GDX_NURB_LINE; });
    EXPECT_EQ(gdx_ConvertNurbCurveToCurve(0, rational_coded, model_, 0.001, &out),
              GDX_NURBNOTPOLYLINE);
    // The same cubic converted in the loop above, so the form code 9 is what turns it away.
    Edit(cubic, [](gdx_nurb_curve* c) { c->type = 9; });
    EXPECT_EQ(gdx_ConvertNurbCurveToCurve(0, cubic, model_, 0.001, &out), GDX_INVALIDENTITYTYPE);
}

TEST_F(CurveRecognitionTest, ACuspSplitsIntoRecognisedPieces) {
    // Two quarter circles meeting at (0, 1), the second turning back.
    const double w = std::sqrt(0.5);
    // The first arc reaches (0, 1) heading towards -x, the second leaves it towards +x around the
    // centre (0, 2). The double knot 1 lets a degree 2 curve have this corner.
    const MDA_PTR cusp = Nurbs(2, {0, 0, 0, 1, 1, 2, 2, 2},
                               {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1, 1, 1, 0, w, 1, 2, 0, 1});
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertNurbCurveToCurve(GDX_CONVERT_ENTER, cusp, model_, 0.001, &out), 0);
    ASSERT_EQ(Kind(out.db_ptr), GDX_COMP_CURVE_TF);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
    const auto* cc = static_cast<gdx_comp_curve*>(e);
    ASSERT_EQ(cc->num_of_curves, 2);
    EXPECT_EQ(Kind(cc->curves[0]), GDX_ARC_TF);
    EXPECT_EQ(Kind(cc->curves[1]), GDX_ARC_TF);
    mda_UnlockEntity(0, out.db_ptr);
    double len = 0, r[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, out.db_ptr, r), 0);
    ASSERT_EQ(gdx_CurveGetLength(0, out.db_ptr, r[0], r[1], 0.5, &len), 0);
    // Two quarter turns of radius 1 add up to pi / 2 + pi / 2.
    EXPECT_NEAR(len, std::numbers::pi, 1e-9);
    // With one break, the composite form code keeps the curve as it is.
    Edit(cusp, [](gdx_nurb_curve* c) { c->type = GDX_NURB_COMPOSITE; });
    ASSERT_EQ(gdx_ConvertNurbCurveToCurve(GDX_CONVERT_ENTER, cusp, model_, 0.001, &out), 0);
    EXPECT_EQ(Kind(out.db_ptr), GDX_NURB_CURVE_TF);
}

}  // namespace
