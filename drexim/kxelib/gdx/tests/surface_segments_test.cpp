// Natural segments of surfaces, plane coefficients and unbounded directions.
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceSegments = SurfaceFixture;

// Returns the segment counts as (u, v). Both start at -1, so a count that is never written cannot
// pass for a real one. The surface is locked here, so callers should have released their own lock
// first.
std::pair<int, int> Segs(MDA_PTR s) {
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, s, &e), 0);
    int u = -1, v = -1;
    EXPECT_EQ(gdx_GetSurfaceNumSegs(0, e, &u, &v), 0);
    mda_UnlockEntity(0, s);
    return {u, v};
}
}  // namespace

TEST_F(SurfaceSegments, NurbsSpansInsideTheBounds) {
    // Only the knots and bounds matter here, so all 40 numbers (5 * 2 points of 4) are simply 1.
    // The inner u knot at 0.5 makes two spans.
    const MDA_PTR s = NurbSurf(3, 1, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 1, 1}, 5, 2,
                               std::vector<double>(40, 1.0), false);
    const struct {
        double lo, hi;
        // A span counts when the bounds cover part of it: 0.2 to 0.8 crosses the knot and gives 2,
        // while 0 to 0.5 merely ends on it and gives 1.
        int segs;
    } cases[] = {{0, 1, 2}, {0, 0.5, 1}, {0.2, 0.8, 2}, {0.5, 1, 1}, {0.6, 0.7, 1}};
    for (const auto& c : cases) {
        {
            // The block ends the lock before Segs locks the same surface.
            LockedSurf lock(s);
            lock.surf()->u_bounds[0] = c.lo, lock.surf()->u_bounds[1] = c.hi;
        }
        EXPECT_EQ(Segs(s), std::pair(c.segs, 1)) << c.lo << " .. " << c.hi;
    }
}

TEST_F(SurfaceSegments, KindsAndSweeps) {
    const MDA_PTR line = Line({1, 0, 0}, {2, 0, 1});
    const MDA_PTR bent = Bent();  // two spans
    EXPECT_EQ(Segs(Plane(1, 1)), std::pair(1, 1));
    EXPECT_EQ(Segs(Cylinder(1, 2)), std::pair(4, 1));
    EXPECT_EQ(Segs(Cone(1, 0.2, 2)), std::pair(4, 1));
    EXPECT_EQ(Segs(Sphere(1)), std::pair(4, 4));
    EXPECT_EQ(Segs(Torus(3, 1)), std::pair(4, 4));
    EXPECT_EQ(Segs(Wavy(false)), std::pair(2, 2));
    EXPECT_EQ(Segs(Ext(bent, {0, 0, 1}, 2)), std::pair(2, 1));
    // The line has one span and the bent curve two; the ruled surface takes two.
    EXPECT_EQ(Segs(Ruled(line, bent, 0)), std::pair(2, 1));
    EXPECT_EQ(Segs(OffsetSurf(Wavy(true), 0.1)), std::pair(2, 2));
    // The trim covers one radian each way, yet the count is that of the whole base sphere.
    EXPECT_EQ(Segs(RectTrim(Sphere(2), 0, 1, 1, 0, 1, 1)), std::pair(4, 4));
    // One segment for each quarter turn begun: 4.0 / (pi / 2) is about 2.55 and gives 3, and a
    // sweep 1e-6 past a quarter already gives 2.
    const struct {
        double sweep;
        int segs;
    } sweeps[] = {{2 * M_PI, 4}, {M_PI / 2, 1}, {M_PI / 2 + 1e-6, 2}, {M_PI, 2}, {4.0, 3}};
    for (const auto& c : sweeps)
        EXPECT_EQ(Segs(Rev(bent, {0, 0, 0}, {0, 0, 1}, 0.5, 0.5 + c.sweep)), std::pair(2, c.segs))
            << c.sweep;
}

TEST_F(SurfaceSegments, PlaneCoefficients) {
    auto* p = Analytic<gdx_plane>(GDX_PLANE_TF, {3, -2, 5}, {0, 0, 1}, {1, 0, 0});
    double c[4];
    ASSERT_EQ(gdx_GetPlaneCoeffs(0, p, c), 0);
    // The coefficients are the unit normal and its dot product with a point of the plane: (0, 0,
    // 1) with (3, -2, 5) gives 5. The fourth number is thus the right-hand side of the equation,
    // not its negative.
    EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{0, 0, 1, 5}));
    std::copy_n(std::array{0.6, 0.8, 0.0}.data(), 3, p->axis_vec);
    ASSERT_EQ(gdx_GetPlaneCoeffs(0, p, c), 0);
    EXPECT_NEAR(c[3], 0.6 * 3 - 0.8 * 2, 1e-15);
    mda_FreeEntity(0, p);
}

TEST_F(SurfaceSegments, UnboundedDirections) {
    // A negative size marks a direction as unbounded. It may be u or v on a plane, and is v for
    // the cylinder and the extrusion.
    const struct {
        MDA_PTR s;
        int u, v;
    } cases[] = {
        {Plane(-1, 10), 1, 0},
        {Plane(3, -2), 0, 1},
        {Cylinder(1, -1), 0, 1},
        {Cone(1, 0.3, 4), 0, 0},
        {Ext(Line({0, 0, 0}, {1, 0, 0}), {0, 0, 1}, -1), 0, 1},
        {Sphere(1), 0, 0},
        {Wavy(false), 0, 0},
    };
    for (const auto& c : cases) {
        int u = -1, v = -1;
        ASSERT_EQ(gdx_SurfaceIsInfinite(0, c.s, &u, &v), 0);
        EXPECT_EQ(std::pair(u, v), std::pair(c.u, c.v));
    }
}
