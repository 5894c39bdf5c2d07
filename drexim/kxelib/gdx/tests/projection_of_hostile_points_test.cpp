// Projection of points every direction of which is as close as another (axes, centres, the
// tube's own circle) and of points that are not numbers.
#include <cmath>
#include <limits>

#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mpm/mpm.h"

namespace {
constexpr double kPiProjectionOfHostilePoints = M_PI;

class HostileProjection : public SurfaceFixture {};

// Where a whole circle of feet is equally near, the free angle is expected to be 0, so the answer
// is repeatable. On the torus axis that free angle is v, while u is fixed at pi by the distance;
// on the tube circle it is u.
TEST_F(HostileProjection, PointsOnAxesTakeTheFirstDirection) {
    const double a = 0.5, t = std::tan(a);
    // The cone's apex lies at height -1/t, about -1.83, below the start of the bounded cone, so
    // its row expects the end v = 0 and the foot (1, 0, 0), not the apex itself.
    const struct {
        const char* what;
        MDA_PTR s;
        std::array<double, 3> P;
        double u, v;
        std::array<double, 3> foot;
    } cases[] = {
        {"cylinder axis inside", Cylinder(1.5, 4), {0, 0, 2}, 0.0, 2.0, {1.5, 0, 2}},
        {"unbounded cylinder axis", Cylinder(1.5, -1), {0, 0, -7}, 0.0, -7.0, {1.5, 0, -7}},
        // The foot of (0, 0, 1) on the ruling through (1, 0, 0) along (tan a, 0, 1).
        {"cone axis", Cone(1, a, 3), {0, 0, 1}, 0.0, (1 - t) / (1 + t * t),
         {1 + t * (1 - t) / (1 + t * t), 0, (1 - t) / (1 + t * t)}},
        {"cone apex", Cone(1, a, 3), {0, 0, -1 / t}, 0.0, 0.0, {1, 0, 0}},
        {"sphere pole axis", Sphere(2), {1, 2, 9}, 0.0, kPiProjectionOfHostilePoints / 2, {1, 2, 5}},
        // On the axis of a torus the inner equator is nearest, at the tube angle pi.
        {"torus axis", Torus(5, 1), {0, 0, 0}, kPiProjectionOfHostilePoints, 0.0, {4, 0, 0}},
        {"torus tube circle", Torus(5, 1), {5, 0, 0}, 0.0, 0.0, {6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No row expects -1, so a parameter left unwritten fails the checks below.
        double q[3], u = -1, v = -1;
        ASSERT_EQ(gdx_ProjectPointSurface(0, c.s, c.P.data(), 0, 0, 20, q, &u, &v), 0);
        // Doubles near 7 are about 9e-16 apart, so 1e-15 allows the parameters one rounding step
        // there; the foot gets ten times as much.
        EXPECT_NEAR(u, c.u, 1e-15);
        EXPECT_NEAR(v, c.v, 1e-15);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], c.foot[k], 1e-14) << k;
    }
}

TEST_F(HostileProjection, PointsThatAreNotNumbersAreRefused) {
    const MDA_PTR kinds[] = {Sphere(2), Cylinder(1.5, 4), Plane(3, 2), Torus(5, 1), Wavy(false),
                             Ext(Line({0, 0, 0}, {1, 0, 0}), {0, 0, 1}, 3)};
    // One bad coordinate is enough for refusal, and each position is tried once. NaN makes ordered
    // comparisons false, so a plain range test can miss it.
    const std::array<double, 3> points[] = {
        {NAN, 0, 0}, {0, std::numeric_limits<double>::infinity(), 0}, {0, 0, -HUGE_VAL}};
    for (const MDA_PTR s : kinds)
        for (const auto& P : points)
            for (const int options : {0, int(GDX_EVAL_NORMALISED), int(GDX_SURF_PROJ_SEARCH)}) {
                double q[3], u, v;
                // Reset before each call, or the code left by the previous refusal would satisfy
                // the check.
                mpm__LastError = 0;
                EXPECT_EQ(gdx_ProjectPointSurface(options, s, P.data(), 0, 0, 20, q, &u, &v),
                          GDX_BADDATA);
                EXPECT_EQ(mpm__LastError, GDX_BADDATA);
            }
}

TEST_F(HostileProjection, SurfacesWhoseSizesAreNotNumbersAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        MDA_PTR s;
    } cases[] = {
        {"cylinder radius", Cylinder(nan, 4)},
        {"cone angle", Cone(1, nan, 2)},
        {"sphere radius", Sphere(HUGE_VAL)},
        {"torus major radius", Torus(nan, 1)},
    };
    // The point is finite, so only the surface's own size can cause the refusal.
    const double P[3] = {0.3, 0.2, 0.1};
    for (const auto& c : cases)
        for (const int options : {0, int(GDX_EVAL_NORMALISED)}) {
            SCOPED_TRACE(c.what);
            // 7 marks both outputs: a refused call must leave the caller's u and v as they were.
            double q[3], u = 7, v = 7;
            mpm__LastError = 0;
            EXPECT_EQ(gdx_ProjectPointSurface(options, c.s, P, 0, 0, 20, q, &u, &v), GDX_BADDATA);
            EXPECT_EQ(mpm__LastError, GDX_BADDATA);
            EXPECT_EQ(u, 7);
            EXPECT_EQ(v, 7);
        }
}

}  // namespace
