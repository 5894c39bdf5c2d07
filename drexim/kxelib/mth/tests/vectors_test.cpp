// Vector arithmetic, unit vectors, distances and comparisons.
#include <array>
#include <cmath>

#include "mth_fixture.h"

namespace {

using V3 = std::array<double, 3>;

TEST(MthVectors, ComponentWiseArithmeticMayWriteOverAnInput) {
    V3 a{1, 2, 3};
    const V3 b{4, 5, 6};
    // The output is also the first operand, so each result must depend only on components not yet
    // overwritten.
    mth_AddVector(3, a.data(), b.data(), a.data());
    EXPECT_EQ(a, (V3{5, 7, 9}));
    mth_SubtractVector(3, a.data(), b.data(), a.data());
    EXPECT_EQ(a, (V3{1, 2, 3}));
    V3 out{};
    // This is b - a, the opposite sign of mth_SubtractVector, which gives a - b for the same
    // argument order.
    mth_MakeVector(3, a.data(), b.data(), out.data());  // from a to b
    EXPECT_EQ(out, (V3{3, 3, 3}));
    mth_MultiplyVector(3, out.data(), -2.0, out.data());
    EXPECT_EQ(out, (V3{-6, -6, -6}));
    EXPECT_EQ(mth_DotVector(3, a.data(), b.data()), 32.0);
    // A dot product over no components is the empty sum, 0.
    EXPECT_EQ(mth_DotVector(0, a.data(), b.data()), 0.0);
}

// The sevens are a sentinel: a count of 0 or -1 must leave all three in place.
TEST(MthVectors, CountOfZeroOrLessWritesNothing) {
    const V3 a{1, 2, 3};
    V3 out{7, 7, 7};
    mth_AddVector(0, a.data(), a.data(), out.data());
    mth_MultiplyVector(-1, a.data(), 2.0, out.data());
    EXPECT_EQ(out, (V3{7, 7, 7}));
    EXPECT_EQ(mth_GetVectorMag(0, a.data()), 0.0);
}

TEST(MthVectors, DivideRefusesANegligibleDivisor) {
    const V3 v{2, -4, 6};
    V3 out{9, 9, 9};
    // A refused divisor leaves the output unwritten. The later -2.0 is accepted, so it is the size
    // of the divisor that is judged, not its sign.
    EXPECT_EQ(mth_DivideVector(3, v.data(), 1e-14, out.data()), MTH_ZERO_DIVISOR);
    EXPECT_EQ(out, (V3{9, 9, 9}));
    EXPECT_EQ(mth_DivideVector(3, v.data(), -2.0, out.data()), 0);
    EXPECT_EQ(out, (V3{-1, 2, -3}));
}

TEST(MthVectors, CrossProductIsRightHandedAndMayOverwriteAnInput) {
    const V3 x{1, 0, 0};
    const V3 y{0, 1, 0};
    V3 z{};
    mth_CrossVector(x.data(), y.data(), z.data());
    EXPECT_EQ(z, (V3{0, 0, 1}));
    const V3 a{2, 3, 4};
    const V3 b{5, 6, 7};
    V3 expected{};
    mth_CrossVector(a.data(), b.data(), expected.data());
    EXPECT_EQ(expected, (V3{3 * 7 - 6 * 4, 4 * 5 - 7 * 2, 2 * 6 - 5 * 3}));
    // Writing the first component, -3, over the 2 in a would spoil the other two, which still need
    // that 2. All three must therefore be computed from the old values.
    V3 in_place = a;
    mth_CrossVector(in_place.data(), b.data(), in_place.data());
    EXPECT_EQ(in_place, expected);
}

TEST(MthVectors, Distances) {
    const V3 a{1, 2, 3};
    const V3 b{4, 6, 3};
    // The differences are 3, 4 and 0, which makes the distance exactly 5 and its square 25.
    EXPECT_EQ(mth_GetDistance(3, a.data(), b.data()), 5.0);
    EXPECT_EQ(mth_GetSquaredDistance(3, a.data(), b.data()), 25.0);
    // Only the first two components count here: 16 + 36 = 52.
    EXPECT_EQ(mth_GetVectorMag(2, b.data()), std::sqrt(52.0));
}

struct UnitCase {
    V3 in;
    KXX_CODE code;
    V3 out;
};

TEST(MthVectors, UnitVectorSnapsToExactAxes) {
    // When all components but one are negligible after scaling, that one becomes exactly 1 or -1
    // and the others exactly 0. Thus {1e-20, -5, 1e-16} gives {0, -1, 0}. A vector of negligible
    // length is returned as it came, together with the error code.
    const UnitCase cases[] = {
        {{0, 0, 0}, MTH_ZERO_VECTOR, {0, 0, 0}},
        {{1e-14, 0, 0}, MTH_ZERO_VECTOR, {1e-14, 0, 0}},  // the input comes back unchanged
        {{3, 4, 0}, 0, {0.6, 0.8, 0}},
        {{1, 1e-15, 0}, 0, {1, 0, 0}},
        {{-2, 0, 0}, 0, {-1, 0, 0}},
        {{1e-20, -5, 1e-16}, 0, {0, -1, 0}},
    };
    for (const UnitCase& c : cases) {
        V3 out{};
        EXPECT_EQ(mth_UnitizeVector(3, c.in.data(), out.data()), c.code);
        EXPECT_EQ(out, c.out) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    }
    // A general direction is scaled to length 1, not snapped.
    const V3 v{1, 2, 2};
    V3 u{};
    ASSERT_EQ(mth_UnitizeVector(3, v.data(), u.data()), 0);
    EXPECT_DOUBLE_EQ(u[0], 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(mth_GetVectorMag(3, u.data()), 1.0);
}

TEST(MthVectors, RadialFootPointOnAnAxis) {
    const V3 base{1, 1, 0};
    const V3 dir{0, 0, 1};
    const V3 p{4, 5, 7};
    double distance = 0;
    V3 foot{};
    // From base to p is (3, 4, 7). The axis takes up the 7, giving the foot (1, 1, 7), and the
    // remaining (3, 4) is the distance 5.
    mth_GetVectorRadPoint(base.data(), dir.data(), p.data(), &distance, foot.data());
    EXPECT_EQ(foot, (V3{1, 1, 7}));
    EXPECT_EQ(distance, 5.0);
}

TEST(MthVectors, OffsetPoints) {
    const V3 p{1, 2, 3};
    V3 out{};
    EXPECT_EQ(mth_OffsetPoint(p.data(), kPi / 2, 2.0, out.data()), 0);
    // The floating-point cosine of pi/2 is not exactly 0, so x gets a small tolerance. The third
    // coordinate is passed through.
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_EQ(out[1], 4.0);
    EXPECT_EQ(out[2], 3.0);

    const V3 axis{0, 0, -4};
    // The axis is reduced to its direction first: its length 4 does not scale the offset, so z
    // goes from 3 to 1, not to -5.
    EXPECT_EQ(mth_OffsetPointAlongAxis(0, p.data(), 2.0, axis.data(), out.data()), 0);
    EXPECT_EQ(out, (V3{1, 2, 1}));
    V3 untouched{9, 9, 9};
    const V3 zero{0, 0, 0};
    // A zero axis has no direction, so the call fails and leaves the output alone.
    EXPECT_EQ(mth_OffsetPointAlongAxis(0, p.data(), 2.0, zero.data(), untouched.data()),
              MTH_ZERO_VECTOR);
    EXPECT_EQ(untouched, (V3{9, 9, 9}));
}

TEST(MthVectors, RotationInThePlaneIsExactAtQuarterTurns) {
    double v[2] = {2, 1};
    // With the plain floating-point cosine of pi/2, about 6e-17, x would come out one step away
    // from -1, and the exact comparison would fail. The input is also the output, so y must be
    // computed from the old x.
    mth_RotateVector2D(kPi / 2, v, v);
    EXPECT_EQ(v[0], -1.0);
    EXPECT_EQ(v[1], 2.0);
}

TEST(MthComparisons, CoincidenceAndFirstDifference) {
    const double a[3] = {1, 2, 3};
    const double b[3] = {1, 2 + 5e-14, 3.5};
    const double c[3] = {1 + 2e-13, 2, 3};
    // No components means no difference, hence 1. A gap of 5e-14 still counts as coincident, but
    // 2e-13 does not.
    EXPECT_EQ(mth_CheckCoinPoint(0, a, b), 1);
    EXPECT_EQ(mth_CheckCoinPoint(2, a, b), 1);
    EXPECT_EQ(mth_CheckCoinPoint(3, a, c), 0);
    EXPECT_EQ(mth_CompareDouble(3, a, a), -1);
    // The result is the index of the first differing component, or -1 for none. Component 1
    // differs by only 5e-14 and is passed over, so the answer is 2.
    EXPECT_EQ(mth_CompareDouble(3, a, b), 2);
    EXPECT_EQ(mth_CompareDouble(-1, a, b), -1);
    // The limit is inclusive: the gap of 0.5 in the third component passes at 0.5 and fails at
    // 0.49.
    EXPECT_EQ(mth_CheckCoinPointsTol(0, 0.5, 3, a, b), 1);
    EXPECT_EQ(mth_CheckCoinPointsTol(0, 0.49, 3, a, b), 0);
}

TEST(MthComparisons, VectorsEqualRelativeToTheLonger) {
    struct Case {
        V3 a, b;
        double tol;
        int equal;
    };
    // The difference is measured against the longer vector: 0.0005 over 1000 is 5e-7, within 1e-6.
    // Vectors that are both shorter than the tolerance are equal whatever their directions, as
    // with the perpendicular pair of length 0.1.
    const Case cases[] = {
        {{1e-14, 0, 0}, {0, 1e-14, 0}, 1e-6, 1},  // both negligible
        {{1, 0, 0}, {1.0000001, 0, 0}, 1e-6, 1},
        {{1, 0, 0}, {1.0000001, 0, 0}, 1e-8, 0},
        {{1000, 0, 0}, {1000, 0.0005, 0}, 1e-6, 1},  // relative, not absolute
        {{0.1, 0, 0}, {0, 0.1, 0}, 0.5, 1},          // both within the tolerance
        {{1, 0, 0}, {0, 1, 0}, 0.5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mth_CompareVector(3, c.a.data(), c.b.data(), c.tol), c.equal)
            << c.a[0] << "," << c.a[1] << " vs " << c.b[0] << "," << c.b[1] << " tol " << c.tol;
    }
}

TEST(MthComparisons, CosineIsClampedAndZeroForAZeroVector) {
    const double x[3] = {1, 0, 0};
    const double minus_x[3] = {-1, 0, 0};
    const double zero[3] = {0, 0, 0};
    const double d[3] = {1, 1, 0};
    // The result 0 for a zero vector is the same as for perpendicular vectors, so a caller cannot
    // tell the two apart by it.
    EXPECT_EQ(mth_CosineTwoVectors(zero, x, 3), 0.0);
    EXPECT_EQ(mth_CosineTwoVectors(x, minus_x, 3), -1.0);
    EXPECT_DOUBLE_EQ(mth_CosineTwoVectors(x, d, 3), std::sqrt(0.5));
}

}  // namespace
