#pragma once
// What the tests of the curve routines read of curves and models: the two end points of a curve
// and one of the model's five tolerances (0 the curve tolerance, 1 the point tolerance, ...).
#include <array>

#include <gtest/gtest.h>

#include "host/kernel/curve_forms.h"
#include "host/model/routines.h"

namespace hulgmt_test {

inline std::array<std::array<double, 3>, 2> curve_end_points(int curve) {
    std::array<std::array<double, 3>, 2> e{};
    int s = 0, f = 0, ier = 0;
    double w1 = 0, w2 = 0;
    const int mode = 1;
    EXPECT_EQ(ysslmo(&curve, &mode, &s, e[0].data(), &w1, &f, e[1].data(), &w2, &ier), 0);
    return e;
}

inline double model_tolerance(int model, int k) {
    double t[5] = {};
    int ier = 0;
    EXPECT_EQ(girtol(&model, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
    return t[k];
}

}  // namespace hulgmt_test
