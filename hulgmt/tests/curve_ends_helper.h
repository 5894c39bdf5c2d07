#pragma once
// The two end points of a curve, as the tests of the curve routines read them.
#include <array>

#include <gtest/gtest.h>

#include "host/kernel/curve_forms.h"

namespace hulgmt_test {

inline std::array<std::array<double, 3>, 2> curve_end_points(int curve) {
    std::array<std::array<double, 3>, 2> e{};
    int s = 0, f = 0, ier = 0;
    double w1 = 0, w2 = 0;
    const int mode = 1;
    EXPECT_EQ(ysslmo(&curve, &mode, &s, e[0].data(), &w1, &f, e[1].data(), &w2, &ier), 0);
    return e;
}

}  // namespace hulgmt_test
