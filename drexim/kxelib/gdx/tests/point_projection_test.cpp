// Projection of points onto lines, arcs, conics and NURBS curves against closed forms, and the
// Newton refinement's results.
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

// Projects points onto curves and checks the foot and its parameter in two ways: against feet
// known in closed form, and against a dense search combined with a test that the chord is normal
// to the curve. Most tests go through gdx_ProjectPointCurve, which takes every curve kind used
// here; others call the arc projection and the Newton refinement directly. Curves are database
// entities named by an MDA_PTR, so a test that reads their fields or hands the structure to Newton
// locks the entity first and unlocks it afterwards.
class ProjectionTest : public CurveGeometryTest {
  protected:
    // The foot is at least as near as a dense search finds and the chord to it is normal to the
    // curve.
    static void ExpectNearestFoot(MDA_PTR curve, const double* p, const double* foot, double parm,
                                  int options) {
        const double d = std::sqrt(mth_GetSquaredDistance(3, foot, p));
        const double brute = BruteDistance(curve, p);
        // The two bounds differ on purpose. A true nearest foot cannot be farther than any sample,
        // so only rounding is allowed above; the samples can miss the minimum slightly, so the
        // foot may be up to 1e-4 nearer. A foot much nearer than that would not lie on the curve.
        EXPECT_LE(d, brute + 1e-12);
        EXPECT_GE(d, brute - 1e-4);
        // The point fills der[0] to der[2] and the first derivative der[3] to der[5]. The chord is
        // taken from this evaluated point, not from foot, so a wrong parm fails the normality test
        // even when foot is right.
        double der[6];
        ASSERT_EQ(gdx_EvalCurveDerivs(options, curve, parm, 1, der), 0);
        const double diff[3] = {der[0] - p[0], der[1] - p[1], der[2] - p[2]};
        // p must lie off the curve: a chord of zero length would make this 0 / 0.
        const double cosine = mth_DotVector(3, diff, der + 3) /
                              (mth_GetVectorMag(3, diff) * mth_GetVectorMag(3, der + 3));
        // Newton stops once the cosine is within ANGLE_TOL; at an end the chord need not be normal.
        double range[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, curve, range), 0);
        // The range is in the curve's own parameters, so parm must be too, which is why the
        // callers pass options 0. The comparison is exact, so an end has to be returned as
        // precisely the bound to be exempt.
        if (parm != range[0] && parm != range[1]) {
            EXPECT_LT(std::fabs(cosine), gdx_Tol(ANGLE_TOL));
        }
    }
    // Dense search for the nearest point, for curves without a closed form.
    static double BruteDistance(MDA_PTR curve, const double* p) {
        double best = 1e300;
        for (int i = 0; i <= 20000; ++i) {
            double q[3];
            // Normalised evaluation lets the same 20001 even samples from 0 to 1 cover a curve
            // with any parameter range.
            gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, i / 20000.0, 0, q);
            best = std::min(best, std::sqrt(mth_GetSquaredDistance(3, p, q)));
        }
        return best;
    }
};

struct Case {
    const char* name;
    MDA_PTR curve;
    std::vector<double> point, foot;
    double parm;  // curve parameter of the foot; NaN when not checked
};

