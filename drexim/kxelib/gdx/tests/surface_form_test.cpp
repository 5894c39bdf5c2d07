// The form a NURBS surface shows, for the exact forms built from each kind and for near misses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
class SurfaceFormTest : public SurfaceFixture {
  protected:
    // Takes over c: its closed flag is overwritten and it is freed after the conversion, so the
    // caller must not use it again. The sweep direction leans in x, so a curve in the xy plane is
    // not extruded at right angles to it.
    MDA_PTR Swept(gdx_nurb_curve* c, bool closed = false) {
        c->closed = closed;
        const double vec[3] = {0.5, 0, 4};
        GDX_OUT out{};
        EXPECT_EQ(gdx__TabcylToNurbSurf(GDX_CONVERT_ENTER, model_, vec, c, &out), 0);
        mda_FreeEntity(0, c);
        return out.db_ptr;
    }
    MDA_PTR Converted(MDA_PTR s) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, s, model_, 1e-6, 2, 2, 10, &out),
                  0);
        return out.db_ptr;
    }
};

TEST_F(SurfaceFormTest, ExactFormsAreRecognised) {
    const double h = std::sqrt(2.0) / 2;
    std::vector<double> circle;
    const double dirs[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                               {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    // Eight directions around a square, with the first repeated to close the curve. The odd ones
    // are the square's corners and carry weight cos 45 degrees, which makes each group of three
    // points an exact quarter circle.
    for (int i = 0; i < 9; ++i)
        circle.insert(circle.end(), {dirs[i][0], dirs[i][1], 0, i % 2 ? h : 1});
    // Nine points of degree 2 need 12 knots. The inner ones are double where one quarter arc meets
    // the next.
    const std::vector<double> quarters = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    const std::vector<double> cubic = {0, 0, 0, 0, 1, 1, 1, 1};
    struct Case {
        const char* name;
        MDA_PTR s;
        int plain, revolved;  // without options, with 0x400
    };
    // Several rows differ in one respect only. The first cone has radius 1.5 - 0.5 * 3 = 0 at its
    // top and gives 3, while the frustum stops short of an apex and gives 6. The two cubics differ
    // in their weights, and the circle gives 2 when full but 6 as a quarter. Option 0x400 turns 2,
    // 3, 4 and 5 into 6 and leaves the other forms alone.
    const Case cases[] = {
        {"sphere", Converted(Sphere(2.0)), 4, 6},
        {"torus", Converted(Torus(5.0, 1.0)), 5, 6},
        {"cylinder", Converted(Cylinder(2.0, 3.0)), 2, 6},
        {"cone to its apex", Converted(Cone(1.5, std::atan(-0.5), 3.0)), 3, 6},
        {"frustum", Converted(Cone(1.5, 0.3, 3.0)), 6, 6},
        {"extruded cubic",
         Swept(NurbsInMemory(3, cubic, {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 1, 1, 3, 0, 0, 1})), 7, 7},
        {"extruded rational cubic",
         Swept(NurbsInMemory(3, cubic, {0, 0, 0, 1, 1, 2, 0, 0.5, 2, -1, 1, 2, 3, 0, 0, 1})), 8, 8},
        {"extruded quarter circle",
         Swept(NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 1, 0, h, 0, 1, 0, 1})), 6, 6},
        {"extruded full circle", Swept(NurbsInMemory(2, quarters, circle), true), 2, 6},
        {"flat bilinear", Converted(Plane(2, 3)), 1, 1},
        {"wavy", Wavy(false), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int form = -1;
        ASSERT_EQ(gdx__GetNurbSurfForm(0, c.s, &form), 0);
        EXPECT_EQ(form, c.plain);
        ASSERT_EQ(gdx__GetNurbSurfForm(0x400, c.s, &form), 0);
        EXPECT_EQ(form, c.revolved);
    }
    int form = -1;
    // With 0x200 the surface that gave 0 above gives 9, but only when its weights are all equal;
    // the rational one stays at 0.
    ASSERT_EQ(gdx__GetNurbSurfForm(0x200, Wavy(false), &form), 0);
    EXPECT_EQ(form, 9);
    ASSERT_EQ(gdx__GetNurbSurfForm(0x200, Wavy(true), &form), 0);
    EXPECT_EQ(form, 0);
}

// A bilinear patch whose fourth corner leaves the plane is no plane: 9 when asked with any
// option, else 0; within the angle tolerance, on either side, it is one.
TEST_F(SurfaceFormTest, BilinearPatchesNearAPlane) {
    // Lifting one corner of the unit square by z tilts the normal there by about z * sqrt(2). Half
    // the tolerance gives 0.71 of it and three times gives 4.2, so the cases keep clear of the
    // limit on both sides.
    const double tol = gdx_Tol(ANGLE_TOL);
    struct Case {
        double z;
        int options, form;
    };
    for (const Case& c : {Case{1.0, 0, 0}, Case{1.0, 0x1000, 9}, Case{-1.0, 1, 9},
                          Case{0.5 * tol, 0, 1}, Case{-0.5 * tol, 0, 1}, Case{3 * tol, 0, 0}}) {
        const MDA_PTR s = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                   {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, c.z, 1}, false);
        int form = -1;
        ASSERT_EQ(gdx__GetNurbSurfForm(c.options, s, &form), 0);
        EXPECT_EQ(form, c.form) << c.z << " " << c.options;
    }
    // A cylinder record is not a NURBS surface, so the call fails and must leave the 77 in place.
    int form = 77;
    EXPECT_EQ(gdx__GetNurbSurfForm(0, Cylinder(1.0, 2.0), &form), GDX_BADDATA);
    EXPECT_EQ(form, 77);
}
}  // namespace
