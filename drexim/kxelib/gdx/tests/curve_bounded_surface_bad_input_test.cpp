// Curve-bounded surfaces and their parameter-space helpers given bad input: faces and loops that
// hold nothing or the wrong things, surfaces without their curves, points that are not numbers.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using CbsBadInput = CbsFixture;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(CbsBadInput, UnboundedExtrudedSurfaceWithoutItsCurveIsRefused) {
    const MDA_PTR ext = Topo<gdx_ext_surf>(GDX_EXT_SURF_TF, [](gdx_ext_surf* s) {
        s->extrude_vec[2] = 1, s->gen_curve = 0, s->v_parm = -1;
    });
    int needs = -1;
    double extents[3], origin[3], gen = 0, x[3], y[3], z[3];
    EXPECT_NE(gdx__SurfaceGetBoundCoordSys(0, ext, &needs, extents, origin, &gen, x, y, z), 0);
    EXPECT_EQ(needs, 0);
}

TEST_F(CbsBadInput, LoopPointsThatAreNotNumbersGiveNoCrossing) {
    // A square whose right side has lost its coordinates: only the left side is crossed.
    const std::vector<double> square = {0.2, 0.2, kNaN, kNaN, kNaN, kNaN, 0.2, 0.8, 0.2, 0.2};
    const std::vector<std::int32_t> sizes = {5};
    const double segment[4] = {0, 0.5, 1, 0.5};
    std::int32_t capacity = 0, count = -1, *index = nullptr;
    double* records = nullptr;
    ASSERT_EQ(gdx__Get2DLoopInter(segment, 1, sizes.data(), square.data(), &capacity, &count,
                                  &records, &index),
              0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(records[0], 0.2, 1e-15);
    EXPECT_EQ(records[1], -1.0);
    std::free(records);
}
TEST_F(CbsBadInput, FacesWithEmptyOrMissingLoops) {
    const MDA_PTR plane = Plane(10, 10);
    // Entered with no arrays at all, as a reader may hand them over.
    const auto empty_loop = [&] { return Topo<gdx_loop>(GDX_LOOP_TF, [](gdx_loop*) {}); };
    const auto face_of = [&](const std::vector<gdx_loop_use>& loops) {
        if (!loops.empty()) return Face(plane, 1, loops);
        return Topo<gdx_face>(GDX_FACE_TF, [&](gdx_face* f) { f->surf = plane, f->surf_sense = 1; });
    };
    const struct {
        const char* what;
        std::vector<gdx_loop_use> loops;
        int sense;
        KXX_CODE code;
    } cases[] = {
        {"no loops", {}, 1, 0},
        {"no loops, turned", {}, 0, 0},
        {"a loop of no edges", {{1, empty_loop()}}, 1, GCR_EDGE_CURVE_SURF_PTRS},
        {"a loop of no edges, turned", {{1, empty_loop()}}, 0, GCR_EDGE_CURVE_SURF_PTRS},
        {"a missing loop", {{1, 0}}, 1, MDA_INVALID_PTR},
        {"a missing loop, turned", {{1, 0}}, 0, MDA_INVALID_PTR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR face = face_of(c.loops);
        MDA_PTR cbs = 7;
        EXPECT_EQ(gdx_FaceToCBS(1, face, c.sense, &cbs), c.code);
        if (c.code == 0) {
            ASSERT_NE(cbs, 0u);
            EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).num_of_bounds, 0);
            EXPECT_EQ(gdx_DeleteEntity(0, cbs), 0);
        } else {
            EXPECT_EQ(cbs, 0u);
        }
        EXPECT_EQ(Read<gdx_face>(face).surf, plane);
    }
}

TEST_F(CbsBadInput, ParameterEpsilonOfBoxesWithoutAUsableWidth) {
    // Starting steps that come out as zero cannot be doubled up to the end of the box.
    const MDA_PTR plane = Plane(10, 10);
    const double inf = std::numeric_limits<double>::infinity(), tiny = 5e-324;
    const struct {
        const char* what;
        double min[2], max[2];
    } cases[] = {
        {"infinitely wide", {0, 0}, {inf, 1}},
        {"narrower than the smallest step", {0, 0}, {tiny, 1}},
        {"not a number", {kNaN, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double u_eps = -1, v_eps = -1;
        // It comes back (the middle of an infinite box cannot be evaluated), the u step written.
        gdx__FindCBSParmEps(0, plane, c.min, c.max, &u_eps, &v_eps);
        if (std::isnan(c.min[0])) continue;
        EXPECT_GE(u_eps, 0.0);
        EXPECT_LE(u_eps, c.max[0] - c.min[0]);
    }
}
TEST_F(CbsBadInput, BoundaryPointThatIsNotANumberLeavesTheSurfaceUnbounded) {
    const MDA_PTR cyl = Cylinder(2, -1);
    const MDA_PTR ring = Poly({2, 0, 1, 0, 2, kNaN, -2, 0, 3, 2, 0, 1});
    const MDA_PTR cbs = Cbs(cyl, {Cec({1}, {EdgeCurve(ring, {cyl}, {0})})});
    int status = -1;
    EXPECT_EQ(gdx_CBSBoundSurf(0, cbs, &status), GDX_BADDATA);
    EXPECT_EQ(status, -1);
    const auto c = Read<gdx_cylinder>(cyl);
    EXPECT_EQ(c.top_parm, -1);
    EXPECT_EQ(c.center[2], 0);
}
}  // namespace
