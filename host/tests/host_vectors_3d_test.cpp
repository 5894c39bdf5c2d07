// The 3-vector routines of the drawing routines, results written over their inputs included.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "host/kernel/vectors_3d.h"

namespace {

using V = std::array<double, 3>;

TEST(Vectors3d, SumsProductsAndDistances) {
    const V a{1, 2, 3}, b{4, -5, 6};
    const double s = 2, t = -1;
    V r{};
    uv3cros(a.data(), b.data(), r.data());
    EXPECT_EQ(r, (V{27, 6, -13}));
    // The first vector has no factor: r = a + s b + t c, with a passed again as c.
    uv3esum(a.data(), &s, b.data(), &t, a.data(), r.data());
    EXPECT_EQ(r, (V{8, -10, 12}));  // a + 2b - a
    uv3midp(a.data(), b.data(), r.data());
    EXPECT_EQ(r, (V{2.5, -1.5, 4.5}));
    EXPECT_DOUBLE_EQ(uv3dist(a.data(), b.data()), std::sqrt(9.0 + 49 + 9));
    // A result may be an input.
    V p = a;
    uv3lsum(p.data(), &s, b.data(), p.data());
    EXPECT_EQ(p, (V{9, -8, 15}));
    p = a;
    // Each component needs the old inputs. Were x = 27 stored first, y would become 3*4 - 27*6 =
    // -150 and not 3*4 - 1*6 = 6.
    uv3cros(p.data(), b.data(), p.data());
    EXPECT_EQ(p, (V{27, 6, -13}));
}

TEST(Vectors3d, AVectorShorterThanTheToleranceHasNoUnit) {
    const V v{3, 0, 4}, tiny{1e-9, 0, 0};
    V u{};
    double len = 0;
    const double tol = 1e-6;
    EXPECT_EQ(uv3norm(v.data(), u.data(), &tol, &len), 0);
    EXPECT_EQ(u, (V{0.6, 0, 0.8}));
    EXPECT_DOUBLE_EQ(len, 5);
    // u still holds the unit vector from the call above, so the zeros show that a refusal
    // overwrites it.
    EXPECT_EQ(uv3norm(tiny.data(), u.data(), &tol, &len), 1);
    EXPECT_EQ(u, (V{0, 0, 0}));
    // Here 1 means that the points coincide within the tolerance, whereas for uv3norm it means
    // failure.
    EXPECT_EQ(uv3dupp(v.data(), v.data(), &tol), 1);
    EXPECT_EQ(uv3dupp(v.data(), tiny.data(), &tol), 0);
}

}  // namespace
