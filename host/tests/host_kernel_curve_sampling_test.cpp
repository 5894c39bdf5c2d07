// Sampling of curves span by span and the description of their length.
#include <array>
#include <cmath>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_sampling.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/tests/kernel_curve_fixture.h"

using namespace host::model;

namespace {

// Takes one straight line and one quarter circle through the same calls: a proposed sample count
// for a span, the curve's length data, then points spread evenly over that span. SetUp makes both
// curves anew, so a test only has to pick one by its element number. The calls at the end ask for
// too few samples and for a span the line lacks.
class CurveSamplingTest : public KernelCurveTest {
  protected:
    void SetUp() override {
        KernelCurveTest::SetUp();
        line_ = line({0, 0, 0}, {8, 0, 0});
        arc_ = circle(2.0, 0.0, 90.0);
    }
    int line_ = 0, arc_ = 0;
};

TEST_F(CurveSamplingTest, ProposedCountsAndEvenSamples) {
    const int span = 1, option = 2, mode = 1;
    struct Case {
        int curve, proposed;
        double total;
        P3 middle;  // the middle one of three samples over the span
    };
    // The arc has radius 2 over 90 degrees, so its length is 2 * pi / 2 = pi, and its middle at 45
    // degrees has x = y = 2 * cos 45 = sqrt(2).
    for (const Case& c : {Case{line_, 2, 8.0, {4, 0, 0}}, Case{arc_, 5, M_PI, {std::sqrt(2.0), std::sqrt(2.0), 0}}}) {
        int count = 0, ier = 0;
        ASSERT_EQ(yprndi(&c.curve, &span, &option, &count, &ier), 0);
        EXPECT_EQ(count, c.proposed);
        double v[8] = {};
        ASSERT_EQ(gsdicv(&one_, &c.curve, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &ier), 0);
        EXPECT_NEAR(v[4], c.total, 1e-9);
        const int three = 3;
        const double from = 0, to = 1;
        std::array<double, 9> pts{};
        ASSERT_EQ(yprevf(&c.curve, &span, &three, &from, &to, &mode, pts.data(), &ier), 0);
        // Points are packed as x, y, z triples, so the second of the three samples starts at index
        // 3.
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(pts[3 + k], c.middle[k], 1e-9);
    }
    const int single = 1;
    const double from = 0, to = 1;
    double pts[3] = {};
    int ier = 0;
    // Even spacing from one end to the other needs two samples at least.
    EXPECT_EQ(yprevf(&line_, &span, &single, &from, &to, &mode, pts, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    const int second = 2;
    int count = 0;
    EXPECT_EQ(yprndi(&line_, &second, &option, &count, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

}  // namespace
