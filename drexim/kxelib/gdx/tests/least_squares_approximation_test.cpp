// Approximation of NURBS curves by NURBS curves of a requested degree: the exact forms (copy,
// sub-curve, elevation, polyline through a tessellation), least-squares fits that stay within the
// tolerance when sampled densely, the helpers that sample and reparametrise, and splines made
// from any NURBS curve.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {
const double kS = std::sqrt(0.5);

class LeastSquaresApproxTest : public CurveTest {
  protected:
    // Rational quadratic half circle of radius 1 in z = 0, two quarter arcs, parameter [0, 2].
    gdx_nurb_curve* HalfCircle() {
        return NurbsInMemory(2, {0, 0, 0, 1, 1, 2, 2, 2},
                             {1, 0, 0, 1, 1, 1, 0, kS, 0, 1, 0, 1, -1, 1, 0, kS, -1, 0, 0, 1});
    }
    // Non-rational cubic with a corner at each of its two interior triple knots.
    gdx_nurb_curve* TwoCorners() {
        return NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3},
                             {0, 0, 0, 1, 1, 2, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1,   //
                              3, 1, 0, 1, 4, 1, 1, 1, 4, 3, 0, 1,               //
                              5, 3, 0, 1, 6, 2, 0, 1, 7, 3, 0, 1});
    }
    static void Free(void* entity) { ASSERT_EQ(mda_FreeEntity(0, entity), 0); }
    static void Point(const gdx_nurb_curve* c, double t, double* p) {
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, p), 0);
    }
    // Largest distance of the fit from the source, both ways, sampled densely.
    static double Deviation(const gdx_nurb_curve* fit, const gdx_nurb_curve* src) {
        const auto curve = [](const gdx_nurb_curve* c) {
            return SampledCurve([c](double t, double* p) { Point(c, t, p); },
                                {{c->bounds[0], c->bounds[1]}}, 400);
        };
        const SampledCurve a = curve(fit), b = curve(src);
        double worst = 0.0;
        for (const auto& p : a.points()) worst = std::max(worst, b.Distance(p.data()));
        for (const auto& p : b.points()) worst = std::max(worst, a.Distance(p.data()));
        return worst;
    }
    // Largest distance from the source of the fit at the points where its spans are checked.
    static double CheckDeviation(const gdx_nurb_curve* fit, const gdx_nurb_curve* src) {
        const SampledCurve s([src](double t, double* p) { Point(src, t, p); },
                             {{src->bounds[0], src->bounds[1]}}, 400);
        const int m = std::max(src->degree, fit->degree), checks = std::min(m + m % 2 + 1, 7);
        double worst = 0.0;
        for (int i = fit->degree; i < fit->num_of_ctrl_pts; ++i)
            for (int j = 0; j < checks; ++j) {
                double P[3];
                Point(fit, fit->knots[i] + j * (fit->knots[i + 1] - fit->knots[i]) / (checks - 1), P);
                worst = std::max(worst, s.Distance(P));
            }
        return worst;
    }
    static std::vector<double> Knots(const gdx_nurb_curve* c) {
        return {c->knots, c->knots + c->num_of_knots};
    }
    static std::vector<double> Points(const gdx_nurb_curve* c) {
        return {c->ctrl_pts, c->ctrl_pts + 4 * c->num_of_ctrl_pts};
    }
    gdx_nurb_curve* Approx(int options, const gdx_nurb_curve* src, double tol, int iterations,
                           int degree, KXX_CODE expect = 0) {
        GDX_OUT out{};
        EXPECT_EQ(gdx__ApproxNurbCurveWithNurb(options, model_, src, tol, iterations, degree, &out),
                  expect);
        if (expect != 0) return nullptr;
        if (options & GDX_CONVERT_ENTER) {
            void* e = nullptr;
            EXPECT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
            mda_UnlockEntity(0, out.db_ptr);  // memory-only model: the entity stays in place
            return static_cast<gdx_nurb_curve*>(e);
        }
        return static_cast<gdx_nurb_curve*>(out.entity);
    }
};