TEST_F(ProjectionTest, FeetOfKnownGeometry) {
    const MDA_PTR line = Polyline({0, 0, 0, 4, 0, 0});
    const MDA_PTR arc = Arc(1, 1, 0, 2, 0, std::numbers::pi);
    const MDA_PTR circle = Arc(0, 0, 0, 1, 0, 2 * std::numbers::pi);
    const MDA_PTR circle_nurbs = NurbsOf(circle);
    const MDA_PTR arc_nurbs = NurbsOf(Arc(0, 0, 0, 3, 0.5, 2.5));
    // NaN marks parameters without a simple expected value: inside a rational NURBS arc the
    // parameter is not proportional to the angle, and on the seam of a closed curve both ends name
    // the same point.
    const double s2 = std::sqrt(0.5), nan = std::nan("");
    // Some cases are ties. From the arc's centre every point is equally near, and the start at
    // angle 0 is expected. The point (1, -3, 0) is sqrt(20) from both ends, (3, 1, 0) and (-1, 1,
    // 0), and the end at pi is expected. Moving it to x = 2.5 makes the start nearer.
    const Case cases[] = {
        {"line middle", line, {1.5, 2, 7}, {1.5, 0, 0}, nan},
        {"line beyond end", line, {6, 1, 0}, {4, 0, 0}, nan},
        {"line before start", line, {-1, -1, 0}, {0, 0, 0}, nan},
        {"arc radial", arc, {1 + 4 * s2, 1 + 4 * s2, 0}, {1 + 2 * s2, 1 + 2 * s2, 0}, std::numbers::pi / 4},
        {"arc centre", arc, {1, 1, 0}, {3, 1, 0}, 0.0},
        {"arc gap equidistant", arc, {1, -3, 0}, {-1, 1, 0}, std::numbers::pi},
        {"arc gap nearer start", arc, {2.5, -3, 0}, {3, 1, 0}, 0.0},
        {"arc on curve", arc, {1, 3, 0}, {1, 3, 0}, std::numbers::pi / 2},
        {"circle above plane", circle, {0, -2, 5}, {0, -1, 0}, 1.5 * std::numbers::pi},
        {"nurbs circle radial", circle_nurbs, {3 * std::cos(2.0), 3 * std::sin(2.0), 0},
         {std::cos(2.0), std::sin(2.0), 0}, nan},
        {"nurbs circle at seam", circle_nurbs, {2, -1e-9, 0}, {1, -5e-10, 0}, nan},
        {"nurbs circle on seam", circle_nurbs, {1, 0, 0}, {1, 0, 0}, nan},
        {"nurbs arc beyond end", arc_nurbs, {3 * std::cos(3.0), 3 * std::sin(3.0), 0},
         {3 * std::cos(2.5), 3 * std::sin(2.5), 0}, 1.0},
        {"nurbs arc inside", arc_nurbs, {std::cos(1.0), std::sin(1.0), 1},
         {3 * std::cos(1.0), 3 * std::sin(1.0), 0}, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The coarse option must not change the answer: both passes are held to the same foot and
        // the same tolerance.
        for (int options : {0, static_cast<int>(GDX_PROJ_COARSE)}) {
            double foot[3], parm = -1;
            ASSERT_EQ(gdx_ProjectPointCurve(options, c.curve, c.point.data(), 0.0, 20, foot, &parm),
                      0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(foot[k], c.foot[k], 1e-9) << options;
            if (!std::isnan(c.parm)) {
                EXPECT_NEAR(parm, c.parm, 1e-9);
            }
            // Evaluating at the returned parameter must reproduce the returned foot, which also
            // checks the parameter in the cases marked NaN.
            double on[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(0, c.curve, parm, 0, on), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(on[k], foot[k], 1e-12);
        }
    }
}

TEST_F(ProjectionTest, ArcNormalisedEndsAreExact) {
    const MDA_PTR arc = Arc(0, 0, 0, 1, 1, 2);
    double foot[3], parm = -1;
    // The arc spans angles 1 to 2, so 0.5 and 2.2 fall outside it on either side and the nearest
    // points are its ends. The parameters are compared with EXPECT_EQ, so a result such as 1 -
    // 1e-16 would fail.
    const double before[3] = {std::cos(0.5), std::sin(0.5), 0};
    ASSERT_EQ(gdx__ProjectPointArc(GDX_EVAL_NORMALISED, arc, before, foot, &parm), 0);
    EXPECT_EQ(parm, 0.0);
    const double after[3] = {std::cos(2.2), std::sin(2.2), 0};
    ASSERT_EQ(gdx__ProjectPointArc(GDX_EVAL_NORMALISED, arc, after, foot, &parm), 0);
    EXPECT_EQ(parm, 1.0);
}

TEST_F(ProjectionTest, ConicsFootsAreOrthogonalAndNearest) {
    const MDA_PTR ellipse = Conic(GDX_ELLIPSE, {3, 1, 1, 2, 0}, 0, 2 * std::numbers::pi, 0.3);
    const MDA_PTR ellipse_arc = Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0.2, 1.5);
    const MDA_PTR parabola = Conic(GDX_PARABOLA, {0, 0, 1, 0, 0}, -2, 2);
    const MDA_PTR hyperbola = Conic(GDX_HYPERBOLA, {1, 1, 0, 0, 0}, -1, 1);
    const struct {
        MDA_PTR c;
        std::vector<double> p;
    } cases[] = {{ellipse, {5, 4, 0}},      {ellipse, {-2, 1, 0}},   {ellipse, {1.5, 2.2, 0}},
                 {ellipse_arc, {4, -1, 0}}, {ellipse_arc, {0.5, 3, 0}}, {parabola, {-1, 0.5, 0}},
                 {parabola, {3, 1, 0}},     {hyperbola, {3, 0.5, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p[0]);
        double foot[3], parm = 0;
        // Copies of the range, taken under a lock that is released before the projection. They are
        // compared exactly afterwards, so a projection that changes the stored range has to
        // restore the same values.
        double t0 = 0, t1 = 0;
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, c.c, &e), 0);
        t0 = static_cast<gdx_conic*>(e)->t0, t1 = static_cast<gdx_conic*>(e)->t1;
        mda_UnlockEntity(0, c.c);
        ASSERT_EQ(gdx_ProjectPointCurve(0, c.c, c.p.data(), 0.0, 20, foot, &parm), 0);
        ExpectNearestFoot(c.c, c.p.data(), foot, parm, 0);
        // The stored range is back.
        ASSERT_EQ(mda_LockEntity(0, c.c, &e), 0);
        EXPECT_EQ(static_cast<gdx_conic*>(e)->t0, t0);
        EXPECT_EQ(static_cast<gdx_conic*>(e)->t1, t1);
        mda_UnlockEntity(0, c.c);
    }
}

TEST_F(ProjectionTest, TrimCurveAnswersItsOwnParameter) {
    // The trim runs backwards along the arc from angle 2.5 to 0.5, so its own parameter goes from
    // 0 to 2. The foot at angle 1.0 is therefore at 2.5 - 1.0 = 1.5, or 1.5 / 2 = 0.75 when
    // normalised.
    const MDA_PTR trim = Trim(Arc(0, 0, 0, 1, 0, std::numbers::pi), 2.5, 0.5, 0);
    const double p[3] = {2 * std::cos(1.0), 2 * std::sin(1.0), 0};
    double foot[3], parm = -1;
    ASSERT_EQ(gdx_ProjectPointCurve(0, trim, p, 0.0, 20, foot, &parm), 0);
    EXPECT_NEAR(parm, 1.5, 1e-9);
    EXPECT_NEAR(foot[0], std::cos(1.0), 1e-9);
    EXPECT_NEAR(foot[1], std::sin(1.0), 1e-9);
    ASSERT_EQ(gdx_ProjectPointCurve(GDX_EVAL_NORMALISED, trim, p, 0.0, 20, foot, &parm), 0);
    EXPECT_NEAR(parm, 0.75, 1e-9);
    // The global point tolerance must still read 0.001 after the projections.
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
}

TEST_F(ProjectionTest, NewtonResultsAndLimits) {
    const MDA_PTR nurbs = NurbsOf(Arc(0, 0, 0, 1, 0, std::numbers::pi));
    void* e = nullptr;
    // The lock is held through all the direct Newton calls, because c points into the entity. The
    // later call by MDA_PTR comes after the unlock.
    ASSERT_EQ(mda_LockEntity(0, nurbs, &e), 0);
    const auto* c = static_cast<gdx_nurb_curve*>(e);
    double on[3];
    gdx__EvalNurbCurveDerivs(0, c, 0.3, 0, on);
    double parm = -1, foot[3];
    // Starting on the foot itself returns 1 and leaves the parameter at exactly 0.3. With no
    // iterations allowed the same start returns -1, so a good starting value alone does not count
    // as convergence.
    EXPECT_EQ(gdx__ProjectPtCurveNewton(0, c, on, 0.3, 10, 1e-10, 1e-10, &parm, foot), 1);
    EXPECT_EQ(parm, 0.3);
    EXPECT_EQ(gdx__ProjectPtCurveNewton(0, c, on, 0.3, 0, 1e-10, 1e-10, &parm, foot), -1);
    // A foot beyond the end of the open curve converges onto the end.
    const double below[3] = {2, -1, 0};
    EXPECT_GT(gdx__ProjectPtCurveNewton(0, c, below, 0.2, 20, 1e-10, 1e-10, &parm, foot), 0);
    EXPECT_EQ(parm, 0.0);
    const double far[3] = {0.1, 5, 0};
    EXPECT_GT(gdx__ProjectPtCurveNewton(0, c, far, 0.2, 20, 1e-10, 1e-10, &parm, foot), 0);
    // The foot on a unit circle lies in the direction of the point. This angle, about 1.55, is
    // inside the half circle, so Newton has to converge to an interior foot here.
    const double theta = std::atan2(5.0, 0.1);
    EXPECT_NEAR(foot[0], std::cos(theta), 1e-12);
    EXPECT_NEAR(foot[1], std::sin(theta), 1e-12);
    mda_UnlockEntity(0, nurbs);
    // Normalised ends are exact.
    const double range[2] = {0.0, 1.0};
    EXPECT_GT(gdx__ProjectPntCurveNewton(GDX_EVAL_NORMALISED, nurbs, 0, range, below, 0.2, 20,
                                         1e-10, 1e-10, &parm, foot),
              0);
    EXPECT_EQ(parm, 0.0);
}

TEST_F(ProjectionTest, CubicWithManySpansMatchesDenseSearch) {
    std::vector<double> knots{0, 0, 0, 0};
    std::vector<double> pts;
    const int n = 60;
    // A clamped cubic with 60 control points needs 64 knots: four zeros, the interior knots 1 to
    // 56 and four times 57, which makes 57 spans.
    for (int i = 1; i < n - 3; ++i) knots.push_back(i);
    knots.insert(knots.end(), 4, n - 3);
    for (int i = 0; i < n; ++i) {
        // The control points swing up and down as x advances, so a point can have several local
        // nearest feet. A refinement started in the wrong span would settle on one that the dense
        // search beats.
        pts.insert(pts.end(), {static_cast<double>(i), std::sin(0.7 * i) * 3, std::cos(0.3 * i), 1});
    }
    const MDA_PTR curve = Nurbs(3, knots, pts);
    for (int i = 0; i < 25; ++i) {
        const double p[3] = {i * 2.3 - 1, std::cos(i * 1.7) * 4, 0.5};
        double foot[3], parm = 0;
        ASSERT_EQ(gdx_ProjectPointCurve(GDX_PROJ_COARSE, curve, p, 0, 20, foot, &parm), 0);
        SCOPED_TRACE(i);
        ExpectNearestFoot(curve, p, foot, parm, 0);
    }
}

}  // namespace
