// Crossings of lines, circles and NURBS curves against their closed forms, with tangency,
// overlap, point-like curves and the local minimum search.
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_curvetools_int.h"

namespace {

struct Crossings {
    int count = 0;
    std::vector<double> parms, points;
};
}  // namespace

class CurveIntersectionTest : public CurveTest {
  protected:
    MDA_PTR Line(double x0, double y0, double x1, double y1) {
        return Nurbs(1, {0, 0, 1, 1}, {x0, y0, 0, 1, x1, y1, 0, 1});
    }
    Crossings Intersect(MDA_PTR a, MDA_PTR b, int options = 0, double itol = 0.05) {
        Crossings x;
        double* P = nullptr;
        double* X = nullptr;
        EXPECT_EQ(gdx_IntersectCurves(options, a, b, itol, 1e-6, &x.count, &P, &X), 0);
        if (x.count > 0) {
            x.parms.assign(P, P + 2 * x.count);
            x.points.assign(X, X + 6 * x.count);
        }
        std::free(P);
        std::free(X);
        return x;
    }
    // Every crossing lies on both curves at its parameters and near one of the expected points.
    void Expect(MDA_PTR a, MDA_PTR b, const Crossings& x, std::vector<std::array<double, 2>> want,
                double tol, const char* name) {
        ASSERT_EQ(x.count, static_cast<int>(want.size())) << name;
        for (int k = 0; k < x.count; ++k) {
            double pa[3], pb[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(0, a, x.parms[2 * k], 0, pa), 0);
            ASSERT_EQ(gdx_EvalCurveDerivs(0, b, x.parms[2 * k + 1], 0, pb), 0);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(pa[c], x.points[6 * k + c], 1e-12) << name;
                EXPECT_NEAR(pb[c], x.points[6 * k + 3 + c], 1e-12) << name;
            }
            double best = 1e300;
            for (const auto& w : want)
                best = std::min(best, std::hypot(pa[0] - w[0], pa[1] - w[1]));
            EXPECT_LT(best, tol) << name << " crossing " << k;
        }
    }
};

TEST_F(CurveIntersectionTest, CrossingsMatchTheirClosedForms) {
    const double h = std::sqrt(3.0) / 2, g = std::sqrt((std::sqrt(5.0) - 1) / 2);
    const MDA_PTR circle = Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi);
    const MDA_PTR parabola = Nurbs(2, {0, 0, 0, 1, 1, 1}, {-1, 1, 0, 1, 0, -1, 0, 1, 1, 1, 0, 1});
    const MDA_PTR wave = Nurbs(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                               {-2, 0, 0, 1, -1, 2, 0, 1, 0, -2, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1});
    struct Case {
        const char* name;
        MDA_PTR a, b;
        std::vector<std::array<double, 2>> want;
        double tol;
    } cases[] = {
        {"crossing lines", Line(0, 0, 2, 2), Line(0, 2, 2, 0), {{1, 1}}, 1e-9},
        {"parallel lines", Line(0, 0, 2, 0), Line(0, 1, 2, 1), {}, 0},
        {"lines crossing beyond a segment", Line(0, 0, 1, 0), Line(2, -1, 2, 1), {}, 0},
        {"line through a circle", Line(-2, 0, 2, 0), circle, {{-1, 0}, {1, 0}}, 1e-4},
        // Tangency: one crossing within the intersection tolerance of both, near the touch.
        {"line tangent to a circle", Line(-2, 1, 2, 1), circle, {{0, 1}}, 0.32},
        // Passing the circle within the tolerance counts as meeting it, beyond it not: the
        // extents of the polylines part by the gap, only the boxes' widening makes them meet.
        {"line passing a circle within the tolerance", Line(-2, 1.03, 2, 1.03), circle, {{0, 1.03}}, 0.25},
        {"line passing a circle beyond the tolerance", Line(-2, 1.07, 2, 1.07), circle, {}, 0},
        {"two circles", circle, Arc(1, 0, 0, 1.0, 0.0, 2 * std::numbers::pi), {{0.5, h}, {0.5, -h}}, 1e-4},
        {"parabola and line", parabola, Line(-2, 0.25, 2, 0.25), {{-0.5, 0.25}, {0.5, 0.25}}, 1e-4},
        {"parabola and circle", parabola, circle, {{-g, g * g}, {g, g * g}}, 1e-4},
        // Ends on the line, and a touch at (0, 0) where the cubic turns back (tangency).
        {"cubic and line", wave, Line(-3, 0, 3, 0), {{-2, 0}, {0, 0}, {2, 0}}, 0.3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Expect(k.a, k.b, Intersect(k.a, k.b), k.want, k.tol, k.name);
    }
}

