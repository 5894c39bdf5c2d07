// The sphere and cylinder that NURBS forms stand for.
#include <gtest/gtest.h>

#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
class AnalyticParametersTest : public SurfaceFixture {};

// Builds a sphere of known size off the origin with a tilted axis, then reads its parameters back
// from the NURBS form alone. The axis (0, 0.6, 0.8) has length 1, so the first point expected at c
// - 3z is (1, -3.8, -1.9).
TEST_F(AnalyticParametersTest, SphereCentreAndRadius) {
    const double c[3] = {1, -2, 0.5}, z[3] = {0, 0.6, 0.8}, x[3] = {1, 0, 0};
    GDX_OUT out{};
    ASSERT_EQ(gdx__SphereToNurbSurf(0, model_, c, z, x, 3.0, &out), 0);
    GdxSurfPtr s(static_cast<gdx_nurb_surf*>(out.entity));
    double r = 0, centre[3], first[3];
    ASSERT_EQ(gdx__SphereParametersFromNurb(0, s.get(), &r, centre, first), 0);
    EXPECT_NEAR(r, 3.0, 1e-12);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(centre[k], c[k], 1e-12);
        EXPECT_NEAR(first[k], c[k] - 3 * z[k], 1e-14);  // the pole against the axis
    }
}

// The same cylinder, radius 2 and height 4, is presented in three layouts. The recovered axis ends
// and sizes must agree each time, and only the number of the straight direction changes: 2 when
// the rulings run along v, 1 when they run along u.
TEST_F(AnalyticParametersTest, CylinderAxisRadiusHeightAndRulings) {
    const double c[3] = {0, 1, 2}, top[3] = {0, 1, 6}, x[3] = {1, 0, 0};
    struct Case {
        const char* name;
        int elevate_v;  // raise the straight v direction above the circles' degree
        bool curve_in_v;
        int straight;
    };
    for (const Case& k :
         {Case{"rulings along v", 0, false, 2}, Case{"rulings of degree 3", 2, false, 2},
          Case{"circles along v", 0, true, 1}}) {
        SCOPED_TRACE(k.name);
        GDX_OUT out{};
        if (k.curve_in_v) {
            // The circle of radius 2 about c swept by 4 along z, the circle running in v.
            GDX_OUT cyl{};
            ASSERT_EQ(gdx__CylinderToNurbSurf(0, model_, x, 2.0, c, top, &cyl), 0);
            GdxSurfPtr tmp(static_cast<gdx_nurb_surf*>(cyl.entity));
            gdx_nurb_curve* circle = nullptr;
            GDX_OUT iso{};
            ASSERT_EQ(gdx_ExtractNurbIsoCurve(0, tmp.get(), model_, 0.0, &iso), 0);
            circle = static_cast<gdx_nurb_curve*>(iso.entity);
            const double vec[3] = {0, 0, 4};
            // Sweeping the circle about c by (0, 0, 4) ends at (0, 1, 6), which is top, so the
            // expectations below hold for this layout too.
            ASSERT_EQ(gdx__TabcylToNurbSurf(GDX_TABCYL_CURVE_IN_V, model_, vec, circle, &out), 0);
            mda_FreeEntity(0, circle);
        } else {
            ASSERT_EQ(gdx__CylinderToNurbSurf(0, model_, x, 2.0, c, top, &out), 0);
        }
        GdxSurfPtr s(static_cast<gdx_nurb_surf*>(out.entity));
        // Each call raises the degree by one, so two of them take the rulings from 1 to 3. The
        // straight direction then no longer has the lower degree and can't be told by degree
        // alone.
        for (int e = 0; e < k.elevate_v; ++e) ASSERT_EQ(gdx_ElevateSurfaceDegree(0, s.get()), 0);
        double r = 0, h = 0, a[3], b[3], first[3];
        int straight = 0;
        ASSERT_EQ(gdx__CylinderParametersFromNurb(0, s.get(), &r, &h, a, b, first, &straight), 0);
        EXPECT_EQ(straight, k.straight);
        EXPECT_NEAR(r, 2.0, 1e-12);
        EXPECT_NEAR(h, 4.0, 1e-12);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a[i], c[i], 1e-12);
            EXPECT_NEAR(b[i], top[i], 1e-12);
        }
    }
}
}  // namespace