TEST_F(LeastSquaresApproxTest, ParameterValuesGiveEveryKnotSpanThreeSamples) {
    struct Case {
        std::vector<double> knots;
        double t0, t1;
        int n;
        std::vector<double> expect;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 0, 1, 2, {0, 0.25, 0.5, 0.75, 1}},
        {{0, 0, 1, 1}, 0, 1, 5, {0, 0.25, 0.5, 0.75, 1}},
        {{0, 0, 0.5, 1, 1}, 0, 1, 9, {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1}},
        {{0, 0, 0, 0.1, 1, 1, 1}, 0, 1, 5, {0, 0.025, 0.05, 0.075, 0.25, 0.5, 0.75, 1}},
        // t1 inside a span: that span stays open and keeps its values.
        {{0, 0, 4, 4}, 0, 1, 3, {0, 0.5, 1}},
    };
    for (const Case& c : cases) {
        double* v = reinterpret_cast<double*>(1);
        int n = c.n;
        ASSERT_EQ(gdx__GetParmValuesUtility(0, c.knots.data(), static_cast<int>(c.knots.size()),
                                            c.t0, c.t1, &v, &n),
                  0);
        ASSERT_EQ(n, static_cast<int>(c.expect.size())) << "N = " << c.n;
        for (int i = 0; i < n; ++i) EXPECT_NEAR(v[i], c.expect[i], 1e-15) << i;
        EXPECT_EQ(v[n - 1], c.t1);
        std::free(v);
    }
    double* v = reinterpret_cast<double*>(1);
    int n = 1;
    const double k[] = {0, 1};
    EXPECT_EQ(gdx__GetParmValuesUtility(0, k, 2, 0, 1, &v, &n), GDX_BADDATA);
    EXPECT_EQ(v, nullptr);
}

TEST_F(LeastSquaresApproxTest, ReparametrisationFollowsControlPolygonLengths) {
    const double K = gdx_Tol(KNOT_TOL);
    struct Case {
        int degree;
        std::vector<double> knots, pts;
        int changed;
        std::vector<double> expect;
    };
    const Case cases[] = {
        // Lengths 3 and 1 share the range [0, 1].
        {1, {0, 0, 0.5, 1, 1}, {0, 0, 0, 1, 3, 0, 0, 1, 4, 0, 0, 1}, 1, {0, 0, 0.75, 1, 1}},
        // A segment without length keeps just under KNOT_TOL.
        {1, {0, 0, 0.5, 1, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1}, 1, {0, 0, 0.97 * K, 1, 1}},
        // Interior knots of a cubic segment move with it; its end group moves as one.
        {3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1.5, 2, 2, 2, 2},
         {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4, 0, 0, 1,  //
          5, 0, 0, 1, 7, 0, 0, 1, 9, 0, 0, 1, 10, 0, 0, 1},
         1, {0, 0, 0, 0, 0.4, 0.8, 0.8, 0.8, 1.4, 2, 2, 2, 2}},
        // One continuity segment, and a curve not clamped: nothing moves.
        {2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 5, 0, 0, 1, 6, 0, 0, 1, 7, 1, 0, 1}, 0, {}},
        {1, {0, 1, 2, 3, 4}, {0, 0, 0, 1, 3, 0, 0, 1, 4, 0, 0, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        gdx_nurb_curve* n = NurbsInMemory(c.degree, c.knots, c.pts);
        int changed = -1;
        ASSERT_EQ(gdx__ImproveNurbCurveParameters(0, n, &changed), 0);
        EXPECT_EQ(changed, c.changed);
        const std::vector<double> expect = c.changed ? c.expect : c.knots;
        const std::vector<double> got = Knots(n);
        ASSERT_EQ(got.size(), expect.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expect[i], 1e-15) << i;
        EXPECT_EQ(Points(n), c.pts);
        Free(n);
    }
}