TEST_F(CurveIntersectionTest, OverlapPointsAndParameters) {
    // Arcs of one circle overlapping over a quarter turn: every reported point lies on both.
    const MDA_PTR a = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    const MDA_PTR b = Arc(0, 0, 0, 2.0, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    const Crossings x = Intersect(a, b);
    ASSERT_GE(x.count, 1);
    for (int k = 0; k < x.count; ++k) {
        EXPECT_LE(std::hypot(x.points[6 * k] - x.points[6 * k + 3],
                             x.points[6 * k + 1] - x.points[6 * k + 4]),
                  0.05);
        EXPECT_GE(x.parms[2 * k], std::numbers::pi / 2 - 1e-9);
    }
    // A curve shorter than the tolerance meets a line that passes within it.
    const MDA_PTR dot = Line(1, 0.01, 1, 0.01);
    const MDA_PTR line = Line(0, 0, 4, 0);
    Crossings p = Intersect(dot, line);
    ASSERT_EQ(p.count, 1);
    EXPECT_NEAR(p.points[3], 1.0, 1e-6);  // the foot on the line
    EXPECT_NEAR(p.points[4], 0.0, 1e-12);
    EXPECT_EQ(Intersect(Line(1, 0.1, 1, 0.1), line).count, 0);
    // Normalised parameters. The line is one segment, so the circle's segments are scanned in
    // order from its seam: the crossing at the seam is found first and reported last.
    const MDA_PTR span = Nurbs(1, {2, 2, 6, 6}, {-2, 0, 0, 1, 2, 0, 0, 1});
    const MDA_PTR circle = Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi);
    Crossings n = Intersect(span, circle, GDX_EVAL_NORMALISED);
    ASSERT_EQ(n.count, 2);
    EXPECT_NEAR(n.parms[0], 0.25, 1e-5);
    EXPECT_NEAR(n.parms[1], 0.5, 1e-5);
    EXPECT_NEAR(n.parms[2], 0.75, 1e-5);
    EXPECT_EQ(n.parms[3], 1.0);  // at the seam: the end of the range
    // Nothing within the tolerance: count 0, arrays untouched.
    double* P = reinterpret_cast<double*>(0x1);
    double* X = reinterpret_cast<double*>(0x1);
    int count = -1;
    ASSERT_EQ(
        gdx_IntersectCurves(0, Line(0, 0, 1, 0), Line(0, 1, 1, 1), 0.05, 1e-6, &count, &P, &X), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(P, reinterpret_cast<double*>(0x1));
}

TEST_F(CurveIntersectionTest, LongWavesCrossWhereTheirOrdinatesDo) {
    // Two cubic waves of 60 points on one knot vector with the same abscissae: x(t) is one
    // function for both, so they cross exactly where y_a(t) - y_b(t) changes sign. Their
    // polylines run to about 2000 segments each, most far from the other curve.
    constexpr int n = 60;
    std::vector<double> knots(4, 0.0), pa, pb;
    for (int i = 1; i < n - 3; ++i) knots.push_back(i);
    knots.insert(knots.end(), 4, n - 3.0);
    for (int i = 0; i < n; ++i) {
        const double x = 20.0 * i / (n - 1);
        pa.insert(pa.end(), {x, std::sin(0.55 * i), 0, 1});
        pb.insert(pb.end(), {x, std::sin(0.37 * i + 1.0), 0, 1});
    }
    const MDA_PTR a = Nurbs(3, knots, pa), b = Nurbs(3, knots, pb);
    const auto gap = [&](double t) {
        double p[3], q[3];
        EXPECT_EQ(gdx_EvalCurveDerivs(0, a, t, 0, p), 0);
        EXPECT_EQ(gdx_EvalCurveDerivs(0, b, t, 0, q), 0);
        return p[1] - q[1];
    };
    std::vector<double> want;  // the sign changes, refined by bisection
    const int samples = 20000;
    for (int k = 0; k < samples; ++k) {
        double lo = (n - 3.0) * k / samples, hi = (n - 3.0) * (k + 1) / samples;
        if ((gap(lo) < 0) == (gap(hi) < 0)) continue;
        for (int it = 0; it < 60; ++it) {
            const double mid = 0.5 * (lo + hi);
            ((gap(mid) < 0) == (gap(lo) < 0) ? lo : hi) = mid;
        }
        want.push_back(0.5 * (lo + hi));
    }
    ASSERT_GE(want.size(), 10u);
    double* P = nullptr;
    double* X = nullptr;
    int count = 0;
    ASSERT_EQ(gdx_IntersectCurves(0, a, b, 1e-6, 1e-8, &count, &P, &X), 0);
    ASSERT_EQ(count, static_cast<int>(want.size()));
    // Newest first: the crossings come in falling order along the first curve.
    for (int k = 0; k < count; ++k) {
        const double w = want[want.size() - 1 - k];
        EXPECT_NEAR(P[2 * k], w, 1e-7) << k;
        EXPECT_NEAR(P[2 * k + 1], w, 1e-7) << k;
        EXPECT_LE(std::hypot(X[6 * k] - X[6 * k + 3], X[6 * k + 1] - X[6 * k + 4]), 5e-10) << k;
    }
    std::free(P);
    std::free(X);
}

TEST_F(CurveIntersectionTest, LocalMinimumSearch) {
    const MDA_PTR a = Line(0, 0, 4, 0);
    const MDA_PTR b = Line(1, 1, 3, 3);  // nearest a at (1, 0) to (1, 1)
    const double ranges[4] = {0, 1, 0, 1};
    double ua = -7, ub = -7, pa[3] = {}, pb[3] = {};
    EXPECT_EQ(
        gdx__LocMinDistance2Curves(0, a, b, 0.5, 0.5, ranges, 0, 1e-9, 1e-9, &ua, &ub, pa, pb), -1);
    EXPECT_EQ(ua, -7);  // nothing written
    // Crossing lines: found in a few steps at their meeting point.
    const MDA_PTR c = Line(0, -1, 4, 3);
    const int it =
        gdx__LocMinDistance2Curves(0, a, c, 0.9, 0.9, ranges, 10, 1e-12, 1e-12, &ua, &ub, pa, pb);
    EXPECT_GE(it, 1);
    EXPECT_NEAR(ua, 0.25, 1e-12);
    EXPECT_NEAR(ub, 0.25, 1e-12);
    // Parallel lines: the Newton system is singular.
    EXPECT_EQ(gdx__LocMinDistance2Curves(0, a, Line(0, 1, 4, 1), 0.5, 0.5, ranges, 10, 1e-12, 1e-12,
                                         &ua, &ub, pa, pb),
              -3);
}

// The search on locked curves with the ranges' end points given finds what the search on the
// entities finds, bit for bit, also where a closed range wraps a step past its end.
TEST_F(CurveIntersectionTest, LocalMinimumSearchOnLockedCurves) {
    const double two_pi = 2 * std::numbers::pi;
    const MDA_PTR circle = Arc(0, 0, 0, 1.0, 0.0, two_pi);
    const MDA_PTR chord = Line(0.8, -1, 0.8, 1);
    void* data[2] = {};
    ASSERT_EQ(mda_LockEntity(0, circle, &data[0]), 0);
    ASSERT_EQ(mda_LockEntity(0, chord, &data[1]), 0);
    const double ranges[4] = {0, two_pi, 0, 1};
    double points[4][3];
    for (int e = 0; e < 4; ++e)
        ASSERT_EQ(gdx_EvalCurveDerivs(0, e < 2 ? circle : chord, ranges[e], 0, points[e]), 0);
    const double* ends[4] = {points[0], points[1], points[2], points[3]};
    bool wrapped = false;
    for (const double u0 : {0.05, 0.3, 1.0, 6.2})
        for (const double v0 : {0.1, 0.25, 0.5, 0.9}) {
            double want[8] = {}, got[8] = {};
            const int rw = gdx__LocMinDistance2Curves(0, circle, chord, u0, v0, ranges, 8, 1e-12,
                                                      1e-12, &want[0], &want[1], &want[2], &want[5]);
            const int rg = gdx__LocMinDistance2LockedCurves(0, data[0], data[1], u0, v0, ranges, ends,
                                                            8, 1e-12, 1e-12, &got[0], &got[1],
                                                            &got[2], &got[5]);
            EXPECT_EQ(rg, rw) << u0 << " " << v0;
            EXPECT_EQ(std::memcmp(got, want, sizeof want), 0) << u0 << " " << v0;
            wrapped = wrapped || (u0 < 1 && want[0] > std::numbers::pi);
        }
    EXPECT_TRUE(wrapped);  // some start below the crossing at -0.64 reached it past the seam
    EXPECT_EQ(gdx__Unlock(0, circle), 0);
    EXPECT_EQ(gdx__Unlock(0, chord), 0);
}

TEST_F(CurveIntersectionTest, SearchesThatOverflowReportNoCrossings) {
    // Coordinates whose squares overflow make the searches' distances NaN, which compare as
    // neither near nor far: they used to come out as crossings of NaN points.
    const MDA_PTR circle = Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi);
    for (const double m : {1e160, 1e300}) {
        const MDA_PTR bent = Nurbs(1, {0, 0, 1, 2, 2}, {-m, 0, 0, 1, 0, 0.5, 0, 1, m, 0, 0, 1});
        for (const MDA_PTR far : {bent, Line(-m, 0.5, m, 0.5)}) {
            const Crossings x = Intersect(circle, far);
            for (int k = 0; k < x.count; ++k)
                EXPECT_LE(std::hypot(x.points[6 * k] - x.points[6 * k + 3],
                                     x.points[6 * k + 1] - x.points[6 * k + 4]),
                          0.05)
                    << m << " crossing " << k;
        }
    }
}

