// A bound whose edge curve has a composite parameter curve, split member by member while one
// release of the store fails, each release in turn; the edge curve is also used by the bound of
// another surface. Whatever the call ends with, no reference left in the model names an entity
// that is gone; without a failure the bound holds one edge curve per member.
#include <numbers>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/gdx/tests/failing_release.h"

namespace {
constexpr double kTwoPiFailedReleasesInLoopSplitting = 2 * std::numbers::pi;

class FailedReleasesInLoopSplitting : public CbsFixture {};

TEST_F(FailedReleasesInLoopSplitting, NoReferenceIsLeftDangling) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        const MDA_PTR cyl = Cylinder(1, 2);
        const MDA_PTR plane = Plane(3, 2);
        // A circle across the seam of the cylinder, its parameter curve in three members.
        std::vector<MDA_PTR> parts;
        for (const auto& m : std::vector<std::array<double, 2>>{{1, 3}, {3, kTwoPiFailedReleasesInLoopSplitting}, {0, 1}})
            parts.push_back(Poly({m[0], 1, 0, m[1], 1, 0}));
        const MDA_PTR on_plane = Composite({Poly({0, 0, 0, 1, 0, 0}), Poly({1, 0, 0, 1, 1, 0})});
        const double up[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1};
        const MDA_PTR ec = EdgeCurve(PlacedArc(1, 1, 1 + kTwoPiFailedReleasesInLoopSplitting, up), {cyl, plane},
                                     {Composite(parts), on_plane}, 1);
        const MDA_PTR bound = Cec({1}, {ec});
        const MDA_PTR cbs = Cbs(cyl, {bound});
        Cbs(plane, {Cec({0}, {ec})});
        ASSERT_EQ(DanglingRefs(model_), 0);
        KXX_CODE rc = 0;
        {
            FailingRelease failing(n);
            rc = gdx_CBSSplitCCParmCurves(0, cbs);
        }
        const bool reached = FailingRelease::Reached();
        mpm_ClearStack(0);
        EXPECT_EQ(DanglingRefs(model_), 0) << "rc " << rc;
        if (!reached) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(Read<gdx_comp_edge_curve>(bound).num_of_edge_curves, 3);
            break;
        }
    }
}
}  // namespace
