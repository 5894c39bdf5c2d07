// Collinearity, line intersections, foot points on lines and planes.
#include <array>
#include <cmath>

#include "mth_fixture.h"

namespace {

using V3 = std::array<double, 3>;

// The tolerance is compared with the area of the triangle, and equality still counts as collinear:
// these points span 2 * 1 / 2 = 1. Any dimension but 2 or 3 must answer 0, which the fourth one
// shows with a huge tolerance.
TEST(MthCollinear, AreaTest) {
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 1, 0};
    EXPECT_EQ(mth_CheckColin(3, 1.0, a, b, c), 1);  // area 1
    EXPECT_EQ(mth_CheckColin(3, 0.9, a, b, c), 0);
    EXPECT_EQ(mth_CheckColin(2, 1.0, a, b, c), 1);
    EXPECT_EQ(mth_CheckColin(2, 0.9, a, b, c), 0);
    EXPECT_EQ(mth_CheckColin(4, 1e9, a, b, c), 0);
    EXPECT_EQ(mth_CheckColin(3, 0.0, a, a, a), 1);
}

// The measure is 1 - cos of the angle between p0 -> p1 and p1 -> p2. It is 0 straight on and 2 for
// a full reversal, so a tolerance of 2 accepts even a line that turns back. A repeated point has
// no direction and counts as collinear at tolerance 0.
TEST(MthCollinear, DirectionTest) {
    const double p0[2] = {0, 0}, p1[2] = {1, 0}, back[2] = {0.5, 0}, on[2] = {3, 0};
    const double bent[2] = {2, 0.1};
    EXPECT_EQ(mth_CheckDirColin(2, 0.0, p0, p0, back), 1);   // a repeated point
    EXPECT_EQ(mth_CheckDirColin(2, 1.99, p0, p1, back), 0);  // turns back
    EXPECT_EQ(mth_CheckDirColin(2, 2.0, p0, p1, back), 1);
    EXPECT_EQ(mth_CheckDirColin(2, 1e-12, p0, p1, on), 1);
    EXPECT_EQ(mth_CheckDirColin(2, 1e-3, p0, p1, bent), 0);
    EXPECT_EQ(mth_CheckDirColin(2, 1e-2, p0, p1, bent), 1);  // 1 - cos(0.0997) = 0.005
}

// Option 3 asks for the parameters and the point together, where the point is a + s * d1 = b + t *
// d2.
TEST(MthIntersect, LinesInThePlane) {
    const double a[2] = {0, 0}, d1[2] = {1, 0}, b[2] = {1, -1}, d2[2] = {0, 1};
    double s = 0, t = 0, p[2] = {0, 0};
    EXPECT_EQ(mth_Intersect2DLines(3, 1e-9, a, d1, b, d2, &s, &t, p), 0);
    EXPECT_EQ(s, 1.0);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[1], 0.0);
    // D1 vertical: solved through its own branch.
    const double up[2] = {0, 2}, slope[2] = {1, 1}, c[2] = {3, 0};
    ASSERT_EQ(mth_Intersect2DLines(3, 1e-9, a, up, c, slope, &s, &t, p), 0);
    // Matching x gives 0 = 3 + t, so t = -3, and then 2 * s = -3 gives s = -1.5. Both parameters
    // may be negative because the lines are unbounded.
    EXPECT_EQ(t, -3.0);
    EXPECT_EQ(s, -1.5);
    EXPECT_EQ(p[1], -3.0);
}

TEST(MthIntersect, ParallelOrDegenerateLinesWriteNothing) {
    const double a[2] = {0, 0}, b[2] = {1, 1};
    const double v1[2] = {0, 1}, v2[2] = {0, 2}, zero[2] = {0, 0}, h1[2] = {1, 1}, h2[2] = {2, 2};
    struct Case {
        const double *d1, *d2;
    };
    // The pairs are two vertical lines, a zero direction and two slanted lines with different
    // lengths. A zero direction is reported with the same code as parallel lines.
    for (const Case c : {Case{v1, v2}, Case{zero, v1}, Case{h1, h2}}) {
        double s = 7, t = 7, p[2] = {7, 7};
        EXPECT_EQ(mth_Intersect2DLines(3, 1e-9, a, c.d1, b, c.d2, &s, &t, p), MTH_PARALLELLINES);
        // All four outputs start at 7, so the sum of 28 shows at once that none was written.
        EXPECT_EQ(s + t + p[0] + p[1], 28.0);
    }
    const double a3[3] = {0, 0, 0}, b3[3] = {0, 1, 0}, x[3] = {1, 0, 0}, x2[3] = {-3, 0, 0};
    double p3[3] = {7, 7, 7};
    EXPECT_EQ(mth_Intersect3DLines(2, 1e-9, a3, x, b3, x2, nullptr, nullptr, p3),
              MTH_PARALLELLINES);
    const double z3[3] = {0, 0, 0};
    EXPECT_EQ(mth_Intersect3DLines(2, 1e-9, a3, z3, b3, x, nullptr, nullptr, p3),
              MTH_PARALLELLINES);
    EXPECT_EQ(p3[0], 7.0);
}

