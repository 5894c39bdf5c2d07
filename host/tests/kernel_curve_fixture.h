#pragma once
// Tests of the kernel's curve services: a current model in slot 1, lines and circles made straight
// in the store, and the journal and declared answers forgotten after each test.
#include <array>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/model.h"
#include "host/tests/model_fixture.h"

class KernelCurveTest : public ModelTest {
  protected:
    using P3 = std::array<double, 3>;
    void SetUp() override {
        ModelTest::SetUp();
        host::model::put(1, host::model::make_model(1000.0, 1.0));
    }
    void TearDown() override {
        host::kernel::reset();
        host::journal::reset();
        ModelTest::TearDown();
    }
    int line(P3 a, P3 b) {
        int e = 0;
        EXPECT_EQ(host::model::make_line(*host::model::slot(1), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // A circle of a radius about the origin in z = 0 (the plane by rows: origin, first and second
    // axis), from one angle to another in degrees.
    int circle(double radius, double start, double end) {
        const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, centre[3] = {0, 0, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_circle(*host::model::slot(1), plane, centre, radius, start, end, &e), 0);
        return e;
    }
    const int one_ = 1;
};
