// Placement of exported texts: the corner and justification points of a text's box, and the
// anchor of a simple text whose justification turns to the side the box lies on.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "aomp/aomp_texts.h"

namespace {

constexpr double kPiTextPlacement = std::numbers::pi;

void ExpectPoint(const double* p, double x, double y, const char* what) {
    EXPECT_NEAR(p[0], x, 1e-12) << what;
    EXPECT_NEAR(p[1], y, 1e-12) << what;
    EXPECT_EQ(p[2], 0.0) << what;
}

TEST(TextPlacement, BoxPointsOfEachJustificationTurnWithTheText) {
    const double c[3] = {10, 20, 0};
    double p[3];
    // Unturned box 8 long and 2 high about (10, 20).
    struct Case {
        int h, v;
        double x, y;
    };
    for (const Case& k : {Case{0, 0, 6, 19}, Case{0, 1, 6, 19}, Case{1, 2, 10, 20},
                          Case{2, 3, 14, 21}, Case{2, 0, 14, 19}}) {
        ASSERT_EQ(aomp__GetPlacementPoint(2, 8, 0, c, k.h, k.v, p), 0);
        ExpectPoint(p, k.x, k.y, "unturned");
    }
    // A quarter turn: the left end lies below the centre.
    ASSERT_EQ(aomp__GetPlacementPoint(2, 8, kPiTextPlacement / 2, c, 0, 0, p), 0);
    ExpectPoint(p, 11, 16, "quarter turn");
    // Scaled boxes: the corner and the right top of a box twice the size.
    ASSERT_EQ(aomp__GetTextInsertionPoint(2, 8, 0, 2, c, p), 0);
    ExpectPoint(p, 2, 18, "corner");
    ASSERT_EQ(aomp__GetPlacementPoint2(2, 8, 0, 2, c, 2, 3, p), 0);
    ExpectPoint(p, 18, 22, "scaled right top");
}

TEST(TextPlacement, AnchorJustificationTurnsToTheSideOfTheBox) {
    struct Case {
        const char* what;
        double angle;   // radians
        double cx, cy;  // box centre, the anchor at the origin
        int h, v;       // justification given
        int want_h, want_v;
    };
    const double c30 = std::cos(kPiTextPlacement / 6), s30 = std::sin(kPiTextPlacement / 6);
    const std::vector<Case> cases = {
        {"unturned, box ahead", 0, 4, 1, 0, 0, 0, 0},
        {"unturned, box behind (d is pi)", 0, -4, 1, 2, 0, 2, 0},
        {"centre middle keeps the anchor", 0.3, -4, -7, 1, 2, 1, 2},
        {"30 degrees, box behind the anchor", kPiTextPlacement / 6, -4 * c30, -4 * s30, 0, 0, 2, 3},
        {"30 degrees, box ahead", kPiTextPlacement / 6, 4 * c30, 4 * s30, 0, 0, 0, 0},
        {"135 degrees, box ahead", 3 * kPiTextPlacement / 4, -2, 2, 0, 0, 2, 0},
        {"135 degrees, box behind", 3 * kPiTextPlacement / 4, 2, -2, 0, 0, 0, 0},
        {"right at a quarter turn", kPiTextPlacement / 2, 0, -3, 2, 2, 2, 2},
    };
    const double anchor[3] = {0, 0, 0};
    for (const Case& k : cases) {
        int h = k.h, v = k.v;
        const double centre[3] = {k.cx, k.cy, 0};
        double p[3] = {9, 9, 9};
        ASSERT_EQ(aomp__GetTextAlignmentPoint(2, 8, k.angle, centre, anchor, &h, &v, p), 0);
        EXPECT_EQ(h, k.want_h) << k.what;
        EXPECT_EQ(v, k.want_v) << k.what;
        ExpectPoint(p, 0, 0, k.what);
    }
}

}  // namespace
