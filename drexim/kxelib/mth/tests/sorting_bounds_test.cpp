// Sorting values and table rows, active ranges of boxes, coordinate bounds and rectangle sides.
#include <vector>

#include "mth_fixture.h"

namespace {

// Order 1 sorts ascending, while 0 and 2 both sort descending. Duplicates are kept: {-1, 5, 5, 0}
// under order 2 becomes {5, 5, 0, -1}.
TEST(MthSort, ValuesAscendingOrDescending) {
    struct Case {
        int order;
        std::vector<double> in, out;
    };
    const Case cases[] = {
        {1, {3, 1, 2}, {1, 2, 3}},
        {0, {3, 1, 2}, {3, 2, 1}},
        {2, {-1, 5, 5, 0}, {5, 5, 0, -1}},
        {1, {2, -0.5, 2, 7, -3}, {-3, -0.5, 2, 2, 7}},
    };
    // Each case is taken by value because the sort works in place on c.in.
    for (Case c : cases) {
        mth_SortDouble(c.order, static_cast<std::int32_t>(c.in.size()), c.in.data());
        EXPECT_EQ(c.in, c.out) << "order " << c.order;
    }
    double untouched[2] = {2, 1};
    // A count of 0 must leave the array alone, even though {2, 1} is out of ascending order.
    mth_SortDouble(1, 0, untouched);
    EXPECT_EQ(untouched[0], 2.0);
}

class MthTableSort : public MthTest {};

TEST_F(MthTableSort, RowsFollowTheirKeyAndTagsFollowTheirRows) {
    double table[9] = {10, 1, 100, 20, 3, 200, 30, 2, 300};
    std::int32_t tags[3] = {7, 8, 9};
    // The key is column 1, counted from 0, so the rows carry the keys 1, 3 and 2. Descending order
    // puts the row starting with 20 first, then 30, then 10, and the tags move with them from 7,
    // 8, 9 to 8, 9, 7.
    ASSERT_EQ(mth_SortDoubleArrayByBubble(2, 3, 3, table, 1, tags), 0);
    const double want[9] = {20, 3, 200, 30, 2, 300, 10, 1, 100};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(table[i], want[i]) << i;
    EXPECT_EQ(tags[0], 8);
    EXPECT_EQ(tags[1], 9);
    EXPECT_EQ(tags[2], 7);
    // Tags are optional. Sorting the already reordered table ascending on column 2 brings back the
    // row order 100, 200, 300.
    ASSERT_EQ(mth_SortDoubleArrayByBubble(1, 3, 3, table, 2, nullptr), 0);
    EXPECT_EQ(table[0], 10.0);
    EXPECT_EQ(table[8], 300.0);
}

TEST_F(MthTableSort, UnknownOrderIsPostedEvenForOneRow) {
    double row[2] = {2, 1};
    // One row needs no exchange, yet order 3 is still refused, so the order is checked regardless
    // of the row count.
    EXPECT_EQ(mth_SortDoubleArrayByBubble(3, 1, 2, row, 0, nullptr), MTH_INVALID_OPT);
    EXPECT_EQ(Posted(), MTH_INVALID_OPT);
    EXPECT_EQ(PostedLevel(), MPM_ERROR);
    EXPECT_EQ(row[0], 2.0);
}

class MthActiveRanges : public MthTest {};

// Each box is six doubles, the minimum corner followed by the maximum corner. Along x, [0, 2] and
// [1, 3] overlap and become [0, 3], while [3, 4] only shares the end point 3 and stays a range of
// its own.
TEST_F(MthActiveRanges, OverlappingBoxesMergeAndTouchingOnesDoNot) {
    // x extents [0, 2], [1, 3], [3, 4], [6, 7], given out of order.
    const double boxes[24] = {6, 0, 0, 7, 1, 1, 1, 5, 5, 3, 6, 6,
                              0, 0, 0, 2, 1, 1, 3, 0, 0, 4, 1, 1};
    std::int32_t count = -1;
    double* ranges = nullptr;
    ASSERT_EQ(mth_FindActiveRanges(0, 4, boxes, 0, &count, &ranges), 0);
    auto owned = Owned(ranges);
    ASSERT_EQ(count, 3);
    const double want[6] = {0, 3, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ranges[i], want[i]) << i;

    // Along y all four overlap into one range.
    ASSERT_EQ(mth_FindActiveRanges(0, 4, boxes, 1, &count, &ranges), 0);
    // The y extents are [0, 1] three times and [5, 6] once, so the result is the two ranges [0, 1]
    // and [5, 6].
    auto along_y = Owned(ranges);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ranges[0], 0.0);
    EXPECT_EQ(ranges[1], 1.0);
    EXPECT_EQ(ranges[2], 5.0);
    EXPECT_EQ(ranges[3], 6.0);
}

