// Planes of NURBS surfaces and the rough sizes that set sampling densities.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
// Net builds surfaces of degree 1 in both directions, so the control points lie on the surface and
// the expected planes and lengths can be worked out by hand from f(i, j).
class SurfaceSizeTest : public SurfaceFixture {
  protected:
    // A net of nu x nv Cartesian points given by f(i, j).
    template <class F>
    MDA_PTR Net(int nu, int nv, F f) {
        std::vector<double> net;
        // The u index runs fastest, the order in which NurbSurf takes its points.
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const auto p = f(i, j);
                net.insert(net.end(), {p[0], p[1], p[2], 1.0});
            }
        // Clamped knots for degree 1, n + 2 of them: n = 2 gives 0, 0, 1, 1 and n = 3 gives 0, 0,
        // 1, 2, 2.
        const auto knots = [](int n) {
            std::vector<double> k(2, 0.0);
            for (int i = 1; i < n - 1; ++i) k.push_back(i);
            k.insert(k.end(), 2, n - 1.0);
            return k;
        };
        return NurbSurf(1, 1, knots(nu), knots(nv), nu, nv, net, false);
    }
};

TEST_F(SurfaceSizeTest, PlanesOfNurbsSurfaces) {
    struct Case {
        const char* name;
        MDA_PTR s;
        int flag;
        double plane[4];
    };
    const double tilt = 2e-5;  // the diagonal's sine against the plane, about tilt / sqrt(2)
    // Flag 0 means the net is flat and the plane is filled in as normal and distance; flag 1 means
    // no plane, and the empty coefficients are not compared.
    const Case cases[] = {
        {"flat bilinear",
         Net(2, 2,
             [](int i, int j) {
                 return std::array<double, 3>{double(i), double(j), 2};
             }),
         0,
         {0, 0, 1, 2}},
        {"diagonal up",
         Net(2, 2,
             [&](int i, int j) {
                 return std::array<double, 3>{double(i), double(j), i * j * tilt * 2};
             }),
         1,
         {}},
        {"diagonal down",
         Net(2, 2,
             [&](int i, int j) {
                 return std::array<double, 3>{double(i), double(j), -i * j * tilt * 2};
             }),
         1,
         {}},
        {"two corners on one point",
         Net(2, 2,
             [](int i, int j) {
                 // Both points with j = 0 fall on the origin. All four lie in z = 0, and the
                 // answer expected is still flag 1.
                 return std::array<double, 3>{double(i * j), double(j), 0};
             }),
         1,
         {}},
        {"3 x 3 at z = 5",
         Net(3, 3,
             [](int i, int j) {
                 // The rows are skewed and unevenly spaced, so flatness is shown not to depend on
                 // a regular net.
                 return std::array<double, 3>{double(i), i + double(j) * j, 5};
             }),
         0,
         {0, 0, 1, 5}},
        {"3 x 3 bent",
         Net(3, 3,
             [](int i, int j) {
                 return std::array<double, 3>{double(i), double(j), 0.1 * i * j};
             }),
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockedSurf s(c.s);
        // Values that no case expects, so an output left unwritten is noticed.
        double plane[4] = {9, 9, 9, 9};
        int flag = -1;
        ASSERT_EQ(gdx__PlaneEqNurbSurf(0, s.surf(), plane, &flag), 0);
        EXPECT_EQ(flag, c.flag);
        for (int k = 0; c.flag == 0 && k < 4; ++k) EXPECT_NEAR(plane[k], c.plane[k], 1e-15);
    }
}

TEST_F(SurfaceSizeTest, RoughSizesFromTheNetAndFromSamples) {
    // Eight rows of one segment each, row j of length j + 1: rows 0, 2, 4, 6 and 7 are read.
    const MDA_PTR rows = Net(2, 8, [](int i, int j) {
        return std::array<double, 3>{double(i * (j + 1)), double(j), 0};
    });
    LockedSurf s(rows);
    double u = 0, v = 0;
    ASSERT_EQ(gdx__RoughSizeNurbSurf(0, s.surf(), &u, &v), 0);
    // Row j has length j + 1, so the five rows read have lengths 1, 3, 5, 7 and 8, with a mean of
    // 4.8.
    EXPECT_DOUBLE_EQ(u, (1 + 3 + 5 + 7 + 8) / 5.0);
    // The column i = 0 is straight up, 7 long. The column i = 1 moves by (1, 1) at each of its 7
    // steps, so it is 7 * sqrt(2) long.
    EXPECT_DOUBLE_EQ(v, (7 + 7 * std::sqrt(2.0)) / 2.0);

    // A negative height makes v unbounded, and the sizes are then the exact values 1 and -1 rather
    // than measured lengths.
    ASSERT_EQ(gdx__RoughSizeSurface(0, Cylinder(2.0, -1.0), &u, &v), 0);
    EXPECT_EQ(u, 1.0);
    EXPECT_EQ(v, -1.0);
    ASSERT_EQ(gdx__RoughSizeSurface(0, Cylinder(2.0, 3.0), &u, &v), 0);
    // Eight chords of 2 r sin(pi / 8) each make 16 r sin(pi / 8), about 12.25 for r = 2, against
    // 12.57 for the true circle.
    EXPECT_NEAR(u, 16 * 2.0 * std::sin(3.141592653589793 / 8), 1e-13);  // the octagon
    EXPECT_NEAR(v, 3.0, 1e-13);
}
}  // namespace
