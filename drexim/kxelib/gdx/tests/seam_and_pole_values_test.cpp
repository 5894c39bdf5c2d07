/*
 * Checks how parameters are settled for a boundary point where the surface leaves one of them free
 * or two-valued: on a sphere's pole edges and on a cylinder's seam. Both tests hand
 * gdx__GenModelToParmBndyUtility a starting (u, v), a direction and a reference pair, then compare
 * what it writes back. Nothing carries over between calls, since u, v and flags are set afresh
 * before each one.
 */
#include <cmath>
#include <numbers>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

class BoundaryValueTest : public ParmSpaceTest {};

// A curve leaving the south pole of a sphere along longitude phi, or arriving there along it,
// gets u = phi; without a tangent the reference decides.
TEST_F(BoundaryValueTest, OnAPoleEdgeTheTangentSettlesTheFreeParameter) {
    const MDA_PTR sphere = Sphere(3);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, sphere, b), 0);
    for (const double phi : {0.3, 2.0, 4.5}) {
        const double out[3] = {std::cos(phi), std::sin(phi), 0.0};
        const double in[3] = {-out[0], -out[1], 0.0};
        struct Case {
            int options;
            const double* dir;
        };
        for (const Case& c : {Case{0, out}, Case{GDX_PARM_ARRIVING, in}}) {
            // Start and reference u are both 1.0, so neither can pass for a phi of 0.3, 2.0 or
            // 4.5.
            double u = 1.0, v = b[2];
            int flags[4] = {-1, 0, 0, 0};
            ASSERT_EQ(gdx__GenModelToParmBndyUtility(c.options, sphere, &u, &v, c.dir, 1.0, v,
                                                     flags),
                      0);
            // Newton stops once |tangent x S_v| is within MODEL_SPACE_PNT_TOL, |S_v| being 3.
            EXPECT_NEAR(u, phi, gdx_Tol(MODEL_SPACE_PNT_TOL) / 3) << phi << " " << c.options;
            EXPECT_EQ(v, b[2]);
            // With flags[0] and flags[2] both 1, a sum of 2 leaves the other two adding up to 0.
            EXPECT_EQ(flags[0] + flags[1] + flags[2] + flags[3], 2);
            EXPECT_EQ(flags[0], 1);
            EXPECT_EQ(flags[2], 1);
        }
    }
    double u = 1.0, v = b[3];
    int flags[4] = {-1, 0, 0, 0};
    const double none[3] = {0, 0, 0};
    ASSERT_EQ(gdx__GenModelToParmBndyUtility(0, sphere, &u, &v, none, 2.5, b[3], flags), 0);
    EXPECT_EQ(u, 2.5);
}

TEST_F(BoundaryValueTest, OnASeamTheTangentOrTheReferencePicksTheBound) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const double two_pi = 2 * pi;
    // At u = 0 the tangent (0, -1, 0) runs towards decreasing u.
    const double back[3] = {0, -1, 0}, up[3] = {0, 0, 1};
    struct Case {
        const char* name;
        double u;
        const double* dir;
        int options;
        double ref_u, expect;
    };
    // The first row's reference 1.0 is nearer 0, yet the tangent wins and gives 2 pi. Along the
    // seam distance decides: 5.0 is about 1.28 from 2 pi. From pi both bounds are equally far, and
    // 0.0 is expected.
    const Case cases[] = {
        {"leaving backwards from u_min", 0.0, back, 0, 1.0, two_pi},
        {"arriving backwards at u_min", 0.0, back, GDX_PARM_ARRIVING, 1.0, 0.0},
        {"along the seam, reference near u_max", 0.0, up, 0, 5.0, two_pi},
        {"along the seam, reference near u_min", two_pi, up, 0, 1.0, 0.0},
        {"along the seam, reference midway", 0.0, up, 0, pi, 0.0},
        {"taken as open", 0.0, back, GDX_PARM_OPEN, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        double u = c.u, v = 2.0;
        int flags[4] = {-1, 0, 0, 0};
        ASSERT_EQ(gdx__GenModelToParmBndyUtility(c.options, cylinder, &u, &v, c.dir, c.ref_u, 2.0,
                                                 flags),
                  0)
            << c.name;
        EXPECT_EQ(u, c.expect) << c.name;
        EXPECT_EQ(v, 2.0) << c.name;
    }
}
}  // namespace
