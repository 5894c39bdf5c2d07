// A curve's linear approximation handed back as one point array, and the workspace's parameter
// points copied out.
#include <cstdlib>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

class ApproxCurvePoints : public GdxModelTest {
  protected:
    void TearDown() override {
        while (gdx__ApproxData != nullptr) gdx__FreeApprox();
        GdxModelTest::TearDown();
    }
};

TEST_F(ApproxCurvePoints, RunsOfACompositeFollowOneAnother) {
    // Two members meet, the third starts away from them: two runs, gathered in order, the joint
    // of the first two standing once.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0}, d[3] = {3, 1, 0},
                 e[3] = {3, 2, 2};
    const MDA_PTR cc = Composite({Line(a, b), Line(b, c), Line(d, e)});
    gdx_approx_params params;
    std::int32_t count = -1;
    double* points = nullptr;
    ASSERT_EQ(gdx_LinearApproxCurvePoints(0, &params, cc, &count, &points), 0);
    const std::vector<double> expected = {0, 0, 0, 1, 0, 0, 1, 1, 0, 3, 1, 0, 3, 2, 2};
    ASSERT_EQ(count, 5);
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(points[k], expected[k]) << k;
    std::free(points);
}

TEST_F(ApproxCurvePoints, ArcWithinTheCallersTolerance) {
    // A quarter circle of radius 10 at chord tolerance 0.01: every point on the circle, every
    // chord's middle within the tolerance of it.
    const MDA_PTR arc = Arc(10, 0, std::numbers::pi / 2);
    gdx_approx_params params;
    params.method = 2, params.tolerance = 0.01;
    std::int32_t count = 0;
    double* p = nullptr;
    ASSERT_EQ(gdx_LinearApproxCurvePoints(0, &params, arc, &count, &p), 0);
    ASSERT_GE(count, 3);
    EXPECT_NEAR(p[0], 10, 1e-12);
    EXPECT_NEAR(p[3 * count - 2], 10, 1e-12);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(std::hypot(p[3 * i], p[3 * i + 1]), 10, 1e-12);
    for (int i = 0; i + 1 < count; ++i) {
        const double mx = (p[3 * i] + p[3 * i + 3]) / 2, my = (p[3 * i + 1] + p[3 * i + 4]) / 2;
        EXPECT_LE(10 - std::hypot(mx, my), 0.01 + 1e-12);
    }
    std::free(p);
}

TEST_F(ApproxCurvePoints, NonCurveIsRefusedAndTheOutputsLeftAlone) {
    const MDA_PTR plane = Entity<gdx_plane>(GDX_PLANE_TF, [](gdx_plane* s) {
        s->axis_vec[2] = 1, s->ref_vec[0] = 1, s->u_parm = s->v_parm = 1;
    });
    gdx_approx_params params;
    std::int32_t count = 42;
    double sentinel = 0, *points = &sentinel;
    for (const MDA_PTR p : {plane, MDA_PTR{0}}) {
        EXPECT_EQ(gdx_LinearApproxCurvePoints(0, &params, p, &count, &points), GDX_ENTITYNOTCURVE);
        EXPECT_EQ(count, 42);
        EXPECT_EQ(points, &sentinel);
    }
}

TEST_F(ApproxCurvePoints, ParameterPointsCopiedOutWhenThereIsAWorkspace) {
    double dest[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(gdx__MoveApprox2DPnts(0, dest), 0);  // no workspace: nothing copied
    for (const double v : dest) EXPECT_EQ(v, -1);
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    ASSERT_EQ(gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info), 0);
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 3, 0};
    const MDA_PTR poly = Polyline({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
    ASSERT_EQ(gdx_SetLinearApproxPointType(2), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, poly), 0);
    ASSERT_EQ(gdx__ApproxData->num_of_pnts, 3);
    EXPECT_EQ(gdx__MoveApprox2DPnts(0, dest), 0);
    // The ends at 0 and 1, the corner where the workspace put it.
    EXPECT_EQ(dest[0], 0.0);
    EXPECT_EQ(dest[4], 1.0);
    EXPECT_EQ(dest[2], gdx__ApproxData->parm(1)[0]);
    EXPECT_GT(dest[2], 0.0);
    EXPECT_LT(dest[2], 1.0);
    EXPECT_EQ(dest[6], -1);  // nothing past the workspace's points
}

}  // namespace