TEST_F(LeastSquaresApproxTest, ExactFormsCopySubCurveAndElevation) {
    gdx_nurb_curve* src = TwoCorners();
    const auto knots = Knots(src), pts = Points(src);
    // Own degree: an exact copy.
    gdx_nurb_curve* copy = Approx(0, src, 1e-6, 10, 3);
    EXPECT_EQ(Knots(copy), knots);
    EXPECT_EQ(Points(copy), pts);
    EXPECT_EQ(Knots(src), knots);
    EXPECT_EQ(Points(src), pts);
    Free(copy);
    // Bounds inside the knots: the piece between them, bounds on its end knots.
    src->bounds[0] = 0.5, src->bounds[1] = 2.5;
    gdx_nurb_curve* sub = Approx(0, src, 1e-6, 10, 3);
    EXPECT_EQ(sub->bounds[0], sub->knots[0]);
    EXPECT_EQ(sub->bounds[1], sub->knots[sub->num_of_knots - 1]);
    double a[3], b[3];
    Point(sub, sub->bounds[0], a), Point(src, 0.5, b);
    ExpectNear3(a, {b[0], b[1], b[2]}, 1e-12);
    Point(sub, sub->bounds[1], a), Point(src, 2.5, b);
    ExpectNear3(a, {b[0], b[1], b[2]}, 1e-12);
    Free(sub);
    src->bounds[0] = 0, src->bounds[1] = 3;
    // A rational curve kept exact: elevated to degree 5, still on the circle; never lowered.
    gdx_nurb_curve* circle = HalfCircle();
    gdx_nurb_curve* up = Approx(GDX_APPROX_KEEP_RATIONAL, circle, 1e-6, 10, 5);
    EXPECT_EQ(up->degree, 5);
    EXPECT_TRUE(up->rational);
    for (int i = 0; i <= 50; ++i) {
        Point(up, 2.0 * i / 50, a);
        EXPECT_NEAR(std::hypot(a[0], a[1]), 1.0, 1e-13);
    }
    Free(up);
    Approx(GDX_APPROX_KEEP_RATIONAL, circle, 1e-6, 10, 1, GDX_NORAT);
    // Iteration limit 0 leaves the exact paths alone and fails the fit.
    Free(Approx(0, src, 1e-6, 0, 4));
    Approx(0, src, 1e-6, 0, 2, GDX_NOCONVERGE);
    Free(circle);
    Free(src);
}

