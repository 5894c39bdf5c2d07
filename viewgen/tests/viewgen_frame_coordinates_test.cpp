// A point carried between a view's own coordinates and the draft by its angle, scale and origin.
#include <cmath>

#include "viewgen/tests/view_test_fixture.h"

namespace {

using FrameCoordinatesConversion = int (*)(const int*, const double*, const double*, const double*, const double*,
                                           double*, int*);

// Looks the routine up once and keeps it. If the lookup fails, the -1 returned fails the callers'
// check for 0 instead of calling through a null pointer.
int a1smf1(const int* mode, const double* angle, const double* scale, const double* origin, const double* point,
           double* out, int* ier) {
    static const auto f = viewtest::routine<FrameCoordinatesConversion>("A1SMF1");
    EXPECT_NE(f, nullptr);
    return f ? f(mode, angle, scale, origin, point, out, ier) : -1;
}

TEST(FrameCoordinates, APointGoesToTheDraftAndBack) {
    const struct {
        // The draft point is the view point turned by the angle in degrees, scaled, then shifted
        // by the origin. In the second row (1, 0) turns to (0, 1), doubles to (0, 2) and lands on
        // (10, -3).
        double angle, scale, origin[2], p[2], draft[2];
    } cases[] = {
        {0, 1, {0, 0}, {3, 4}, {3, 4}},
        {90, 2, {10, -5}, {1, 0}, {10, -3}},
        {30, 2, {5, 7}, {1, 0}, {5 + std::sqrt(3.0), 8}},
        {-135, 0.5, {0, 0}, {2, 2}, {0, -std::sqrt(2.0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const int to_draft = 1, to_view = 2;
        double d[2], back[2];
        int ier = -1;
        EXPECT_EQ(a1smf1(&to_draft, &c.angle, &c.scale, c.origin, c.p, d, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_NEAR(d[0], c.draft[0], 1e-12);
        EXPECT_NEAR(d[1], c.draft[1], 1e-12);
        // Feeds the computed draft point back, so this checks a true round trip.
        EXPECT_EQ(a1smf1(&to_view, &c.angle, &c.scale, c.origin, d, back, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_NEAR(back[0], c.p[0], 1e-12);
        EXPECT_NEAR(back[1], c.p[1], 1e-12);
    }
}

TEST(FrameCoordinates, AViewOfScaleZeroHasNoWayBack) {
    const int to_view = 2;
    const double angle = 0, scale = 0, origin[2] = {0, 0}, p[2] = {1, 1};
    // The 7 is a marker: finding it unchanged shows that nothing was written to the output.
    double out[2] = {7, 7};
    int ier = 0;
    // The return value stays 0 even here; the failure is told only through ier.
    EXPECT_EQ(a1smf1(&to_view, &angle, &scale, origin, p, out, &ier), 0);
    EXPECT_EQ(ier, 9708);
    EXPECT_EQ(out[0], 7.0);
    guerjo();
}

}  // namespace