// Bit 1 asks for the parameters and bit 2 for the point, and the pointers for the part not asked
// for may be null. The nearest points are (0, 0, 0) and (0, 1, 0), so the point is their midpoint
// (0, 0.5, 0), unless bit 4 is added, which selects the one on the second line.
TEST(MthIntersect, ClosestPointsOfSkewLines) {
    const double a[3] = {0, 0, 0}, d1[3] = {1, 0, 0}, b[3] = {0, 1, 1}, d2[3] = {0, 0, 1};
    double s = 9, t = 9;
    V3 p{};
    ASSERT_EQ(mth_Intersect3DLines(1, 1e-9, a, d1, b, d2, &s, &t, nullptr), 0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(t, -1.0);
    ASSERT_EQ(mth_Intersect3DLines(2, 1e-9, a, d1, b, d2, nullptr, nullptr, p.data()), 0);
    EXPECT_EQ(p, (V3{0, 0.5, 0}));
    ASSERT_EQ(mth_Intersect3DLines(6, 1e-9, a, d1, b, d2, nullptr, nullptr, p.data()), 0);
    EXPECT_EQ(p, (V3{0, 1, 0}));
    // Lines that meet: both ways give the meeting point.
    const double c[3] = {1, 1, 1}, e[3] = {2, 4, 6};  // through (2, 3, 4) at t = 0.5
    const double f[3] = {0, 3, 4}, g[3] = {1, 0, 0};  // through (2, 3, 4) at s = 2
    ASSERT_EQ(mth_Intersect3DLines(3, 1e-9, f, g, c, e, &s, &t, p.data()), 0);
    EXPECT_NEAR(s, 2.0, 1e-15);
    EXPECT_NEAR(t, 0.5, 1e-15);
    EXPECT_NEAR(p[0], 2.0, 1e-15);
    EXPECT_NEAR(p[2], 4.0, 1e-15);
}

// With option 0 the second array is an end point, with option 2 a direction. A parameter close to
// 0 is set to 0 in both forms, but only the end-point form snaps to 1. The foot may lie beyond the
// ends, as t = 3 shows.
TEST(MthFoot, PointToLineInSpace) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    struct Case {
        int options;
        V3 q;
        double t;
    };
    const Case cases[] = {
        {0, {1 + 1e-14, 0, 0}, 1.0},        // snapped to the end
        {2, {1 + 1e-14, 0, 0}, 1 + 1e-14},  // direction form: not snapped to 1
        {0, {1e-14, 5, 0}, 0.0},           {2, {1e-14, 5, 0}, 0.0}, {0, {3, -2, 7}, 3.0},
    };
    for (const Case& c : cases) {
        V3 foot{};
        double t = -1;
        EXPECT_EQ(mth_PointToLine(c.options, a, b, c.q.data(), foot.data(), &t), 0);
        EXPECT_EQ(t, c.t) << c.q[0] << " options " << c.options;
        EXPECT_EQ(foot[1], 0.0);
        EXPECT_EQ(foot[2], 0.0);
    }
    V3 foot{9, 9, 9};
    double t = 9;
    const double q[3] = {4, 4, 4};
    // A line of zero length still fills its outputs, with the first point as foot and 0 as
    // parameter, so a caller who ignores the code gets usable values.
    EXPECT_EQ(mth_PointToLine(0, b, b, q, foot.data(), &t), MTH_DEGENERATE_LINE);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(foot, (V3{1, 0, 0}));
}

// The rules differ from the version in space: the parameter keeps its 1e-14 excess, and a line of
// zero length returns 0 with the first point as foot. Code moved from one to the other must check
// the length itself.
TEST(MthFoot, PointToLineInThePlane) {
    const double a[2] = {1, 1}, b[2] = {3, 1}, q[2] = {3 + 1e-14, 5};
    double foot[2], t = 0;
    EXPECT_EQ(mth_PointToLine2D(0, a, b, q, foot, &t), 0);
    EXPECT_EQ(t, (2 + 1e-14) / 2);  // never snapped
    EXPECT_EQ(foot[1], 1.0);
    EXPECT_EQ(mth_PointToLine2D(0, a, a, q, foot, &t), 0);  // a zero line is no failure
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(foot[0], 1.0);
    const double dir[2] = {0, 2};
    EXPECT_EQ(mth_PointToLine2D(2, a, dir, q, foot, &t), 0);
    EXPECT_EQ(t, 2.0);
}

