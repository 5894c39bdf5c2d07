// Where two lines meet, where a point falls on a line, and the turn of a set of axes.
#include <gtest/gtest.h>

#include "host/drafting/line_meeting.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/matrix_determinant.h"

namespace {

// Checks three pieces of line and axis geometry against values worked out by hand: the parameter
// at which one line meets another, the foot of a point on a line, and the determinant of a set of
// axes. A parameter counts in lengths of the direction as given, not in units of distance. The
// meeting cases run from one table, where NaN marks the lines that must be refused.
struct Meeting {
    const char* name;
    int dim;
    double p1[3], d1[3], p2[3], d2[3];
    double t;  // the parameter on the first line; NaN when refused
};

const Meeting kMeetings[] = {
    {"Crossing", 3, {0, 0, 0}, {1, 0, 0}, {5, -5, 0}, {0, 1, 0}, 5},
    {"LongDirection", 3, {0, 0, 0}, {2, 0, 0}, {5, -5, 0}, {0, 1, 0}, 2.5},
    {"SkewNearestPoint", 3, {0, 0, 0}, {1, 0, 0}, {3, 0, 4}, {0, 1, 0}, 3},
    {"Behind", 3, {10, 0, 0}, {1, 0, 0}, {0, 3, 0}, {0, 0, 1}, -10},
    {"InThePlane", 2, {0, 0, 9}, {1, 1, 9}, {4, 0, -9}, {0, 1, 7}, 4},
    {"Parallel", 3, {0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {-3, 0, 0}, NAN},
    {"NoDirection", 3, {0, 0, 0}, {0, 0, 0}, {0, 5, 0}, {1, 0, 0}, NAN},
};

class LineMeeting : public ::testing::TestWithParam<Meeting> {
protected:
    void TearDown() override {
        guerjo();
        // Clears failures set through the journal, which would otherwise reach later tests.
        host::journal::reset();
    }
};

TEST_P(LineMeeting, GivesTheParameterOnTheFirstLine) {
    const Meeting& c = GetParam();
    double t = -1;
    int ier = 0;
    const int failed = ynoali(&c.dim, c.p1, c.d1, c.p2, c.d2, &t, &ier);
    // NaN equals nothing, itself included, so the refused cases cannot be picked out by
    // comparison.
    if (std::isnan(c.t)) {
        EXPECT_EQ(failed, 1);
        EXPECT_NE(ier, 0);
    } else {
        ASSERT_EQ(failed, 0) << ier;
        EXPECT_NEAR(t, c.t, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(YNOALI, LineMeeting, ::testing::ValuesIn(kMeetings),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LineMeetingFaults, AnInjectedFailureReachesTheCaller) {
    // These lines do cross, at 5, so the error can come only from the injected failure.
    host::journal::fail("YNOALI", 7001);
    const int dim = 3;
    const double p1[3] = {}, d1[3] = {1, 0, 0}, p2[3] = {5, -5, 0}, d2[3] = {0, 1, 0};
    double t = 0;
    int ier = 0;
    EXPECT_EQ(ynoali(&dim, p1, d1, p2, d2, &t, &ier), 1);
    EXPECT_EQ(ier, 7001);
    guerjo();
    host::journal::reset();
}

TEST(PointOnLine, FootParameterAlongTheDirection) {
    const int dim = 3;
    const double point[3] = {7, 3, -2}, p[3] = {1, 0, 0}, d[3] = {2, 0, 0}, none[3] = {};
    double t = 0;
    // From the line's point to the given one is (6, 3, -2); along (2, 0, 0) that is 12 / 4 = 3. A
    // direction of no length gives 0 instead of a division by zero.
    ynoaot(&dim, point, p, d, &t);
    EXPECT_DOUBLE_EQ(t, 3);
    ynoaot(&dim, point, p, none, &t);
    EXPECT_EQ(t, 0);
}

TEST(AxesTurn, TheDeterminantSaysHowTheAxesTurn) {
    const int three = 3, two = 2;
    // Swapping two axes turns 1 into -1. The scaled set gives 2 * 3 * 4 = 24, and the plane one 3
    // * 5 - 1 * 2 = 13.
    const double right[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, left[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1},
                 scaled[9] = {2, 1, 0, 0, 3, 0, 1, 0, 4}, plane[4] = {3, 1, 2, 5};
    double v = 0;
    ynmxmr(&three, right, &v);
    EXPECT_EQ(v, 1);
    ynmxmr(&three, left, &v);
    EXPECT_EQ(v, -1);
    ynmxmr(&three, scaled, &v);
    EXPECT_DOUBLE_EQ(v, 24);
    ynmxmr(&two, plane, &v);
    EXPECT_DOUBLE_EQ(v, 13);
}

}  // namespace
