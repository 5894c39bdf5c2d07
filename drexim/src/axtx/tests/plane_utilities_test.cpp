// The object coordinate system of an extrusion direction and the test for the Z axis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"

namespace {

TEST(ArbitraryAxes, RowsAreTheObjectAxesOfTheDirection) {
    const double s = 1.0 / std::sqrt(3.0);
    const struct {
        std::array<double, 3> extrusion;
        std::array<double, 9> rows;  // X, Y and Z axes
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{0, 0, -1}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        {{0, 0, 7}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},  // made a unit vector first
        // Both components below 1/64: X still comes from world Y.
        {{0.01, 0, 1},
         {1 / std::sqrt(1.0001), 0, -0.01 / std::sqrt(1.0001), 0, 1, 0, 0.01 / std::sqrt(1.0001), 0,
          1 / std::sqrt(1.0001)}},
        // Otherwise from world Z: X = Z x N, Y = N x X.
        {{1, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
        {{1, 1, 1},
         {-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0, -1 / std::sqrt(6.0), -1 / std::sqrt(6.0),
          2 / std::sqrt(6.0), s, s, s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extrusion[0] << " " << c.extrusion[1] << " "
                                        << c.extrusion[2]);
        double n[3] = {c.extrusion[0], c.extrusion[1], c.extrusion[2]}, m[12];
        ASSERT_EQ(axtx_ArbitraryAxisAlgorithm(n, m), 0);
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[4 * r + k], c.rows[3 * r + k], 1e-15) << r << k;
            EXPECT_EQ(m[4 * r + 3], 0.0);
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], c.rows[6 + k], 1e-15);
    }
    double zero[3] = {0, 0, 0}, m[12];
    EXPECT_NE(axtx_ArbitraryAxisAlgorithm(zero, m), 0);
}

TEST(ArbitraryAxes, ZAxisEitherWayUp) {
    const struct {
        std::array<double, 3> extrusion;
        int planar;
    } cases[] = {
        {{0, 0, 1}, 1}, {{0, 0, -5}, 1}, {{0, 0, 0}, 1}, {{1, 0, 0}, 0},
        {{0.01, 0, 1}, 0}, {{1e-7, 0, -1}, 1},  // within the point tolerance of the axis
    };
    for (const auto& c : cases) {
        double n[3] = {c.extrusion[0], c.extrusion[1], c.extrusion[2]};
        EXPECT_EQ(axtx__IsXYPlanar(n), c.planar) << c.extrusion[0] << " " << c.extrusion[2];
    }
}

}  // namespace
