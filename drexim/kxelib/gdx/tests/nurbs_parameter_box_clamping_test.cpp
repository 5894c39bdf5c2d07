/*
 * Passes cubic curves with (u, v, z, weight) control points to gdx__ModelToParmUtility5 together
 * with a locked planar patch, then inspects the curve that the call edits in place. One test
 * separates curves that must come back unchanged from one that gains a control point; the other
 * compares that repair at two heights.
 */
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// The box comes from the NURBS surface's own bounds, here [2, 5] x [-1, 1].
class NurbsBoxClampTest : public ParmSpaceTest {
  protected:
    void SetUp() override {
        ParmSpaceTest::SetUp();
        // The patch maps (u, v) to (u - 2, v + 1, 0), so (2, -1) lands on the model origin.
        patch_ = NurbSurf(1, 1, {2, 2, 5, 5}, {-1, -1, 1, 1}, 2, 2,
                          {0, 0, 0, 1, 3, 0, 0, 1, 0, 2, 0, 1, 3, 2, 0, 1}, false);
    }
    MDA_PTR patch_ = 0;
};

TEST_F(NurbsBoxClampTest, ACurveIsRepairedOnlyWhereItLeavesTheBox) {
    struct Case {
        const char* name;
        std::vector<double> uvw;
        int ctrl_after;
    };
    // At t = 0.5 the last curve has v = 3/8 * (-2.5 - 2) = -1.69, below the side at -1; the second
    // dips to about -0.44 although one control point is at -1.2.
    const Case cases[] = {
        {"polygon inside", {2.5, 0, 0, 1, 3, 0.5, 0, 1, 4, -0.5, 0, 1, 4.5, 0, 0, 1}, 4},
        {"polygon out, curve in", {2.5, 0, 0, 1, 3, -1.2, 0, 1, 4, 0.5, 0, 1, 4.5, 0, 0, 1}, 4},
        {"curve out below v_min", {2.5, 0, 0, 1, 3, -2.5, 0, 1, 4, -2, 0, 1, 4.5, 0, 0, 1}, 5},
    };
    LockedSurf surf(patch_);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gdx_nurb_curve* c = Owned(3, {0, 0, 0, 0, 1, 1, 1, 1}, k.uvw);
        const std::vector<double> before(c->ctrl_pts, c->ctrl_pts + 16);
        ASSERT_EQ(gdx__ModelToParmUtility5(0, c, surf.surf()), 0);
        ASSERT_EQ(c->num_of_ctrl_pts, k.ctrl_after);
        const int n = c->num_of_ctrl_pts;
        if (n == 4) {
            EXPECT_EQ(std::vector<double>(c->ctrl_pts, c->ctrl_pts + 16), before);
            continue;
        }
        // 5 control points + degree 3 + 1 = 9 knots, one more than before.
        EXPECT_EQ(c->num_of_knots, 9);
        EXPECT_EQ(std::vector<double>(c->ctrl_pts, c->ctrl_pts + 4),
                  std::vector<double>(before.begin(), before.begin() + 4));
        for (int i = 1; i < n - 1; ++i) EXPECT_GE(c->ctrl_pts[4 * i + 1], -1.0) << i;
        for (int i = 0; i <= 400; ++i) {
            double p[3];
            gdx__EvalNurbCurveDerivs(0, c, i / 400.0, 0, p);
            EXPECT_GE(p[1], -1.0 - 1e-12) << i;
        }
    }
}

// The knot between the crossings depends on where the polygon crosses the side in (u, v) only:
// a curve lifted off z = 0 is repaired as it is on z = 0.
TEST_F(NurbsBoxClampTest, TheRepairDoesNotDependOnTheHeightOfTheCurve) {
    LockedSurf surf(patch_);
    std::vector<double> knots, uv;
    // z = 0 has to run first: its knots and (u, v) points are the reference for z = 7.
    for (const double z : {0.0, 7.0}) {
        SCOPED_TRACE(z);
        // At either height the polygon crosses v = -1 at u = 2.5 + 0.4 * 0.5 = 2.7 and at u =
        // 4.25.
        gdx_nurb_curve* c = Owned(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                  {2.5, 0, z, 1, 3, -2.5, z, 1, 4, -2, z, 1, 4.5, 0, z, 1});
        ASSERT_EQ(gdx__ModelToParmUtility5(0, c, surf.surf()), 0);
        ASSERT_EQ(c->num_of_ctrl_pts, 5);
        std::vector<double> k(c->knots, c->knots + c->num_of_knots), p;
        for (int i = 0; i < 5; ++i) p.insert(p.end(), {c->ctrl_pts[4 * i], c->ctrl_pts[4 * i + 1]});
        if (z == 0.0) {
            knots = k, uv = p;
            continue;
        }
        for (std::size_t i = 0; i < k.size(); ++i) EXPECT_NEAR(k[i], knots[i], 1e-14) << i;
        for (std::size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], uv[i], 1e-14) << i;
    }
}
}  // namespace
