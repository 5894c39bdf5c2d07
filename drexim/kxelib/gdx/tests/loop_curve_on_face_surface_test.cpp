// A loop curve given in the parameter space of a face's surface: its points held in the surface's
// parameter box, and its subdivision on the surface within the chord tolerance.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

// A cylinder of radius 2 and height 3: its box is [0, 2 pi] x [0, 3].
class LoopCurveOnFace : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        cyl_ = Cylinder(2, 3);
        Push(2, 0.001);
    }
    MDA_PTR cyl_ = 0;
    const double box_[4] = {0, 2 * std::numbers::pi, 0, 3};
};

TEST_F(LoopCurveOnFace, PointsAreHeldInTheBox) {
    // The curve starts left of and ends above the box.
    const MDA_PTR curve = Poly({-1, 1, 0, std::numbers::pi, 4, 0});
    const struct {
        int options;
        double t;
        double uv[2], xyz[3];
    } cases[] = {
        {GDX_EVAL_NORMALISED, 0, {0, 1.0 / 3}, {2, 0, 1}},
        {GDX_EVAL_NORMALISED, 1, {0.5, 1}, {-2, 0, 3}},
        {0, 0, {0, 1}, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        double uv[2], xyz[3];
        ASSERT_EQ(gdx__EvalFaceSurfPnt(c.options, cyl_, box_, curve, c.t, uv, xyz), 0);
        EXPECT_EQ(uv[0], c.uv[0]);
        EXPECT_NEAR(uv[1], c.uv[1], 1e-16);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(xyz[k], c.xyz[k], 1e-15);
    }
    // Within rounding of the box's edges, normalised values are the edges exactly.
    const MDA_PTR edge = Poly({1e-17, 3 - 1e-16, 0, 1, 2, 0});
    double uv[2], xyz[3];
    ASSERT_EQ(gdx__EvalFaceSurfPnt(GDX_EVAL_NORMALISED, cyl_, box_, edge, 0.0, uv, xyz), 0);
    EXPECT_EQ(uv[0], 0.0);
    EXPECT_EQ(uv[1], 1.0);
}

TEST_F(LoopCurveOnFace, ChordMiddleAtTheToleranceIsAccepted) {
    // A quarter turn at v = 0: the chord's middle (1, 1, 0) lies sqrt 2 (sqrt 2 - 1) from the
    // surface point (sqrt 2, sqrt 2, 0).
    const MDA_PTR quarter = Poly({0, 0, 0, std::numbers::pi / 2, 0, 0});
    const double P0[3] = {2, 0, 0}, P1[3] = {0, 2, 0};
    double tm = -1, Pm[3] = {-1, -1, -1};
    ASSERT_EQ(gdx__FaceSurfSubDivCritMet(GDX_EVAL_NORMALISED, cyl_, quarter, 1, 0, 1, box_, P0, P1, &tm, Pm), 1);
    EXPECT_EQ(tm, -1);  // accepted without a look
    EXPECT_EQ(Pm[0], -1);
    // The surface point at the middle, measured as the criterion does.
    double uv[2], S[3];
    ASSERT_EQ(gdx__EvalFaceSurfPnt(GDX_EVAL_NORMALISED, cyl_, box_, quarter, 0.5, uv, S), 0);
    const double exact = mth_GetSquaredDistance(3, S, std::array<double, 3>{1, 1, 0}.data());
    EXPECT_NEAR(exact, 2 * std::pow(std::sqrt(2.0) - 1, 2), 1e-15);
    gdx__ApproxData->tolerance_sq = exact;
    EXPECT_EQ(gdx__FaceSurfSubDivCritMet(GDX_EVAL_NORMALISED, cyl_, quarter, 0, 0, 1, box_, P0, P1, &tm, Pm), 1);
    EXPECT_EQ(tm, 0.5);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Pm[k], S[k]);
    gdx__ApproxData->tolerance_sq = std::nextafter(exact, 0.0);
    EXPECT_EQ(gdx__FaceSurfSubDivCritMet(GDX_EVAL_NORMALISED, cyl_, quarter, 0, 0, 1, box_, P0, P1, &tm, Pm), 0);
}

TEST_F(LoopCurveOnFace, QuarterTurnSplitUntilEveryChordIsWithinTolerance) {
    // Radius 2, tolerance 0.01: a chord over 0.2 radians is the widest that fits, so the quarter
    // turn ends in eighths, each adding its start point; the end is left to the caller.
    ASSERT_EQ(gdx_SetLinearApproxTol(0.01), 0);
    const MDA_PTR quarter = Poly({0, 1, 0, std::numbers::pi / 2, 1, 0});
    double t0 = 0, P0[3] = {2, 0, 1};
    const double P1[3] = {0, 2, 1};
    ASSERT_EQ(gdx__SubDivFaceSurf(GDX_EVAL_NORMALISED, cyl_, quarter, 0, &t0, 1.0, box_, P0, P1), 0);
    EXPECT_EQ(t0, 1.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(P0[k], P1[k]);
    const gdx_approx_data* ws = gdx__ApproxData;
    ASSERT_EQ(ws->num_of_pnts, 8);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 16;
        EXPECT_NEAR(ws->point(i)[0], 2 * std::cos(a), 1e-14) << i;
        EXPECT_NEAR(ws->point(i)[1], 2 * std::sin(a), 1e-14) << i;
        EXPECT_NEAR(ws->parm(i)[0], i / 32.0, 1e-15) << i;
        EXPECT_NEAR(ws->parm(i)[1], 1.0 / 3, 1e-15) << i;
    }
    // Taken whole: one point, the start.
    t0 = 0, P0[0] = 2, P0[1] = 0;
    ASSERT_EQ(gdx__SubDivFaceSurf(GDX_EVAL_NORMALISED, cyl_, quarter, 1, &t0, 1.0, box_, P0, P1), 0);
    EXPECT_EQ(gdx__ApproxData->num_of_pnts, 9);
}

TEST_F(LoopCurveOnFace, UnreachableToleranceWarnsOnlyWhenAsked) {
    const MDA_PTR quarter = Poly({0, 1, 0, std::numbers::pi / 2, 1, 0});
    for (const int warnings : {1, 0}) {
        SCOPED_TRACE(warnings);
        ASSERT_EQ(gdx_ResetApprox(), 0);
        ASSERT_EQ(gdx_SetLinearApproxPointType(2), 0);
        ASSERT_EQ(gdx_SetLinearApproxWarnings(warnings), 0);
        gdx__ApproxData->tolerance_sq = -1.0;  // not even a chord on the surface meets it
        const int warned = mpm__ErrorLevelCount[MPM_WARNING - MPM_INFO];
        double t0 = 0, P0[3] = {2, 0, 1}, P1[3];
        const double t1 = 1e-11;
        ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cyl_, t1 / 4, 1.0 / 3, P1), 0);
        ASSERT_EQ(gdx__SubDivFaceSurf(GDX_EVAL_NORMALISED, cyl_, quarter, 0, &t0, t1, box_, P0, P1), 0);
        EXPECT_EQ(t0, t1);
        EXPECT_GE(gdx__ApproxData->num_of_pnts, 1);
        EXPECT_EQ(mpm__ErrorLevelCount[MPM_WARNING - MPM_INFO] > warned, warnings != 0);
    }
}

}  // namespace