TEST_F(MthActiveRanges, BadInputIsPostedAndWritesNothing) {
    const double inverted[12] = {0, 0, 0, 1, 1, 1, 0, 2, 0, 1, 1, 1};  // min y above max y
    struct Case {
        std::int32_t n;
        KXX_CODE code;
        KXX_CODE level;
    };
    // The second case asks for ranges along x although the inverted extent is in y (2 above 1), so
    // a box is checked in more than the requested coordinate.
    for (const Case c : {Case{0, MTH_INVALID_RANGE, MPM_FATAL}, Case{2, MTH_MINMAX, MPM_ERROR}}) {
        std::int32_t count = -1;
        double* ranges = nullptr;
        EXPECT_EQ(mth_FindActiveRanges(0, c.n, inverted, 0, &count, &ranges), c.code);
        EXPECT_EQ(Posted(), c.code);
        EXPECT_EQ(PostedLevel(), c.level);
        EXPECT_EQ(count, -1);
        EXPECT_EQ(ranges, nullptr);
    }
}

TEST(MthBounds, MinimumAndMaximumPerCoordinate) {
    const double xs[3] = {5, 1, 4};
    double lo = 0, hi = 0;
    // Option 0 ignores what lo and hi held before: lo starts at 0, below every value, and still
    // ends at 1.
    mth_FindMinMaxCoord(0, 1, 3, xs, &lo, &hi);
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 5.0);

    const double three[1] = {3};
    lo = 0;
    hi = 2;
    // A nonzero option widens the given bounds instead, so [0, 2] and the point 3 give [0, 3].
    mth_FindMinMaxCoord(1, 1, 1, three, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 3.0);

    // Pairs and an odd last point, in two coordinates, extending given bounds.
    const double pts[10] = {2, -1, 8, 0, -4, 3, 1, 9, 0, -6};
    double mn[2] = {0, 0}, mx[2] = {5, 5};
    mth_FindMinMaxCoord(7, 2, 5, pts, mn, mx);
    EXPECT_EQ(mn[0], -4.0);
    EXPECT_EQ(mx[0], 8.0);
    EXPECT_EQ(mn[1], -6.0);
    EXPECT_EQ(mx[1], 9.0);
    // Starting afresh gives the same bounds here, because the points reach beyond the earlier
    // starting values 0 and 5 in both coordinates.
    mth_FindMinMaxCoord(0, 2, 5, pts, mn, mx);
    EXPECT_EQ(mn[0], -4.0);
    EXPECT_EQ(mx[1], 9.0);
    mth_FindMinMaxCoord(0, 2, 0, pts, mn, mx);  // nothing to do
    EXPECT_EQ(mn[0], -4.0);
}

TEST(MthBounds, SideOfTheParameterRectangle) {
    struct Case {
        double p[2], q[2];
        std::int32_t side, direction, partial;
    };
    // Sides 1 and 3 are the first coordinate at 0 and 1, sides 4 and 2 the second at 0 and 1.
    // Direction is 1 for increasing and 2 for decreasing, or 0 when the segment lies on no side.
    // Partial is 0 only for the segments that cover a whole side.
    const Case cases[] = {
        {{0, 0}, {0, 1}, 1, 1, 0},     {{1, 0.8}, {1, 0.2}, 3, 2, 1},
        {{0.2, 1}, {0.7, 1}, 2, 1, 1}, {{0.2, 0.3}, {0.7, 0.9}, 0, 0, 1},
        {{1, 0}, {0, 0}, 4, 2, 0},     {{0.5, 0.1}, {0.5, 0.9}, 0, 0, 1},  // along v but on no side
        {{0, 0.5}, {0, 0.5}, 1, 2, 1},  // a single point counts as running along v
    };
    const double rect[4] = {0, 1, 0, 1};
    for (const Case& c : cases) {
        // Points have a stride of three, and the 42 in the third slot must not influence the
        // answer.
        const double segment[6] = {c.p[0], c.p[1], 42, c.q[0], c.q[1], 42};
        std::int32_t side = -1, direction = -1, partial = -1;
        EXPECT_EQ(mth_PointsOnBounds(0, segment, rect, 1e-6, &side, &direction, &partial), 0);
        EXPECT_EQ(side, c.side) << c.p[0] << "," << c.p[1] << " " << c.q[0] << "," << c.q[1];
        EXPECT_EQ(direction, c.direction) << c.p[0] << "," << c.p[1];
        EXPECT_EQ(partial, c.partial) << c.p[0] << "," << c.p[1];
    }
}

}  // namespace
