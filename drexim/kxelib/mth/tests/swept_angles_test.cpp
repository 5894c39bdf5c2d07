// Angle ranges swept about the origin by polylines and loops, and their merging.
#include <cmath>
#include <vector>

#include "mth_fixture.h"

namespace {

// Points (x, y, z) with stride 3, as the callers pass them.
std::vector<double> Points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<double> pts;
    // The constant 7 in z would disturb the results if the third component entered the angles or
    // the distance from the origin.
    for (const auto& [x, y] : xy) pts.insert(pts.end(), {x, y, 7.0});
    return pts;
}

// The arc has count - 1 steps, so Arc(0, pi/8, 5) ends at pi/2, not at 5pi/8.
std::vector<double> Arc(double from, double step, int count) {
    std::vector<double> pts;
    for (int k = 0; k < count; ++k) {
        pts.insert(pts.end(), {std::cos(from + k * step), std::sin(from + k * step), 0.0});
    }
    return pts;
}

struct RunsCase {
    std::vector<double> pts;
    std::vector<double> ranges;  // start, end per run
};

class MthSweep : public MthTest {};

// A failed size check returns from this helper before the loop can index past want. It does not
// stop the calling test, which goes on with its next case.
void ExpectRanges(const double* got, std::int32_t count, const std::vector<double>& want,
                  const char* what) {
    ASSERT_EQ(count * 2, static_cast<std::int32_t>(want.size())) << what;
    for (std::int32_t i = 0; i < 2 * count; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << what << " " << i;
}

TEST_F(MthSweep, RangesOfRuns) {
    const double q = kPi / 8;
    const double r2 = std::sqrt(0.5);
    std::vector<double> square =
        Points({{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}});
    std::vector<double> twice = square;
    // Skipping three doubles drops the first point, which equals the last one already stored, so
    // the second turn continues without a repeated point.
    twice.insert(twice.end(), square.begin() + 3, square.end());
    // A range starts within the first turn, but its end may run past 2pi: 24 steps of pi/8 from
    // 0.3 end at 0.3 + 3pi. The direction of travel is lost, since start is the smallest angle
    // reached and end the largest. The last case goes from pi/4 down to -pi/4 and partly back,
    // which is reported one turn up as [1.75pi, 2.25pi]. Reaching the origin ends a run, so the
    // points on either side of it give separate ranges.
    const RunsCase cases[] = {
        {Arc(0, q, 5), {0, kPi / 2}},
        {Arc(kPi / 2, -q, 5), {0, kPi / 2}},  // reverse order: the same range
        {square, {0, kTwoPi}},                // the axis crossings add the whole turn
        {twice, {0, 2 * kTwoPi}},
        {Arc(0.3, q, 25), {0.3, 0.3 + 3 * kPi}},
        {Points({{1, 0}, {0, 0}, {0, 1}}), {0, 0, kPi / 2, kPi / 2}},
        {Points({{1, 0}, {-1, 0}}), {0, 0, kPi, kPi}},  // a segment through the origin
        {Points({{1, 1}, {2, 2}, {3, 3}}), {kPi / 4, kPi / 4}},
        {Points({{0, -1}, {r2, -r2}, {1, 0}, {r2, r2}}), {1.5 * kPi, 2.25 * kPi}},
        {Points({{r2, r2}, {1, 0}, {r2, -r2}, {1, 0}}), {1.75 * kPi, 2.25 * kPi}},  // turns back
    };
    for (const RunsCase& c : cases) {
        std::int32_t runs = -1;
        double* ranges = nullptr;
        const auto n = static_cast<std::int32_t>(c.pts.size() / 3);
        ASSERT_EQ(mth_SweepAnglesContPoints(0, 3, n, c.pts.data(), 1e-9, &runs, &ranges), 0);
        auto owned = Owned(ranges);
        ExpectRanges(ranges, runs, c.ranges, "runs");
    }
    EXPECT_EQ(Posted(), 0);
}

TEST_F(MthSweep, PointsAllAtTheOriginGiveNoRun) {
    const std::vector<double> pts = Points({{1e-10, 0}, {0, -1e-10}});
    std::int32_t runs = -1;
    // The pointer starts as a recognisable non-null address, so that even a null written to it
    // would be noticed.
    double* ranges = reinterpret_cast<double*>(&runs);
    ASSERT_EQ(mth_SweepAnglesContPoints(0, 3, 2, pts.data(), 1e-9, &runs, &ranges), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ranges, reinterpret_cast<double*>(&runs));  // not written
}

TEST_F(MthSweep, AnAngleAtTheOriginIsPosted) {
    // With no tolerance the run keeps a point that has no angle.
    const std::vector<double> pts = Points({{1e-14, 0}, {1, 1}});
    std::int32_t runs = -1;
    double* ranges = nullptr;
    // The tolerance of 1e-9 in the test above drops points this close to the origin. With 0 the
    // point stays in, and the whole call fails without touching its outputs.
    EXPECT_EQ(mth_SweepAnglesContPoints(0, 3, 2, pts.data(), 0.0, &runs, &ranges),
              MTH_ORIGIN_POINT);
    EXPECT_EQ(runs, -1);
    EXPECT_EQ(ranges, nullptr);
    EXPECT_EQ(Posted(), MTH_ORIGIN_POINT);
    EXPECT_EQ(PostedLevel(), MPM_ERROR);
}

struct MergeCase {
    std::vector<double> in;
    int options;
    std::vector<double> out;
};

TEST_F(MthSweep, MergingRanges) {
    // Ranges come back sorted by start. Option 1 also joins ranges that merely touch, including
    // across 2pi, where [5, 2pi] and [0, 1] become [5, 2pi + 1]. Real overlap is merged under
    // option 0 too, even around the turn: [6, 7] covers angles up to 7 - 2pi, about 0.72, and so
    // absorbs [0, 0.5], whereas [5, 6] does not.
    const MergeCase cases[] = {
        {{0, 1, 0.5, 2}, 0, {0, 2}},
        {{0.5, 2, 0, 1}, 1, {0, 2}},
        {{0, 1, 1, 2}, 1, {0, 2}},
        {{0, 1, 1, 2}, 0, {0, 1, 1, 2}},
        {{5, kTwoPi, 0, 1}, 1, {5, kTwoPi + 1}},  // joined across 2pi
        {{5, kTwoPi, 0, 1}, 0, {0, 1, 5, kTwoPi}},
        {{3, 4}, 0, {3, 4}},
        {{2, 3, 0, 0.5, 2.5, 2.8, 6, 7}, 0, {2, 3, 6, 7}},  // [6, 7] reaches over [0, 0.5]
        {{2, 3, 0, 0.5, 2.5, 2.8, 5, 6}, 0, {0, 0.5, 2, 3, 5, 6}},
    };
    // The copy gives the merge an array it can write to while the table stays const.
    for (MergeCase c : cases) {
        std::int32_t count = -1;
        double* ranges = nullptr;
        ASSERT_EQ(mth_SweepAnglesMerge(c.options, static_cast<std::int32_t>(c.in.size() / 2),
                                       c.in.data(), &count, &ranges),
                  0);
        auto owned = Owned(ranges);
        ExpectRanges(ranges, count, c.out, "merge");
    }
}

struct LoopCase {
    std::vector<double> pts;
    // Points per sub-curve, in order; they add up to the total number of points.
    std::vector<std::int32_t> counts;
    std::vector<double> ranges;
    std::int32_t on_boundary;
};

TEST_F(MthSweep, RangesOfLoops) {
    // In the third case the origin splits the curve into the single angle 0 and a run over [0,
    // pi/2], which come back as one range. The last case never meets the origin, and its four
    // sub-curves keep one range each, in their own order, although neighbours touch.
    const LoopCase cases[] = {
        {Points({{1, 0}, {2, 0}, {2, 2}, {1, 1}, {1, 0}}), {5}, {0, kPi / 4}, 0},
        {Points({{0, 0}, {1, 0}, {0, 1}, {0, 0}}), {4}, {0, kPi / 2}, 1},
        {Points({{1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}}), {5}, {0, kPi / 2}, 1},
        {Points({{1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, 1}, {-1, -1}, {-1, -1}, {1, -1}}),
         {2, 2, 2, 2},
         {1.75 * kPi, 2.25 * kPi, 0.25 * kPi, 0.75 * kPi, 0.75 * kPi, 1.25 * kPi, 1.25 * kPi,
          1.75 * kPi},
         0},
    };
    for (const LoopCase& c : cases) {
        std::int32_t count = -1, on_boundary = -1;
        double* ranges = nullptr;
        const auto total = static_cast<std::int32_t>(c.pts.size() / 3);
        ASSERT_EQ(
            mth_SweepAnglesLoop(0, 3, static_cast<std::int32_t>(c.counts.size()), c.counts.data(),
                                total, c.pts.data(), 1e-9, &count, &ranges, &on_boundary),
            0);
        auto owned = Owned(ranges);
        EXPECT_EQ(on_boundary, c.on_boundary);
        ExpectRanges(ranges, count, c.ranges, "loop");
    }
}

TEST_F(MthSweep, LoopThroughTheOriginIsSplitThereAndJoinedAgain) {
    const std::vector<double> pts = Points({{1, -1}, {1, 1}, {1, 1}, {-1, -1}, {-1, -1}, {1, -1}});
    const std::int32_t counts[3] = {2, 2, 2};
    std::int32_t count = -1, on_boundary = -1;
    double* ranges = nullptr;
    // The sides give [1.75pi, 2.25pi] and [1.25pi, 1.75pi], and the diagonal adds only the angles
    // pi/4 and 5pi/4. Touching ranges are joined across the turn, leaving [1.25pi, 2.25pi].
    ASSERT_EQ(
        mth_SweepAnglesLoop(0, 3, 3, counts, 6, pts.data(), 1e-9, &count, &ranges, &on_boundary),
        0);
    auto owned = Owned(ranges);
    EXPECT_EQ(on_boundary, 1);  // the diagonal runs through the origin
    ExpectRanges(ranges, count, {1.25 * kPi, 2.25 * kPi}, "split loop");
}

TEST_F(MthSweep, SubCurveWithoutARunGivesNoRanges) {
    const std::vector<double> pts = Points({{1, -1}, {1, 1}, {-1, 1}, {-1, -1}});
    // The third sub-curve has no points. The call still succeeds, but the ranges of the other two
    // are not reported either.
    const std::int32_t counts[3] = {2, 2, 0};
    std::int32_t count = -1, on_boundary = -1;
    double* ranges = reinterpret_cast<double*>(&count);
    ASSERT_EQ(
        mth_SweepAnglesLoop(0, 3, 3, counts, 4, pts.data(), 1e-9, &count, &ranges, &on_boundary),
        0);
    EXPECT_EQ(on_boundary, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ranges, reinterpret_cast<double*>(&count));  // not written
}

}  // namespace
