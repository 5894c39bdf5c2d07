// Spans of curves and walks along them by arc length.
#include <array>
#include <cmath>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_walks.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/tests/kernel_curve_fixture.h"

using namespace host::model;

namespace {

// Walks along an L of two lines and along a half circle, turning arc lengths into span and
// parameter and back. The L is one composite curve whose members become spans 1 and 2, each with
// its own parameter from 0 to 1, so the same parameter step covers 3 units on the first and 4 on
// the second. Lengths carry a sign: a negative one runs against the curve.
class CurveWalksTest : public KernelCurveTest {
  protected:
    void SetUp() override {
        KernelCurveTest::SetUp();
        // An L: 3 units along x, then 4 along y.
        const int members[2] = {line({0, 0, 0}, {3, 0, 0}), line({3, 0, 0}, {3, 4, 0})};
        const int two = 2;
        int ier = 0;
        ASSERT_EQ(gcwccv(&one_, &two, members, &l_, &ier), 0);
        arc_ = circle(2.0, 0.0, 180.0);
    }
    int l_ = 0, arc_ = 0;
};

TEST_F(CurveWalksTest, SpansAndTheirLimits) {
    int first = 0, last = 0, ier = 0;
    ASSERT_EQ(ysrlim(&l_, &first, &last, &ier), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    double low = -1, high = -1;
    // The limits belong to the span, not to the whole curve: the second span starts again at 0.
    ASSERT_EQ(yprlim(&l_, &last, &low, &high, &ier), 0);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 1.0);
    const int third = 3;
    EXPECT_EQ(yprlim(&l_, &third, &low, &high, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

TEST_F(CurveWalksTest, StepsAlongTheCurve) {
    struct Case {
        const char* name;
        int span;
        double parameter, step;
        int ier, new_span;
        double new_parameter;
        P3 point;
    };
    // The second case starts 1.5 along the first span: 1.5 of the 3.5 reach the corner and the
    // other 2 are half of the 4 units beyond it. The third starts 1 past the corner, so 1.5 of its
    // 2.5 are left to run back along x, to x = 3 - 1.5.
    const Case cases[] = {
        {"within the first span", 1, 0.0, 1.5, 0, 1, 0.5, {1.5, 0, 0}},
        {"on into the second span", 1, 0.5, 3.5, 0, 2, 0.5, {3, 2, 0}},
        {"backwards into the first", 2, 0.25, -2.5, 0, 1, 0.5, {1.5, 0, 0}},
        {"off the end", 2, 0.5, 10.0, 4899, 2, 1.0, {3, 4, 0}},
        {"off the start", 1, 0.5, -10.0, 4899, 1, 0.0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        P3 p{};
        int s = 0, option = 10, ier = 0;
        double t = -1, x[3] = {};
        // A step off either end returns 1 with a code, yet still fills the point, span and
        // parameter of the end it stopped at, so these are checked for the failures too.
        EXPECT_EQ(yssdmp(&l_, &c.span, &c.parameter, &c.step, &option, x, p.data(), &s, &t, &ier), c.ier ? 1 : 0)
            << c.name;
        EXPECT_EQ(ier, c.ier) << c.name;
        EXPECT_EQ(s, c.new_span) << c.name;
        EXPECT_NEAR(t, c.new_parameter, 1e-12) << c.name;
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.point[k], 1e-9) << c.name;
    }
}

TEST_F(CurveWalksTest, ArcLengthsWithinASpan) {
    const int span = 1;
    struct Case {
        int curve;
        double from, to, length;
    };
    // The half circle is 2 * pi long, so half its parameter range is pi; going from 0.75 down to
    // 0.25 gives the same length negated.
    for (const Case& c : {Case{l_, 0.0, 0.5, 1.5}, Case{arc_, 0.0, 0.5, M_PI}, Case{arc_, 0.75, 0.25, -M_PI}}) {
        double length = 0, parameter = -1;
        int ier = 0;
        ASSERT_EQ(wsisar(&c.curve, &span, &c.from, &c.to, &length, &ier), 0);
        EXPECT_NEAR(length, c.length, 1e-12);
        // The reverse question: the signed length from the same start must lead back to the
        // parameter it was measured to.
        ASSERT_EQ(wssdar(&c.curve, &span, &c.from, &c.length, &parameter, &ier), 0);
        EXPECT_NEAR(parameter, c.to, 1e-12);
    }
}

}  // namespace
