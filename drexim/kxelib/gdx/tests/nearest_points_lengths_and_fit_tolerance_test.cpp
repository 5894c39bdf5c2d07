// Curve lengths of small conics, nearest points on conic arcs and on a rational NURBS, and the
// distance tolerance of a least-squares fit.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {
using std::numbers::pi;

class CurveAccuracyTest : public CurveTest {
  protected:
    double Distance(const double* a, const double* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    }
    // The smallest distance from the point to the curve over its range, by dense sampling.
    double Nearest(MDA_PTR c, double t0, double t1, const double* p) {
        double best = HUGE_VAL;
        for (int k = 0; k <= 20000; ++k) {
            double q[3];
            EXPECT_EQ(gdx_EvalCurveDerivs(0, c, t0 + (t1 - t0) * k / 20000.0, 0, q), 0);
            best = std::min(best, Distance(p, q));
        }
        return best;
    }
};

// A conic is measured to the accuracy asked for, whatever its size: with derivatives shorter
// than about 3e-4 the tangents must not be taken as parallel (the first span would be taken at
// its chord: ellipse 2.5 % short, parabola 0.65 %).
TEST_F(CurveAccuracyTest, SmallConicsAreMeasuredToTheirAccuracy) {
    const double r = 1e-4;
    const struct {
        const char* name;
        MDA_PTR curve;
        double t0, t1, want;
    } cases[] = {
        {"full ellipse a = b = r", Conic(2, {r, r, 0, 0, 0}, 0, 2 * pi), 0, 2 * pi, 2 * pi * r},
        {"parabola x = r t^2 / 2, y = r t", Conic(1, {0, 0, r, 0, 0}, 0, 1), 0, 1,
         r / 2 * (std::sqrt(2.0) + std::asinh(1.0))},
    };
    for (const auto& c : cases) {
        double length = -1;
        ASSERT_EQ(gdx_CurveGetLength(0, c.curve, c.t0, c.t1, 0.01, &length), 0) << c.name;
        EXPECT_NEAR(length, c.want, 1e-4 * c.want) << c.name;
    }
}

// The foot of a point on a conic arc is the nearest point of the arc. On an arc of more than
// half the ellipse the Newton search can settle on a distance maximum on the far side.
TEST_F(CurveAccuracyTest, ProjectionOntoAConicArcFindsTheNearestPoint) {
    const MDA_PTR ellipse = Conic(2, {3, 1, 0.5, -1, 0}, 0.3, 5.5);  // centre (0.5, -1)
    const double p[3] = {3.4, -1.5, 0.0};
    double foot[3], t = 0;
    ASSERT_EQ(gdx_ProjectPointCurve(0, ellipse, p, 0.0, 20, foot, &t), 0);
    double end[3];
    ASSERT_EQ(gdx_EvalCurveDerivs(0, ellipse, 5.5, 0, end), 0);
    // The end at 5.5 is 0.8 away; a distance maximum on the far side is 5.9.
    EXPECT_LE(Distance(p, foot), Distance(p, end) + 1e-9) << "t = " << t;
    EXPECT_NEAR(Distance(p, foot), Nearest(ellipse, 0.3, 5.5, p), 1e-6) << "t = " << t;
}

// The fit stays within its distance tolerance of the curve. With 3 check points a span a degree-2
// fit of a 4-radian unit arc at 1e-5 is accepted with a largest distance of about 1.3e-5 unless
// checked densely.
TEST_F(CurveAccuracyTest, LeastSquaresFitStaysWithinItsTolerance) {
    GDX_OUT nurbs{};
    ASSERT_EQ(
        gdx_ConvertCurveToNurbCurve(0, Arc(0, 0, 0, 1.0, 0.2, 4.2), model_, 1e-6, 3, 10, &nurbs),
        0);
    auto* source = static_cast<gdx_nurb_curve*>(nurbs.entity);
    const double tol = 1e-5;
    GDX_OUT fit{};
    ASSERT_EQ(gdx__ApproxNurbCurveWithNurb(0, model_, source, tol, 10, 2, &fit), 0);
    const auto* f = static_cast<const gdx_nurb_curve*>(fit.entity);
    const double lo = f->knots[f->degree], hi = f->knots[f->num_of_ctrl_pts];
    double worst = 0.0;
    for (int i = 0; i <= 5000; ++i) {
        double p[3];
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, f, lo + (hi - lo) * i / 5000.0, 0, p), 0);
        worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - 1.0));  // distance to the circle
    }
    EXPECT_LE(worst, tol);
    mda_FreeEntity(0, fit.entity);
    mda_FreeEntity(0, source);
}

// Projection gives the point of a curve closest to a given point. On a rational cubic with a C0
// knot at 0.5 there is a local minimum at t = 0.3915 (distance 1.1335), also reached when
// started at 0.5, next to the nearest point t = 0.4826 (distance 1.0332).
TEST_F(CurveAccuracyTest, ProjectionOntoARationalNurbsFindsTheNearestPoint) {
    const MDA_PTR c = Nurbs(3, {0, 0, 0, 0, 0.3, 0.3, 0.5, 0.5, 0.5, 0.8, 1, 1, 1, 1},
                            {0, 0, 0, 2.5, 1, 2, 0, 1,   2, -1, 1, 2.5, 3, 0, 0, 1,   4, 3, 0, 2.5,
                             5, 1, 2, 1,   6, 0, 0, 2.5, 7, 2,  1, 1,   8, 0, 0, 2.5, 9, 1, 0, 1});
    const double p[3] = {4.5, 1.0, 0.5};
    double foot[3], t = 0;
    ASSERT_EQ(gdx_ProjectPointCurve(0, c, p, 0.5, 15, foot, &t), 0);
    EXPECT_NEAR(Distance(p, foot), Nearest(c, 0.0, 1.0, p), 1e-6) << "t = " << t;
}
}  // namespace
