#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// The run stages of the curve-following converter on NURBS surfaces: a span collapsed at a pole,
// straight pieces along parameter lines, and the one point off a line that a lone run may bear.
class CurveFollowingRunsTest : public ParmSpaceTest {
  protected:
    void TearDown() override {
        gdx__FreeParmRuns(head_);
        head_ = nullptr;
        ParmSpaceTest::TearDown();
    }
    // The runs of [t0, t1] of a curve on a NURBS surface, as the first segment of a conversion.
    KXX_CODE Follow(MDA_PTR curve, MDA_PTR surface, double t0, double t1, double* carried) {
        LockedSurf ls(surface), lc(curve);
        const gdx_nurb_surf* s = ls.surf();
        const auto* c = static_cast<const gdx_nurb_curve*>(static_cast<void*>(lc.surf()));
        int poles = 0;
        EXPECT_EQ(gdx_GetSurfPoles(0, surface, &poles), 0);
        double dev = 0;
        double*** grid = nullptr;
        int nu = 0, nv = 0, code = 0;
        carried[0] = s->u_bounds[0], carried[1] = s->v_bounds[0];
        const KXX_CODE rc = gdx__ModelToParmUtility3(0, model_, c, s, t0, t1, 1e-5, poles, &head_,
                                                     &dev, &grid, carried, &nu, &nv, &code);
        if (grid != nullptr) gdx__FreeArray3D(grid);
        return rc;
    }
    gdx_parm_run* head_ = nullptr;
};

// A span of a curve that stands still at the pole of a sphere, between a piece arriving along
// one horizontal direction and a piece leaving along another, is one piece along the pole edge:
// from the parameter the curve arrives with to the one it leaves with, the next span carried on
// from the second. Its second point was left unset when every sample fell on the first.
TEST_F(CurveFollowingRunsTest, ASpanStandingAtAPoleRunsAlongThePoleEdge) {
    const MDA_PTR sphere = NurbsOf(Sphere(3));
    const double pole[3] = {1, 2, 6};
    const double a = 0.4, c = 2.1;  // arriving along a, leaving along c
    const double in[3] = {std::cos(a), std::sin(a), 0}, out[3] = {std::cos(c), std::sin(c), 0};
    const MDA_PTR curve = Nurbs(1, {0, 0, 1, 2, 3, 3},
                                {pole[0] - 10 * in[0], pole[1] - 10 * in[1], pole[2], 1, pole[0],
                                 pole[1], pole[2], 1, pole[0], pole[1], pole[2], 1,
                                 pole[0] + 10 * out[0], pole[1] + 10 * out[1], pole[2], 1});
    double carried[2];
    ASSERT_EQ(Follow(curve, sphere, 1.0, 2.0, carried), 0);
    ASSERT_NE(head_, nullptr);
    ASSERT_EQ(head_->next, nullptr);
    ASSERT_EQ(head_->num_of_pnts, 2);
    LockedSurf ls(sphere);
    const gdx_nurb_surf* s = ls.surf();
    const double vmax = s->v_bounds[1];
    // Each end's meridian leaves the pole the way the curve moves there: the one it arrives on
    // against the arriving direction, the one it leaves on along the leaving one.
    const auto leaves_along = [&](const double* q, const double* d) {
        EXPECT_EQ(q[1], vmax);
        double S[3], w[3];
        gdx_EvalNurbSurfPnt(0, s, q[0], vmax - 1e-4, S);
        mth_SubtractVector(3, S, pole, w);
        return mth_CosineTwoVectors(w, d, 2);
    };
    const double back[3] = {-in[0], -in[1], 0};
    EXPECT_GT(leaves_along(head_->uv_pnts, back), 1 - 1e-9);
    EXPECT_GT(leaves_along(head_->uv_pnts + 2, out), 1 - 1e-9);
    EXPECT_EQ(carried[0], head_->uv_pnts[2]);
    EXPECT_EQ(carried[1], head_->uv_pnts[3]);
}

// A line up a cylinder that turns by 1e-6 about the axis, within the line tolerance of a
// generatrix, is one straight piece at one u exactly.
TEST_F(CurveFollowingRunsTest, AStraightPieceAlongAParameterLineHoldsItExactly) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    const double a = 1.3, e = a + 1e-6;
    const MDA_PTR line = Line({2 * std::cos(a), 2 * std::sin(a), 0.5}, {2 * std::cos(e), 2 * std::sin(e), 4.5});
    double carried[2];
    ASSERT_EQ(Follow(line, cylinder, 0.0, 1.0, carried), 0);
    ASSERT_NE(head_, nullptr);
    ASSERT_EQ(head_->next, nullptr);
    ASSERT_EQ(head_->num_of_pnts, 2);
    EXPECT_EQ(head_->uv_pnts[0], head_->uv_pnts[2]);
    EXPECT_NEAR(std::fabs(head_->uv_pnts[3] - head_->uv_pnts[1]), 0.8, 1e-9);
}

// A lone run bears one point off its line and stays straight; not two, nor one in a run cut at a
// pole; the converter for any surface bears none.
TEST_F(CurveFollowingRunsTest, ALoneRunBearsOnePointOffItsLine) {
    GdxSpanFrame f{};
    const double b[4] = {0, 20, 0, 5};
    std::copy(b, b + 4, f.b);
    f.p = 1e-6, f.snap_u = 2e-5, f.snap_v = 5e-6, f.jump_u = 8, f.jump_v = 2;
    f.t_start = 0, f.t_end = 4, f.c_range[0] = 0, f.c_range[1] = 4;
    struct Case {
        const char* name;
        std::vector<double> v;
        bool following, end_at_pole;
        int points;
    };
    const Case cases[] = {
        {"one off", {1, 1, 1.00015, 1, 1}, true, false, 2},
        {"two off", {1, 1.00015, 1, 1.00015, 1}, true, false, 5},
        {"one off, the run ends at a pole", {1, 1, 1.00015, 1, 1}, true, true, 5},
        {"one off, any surface", {1, 1, 1.00015, 1, 1}, false, false, 5},
    };
    // The v line tolerance is 5e-5: a point 1.5e-4 off lies 1.2e-4 off the fitted line and moves
    // the others 3e-5 off it; two such points move them 6e-5.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f.curve_following = k.following;
        std::vector<double> uv, t, S(15, 0.0);
        for (int i = 0; i < 5; ++i) uv.insert(uv.end(), {double(i), k.v[i]}), t.push_back(i);
        const int ends[1] = {4};
        gdx_parm_run* tail = nullptr;
        double lt[2];
        ASSERT_EQ(gdx__BuildRunsForUtility3(f, uv.data(), t.data(), S.data(), 1, ends, &head_,
                                            &tail, lt, k.end_at_pole),
                  0);
        ASSERT_NE(head_, nullptr);
        EXPECT_EQ(head_->num_of_pnts, k.points);
        if (k.points == 2) {
            // Along u: held at the first point's v.
            EXPECT_EQ(head_->uv_pnts[3], head_->uv_pnts[1]);
            EXPECT_EQ(head_->uv_pnts[2], 4.0);
        }
        gdx__FreeParmRuns(head_);
        head_ = nullptr;
    }
}
}  // namespace