// The return value is the distance and not a status. The first argument tells two points (1) from
// point and direction (2), and the second is the dimension. The foot (5, 0, 0) leaves the offset
// (0, 3, 4), so the distance is 5.
TEST(MthFoot, DistanceToAnUnboundedLine) {
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, beyond[3] = {5, 3, 4};
    double foot[3], t = -1;
    EXPECT_EQ(mth_PointToLineDistProjParm(1, 3, beyond, a, b, foot, &t), 5.0);
    EXPECT_EQ(t, 2.5);
    EXPECT_EQ(foot[0], 5.0);
    const double dir[3] = {4, 0, 0};
    EXPECT_EQ(mth_PointToLineDistProjParm(2, 3, beyond, a, dir, foot, &t), 5.0);
    EXPECT_EQ(t, 1.25);
    const double close[3] = {1e-14, 0, 0};
    // A second point only 1e-14 away counts as no line at all, so the result is the distance to
    // the first point, the root of 50.
    EXPECT_EQ(mth_PointToLineDistProjParm(1, 3, beyond, a, close, foot, &t),
              std::sqrt(25.0 + 9 + 16));
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(foot[0], 0.0);
    // A direction off an axis by less than the zero tolerance is that axis exactly, in every
    // dimension: the foot lies on the axis and the distance is exact.
    for (const int n : {2, 3, 5}) {
        const double origin[5] = {}, skew[5] = {2, 1e-14, 1e-14, 1e-14, 1e-14};
        const double off[5] = {5, 3, 0, 0, 0};
        double f[5];
        EXPECT_EQ(mth_PointToLineDistProjParm(1, n, off, origin, skew, f, &t), 3.0) << n;
        EXPECT_EQ(f[0], 5.0) << n;
        for (int i = 1; i < n; ++i) EXPECT_EQ(f[i], 0.0) << n << " " << i;
        EXPECT_EQ(t, 2.5) << n;
    }
    // Four dimensions.
    const double a4[4] = {0, 0, 0, 0}, d4[4] = {0, 0, 0, 3}, q4[4] = {1, 0, 0, 6};
    double foot4[4];
    // The parameter is 6 * 3 / 9 = 2, and the offset (1, 0, 0, 0) that remains has length 1.
    EXPECT_EQ(mth_PointToLineDistProjParm(2, 4, q4, a4, d4, foot4, &t), 1.0);
    EXPECT_EQ(t, 2.0);
}

// The plane is A.x + B.y + C.z = D and its normal need not have unit length: 2z = 4 puts the foot
// at z = 2.
TEST(MthFoot, PointToPlane) {
    const double plane[4] = {0, 0, 2, 4}, p[3] = {1, 1, 5};
    V3 foot{};
    EXPECT_EQ(mth_PointToPlane(0, p, plane, foot.data()), 0);
    EXPECT_EQ(foot, (V3{1, 1, 2}));
    const double slanted[4] = {1, 1, 0, 2}, q[3] = {3, 3, 7};
    EXPECT_EQ(mth_PointToPlane(0, q, slanted, foot.data()), 0);
    // The point (3, 3, 7) gives 6 against 2, and the excess 4 divided by the squared normal 2
    // moves it back by 2 * (1, 1, 0).
    EXPECT_EQ(foot, (V3{1, 1, 7}));
    const double none[4] = {0, 0, 0, 1};
    V3 untouched{8, 8, 8};
    EXPECT_EQ(mth_PointToPlane(0, p, none, untouched.data()), MTH_ZERO_VECTOR);
    EXPECT_EQ(untouched, (V3{8, 8, 8}));
}

// The test is against the whole plane, so (5, -3) counts although it lies far outside the
// triangle. A result of -1 means that the three points are collinear and span no plane, so the
// result must not be used as a plain true or false.
TEST(MthFoot, PointInThePlaneOfThreePoints) {
    const double p0[3] = {0, 0, 1}, p1[3] = {1, 0, 1}, p2[3] = {0, 1, 1};
    const double in[3] = {5, -3, 1 + 1e-7}, out[3] = {5, -3, 1.1};
    EXPECT_EQ(mth_PointIn3PtPlane(p0, p1, p2, in, 1e-6), 1);
    EXPECT_EQ(mth_PointIn3PtPlane(p0, p1, p2, out, 1e-6), 0);
    const double c2[3] = {2, 0, 1};
    EXPECT_EQ(mth_PointIn3PtPlane(p0, p1, c2, in, 1e-6), -1);
}

}  // namespace
