// Closed flags of NURBS surfaces from their boundary curves.
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceClosedFlagsTest = SurfaceFixture;

TEST_F(SurfaceClosedFlagsTest, BoundaryCurvesDecide) {
    const double h = std::sqrt(0.5);
    // Full cylinder of radius 1, z from 0 to 1: circle in u, line in v.
    std::vector<double> cyl;
    const double circle[9][3] = {{1, 0, 1}, {1, 1, h},   {0, 1, 1},  {-1, 1, h}, {-1, 0, 1},
                                 {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
    for (int j = 0; j < 2; ++j)
        for (const auto& c : circle) cyl.insert(cyl.end(), {c[0], c[1], double(j), c[2]});
    const std::vector<double> uk = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    // Linear both ways, 3 x 3: the columns at u = 0 and u = 1 share rows 0 and 1 only.
    const std::vector<double> part = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1,   // row v = 0
                                      0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1,   // row v = 0.5
                                      0, 2, 0, 1, 1, 2, 0, 1, 0, 2, 5, 1};  // row v = 1
    // The column at u = 1 runs against the one at u = 0.
    const std::vector<double> reversed = {0, 0, 0, 1, 0, 1, 0, 1,  //
                                          0, 1, 0, 1, 0, 0, 0, 1};
    const struct {
        const char* name;
        MDA_PTR s;
        double v1;  // upper v bound
        int u_closed, v_closed;
    } cases[] = {
        {"cylinder", NurbSurf(2, 1, uk, {0, 0, 1, 1}, 9, 2, cyl, true), 1, 1, 0},
        {"columns differ in the last row", NurbSurf(1, 1, {0, 0, 0.5, 1, 1}, {0, 0, 0.5, 1, 1},
                                                      3, 3, part, false),
         1, 0, 0},
        {"compared only up to the v bound", NurbSurf(1, 1, {0, 0, 0.5, 1, 1}, {0, 0, 0.5, 1, 1},
                                                       3, 3, part, false),
         0.5, 1, 0},
        {"same points, reversed", NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, reversed, false),
         1, 0, 0},
    };
    for (const auto& c : cases) {
        LockedSurf s(c.s);
        s.surf()->v_bounds[1] = c.v1;
        s.surf()->u_closed = s.surf()->v_closed = 7;
        ASSERT_EQ(gdx_SetNurbSurfClosedFlags(0, s.surf(), 1e-9), 0) << c.name;
        EXPECT_EQ(s.surf()->u_closed, c.u_closed) << c.name;
        EXPECT_EQ(s.surf()->v_closed, c.v_closed) << c.name;
    }
}
}  // namespace
