// The foot of a point on a conic arc, over a grid of points around the arc, against the nearest
// point found by dense search: inside an ellipse's evolute a point has two distance minima and
// two maxima, and the foot must be the nearest of them or of the arc's ends.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {
using std::numbers::pi;

class NearestPointOnConicTest : public CurveTest {
  protected:
    static double Dist2(const double* a, const double* b) {
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
               (a[2] - b[2]) * (a[2] - b[2]);
    }
    double D2At(MDA_PTR c, double t, const double* p) {
        double q[3];
        EXPECT_EQ(gdx_EvalCurveDerivs(0, c, t, 0, q), 0);
        return Dist2(p, q);
    }
    // The nearest distance over [t0, t1]: every local minimum of a dense sampling refined by
    // golden section until its bracket is 1e-12 of the range, and the two ends.
    double Nearest(MDA_PTR c, double t0, double t1, const double* p) {
        constexpr int n = 4000;
        std::vector<double> d(n + 1);
        for (int k = 0; k <= n; ++k) d[k] = D2At(c, t0 + (t1 - t0) * k / n, p);
        double best = std::min(d[0], d[n]);
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (int k = 1; k < n; ++k) {
            if (!(d[k] <= d[k - 1] && d[k] <= d[k + 1])) continue;
            double a = t0 + (t1 - t0) * (k - 1) / n, b = t0 + (t1 - t0) * (k + 1) / n;
            double x1 = b - g * (b - a), x2 = a + g * (b - a);
            double f1 = D2At(c, x1, p), f2 = D2At(c, x2, p);
            while (b - a > 1e-12 * (t1 - t0)) {
                if (f1 < f2)
                    b = x2, x2 = x1, f2 = f1, x1 = b - g * (b - a), f1 = D2At(c, x1, p);
                else
                    a = x1, x1 = x2, f1 = f2, x2 = a + g * (b - a), f2 = D2At(c, x2, p);
            }
            best = std::min({best, f1, f2});
        }
        return std::sqrt(best);
    }
};

// Every point of a 40 x 40 grid over each arc's box, widened by half its size.
TEST_F(NearestPointOnConicTest, EveryFootOfAGridIsTheNearestPointOfTheArc) {
    const struct {
        const char* name;
        char kind;
        std::vector<double> coeffs;
        double t0, t1;
    } cases[] = {
        {"ellipse arc of 300 degrees", 2, {3, 1, 0.5, -1, 0}, 0.3, 5.5},
        {"full ellipse", 2, {2, 0.5, 0, 0, 0}, 0, 2 * pi},
        {"ellipse arc under half", 2, {3, 1, 0, 0, 0}, 0.2, 2.9},
        {"parabola", 1, {0.5, -0.25, 1.5, 0, 0}, -2, 1.5},
        {"hyperbola", 3, {1, 0.7, 0, 0, 0}, -1.1, 1.2},
    };
    for (const auto& c : cases) {
        const MDA_PTR conic = Conic(c.kind, c.coeffs, c.t0, c.t1);
        double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
        for (int k = 0; k <= 1000; ++k) {
            double q[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(0, conic, c.t0 + (c.t1 - c.t0) * k / 1000, 0, q), 0);
            for (int i = 0; i < 2; ++i)
                lo[i] = std::min(lo[i], q[i]), hi[i] = std::max(hi[i], q[i]);
        }
        int off = 0;
        double worst = 0.0;
        std::string first;
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 40; ++j) {
                const double p[3] = {lo[0] + (hi[0] - lo[0]) * (-0.25 + 1.5 * i / 39.0),
                                     lo[1] + (hi[1] - lo[1]) * (-0.25 + 1.5 * j / 39.0), 0.3};
                double foot[3], t = 0;
                ASSERT_EQ(gdx_ProjectPointCurve(0, conic, p, 0.0, 30, foot, &t), 0) << c.name;
                double on[3];
                ASSERT_EQ(gdx_EvalCurveDerivs(0, conic, t, 0, on), 0);
                ASSERT_LE(Dist2(on, foot), 1e-24) << c.name << ": the foot lies at its parameter";
                const double want = Nearest(conic, c.t0, c.t1, p);
                const double got = std::sqrt(Dist2(p, foot));
                if (got - want > 1e-12 * (1 + want)) {
                    if (off++ == 0)
                        first = "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) +
                                ") t = " + std::to_string(t);
                    worst = std::max(worst, got - want);
                }
            }
        EXPECT_EQ(off, 0) << c.name << ": worst by " << worst << ", first at " << first;
    }
}
}  // namespace

