// The point of an edge curve taken from its model curve lies on its faces: the mean of its
// projections onto their surfaces.
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_topology.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using EdgeCurvePointOnFaces = SurfaceFixture;
}  // namespace

TEST_F(EdgeCurvePointOnFaces, ModelPointIsDrawnOntoTheFaces) {
    // Planes z = 1 (the fixture's) and a sphere of radius 2 about (1, 2, 3): the model line runs
    // at z = 0 below both.
    const MDA_PTR plane = Plane(10, 10), sphere = Sphere(2), line = Line({1, 2, 0}, {5, 2, 0});
    const auto edge = [&](std::vector<gdx_edge_curve_face> faces) {
        gdx_edge_curve_face* block = nullptr;
        EXPECT_EQ(mda_Malloc(0, nullptr, sizeof(gdx_edge_curve_face) * faces.size(), &block), 0);
        std::copy(faces.begin(), faces.end(), block);
        MDA_PTR out = 0;
        EXPECT_EQ(gcr_EdgeCurve(GCR_NO_CHECKS, 0, line, int(faces.size()), block, 1, model_, &out),
                  0);
        return out;
    };
    const struct {
        const char* what;
        MDA_PTR ec;
        std::array<double, 3> p;
    } cases[] = {
        {"one plane", edge({{plane, 0}}), {1, 2, 1}},
        // The plane's foot (1, 2, 1) and the sphere's south pole (1, 2, 1): their mean.
        {"plane and sphere", edge({{plane, 0}, {sphere, 0}}), {1, 2, 1}},
        // A face whose surface takes no projection (a curve) is left out.
        {"a face that refuses", edge({{line, 0}, {plane, 0}}), {1, 2, 1}},
        {"no face takes it", edge({{line, 0}}), {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p[3];
        ASSERT_EQ(gdx_EvalEdgeCurvePnt(GDX_EVAL_NORMALISED, c.ec, 0.0, p), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.p[k], 1e-14);
    }
    // At the other end the plane and the sphere disagree: the mean of the two feet.
    double p[3];
    ASSERT_EQ(gdx_EvalEdgeCurvePnt(GDX_EVAL_NORMALISED, cases[1].ec, 1.0, p), 0);
    const double d = std::hypot(4.0, 3.0);
    const std::array<double, 3> on_sphere = {1 + 2 * 4 / d, 2, 3 - 2 * 3 / d};
    EXPECT_NEAR(p[0], (5 + on_sphere[0]) / 2, 1e-14);
    EXPECT_NEAR(p[2], (1 + on_sphere[2]) / 2, 1e-14);
}