TEST_F(CurveIntersectionTest, TolerancesThatAreNoNumbersAreRefused) {
    // A NaN intersection tolerance used to accept every segment pair and merge none of them.
    const MDA_PTR circle = Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi);
    const MDA_PTR line = Line(-2, 0, 2, 0);
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        double itol, accuracy;
    } bad[] = {{nan, 1e-6}, {-0.05, 1e-6}, {inf, 1e-6}, {0.05, nan}, {0.05, 0.0}, {0.05, -1e-6},
               {0.05, inf}};
    for (const auto& k : bad) {
        double* P = nullptr;
        double* X = nullptr;
        int count = -1;
        EXPECT_EQ(gdx_IntersectCurves(0, circle, line, k.itol, k.accuracy, &count, &P, &X),
                  GDX_INVALIDTOLERANCE)
            << k.itol << " " << k.accuracy;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(P, nullptr);
    }
}

// Crossings come newest first in the scan of the first curve's segments, each with the second's
// in order: the later segment of the first curve comes first, whatever segment of the second it
// meets. Here the first curve's segment 0 meets the second's segment 2, its segment 1 the
// second's segment 0; a search over the segments' boxes meets the second pair first.
TEST_F(CurveIntersectionTest, CrossingsComeInTheReverseOrderOfTheScan) {
    const MDA_PTR a = Nurbs(1, {0, 0, 1, 2, 3, 4, 4},
                            {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1});
    const MDA_PTR b = Nurbs(1, {0, 0, 1, 2, 3, 4, 4},
                            {1.8, 1, 0, 1, 1.2, 0.2, 0, 1, 0.8, 0.2, 0, 1, 0.2, 0.8, 0, 1,
                             0, 1.5, 0, 1});
    const Crossings x = Intersect(a, b, 0, 1e-6);
    ASSERT_EQ(x.count, 2);
    // (1.457, 0.543) on the first curve's segment 1 and the second's 0, then (0.5, 0.5) on the
    // first's segment 0 and the second's 2.
    EXPECT_NEAR(x.parms[0], 1 + 3.2 / 7, 1e-9);
    EXPECT_NEAR(x.parms[1], 4.0 / 7, 1e-9);
    EXPECT_NEAR(x.parms[2], 0.5, 1e-9);
    EXPECT_NEAR(x.parms[3], 2.5, 1e-9);
}
