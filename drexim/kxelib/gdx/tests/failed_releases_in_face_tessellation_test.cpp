// A face tessellated while one release of the store fails, each release in turn (the ends and
// every k-th of a long tessellation): the call ends with the release's error or carries on past
// it, and in either case leaves nothing it made in the model, the workspace stack as it was and
// the model's point tolerance restored.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/gdx/tests/release_steps.h"

namespace {
using P3 = std::array<double, 3>;

class FailedReleasesInFaceTessellation : public CbsFixture {
  protected:
    MDA_PTR ModelEdge(MDA_PTR surf, MDA_PTR curve) { return EdgeCurve(curve, {surf}, {0}); }
    MDA_PTR LoopOf(const std::vector<MDA_PTR>& edge_curves) {
        std::vector<gdx_edge_use> uses;
        for (const MDA_PTR ec : edge_curves) uses.push_back({1, Edge(ec, 1)});
        return Loop(uses);
    }
    // An arc of radius r at height z from angle t on, counter-clockwise seen from above or not.
    MDA_PTR ArcEdge(MDA_PTR surf, double r, double z, double t, double sweep, bool ccw) {
        const double zx = ccw ? 1.0 : -1.0, c = std::cos(t), s = std::sin(t);
        const double frame[12] = {c, -s * zx, 0, 0, s, c * zx, 0, 0, 0, 0, zx, z};
        return ModelEdge(surf, PlacedArc(r, 0, sweep, frame));
    }
    // A tube of radius 2 and height 3 with a hole of angles a0 to a1 and heights 1 to 2.
    MDA_PTR Tube(double a0, double a1) {
        const double r = 2.0, h = 3.0;
        const MDA_PTR cyl = Cylinder(r, h);
        const auto at = [&](double t, double z) { return P3{r * std::cos(t), r * std::sin(t), z}; };
        const auto line = [&](P3 p, P3 q) {
            return ModelEdge(cyl, Poly({p[0], p[1], p[2], q[0], q[1], q[2]}));
        };
        return Face(cyl, 1, {{1, LoopOf({ArcEdge(cyl, r, 0, 0, 2 * std::numbers::pi, true)})},
                             {1, LoopOf({ArcEdge(cyl, r, h, 0, 2 * std::numbers::pi, false)})},
                             {1, LoopOf({line(at(a0, 1), at(a0, 2)), ArcEdge(cyl, r, 2, a0, a1 - a0, true),
                                         line(at(a1, 2), at(a1, 1)),
                                         ArcEdge(cyl, r, 1, a1, a1 - a0, false)})}});
    }
    MDA_PTR PlaneWithAHole() {
        const MDA_PTR plane = Plane(10, 10);
        const auto ec = [&](std::vector<double> xyz) { return ModelEdge(plane, Poly(xyz)); };
        return Face(plane, 1, {{1, LoopOf({ec({1, 1, 1, 5, 1, 1, 5, 4, 1, 1, 4, 1, 1, 1, 1})})},
                               {1, LoopOf({ec({2, 2, 1, 2, 3, 1, 3, 3, 1, 3, 2, 1, 2, 2, 1})})}});
    }
    int Entities() const {
        MDA_MODEL_INFO info{};
        EXPECT_EQ(mda_GetModelInfo(model_, &info), 0);
        return info.entity_count;
    }
};

TEST_F(FailedReleasesInFaceTessellation, NothingMadeIsLeftBehind) {
    const struct {
        const char* what;
        MDA_PTR face;
        int every;  // every release of the plane's short tessellation, every 29th of the tube's
    } faces[] = {
        {"plane with a hole", PlaneWithAHole(), 1},
        {"tube with a hole across the seam", Tube(-0.5, 0.3), 29},
    };
    gdx_approx_params p{};
    p.facets = 1;
    p.parm_flag = 1;
    p.tolerance = 0.01;
    for (const auto& f : faces) {
        SCOPED_TRACE(f.what);
        const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
        const int before = Entities();
        int count = 0;
        GDX_OUT* list = nullptr;
        KXX_CODE rc = 0;
        const auto tessellate = [&] {
            count = 0, list = nullptr;
            rc = gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, &p, f.face, model_, &count, &list);
        };
        const int total = ReleasesOf(tessellate);
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(gdx_DeleteEntity(0, list[0].db_ptr), 0);
        std::free(list);
        mpm_ClearStack(0);
        ASSERT_EQ(Entities(), before);
        const std::vector<int> steps = ReleasesToFail(total, 8, f.every);
        int failed = 0, reached = 0;
        for (const int n : steps) {
            SCOPED_TRACE(n);
            {
                FailingRelease failing(n);
                tessellate();
                reached += FailingRelease::Reached();
            }
            if (rc == 0) {
                EXPECT_EQ(count, 1);
                for (int i = 0; i < count; ++i) EXPECT_EQ(gdx_DeleteEntity(0, list[i].db_ptr), 0);
                std::free(list);
            } else {
                ++failed;
                EXPECT_EQ(count, 0);
                EXPECT_EQ(list, nullptr);
            }
            mpm_ClearStack(0);
            ASSERT_EQ(Entities(), before);
            ASSERT_EQ(gdx__ApproxData, nullptr);
            ASSERT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), tol);
        }
        EXPECT_EQ(reached, static_cast<int>(steps.size()));
        // A good share of the failed releases end the call with their error, the others it
        // carries on past.
        EXPECT_GT(failed, static_cast<int>(steps.size()) / 4);
    }
}
}  // namespace
