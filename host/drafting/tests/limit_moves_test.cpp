// Moving a limit of a drafting line or arc to a drafting point.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "host/drafting/limit_moves.h"
#include "host/errors/errors.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;
const int kLimitSlot = 1;

class LimitMoves : public ::testing::Test {
protected:
    void SetUp() override {
        guerjo();
        hm::clear_all();
        std::string why;
        auto m = hm::build("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", &why);
        ASSERT_TRUE(m) << why;
        hm::put(kLimitSlot, std::move(m));
    }
    void TearDown() override {
        hm::clear_all();
        guerjo();
    }
    int point(double x, double y) {
        const double p[2] = {x, y};
        int e = 0;
        EXPECT_EQ(hm::make_draw_point(*hm::slot(kLimitSlot), p, &e), 0);
        return e;
    }
    double value(int e, std::size_t i) { return hm::get_real(hm::block(hm::record(*hm::slot(kLimitSlot), e))[i]); }
};

// The start moves to the angle through the point, within one turn below the end, however far
// the stored angles lie from the first turn; angles too far out for a degree to count still give
// an answer at once.
TEST_F(LimitMoves, AnArcLimitMovesWithinOneTurnOfTheOther) {
    struct Case {
        double start, end;  // degrees as stored
        bool exact;         // whether the angles still resolve a degree
    };
    const Case cases[] = {
        {10, 80, true},
        {10 + 360 * 4, 80 + 360 * 4, true},
        {-360 * 4, 90 - 360 * 4, true},
        {1e17, 1e17 + 64, false},
    };
    for (const Case& c : cases) {
        const double centre[2] = {0, 0};
        int arc = 0, ier = 0;
        ASSERT_EQ(hm::make_draw_ellipse(*hm::slot(kLimitSlot), centre, 2, 2, 0, c.start, c.end, &arc), 0);
        // A point at 30 degrees, nearer the start.
        const double at = std::numbers::pi / 6;
        const int p = point(2 * std::cos(at), 2 * std::sin(at)), reference = point(0, 0), n = kLimitSlot;
        const int result = gdmlmp(&n, &arc, &p, &reference, &ier);
        const double s = value(arc, 5), t = value(arc, 6);
        EXPECT_GE(t - s, 0) << c.start;
        EXPECT_LE(t - s, 360) << c.start;
        if (!c.exact) continue;
        ASSERT_EQ(result, 0) << c.start;
        EXPECT_EQ(t, c.end) << c.start;
        EXPECT_NEAR(std::remainder(s - 30, 360), 0, 1e-6) << c.start;
    }
}

}  // namespace
