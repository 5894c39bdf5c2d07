#pragma once
// Geometry of the test model in slot 1: space lines between two points, the coordinates of a
// point element, the number of live elements.
#include <gtest/gtest.h>

#include <array>

#include "host/endian.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace hulparts_test {

inline int space_line(std::array<double, 3> a, std::array<double, 3> b, int model = 1) {
    int e = 0, ier = 0;
    const int ends = 1;
    EXPECT_EQ(gcwln(&model, a.data(), &ends, b.data(), &ends, &e, &ier), 0);
    return e;
}

inline std::array<double, 3> point_of(int point, int model = 1) {
    unsigned char w[24];
    int ier = 0;
    const int three = 3;
    EXPECT_EQ(girmat(&model, &point, &three, w, &ier), 0);
    return {host::load_be_f64(w), host::load_be_f64(w + 8), host::load_be_f64(w + 16)};
}

inline int live_elements(int model = 1) {
    int n = 0;
    const auto& m = *host::model::slot(model);
    for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++n;
    return n;
}

}  // namespace hulparts_test
