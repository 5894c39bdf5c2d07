// Conversions between surface kinds: analytic surfaces as revolved surfaces, reversed copies and
// rectangular trimmed surfaces as plain surfaces; the points stay where they were.
#include <cmath>

#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceConversionEntriesTest = SurfaceFixture;

// Reads the type and form of an entity and packs them with ddf_MakeTF, so the result compares
// directly with the GDX_..._TF constants. A failed read is recorded as a test failure, and the
// packing then goes on with whatever the two zero-initialised values hold.
MDA_TF KindOf(MDA_PTR p) {
    int type = 0, form = 0;
    EXPECT_EQ(mda_ReadTypeForm(p, &type, &form), 0);
    return ddf_MakeTF(type, form);
}
}  // namespace

// The check needs no knowledge of how the revolved surface is parametrised: its points are put
// into the implicit equation of the source surface.
TEST_F(SurfaceConversionEntriesTest, AnalyticSurfacesBecomeRevolvedSurfaces) {
    // Each point of the revolved surface satisfies the analytic surface's equation.
    const struct {
        const char* name;
        MDA_PTR s;
        // Zero on the surface. For the cone the expected radius grows with height: at z = 2 it is
        // 1.5 + 2 * tan(0.3), about 2.119.
        double (*residual)(const double* p);
    } cases[] = {
        {"cylinder", Cylinder(2, 5), [](const double* p) { return std::hypot(p[0], p[1]) - 2.0; }},
        {"cone", Cone(1.5, 0.3, 4),
         [](const double* p) { return std::hypot(p[0], p[1]) - (1.5 + p[2] * std::tan(0.3)); }},
        {"sphere", Sphere(3),
         [](const double* p) { return std::hypot(p[0] - 1, p[1] - 2, p[2] - 3) - 3.0; }},
        {"torus", Torus(5, 1.5),
         [](const double* p) { return std::hypot(std::hypot(p[0], p[1]) - 5.0, p[2]) - 1.5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MDA_PTR rev = 0;
        ASSERT_EQ(gdx_AnalyticToRevSurf(0, c.s, &rev), 0);
        EXPECT_EQ(KindOf(rev), GDX_REV_SURF_TF);
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, rev, b), 0);
        // The full turn is expected in v, whereas the analytic cylinder, cone and sphere carry
        // their angle in u.
        EXPECT_NEAR(b[3] - b[2], 2 * M_PI, 1e-15);
        // A 9 by 9 grid with both ends of both ranges, so the seam and the sphere's poles are
        // sampled too.
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                double p[3];
                ASSERT_EQ(gdx_EvalSurfacePnt(0, rev, b[0] + i / 8.0 * (b[1] - b[0]),
                                             b[2] + j / 8.0 * (b[3] - b[2]), p),
                          0);
                EXPECT_NEAR(c.residual(p), 0.0, 1e-13);
            }
    }
    // Starts nonzero so that the final check for 0 shows the output being cleared on refusal. A
    // negative top parameter makes the cylinder or cone unbounded.
    MDA_PTR rev = 7;
    EXPECT_EQ(gdx_AnalyticToRevSurf(0, Cylinder(2, -1), &rev), GDX_UNBOUNDEDCYLINDER);
    EXPECT_EQ(gdx_AnalyticToRevSurf(0, Cone(1, 0.2, -1), &rev), GDX_UNBOUNDEDCONE);
    EXPECT_EQ(gdx_AnalyticToRevSurf(0, Plane(1, 1), &rev), GDX_ENTITYNOTSUPPORTED);
    EXPECT_EQ(rev, 0u);
}

TEST_F(SurfaceConversionEntriesTest, ReversedCopiesLeaveTheirSourceAlone) {
    const MDA_PTR nurbs = Wavy(true);
    MDA_PTR copy = 0;
    ASSERT_EQ(gdx_SurfaceToReverseSurface(GDX_REVERSE_U, nurbs, &copy), 0);
    ASSERT_NE(copy, nurbs);
    for (const double u : {0.0, 0.3, 0.75, 1.0})
        for (const double v : {1.0, 2.2, 3.0}) {
            double a[3], b[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, nurbs, u, v, a), 0);
            // The copy keeps the range 0 to 1 in u, so the source at 0.3 is met by the copy at
            // 0.7. A source reversed along with its copy would not match here.
            ASSERT_EQ(gdx_EvalSurfacePnt(0, copy, 1.0 - u, v, b), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-14 * (1 + std::fabs(a[k])));
        }
    // A reversed sphere comes back as a revolved surface, while the source must still be a sphere.
    const MDA_PTR sphere = Sphere(2);
    ASSERT_EQ(gdx_SurfaceToReverseSurface(GDX_REVERSE_V, sphere, &copy), 0);
    EXPECT_EQ(KindOf(copy), GDX_REV_SURF_TF);
    EXPECT_EQ(KindOf(sphere), GDX_SPHERE_TF);
    // With no direction asked the call succeeds but yields no entity, and the handle left from the
    // previous call is overwritten with 0.
    ASSERT_EQ(gdx_SurfaceToReverseSurface(0, sphere, &copy), 0);
    EXPECT_EQ(copy, 0u);
}

TEST_F(SurfaceConversionEntriesTest, TrimmedSurfacesRunTheWayTheirTrimRuns) {
    // The trim runs in u from 0.8 down to 0.2 against its base, so the fraction 0.1 lies at base u
    // = 0.8 - 0.06 = 0.74.
    const MDA_PTR trim = RectTrim(Wavy(false), 0.8, 0.2, 0, 1.0, 3.0, 1);
    int reparm = -1;
    MDA_PTR plain = 0;
    ASSERT_EQ(gdx_ConvertRTSToSurface(0, trim, model_, 1e-2, &reparm, &plain), 0);
    EXPECT_EQ(KindOf(plain), GDX_NURB_SURF_TF);
    // Equal fractions of the two ranges must give equal points, which leaves the plain surface
    // free to have other natural bounds.
    for (const double a : {0.0, 0.1, 0.5, 0.9, 1.0})
        for (const double b : {0.0, 0.4, 1.0}) {
            double p[3], q[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, trim, a, b, p), 0);
            ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, plain, a, b, q), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-14 * (1 + std::fabs(p[k])));
        }
}
