// Steps of a loop projected into the parameter space of a closed surface that pass the seam:
// told apart from ordinary steps, and repaired so that a loop running round the surface reaches
// the seam on one side and leaves it on the other.
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

class SeamCrossing : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, 0.001);
    }
    // A loop's u values at v = 0.3, the last one the current point (written, not counted); the
    // model point of entry i is (i, 0, 0).
    void Put(const std::vector<double>& u) {
        gdx_approx_data* ws = gdx__ApproxData;
        ws->num_of_pnts = 0;
        ASSERT_EQ(gdx_ReallocApproxPoints(0, int(u.size())), 0);
        for (std::size_t i = 0; i < u.size(); ++i) {
            ws->parm(int(i))[0] = u[i], ws->parm(int(i))[1] = 0.3;
            ws->point(int(i))[0] = double(i), ws->point(int(i))[1] = ws->point(int(i))[2] = 0;
        }
        ws->num_of_pnts = int(u.size()) - 1;
    }
    std::vector<double> U(int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(gdx__ApproxData->parm(i)[0]);
        return out;
    }
};

TEST_F(SeamCrossing, StepsThatPassTheSeam) {
    const struct {
        const char* what;
        std::vector<double> u;
        int u_closed, crosses;
    } cases[] = {
        {"0.9 to 0.1", {0.9, 0.1}, 1, 1},
        {"0.6 to 0.4", {0.6, 0.4}, 1, 0},
        {"unwrapped 1.3 to 0.9", {1.3, 0.9}, 1, 1},
        {"from the seam at 1 to 0.1", {1.0, 0.1}, 1, 1},
        {"0.9 to 0.1 on an open surface", {0.9, 0.1}, 0, 0},
        {"the loop's first point", {0.9}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.u);
        std::int32_t u_cross = -1, v_cross = -1;
        ASSERT_EQ(gdx__ApproxCheckBndrySeamCross(0, c.u_closed, 0, 0, gdx__ApproxData->num_of_pnts,
                                                 &u_cross, &v_cross),
                  0);
        EXPECT_EQ(u_cross, c.crosses);
        EXPECT_EQ(v_cross, 0);
    }
}

TEST_F(SeamCrossing, SeamPointTakesItsNeighboursSide) {
    const struct {
        const char* what;
        std::vector<double> u, after;
    } cases[] = {
        {"current at 0 after 0.8", {0.8, 0.0}, {0.8, 1.0}},
        {"previous at 0 before 0.7", {0.0, 0.7}, {1.0, 0.7}},
        {"unwrapped run goes on", {1.2, 0.3}, {1.2, 1.3}},
        {"ordinary step", {0.4, 0.5}, {0.4, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.u);
        std::int32_t open_u = 0, open_v = 0;
        ASSERT_EQ(gdx__ApproxAdjustParmBndry(0, 1, 0, 0, 0, 0, &gdx__ApproxData->num_of_pnts,
                                             &open_u, &open_v),
                  0);
        EXPECT_EQ(U(2), c.after);
        EXPECT_EQ(gdx__ApproxData->num_of_pnts, 1);
        EXPECT_EQ(open_u, 0);
    }
}

TEST_F(SeamCrossing, LoopRoundTheSurfaceGainsTheFarSeamPoint) {
    // Round a cylinder at constant v from the seam back to it: the loop is unwrapped into
    // [1, 2], the seam point's far copy 2 inserted, and the current point, one place up, starts
    // on the seam again.
    Put({0.0, 0.25, 0.5, 0.75, 0.0});
    std::int32_t u_cross = 0, v_cross = 0, open_u = 0, open_v = 0;
    ASSERT_EQ(gdx__ApproxCheckBndrySeamCross(0, 1, 0, 0, 4, &u_cross, &v_cross), 0);
    ASSERT_EQ(u_cross, 1);
    ASSERT_EQ(gdx__ApproxAdjustParmBndry(0, 1, 0, u_cross, v_cross, 0, &gdx__ApproxData->num_of_pnts,
                                         &open_u, &open_v),
              0);
    EXPECT_EQ(gdx__ApproxData->num_of_pnts, 5);
    EXPECT_EQ(open_u, 1);
    EXPECT_EQ(open_v, 0);
    EXPECT_EQ(U(6), (std::vector<double>{1.0, 1.25, 1.5, 1.75, 2.0, 1.0}));
    // The current point's model point went up with it.
    EXPECT_EQ(gdx__ApproxData->point(5)[0], 4.0);
    EXPECT_EQ(gdx__ApproxData->point(4)[0], 4.0);
}

TEST_F(SeamCrossing, CurrentPointSurvivesTheWorkspaceGrowing) {
    // The loop fills the workspace to its last place, which the current point takes: the seam
    // copy needs one more and the workspace grows under the uncounted current point.
    const auto loop = [](int n) {
        std::vector<double> u(n, 0.0);
        for (int i = 1; i + 1 < n; ++i) u[i] = 0.75 * i / (n - 2);
        return u;
    };
    int n = gdx__ApproxData->capacity;
    for (Put(loop(n)); gdx__ApproxData->capacity != n; Put(loop(n))) n = gdx__ApproxData->capacity;
    ASSERT_GE(n, 3);
    std::int32_t open_u = 0, open_v = 0;
    ASSERT_EQ(gdx__ApproxAdjustParmBndry(0, 1, 0, 1, 0, 0, &gdx__ApproxData->num_of_pnts, &open_u,
                                         &open_v),
              0);
    ASSERT_EQ(gdx__ApproxData->num_of_pnts, n);
    EXPECT_EQ(open_u, 1);
    const std::vector<double> u = U(n + 1);
    EXPECT_EQ(std::vector<double>(u.end() - 3, u.end()), (std::vector<double>{1.75, 2.0, 1.0}));
    EXPECT_EQ(gdx__ApproxData->parm(n)[1], 0.3);
    EXPECT_EQ(gdx__ApproxData->point(n)[0], n - 1.0);
    EXPECT_EQ(gdx__ApproxData->point(n - 1)[0], n - 1.0);
}

TEST_F(SeamCrossing, FirstPointOfALoopIsLeftAlone) {
    Put({0.0});
    std::int32_t open_u = 0, open_v = 0;
    ASSERT_EQ(gdx__ApproxAdjustParmBndry(0, 1, 1, 1, 1, 0, &gdx__ApproxData->num_of_pnts, &open_u, &open_v), 0);
    EXPECT_EQ(U(1), std::vector<double>{0.0});
    EXPECT_EQ(gdx__ApproxData->num_of_pnts, 0);
}

}  // namespace