namespace {
// A point whose x guess lands just before the arc's start, where the guess's test point meets that
// end: the end is far from the point itself, and the arc's top is nearer.
TEST_F(NearestPointOnConicTest, AGuessAtAnEndIsNotTakenForTheFoot) {
    const double t0 = 0.3;
    const MDA_PTR ellipse = Conic(2, {3, 1, 0, 0, 0}, t0, 5.5);
    const double p[3] = {std::nextafter(3 * std::cos(t0), 4.0), 5.0, 0.0};
    double foot[3], t = 0;
    ASSERT_EQ(gdx_ProjectPointCurve(0, ellipse, p, 0.0, 30, foot, &t), 0);
    double start[3];
    ASSERT_EQ(gdx_EvalCurveDerivs(0, ellipse, t0, 0, start), 0);
    // The start is 4.70 away, the nearest point about 4.37.
    EXPECT_NEAR(std::sqrt(Dist2(p, foot)), Nearest(ellipse, t0, 5.5, p), 1e-12) << "t = " << t;
    EXPECT_LT(std::sqrt(Dist2(p, foot)), std::sqrt(Dist2(p, start)) - 0.3) << "t = " << t;
}
}  // namespace

namespace {
// Near the cusp of a flat ellipse's evolute at its vertex the point has two minima close either
// side of the vertex; Newton settles on the farther one, and the nearer shares its sampling
// interval with a maximum, the slope keeping its sign at both ends.
TEST_F(NearestPointOnConicTest, TheNearerOfTwoMinimaCloseToAVertex) {
    const double t0 = -3.0070940674988962, t1 = 2.6309006409597027;
    const MDA_PTR ellipse = Conic(2, {1, 0.010124292687148827, 0, 0, 0}, t0, t1);
    const double p[3] = {0.99745860846253165, -3.8622527489505198e-07, 0.0};
    double foot[3], t = 0;
    ASSERT_EQ(gdx_ProjectPointCurve(0, ellipse, p, 0.0, 30, foot, &t), 0);
    EXPECT_LT(t, 0.0);
    EXPECT_NEAR(std::sqrt(Dist2(p, foot)), Nearest(ellipse, t0, t1, p), 1e-12) << "t = " << t;
}
}  // namespace

namespace {
// Points nearer still to a cusp of the evolute: the two minima and the maximum between them all
// fall into one sampling interval, where only one change of sign of the slope shows.
TEST_F(NearestPointOnConicTest, MinimaCloserToAVertexThanTheSampling) {
    const struct {
        char kind;
        double b, t0, t1, x, y;
    } cases[] = {
        {2, 0.0033115601190207827, -1.9857401834805324, 0.84459267305819796, 0.99878255455091081,
         7.1608305242142886e-06},
        {2, 0.0036669433495527316, -2.0528452618911768, 0.5319325516697665, 0.99870309077752784,
         0.00026911939518417749},
        {2, 0.0070200994942068093, -2.4676458660927425, 3.3702767253168879, 0.99837718490745064,
         0.00020372107281017065},
        {3, 0.015343763348832123, -0.8444193090833878, 0.39189051549565201, 1.0002510109811757,
         -3.2240677335786423e-09},
    };
    for (const auto& c : cases) {
        const MDA_PTR conic = Conic(c.kind, {1, c.b, 0, 0, 0}, c.t0, c.t1);
        const double p[3] = {c.x, c.y, 0.0};
        double foot[3], t = 0;
        ASSERT_EQ(gdx_ProjectPointCurve(0, conic, p, 0.0, 30, foot, &t), 0);
        EXPECT_NEAR(std::sqrt(Dist2(p, foot)), Nearest(conic, c.t0, c.t1, p), 1e-12)
            << "b = " << c.b << ", t = " << t;
    }
}
}  // namespace

namespace {
// A damaged range of countless turns, or an endless one, is sampled with a bounded count.
TEST_F(NearestPointOnConicTest, ARangeOfCountlessTurnsIsSampledWithABoundedCount) {
    for (const double t1 : {1e17, HUGE_VAL}) {
        const MDA_PTR ellipse = Conic(2, {1, 0.5, 0, 0, 0}, 0.0, t1);
        const double p[3] = {0.3, 0.2, 0.0};
        double foot[3], t = 0;
        ASSERT_EQ(gdx_ProjectPointCurve(0, ellipse, p, 0.0, 30, foot, &t), 0) << t1;
        double on[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, ellipse, t, 0, on), 0);
        EXPECT_LE(Dist2(on, foot), 1e-24) << t1;
    }
}
}  // namespace
