// Pole edges of NURBS surfaces from their control nets: on the knot range's ends only, and judged
// on the clamped net.
#include <cmath>

#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
using SurfacePolesTest = SurfaceFixture;
}  // namespace

TEST_F(SurfacePolesTest, CollapsedEdgesOfTheClampedNet) {
    // Uniform cubic in u over knots 0 .. 12 (range [3, 9]), linear in v, 9 x 3 points. At u = 9
    // the last three columns weigh 1/6, 2/3, 1/6: with the offsets (1, 0, -1) of b_j the edge is
    // one point although the last column itself is not.
    const auto net = [](double spread) {
        std::vector<double> n;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 9; ++i) {
                const double c = i == 6 ? 1 : i == 8 ? -1 : 0;
                const double b = (i >= 6 ? spread : 1.0) * j;
                n.insert(n.end(), {double(i), c * b + (i < 6 ? b : 0.0), 0.1 * i * i, 1});
            }
        return n;
    };
    std::vector<double> uk;
    for (int i = 0; i <= 12; ++i) uk.push_back(i);
    const struct {
        const char* name;
        double spread;
        bool inside;  // u bounds inside the knot range
        int flags;
    } cases[] = {
        {"edge u = u_max a pole", 1.0, false, 2},
        {"bounds short of the knot range", 1.0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockedSurf s(NurbSurf(3, 1, uk, {0, 0, 0.5, 1, 1}, 9, 3, net(c.spread), false));
        if (c.inside) s.surf()->u_bounds[1] = 8.5;
        int answers[4] = {7, 7, 7, 7};
        EXPECT_EQ(gdx__FlagPolesOfNurbSurf(0, s.surf(), answers), c.flags != 0 ? 1 : 0);
        EXPECT_EQ(answers[1], c.flags == 2 ? 1 : 0);
        EXPECT_EQ(answers[0] + answers[2] + answers[3], 0);
        // The surface itself is unchanged by the test.
        EXPECT_EQ(s.surf()->u_knots[0], 0.0);
        if (!c.inside) {
            double a[3], b[3];
            ASSERT_EQ(gdx__EvalSurfacePnt(0, s.surf(), 9.0, 0.0, a), 0);
            ASSERT_EQ(gdx__EvalSurfacePnt(0, s.surf(), 9.0, 1.0, b), 0);
            EXPECT_NEAR(mth_GetDistance(3, a, b), 0.0, 1e-12);
        }
    }
}
