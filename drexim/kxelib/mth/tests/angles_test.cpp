// Polar angles, snapped sine and cosine, and the normalisation of angles and periodic parameters.
#include <cmath>

#include "mth_fixture.h"

namespace {

// Status 1 means that an angle in [0, 2 pi) was written, and 2 that the point is too near the
// origin to have one. The start value -7.0 lies outside that range, so an untouched output shows.
// An x of 1e-14 is taken as zero. At (1e-14, 1) the plain arc tangent would miss pi / 2 by about
// 45 units in the last place, more than EXPECT_DOUBLE_EQ allows.
TEST(MthAngles, PolarAngleOfAPoint) {
    struct Case {
        double x, y;
        std::int32_t status;
        double angle;
    };
    const Case cases[] = {
        {0, 0, 2, -7.0},  // at the origin the angle is left as it was
        {0, 1e-14, 2, -7.0}, {0, 1, 1, kPi / 2},       {0, -1, 1, 1.5 * kPi},
        {-1, 0, 1, kPi},     {1, -1, 1, 7 * kPi / 4},  {1e-14, 1, 1, kPi / 2},
        {1, 0, 1, 0.0},      {-1, -1, 1, 5 * kPi / 4},
    };
    for (const Case& c : cases) {
        const double p[2] = {c.x, c.y};
        double angle = -7.0;
        std::int32_t status = 0;
        EXPECT_EQ(mth_GetAngle2DPoint(0, p, &angle, &status), 0);
        EXPECT_EQ(status, c.status) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(angle, c.angle) << c.x << "," << c.y;
    }
}

// Equality is exact here because std::sin(kPi) alone gives about 1.2e-16, and axis systems built
// from such values would carry the residue along.
TEST(MthAngles, SineAndCosineAreExactAtQuarterTurns) {
    struct Case {
        double angle, sine, cosine;
    };
    const Case cases[] = {{kPi, 0.0, -1.0},
                          {kPi / 2, 1.0, 0.0},
                          {-kPi / 2, -1.0, 0.0},
                          {0.0, 0.0, 1.0},
                          {2 * kPi, 0.0, 1.0}};
    for (const Case& c : cases) {
        double s = 9, co = 9;
        mth_GetAngleSinCos(c.angle, &s, &co);
        EXPECT_EQ(s, c.sine) << c.angle;
        EXPECT_EQ(co, c.cosine) << c.angle;
    }
    // Angles away from the quarter turns keep the ordinary rounding, so this one is compared to
    // within a few units in the last place.
    double s = 0, co = 0;
    mth_GetAngleSinCos(kPi / 6, &s, &co);
    EXPECT_DOUBLE_EQ(s, 0.5);
}

// The arguments come as y, x, and negative results are moved up by a full turn: (-1, 1) gives 7 pi
// / 4 and not -pi / 4.
TEST(MthAngles, FullCircleArcTangent) {
    EXPECT_EQ(mth_GetAtan2(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(mth_GetAtan2(-1, 0), 1.5 * kPi);
    EXPECT_DOUBLE_EQ(mth_GetAtan2(0, -1), kPi);
    EXPECT_DOUBLE_EQ(mth_GetAtan2(-1, 1), 1.75 * kPi);
}

// The start is brought into [0, 2 pi), and the end then follows it by at most one full turn. For 7
// pi and pi / 2 the start becomes pi, and the end, now below it, goes up to 2.5 pi.
TEST(MthAngles, ArcAnglesNormalised) {
    struct Case {
        double start, end, tol, out_start, out_end;
    };
    const Case cases[] = {
        {-kPi / 2, kPi / 2, 1e-9, 1.5 * kPi, 2.5 * kPi},
        {0, 0, 1e-9, 0, kTwoPi},  // equal angles are the full circle
        {0, 4 * kPi, 1e-9, 0, kTwoPi},
        {7 * kPi, kPi / 2, 1e-9, kPi, 2.5 * kPi},
        {1, 3, 1e-9, 1, 3},
    };
    for (const Case& c : cases) {
        double s = c.start, e = c.end;
        EXPECT_EQ(mth_NormalizeAngles(0, &s, &e, c.tol), 0);
        EXPECT_NEAR(s, c.out_start, 1e-12) << c.start << " " << c.end;
        EXPECT_NEAR(e, c.out_end, 1e-12) << c.start << " " << c.end;
    }
}

// Neither start can be reduced: infinity has no remainder, and neighbouring doubles near 1e300 lie
// much further apart than 2 pi. The return value is still 0, so it does not tell a caller that the
// start is out of range.
TEST(MthAngles, AnglesThatCannotBeTurnedIntoRangeAreLeftAsTheyAre) {
    double s = -INFINITY, e = 1.0;
    EXPECT_EQ(mth_NormalizeAngles(0, &s, &e, 1e-9), 0);
    EXPECT_EQ(s, -INFINITY);
    s = 1e300;
    e = 0;
    EXPECT_EQ(mth_NormalizeAngles(0, &s, &e, 1e-9), 0);
    EXPECT_EQ(s, 1e300);
}

class MthParameterRange : public MthTest {};

// The options choose which end of the range stands for the seam: 1 gives the upper end and 2 the
// lower, so 0 and 2 pi both become 2 pi with 1 and both become 0 with 2.
TEST_F(MthParameterRange, MapsIntoTheHalfOpenInterval) {
    struct Case {
        int options;
        double t, out;
    };
    const Case cases[] = {
        {1, 0, kTwoPi},           {2, 0, 0},         {2, kTwoPi, 0},       {1, kTwoPi, kTwoPi},
        {2, -kPi / 2, 1.5 * kPi}, {0, 3 * kPi, kPi}, {1, -kTwoPi, kTwoPi}, {0, -0.5, kTwoPi - 0.5},
    };
    for (const Case& c : cases) {
        double t = c.t;
        EXPECT_EQ(mth_NormalizeParameterToRange(c.options, 0.0, kTwoPi, &t), 0);
        EXPECT_NEAR(t, c.out, 1e-12) << "options " << c.options << " t " << c.t;
    }
    EXPECT_EQ(Posted(), 0);
}

// A range of zero width has no period to step by, so the parameter must come back unchanged along
// with the code.
TEST_F(MthParameterRange, EmptyRangeIsPostedAndLeavesTheParameter) {
    double t = 5.0;
    EXPECT_EQ(mth_NormalizeParameterToRange(2, 0.0, 0.0, &t), MTH_INVALID_RANGE);
    EXPECT_EQ(t, 5.0);
    EXPECT_EQ(Posted(), MTH_INVALID_RANGE);
    EXPECT_EQ(PostedLevel(), MPM_ERROR);
}

}  // namespace
