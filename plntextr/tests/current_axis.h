#pragma once
// The axis system current in a model, as an extraction callback finds it and must leave it.
#include <gtest/gtest.h>

#include "host/model/definition_values.h"
#include "host/model/routines.h"

inline void make_axis_current(int model, int axis) {
    int ier = 0;
    ASSERT_EQ(gicaxm(&model, &axis, &ier), 0) << ier;
}

inline int current_axis() {
    int temporary = 0, axis = -1, workspace = 0, ier = 0;
    EXPECT_EQ(girenv(&temporary, &axis, &workspace, &ier), 0) << ier;
    return axis;
}
