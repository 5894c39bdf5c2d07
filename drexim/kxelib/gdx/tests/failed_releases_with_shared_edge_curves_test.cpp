// A face whose bound shares its edge curves with a neighbouring face, tessellated while one
// release of the store fails, each release in turn (the ends and every k-th of the tube's long
// tessellations): whatever the call ends with, the model holds
// exactly the entities it held before (the same ones, not just as many), no reference names an
// entity gone, and both faces give afterwards the facets they gave before.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/gdx/tests/release_steps.h"

namespace {
using P3 = std::array<double, 3>;

class FailedReleasesWithSharedEdgeCurves : public CbsFixture {
  protected:
    MDA_PTR LoopOf(const std::vector<MDA_PTR>& edge_curves, char sense) {
        std::vector<gdx_edge_use> uses;
        for (const MDA_PTR ec : edge_curves) uses.push_back({sense, Edge(ec, 1)});
        if (sense == 0) std::reverse(uses.begin(), uses.end());
        return Loop(uses);
    }
    std::set<MDA_PTR> Live() const { return LiveEntities(model_); }
    // The facet points and parameters of a face, the facets then deleted; empty on failure.
    std::vector<double> Facets(MDA_PTR face) {
        gdx_approx_params p{};
        p.facets = 1;
        p.parm_flag = 1;
        p.tolerance = 0.01;
        int count = 0;
        GDX_OUT* list = nullptr;
        if (gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, &p, face, model_, &count, &list) != 0)
            return {};
        EXPECT_EQ(count, 1);
        const auto f = Read<gdx_facet_shell>(list[0].db_ptr);
        std::vector<double> v(f.facet_points, f.facet_points + 3 * f.num_facet_points);
        v.insert(v.end(), f.facet_parms, f.facet_parms + 2 * f.num_facet_points);
        for (int i = 0; i < count; ++i) EXPECT_EQ(gdx_DeleteEntity(0, list[i].db_ptr), 0);
        std::free(list);
        return v;
    }
    // Fails the releases of the tessellation of `face` in turn: each one, or the ends and every
    // `every`-th of a long tessellation.
    void Sweep(MDA_PTR face, const std::vector<MDA_PTR>& faces, int every = 1) {
        std::vector<std::vector<double>> want;
        for (const MDA_PTR f : faces) {
            want.push_back(Facets(f));
            ASSERT_FALSE(want.back().empty());
        }
        const std::set<MDA_PTR> before = Live();
        gdx_approx_params p{};
        p.facets = 1;
        p.parm_flag = 1;
        p.tolerance = 0.01;
        int count = 0;
        GDX_OUT* list = nullptr;
        KXX_CODE rc = 0;
        const auto tessellate = [&] {
            count = 0, list = nullptr;
            rc = gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, &p, face, model_, &count, &list);
        };
        const auto drop = [&] {
            for (int i = 0; i < count; ++i) EXPECT_EQ(gdx_DeleteEntity(0, list[i].db_ptr), 0);
            std::free(list);
            mpm_ClearStack(0);
        };
        const int total = ReleasesOf(tessellate);
        ASSERT_EQ(rc, 0);
        drop();
        ASSERT_EQ(Live(), before);
        for (const int n : ReleasesToFail(total, 8, every)) {
            SCOPED_TRACE(n);
            {
                FailingRelease failing(n);
                tessellate();
            }
            ASSERT_TRUE(FailingRelease::Reached());
            drop();
            ASSERT_EQ(Live(), before) << "rc " << rc;
            EXPECT_EQ(DanglingRefs(model_), 0);
        }
        for (std::size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(Facets(faces[i]), want[i]);
        EXPECT_EQ(Live(), before);
    }
};

TEST_F(FailedReleasesWithSharedEdgeCurves, PlaneFaceAndTheIslandInItsHole) {
    const MDA_PTR plane = Plane(10, 10);
    const auto ec = [&](std::vector<double> xyz) { return EdgeCurve(Poly(xyz), {plane}, {0}); };
    const MDA_PTR outer = ec({1, 1, 1, 5, 1, 1, 5, 4, 1, 1, 4, 1, 1, 1, 1});
    const MDA_PTR hole = ec({2, 2, 1, 2, 3, 1, 3, 3, 1, 3, 2, 1, 2, 2, 1});
    const MDA_PTR with_hole = Face(plane, 1, {{1, LoopOf({outer}, 1)}, {1, LoopOf({hole}, 1)}});
    const MDA_PTR island = Face(plane, 1, {{1, LoopOf({hole}, 0)}});
    {
        SCOPED_TRACE("face with the hole");
        Sweep(with_hole, {with_hole, island});
    }
    {
        SCOPED_TRACE("island");
        Sweep(island, {with_hole, island});
    }
}

TEST_F(FailedReleasesWithSharedEdgeCurves, TubeAndThePatchAcrossItsSeam) {
    const double r = 2.0, h = 3.0, a0 = -0.5, a1 = 0.3;
    const MDA_PTR cyl = Cylinder(r, h);
    const auto at = [&](double t, double z) { return P3{r * std::cos(t), r * std::sin(t), z}; };
    const auto ec = [&](MDA_PTR curve) { return EdgeCurve(curve, {cyl}, {0}); };
    const auto line = [&](P3 p, P3 q) { return ec(Poly({p[0], p[1], p[2], q[0], q[1], q[2]})); };
    const auto arc = [&](double z, double t, double sweep, bool ccw) {
        const double zx = ccw ? 1.0 : -1.0, c = std::cos(t), s = std::sin(t);
        const double frame[12] = {c, -s * zx, 0, 0, s, c * zx, 0, 0, 0, 0, zx, z};
        return ec(PlacedArc(r, 0, sweep, frame));
    };
    const MDA_PTR bottom = arc(0, 0, 2 * std::numbers::pi, true), top = arc(h, 0, 2 * std::numbers::pi, false);
    const std::vector<MDA_PTR> hole = {line(at(a0, 1), at(a0, 2)), arc(2, a0, a1 - a0, true),
                                       line(at(a1, 2), at(a1, 1)), arc(1, a1, a1 - a0, false)};
    const MDA_PTR tube =
        Face(cyl, 1, {{1, LoopOf({bottom}, 1)}, {1, LoopOf({top}, 1)}, {1, LoopOf(hole, 1)}});
    const MDA_PTR patch = Face(cyl, 1, {{1, LoopOf(hole, 0)}});
    // Some 1600 and 3400 releases: a prime step keeps it from falling in step with the loops.
    {
        SCOPED_TRACE("patch");
        Sweep(patch, {tube, patch}, 13);
    }
    {
        SCOPED_TRACE("tube");
        Sweep(tube, {tube, patch}, 29);
    }
}
}  // namespace
