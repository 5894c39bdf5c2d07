// Sampling of curves span by span and the description of their length.
#include <array>
#include <cmath>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_sampling.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/tests/model_fixture.h"

using namespace host::model;

namespace {

using P3 = std::array<double, 3>;

class CurveSamplingTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::model::put(1, make_model(1000.0, 1.0));
        const P3 a{0, 0, 0}, b{8, 0, 0};
        ASSERT_EQ(make_line(*slot(1), a.data(), 1, b.data(), 1, &line_), 0);
        const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, centre[3] = {0, 0, 0};
        ASSERT_EQ(make_circle(*slot(1), plane, centre, 2.0, 0.0, 90.0, &arc_), 0);
    }
    void TearDown() override {
        host::journal::reset();
        ModelTest::TearDown();
    }
    const int one_ = 1;
    int line_ = 0, arc_ = 0;
};

TEST_F(CurveSamplingTest, ProposedCountsAndEvenSamples) {
    const int span = 1, option = 2, mode = 1;
    struct Case {
        int curve, proposed;
        double total;
        P3 middle;  // the middle one of three samples over the span
    };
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
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(pts[3 + k], c.middle[k], 1e-9);
    }
    const int single = 1;
    const double from = 0, to = 1;
    double pts[3] = {};
    int ier = 0;
    EXPECT_EQ(yprevf(&line_, &span, &single, &from, &to, &mode, pts, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    const int second = 2;
    int count = 0;
    EXPECT_EQ(yprndi(&line_, &second, &option, &count, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

}  // namespace