TEST_F(LeastSquaresApproxTest, FitsStayWithinTheTolerance) {
    struct Case {
        const char* what;
        int options, degree;
        double tol;
        bool corners;
        double dense;  // bound of the dense deviation, in tolerances
    };
    // Spans are checked at three points up to degree 2 only (five for 3 and 4): between them a
    // quadratic fit may stray up to half as far again.
    const Case cases[] = {
        {"circle as cubic", 0, 3, 1e-3, false, 1.0},
        {"circle as cubic, tight", 0, 3, 1e-6, false, 1.0},
        {"circle as quadratic polynomial", GDX_CONVERT_ENTER, 2, 1e-5, false, 1.6},
        {"circle as degree 1 by fitting", GDX_CONVERT_ENTER, 1, 1e-3, false, 1.0},
        {"cubic with corners as quadratic", 0, 2, 1e-4, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gdx_nurb_curve* src = c.corners ? TwoCorners() : HalfCircle();
        gdx_nurb_curve* fit = Approx(c.options, src, c.tol, 30, c.degree);
        ASSERT_NE(fit, nullptr);
        EXPECT_EQ(fit->degree, c.degree);
        EXPECT_FALSE(fit->rational);
        EXPECT_LE(Deviation(fit, src), c.dense * c.tol);
        EXPECT_LE(CheckDeviation(fit, src), c.tol);
        if (c.corners) {  // pieces joined at the corners, which they pass through
            for (double t : {1.0, 2.0}) {
                double on_src[3];
                Point(src, t, on_src);
                SampledCurve s([fit](double u, double* p) { Point(fit, u, p); },
                               {{fit->bounds[0], fit->bounds[1]}}, 600);
                EXPECT_LE(s.Distance(on_src), 1e-9);
            }
        }
        if (!(c.options & GDX_CONVERT_ENTER)) Free(fit);
        Free(src);
    }
}

TEST_F(LeastSquaresApproxTest, ASpanNegligibleInParameterAndSpaceIsDroppedBeforeFitting) {
    // Breakpoints at 1 and 1 + 1e-9, 1e-9 apart in space, between a run along x and one along y.
    const double e = 1e-9;
    gdx_nurb_curve* src = NurbsInMemory(
        3, {0, 0, 0, 0, 1, 1, 1, 1 + e, 1 + e, 1 + e, 2, 2, 2, 2},
        {0, 0, 0, 1, 1, 0.5, 0, 1, 2, 0.5, 0, 1, 3, 0, 0, 1, 3, e / 3, 0, 1,  //
         3, 2 * e / 3, 0, 1, 3, e, 0, 1, 3.5, 1, 0, 1, 3, 2, 0, 1, 4, 3, 0, 1});
    const double tol = 1e-4;
    gdx_nurb_curve* fit = Approx(0, src, tol, 30, 2);
    ASSERT_NE(fit, nullptr);
    EXPECT_LE(Deviation(fit, src), tol);
    double corner[3] = {3, 0, 0};
    SampledCurve s([fit](double u, double* p) { Point(fit, u, p); },
                   {{fit->bounds[0], fit->bounds[1]}}, 600);
    EXPECT_LE(s.Distance(corner), 0.1 * tol);
    Free(fit);
    Free(src);
}

TEST_F(LeastSquaresApproxTest, DegreeOneWithoutOptionsIsTheTessellationPolygon) {
    gdx_nurb_curve* src = HalfCircle();
    const double tol = 1e-3;
    gdx_nurb_curve* poly = Approx(0, src, tol, 10, 1);
    ASSERT_GE(poly->num_of_ctrl_pts, 3);
    EXPECT_EQ(poly->degree, 1);
    EXPECT_EQ(poly->num_of_knots, poly->num_of_ctrl_pts + 2);
    EXPECT_EQ(poly->knots[0], 0.0);
    EXPECT_EQ(poly->knots[1], 0.0);
    EXPECT_EQ(poly->knots[poly->num_of_knots - 1], 2.0);
    EXPECT_EQ(poly->knots[poly->num_of_knots - 2], 2.0);
    for (int i = 0; i < poly->num_of_ctrl_pts; ++i) {
        const double* P = poly->ctrl_pts + 4 * i;
        EXPECT_EQ(P[3], 1.0);
        double on[3];
        Point(src, poly->knots[i + 1], on);  // each vertex is the curve point at its knot
        ExpectNear3(P, {on[0], on[1], on[2]}, 1e-12);
    }
    EXPECT_LE(Deviation(poly, src), tol);
    Free(poly);
    Free(src);
}

TEST_F(LeastSquaresApproxTest, SplinesFromAnyNurbsCurve) {
    // A polynomial cubic: exact.
    const MDA_PTR cubic = Enter(TwoCorners());
    GDX_OUT out{};
    ASSERT_EQ(gdx_ApproxNurbCurveAsParmSpl(0, cubic, model_, 3, 1e-4, 5, &out), 0);
    const auto* spl = static_cast<gdx_spline_curve*>(out.entity);
    EXPECT_EQ(spl->degree, 3);
    for (int i = 0; i <= 30; ++i) {
        const double t = 3.0 * i / 30;
        double s[3];
        ASSERT_EQ(gdx__EvalParmSplDerivs(0, spl, t, 0, s), 0);
        const auto c = Eval(cubic, t, 0);
        ExpectNear3(s, {c.v[0][0], c.v[0][1], c.v[0][2]}, 1e-12);
    }
    Free(out.entity);
    // Asked for degree 2 at most: approximated within the tolerance.
    ASSERT_EQ(gdx_ApproxNurbCurveAsParmSpl(GDX_SPL_MAX_DEGREE, cubic, model_, 2, 1e-4, 20, &out),
              0);
    EXPECT_EQ(static_cast<gdx_spline_curve*>(out.entity)->degree, 2);
    Free(out.entity);
    // Rational: a polynomial approximation of the same degree, entered and deleted again.
    const MDA_PTR circle = Enter(HalfCircle());
    ASSERT_EQ(gdx_ApproxNurbCurveAsParmSpl(GDX_CONVERT_ENTER, circle, model_, 2, 1e-4, 20, &out),
              0);
    ASSERT_NE(out.db_ptr, 0u);
    const auto s = static_cast<gdx_spline_curve*>([&] {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
        mda_UnlockEntity(0, out.db_ptr);
        return e;
    }());
    EXPECT_EQ(s->degree, 2);
    for (int i = 0; i <= 200; ++i) {
        const double t = s->t[0] + (s->t[s->nsegs] - s->t[0]) * i / 200;
        double p[3];
        ASSERT_EQ(gdx__EvalParmSplDerivs(0, s, t, 0, p), 0);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1.6e-4);  // quadratic: see the fits above
    }
    // The approximation was entered just after the circle and is gone again.
    void* gone = nullptr;
    EXPECT_NE(mda_LockEntity(0, circle + 1, &gone), 0);
    // Refusals.
    const MDA_PTR arc = Arc(0, 0, 0, 1, 0, std::numbers::pi);
    EXPECT_EQ(gdx_ApproxNurbCurveAsParmSpl(0, arc, model_, 3, 1e-4, 5, &out),
              GDX_ENTITY_NOT_NURBS);
    EXPECT_EQ(gdx_ApproxNurbCurveAsParmSpl(0, 0, model_, 3, 1e-4, 5, &out), GDX_ENTITY_NOT_NURBS);
    EXPECT_EQ(gdx_ApproxNurbCurveAsParmSpl(0, circle, model_ + 7, 3, 1e-4, 5, &out),
              GDX_INVALIDMODEL);
}

}  // namespace
