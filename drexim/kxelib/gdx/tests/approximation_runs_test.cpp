/*
 * Converts model curves on a cylinder and a sphere into runs of (u, v) points and checks where the
 * runs are cut. Convert keeps the resulting linked list, the deviation and the last (u, v) in the
 * fixture, and Runs turns the list into a vector for indexing. Each run's end points are compared
 * with values worked out by hand, then all its points are mapped back through the surface and
 * measured against the curve. The list belongs to the fixture and lasts until the next Convert or
 * TearDown.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

// Spans converted through a polyline within the point tolerance whose points are projected onto
// the surface and cut at poles and seams.
class ApproximationRunsTest : public ParmSpaceTest {
  protected:
    void TearDown() override {
        if (grid_ != nullptr) mda_FreeEntity(0, grid_);
        gdx__FreeParmRuns(runs_);
        ParmSpaceTest::TearDown();
    }
    KXX_CODE Convert(MDA_PTR curve, MDA_PTR surface) {
        gdx__FreeParmRuns(runs_);
        // Cleared before the call, so that a conversion that fails early cannot leave TearDown a
        // list that is already freed.
        runs_ = nullptr;
        double range[2];
        // EXPECT is used since ASSERT would need a function returning void.
        EXPECT_EQ(gdx_GetCurvePBounds(0, curve, range), 0);
        // Only the runs are renewed on each call. The grid pointer is passed in again as the last
        // call left it and is freed once, in TearDown.
        return gdx__GenModelToParmUtility1(0, model_, curve, surface, range[0], range[1], &runs_,
                                           &dev_, &grid_, last_uv_);
    }
    std::vector<const gdx_parm_run*> Runs() const {
        std::vector<const gdx_parm_run*> v;
        for (const gdx_parm_run* r = runs_; r != nullptr; r = r->next) v.push_back(r);
        return v;
    }
    gdx_parm_run* runs_ = nullptr;
    gdx_rect_mesh* grid_ = nullptr;
    double dev_ = 0.0, last_uv_[2] = {0, 0};
};

TEST_F(ApproximationRunsTest, ProjectedPolylinesAreCutAtSeamsAndPoles) {
    const double c1 = std::cos(1.0), s1 = std::sin(1.0);
    const double two_pi = 2 * pi;
    struct Case {
        const char* name;
        MDA_PTR curve, surface;
        std::vector<std::array<double, 4>> ends;  // first and last (u, v) of each run
    };
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR sphere = Sphere(3);
    // The first arc starts at angle -1, which is u = 2 pi - 1, and is cut at the seam, so the
    // second run restarts at u = 0. Over the pole, v climbs to pi / 2 and comes back down while u
    // jumps from 1 to 1 + pi.
    const Case cases[] = {
        {"cylinder, across the seam", ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2),
         cylinder, {{two_pi - 1, 2, two_pi, 2}, {0, 2, 1.2, 2}}},
        {"cylinder, inside", ArcNurbs({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2, 0.5, 2.5), cylinder,
         {{0.5, 1, 2.5, 1}}},
        {"sphere, over the pole", ArcNurbs({1, 2, 3}, {c1, s1, 0}, {0, 0, 1}, 3, pi / 6, 5 * pi / 6),
         sphere, {{1, pi / 6, 1, pi / 2}, {1 + pi, pi / 2, 1 + pi, pi / 6}}},
    };
    for (const Case& c : cases) {
        dev_ = 0.0;
        ASSERT_EQ(Convert(c.curve, c.surface), 0) << c.name;
        const auto runs = Runs();
        ASSERT_EQ(runs.size(), c.ends.size()) << c.name;
        const SampledCurve model = Sampled(c.curve);
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const gdx_parm_run* r = runs[k];
            const int n = r->num_of_pnts;
            // Pole values come from Newton steps stopped at MODEL_SPACE_PNT_TOL over the radius.
            const double tol = 1e-3 / 3;
            EXPECT_NEAR(r->uv_pnts[0], c.ends[k][0], tol) << c.name << " run " << k;
            EXPECT_NEAR(r->uv_pnts[1], c.ends[k][1], 1e-7) << c.name << " run " << k;
            EXPECT_NEAR(r->uv_pnts[2 * n - 2], c.ends[k][2], tol) << c.name << " run " << k;
            EXPECT_NEAR(r->uv_pnts[2 * n - 1], c.ends[k][3], 1e-7) << c.name << " run " << k;
            for (int i = 0; i < n; ++i) {
                // The end checks alone would miss a point that strays in the middle of a run.
                const auto S = At(c.surface, r->uv_pnts[2 * i], r->uv_pnts[2 * i + 1]);
                EXPECT_LT(model.Distance(S.data()), 1e-7) << c.name << " run " << k << " " << i;
            }
        }
        EXPECT_LT(dev_, 1e-7) << c.name;
        const gdx_parm_run* last = runs.back();
        EXPECT_EQ(last_uv_[0], last->uv_pnts[2 * last->num_of_pnts - 2]);
    }
}
}  // namespace
