// Lengths of curves so far from the origin that the speed along them carries rounding noise which
// no subdivision settles: the measure still ends.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"

namespace {

class LengthFarFromOriginTest : public CurveGeometryTest {};

// Perimeter of the ellipse of radii 3 and 1 (complete elliptic integral, to 15 digits).
constexpr double kPerimeter = 13.364893220555258;

TEST_F(LengthFarFromOriginTest, EllipseFarAlongZEndsWithAFiniteLength) {
    // Beyond z = 1e14 the NURBS form's speed carries noise in z that no split removes, and every
    // piece would be split down to the deepest level; at 1.2e29 neighbouring doubles lie 1.7e13
    // apart. The noise only adds to the speed, so the length never falls short; the conic form
    // has exact depths and keeps its accuracy.
    const struct {
        const char* name;
        double z, accuracy;
    } cases[] = {
        {"at the origin, fine", 0, 1e-6},
        {"1e14, fine", 1e14, 1e-6},
        {"1.2e29, as the recognition asks", 123456789012345678901234567890.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR conic = Conic(GDX_ELLIPSE, {3, 1, 0, 0, c.z}, 0, 2 * std::numbers::pi);
        double len = -1;
        ASSERT_EQ(gdx_CurveGetLength(0, conic, 0, 2 * std::numbers::pi, c.accuracy, &len), 0);
        EXPECT_NEAR(len, kPerimeter, c.accuracy * 0.01 * kPerimeter);
        const MDA_PTR nurbs = NurbsOf(conic);
        double r[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, nurbs, r), 0);
        ASSERT_EQ(gdx_CurveGetLength(0, nurbs, r[0], r[1], c.accuracy, &len), 0);
        EXPECT_TRUE(std::isfinite(len));
        EXPECT_GE(len, kPerimeter * (1 - 1e-12));
        if (c.z == 0) {
            EXPECT_NEAR(len, kPerimeter, 1e-12 * kPerimeter);
        }
    }
}

}  // namespace
