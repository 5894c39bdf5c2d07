// Areas of plane loops, points against loops, nesting of loops and line-string intersections.
#include <vector>

#include "kxelib/mth/mth_int.h"
#include "mth_fixture.h"

namespace {

const std::vector<double> kSquare = {0, 0, 1, 0, 1, 1, 0, 1};
const std::vector<double> kUShape = {0, 0, 3, 0, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3};
const std::vector<double> kDiamond = {0, -1, 1, 0, 0, 1, -1, 0};

std::int32_t Count(const std::vector<double>& pts, int stride = 2) {
    return static_cast<std::int32_t>(pts.size() / stride);
}

TEST(MthLoops, SignedArea) {
    struct Case {
        std::vector<double> pts;
        int stride;
        double area;
    };
    const Case cases[] = {
        {kSquare, 2, 1.0},
        {{0, 1, 1, 1, 1, 0, 0, 0}, 2, -1.0},
        {{0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, 2, 1.0},  // first point repeated
        {{0, 0, 7, 1, 0, -3, 1, 1, 2, 0, 1, 5}, 3, 1.0},
        {{4, 4}, 2, 0.0},
        {kUShape, 2, 7.0},
        {{0, 0, 4, 0, 0, 3}, 2, 6.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mth_Get2DArea(Count(c.pts, c.stride), c.stride, c.pts.data()), c.area)
            << Count(c.pts, c.stride) << " points";
    }
}

struct PointCase {
    const std::vector<double>* loop;
    double x, y;
    std::int32_t position;
};

class MthPointInLoop : public MthTest {};

TEST_F(MthPointInLoop, InsideOutsideAndOnTheBoundary) {
    const PointCase cases[] = {
        {&kSquare, 0.5, 0.5, -1}, {&kSquare, 2, 0.5, 1},   {&kSquare, 1.0, 0.5, 0},
        {&kSquare, 0.5, 1.0, 0},  {&kSquare, 0.5, 1.5, 1}, {&kSquare, 1.5, 0.0, 1},
        {&kSquare, 0.0, 0.0, 0},  {&kUShape, 1.5, 2, 1},   {&kUShape, 0.5, 2, -1},
        {&kUShape, 2.5, 2, -1},   {&kUShape, 1.5, 1, 0},   {&kUShape, 1.5, 0.5, -1},
        {&kDiamond, 0.2, 0, -1},  {&kDiamond, 2, 0, 1},    {&kDiamond, -0.9, 0, -1},
        {&kUShape, -1, 1, 1},  // the test line runs along the notch's floor
        {&kUShape, 2.5, 1, -1},
    };
    for (const PointCase& c : cases) {
        const double p[2] = {c.x, c.y};
        std::int32_t position = 99;
        EXPECT_EQ(mth_PointInLoop(0, 2, p, Count(*c.loop), c.loop->data(), 1e-9, &position), 0);
        EXPECT_EQ(position, c.position) << c.x << "," << c.y;
    }
}

class MthNesting : public MthTest {};

TEST_F(MthNesting, WhichLoopEnclosesTheOther) {
    const std::vector<double> big = {0, 0, 10, 0, 10, 10, 0, 10};
    const std::vector<double> small = {2, 2, 4, 2, 4, 4, 2, 4};
    const std::vector<double> apart = {20, 2, 22, 2, 22, 4, 20, 4};
    const std::vector<double> level = {2, 0, 4, 0, 4, 4, 2, 4};  // same minimum y as big
    struct Case {
        const std::vector<double>* a;
        const std::vector<double>* b;
        std::int32_t relation;
    };
    const Case cases[] = {
        {&big, &small, 1}, {&small, &big, -1}, {&big, &apart, 2}, {&big, &level, 2}};
    for (const Case& c : cases) {
        std::int32_t relation = 99;
        EXPECT_EQ(
            mth_LoopInnerOuter(0, 2, Count(*c.a), c.a->data(), Count(*c.b), c.b->data(), &relation),
            0);
        EXPECT_EQ(relation, c.relation);
    }
}

// The abscissae that one loop adds for the line at height y.
std::vector<double> Crossings(const std::vector<double>& loop, double y) {
    MTH_LOOP_CROSSINGS crossings;
    EXPECT_EQ(mth__FindLineLoopIntersect(1, y, 2, Count(loop), loop.data(), &crossings), 0);
    std::vector<double> xs;
    for (std::int32_t i = 0; i < crossings.count; ++i) xs.push_back(crossings.records[i].x);
    return xs;
}

TEST(MthCrossings, CrossingsAddOddAndTouchesEvenRecords) {
    struct Case {
        std::vector<double> loop;
        double y;
        std::vector<double> xs;
    };
    const Case cases[] = {
        // Through a vertex where the boundary passes from below to above: one record.
        {{0, 0, 2, 1, 0, 2, -1, 1}, 1, {2, -1}},
        // Through a vertex whose neighbours both lie below: two.
        {{0, 0, 4, 0, 2, 1}, 1, {2, 2}},
        // A horizontal edge between a point below and one above: one at its near end, two at far.
        {{0, 0, 3, 0, 3, 1, 1, 1, 0, 2}, 1, {3, 1, 1, 0}},
        // Between two points below: one and three.
        {{0, 0, 4, 0, 3, 1, 1, 1}, 1, {3, 1, 1, 1}},
        // The first point on the line, both neighbours below: its second record after the last
        // edge.
        {{2, 1, 4, 0, 0, 0}, 1, {2, 2}},
        // The loop starts with a horizontal edge on the line: a touch settles to an even count...
        {{1, 1, 2, 1, 3, 0, 0, 0}, 1, {1, 2, 2, 2}},
        // ... and a crossing stays odd (three records, then the crossing of edge 2).
        {{1, 1, 2, 1, 3, 0, 0, 2}, 1, {1, 2, 2, 1.5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crossings(c.loop, c.y), c.xs) << Count(c.loop) << " points";
}

TEST(MthCrossings, RecordArrayGrowsInSteps) {
    // A zigzag that crosses the line twice per tooth: 60 teeth, 120 records.
    std::vector<double> zigzag;
    for (int i = 0; i < 60; ++i) zigzag.insert(zigzag.end(), {2.0 * i, 0, 2.0 * i + 1, 2});
    zigzag.insert(zigzag.end(), {120, -1, 0, -1});
    MTH_LOOP_CROSSINGS crossings;
    ASSERT_EQ(mth__FindLineLoopIntersect(2, 1, 2, Count(zigzag), zigzag.data(), &crossings), 0);
    EXPECT_EQ(crossings.count, 120);
    EXPECT_EQ(crossings.capacity, 150);
    EXPECT_EQ(crossings.records[0].loop, 2);
}

TEST(MthLineStrings, HitsInVisitingOrder) {
    const std::vector<double> closed = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    const std::int32_t five[1] = {5};
    struct Case {
        double line[4];
        std::vector<double> hits;
    };
    const Case cases[] = {
        {{-1, 0.5, 2, 0.5}, {2.0 / 3, 1.0 / 3}},
        {{0, 2, 2, 0}, {0.5}},                 // through the corner (1, 1): the repeat is dropped
        {{-1, -1, 2, 2}, {1.0 / 3, 2.0 / 3}},  // through two corners, each once
        {{5, 5, 6, 6}, {}},
        {{-1, 0, 2, 0}, {2.0 / 3, 1.0 / 3}},  // along the bottom edge: only the side edges hit
    };
    for (const Case& c : cases) {
        std::int32_t count = -1;
        double* hits = reinterpret_cast<double*>(&count);
        ASSERT_EQ(mth_GetLineStringInter2D(c.line, 1, five, closed.data(), &count, &hits), 0);
        auto owned = Owned(hits);
        ASSERT_EQ(count, static_cast<std::int32_t>(c.hits.size())) << c.line[0] << "," << c.line[1];
        if (count == 0) {
            EXPECT_EQ(hits, nullptr);
        }
        for (std::int32_t i = 0; i < count; ++i) EXPECT_NEAR(hits[i], c.hits[i], 1e-15);
    }
}

TEST(MthLineStrings, AcuteVerticesAreReportedTwice) {
    // A spike whose tip (1, 2) the line touches: both of its segments report it.
    const std::vector<double> spike = {0, 0, 1, 2, 2, 0};
    const std::int32_t three[1] = {3};
    const double line[4] = {0, 2, 2, 2};
    std::int32_t count = 0;
    double* hits = nullptr;
    ASSERT_EQ(mth_GetLineStringInter2D(line, 1, three, spike.data(), &count, &hits), 0);
    auto owned = Owned(hits);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(hits[0], 0.5);
    EXPECT_EQ(hits[1], 0.5);
}

TEST(MthLineStrings, SeveralStringsAndGrowth) {
    // Two open strings, the second a comb of many teeth: more hits than the first capacity.
    std::vector<double> pts = {0, -1, 0, 1};
    std::vector<std::int32_t> counts = {2, 0};
    for (int i = 1; i <= 10; ++i) {
        pts.insert(pts.end(), {static_cast<double>(i), -1, static_cast<double>(i) + 0.5, 1});
        counts[1] += 2;
    }
    const double line[4] = {-1, 0, 12, 0};
    std::int32_t count = 0;
    double* hits = nullptr;
    ASSERT_EQ(mth_GetLineStringInter2D(line, 2, counts.data(), pts.data(), &count, &hits), 0);
    auto owned = Owned(hits);
    ASSERT_EQ(count, 20);  // the first string once, then 10 teeth and 9 gaps
    EXPECT_NEAR(hits[0], 1.0 / 13, 1e-15);
    EXPECT_NEAR(hits[1], 2.25 / 13, 1e-15);
}

}  // namespace
