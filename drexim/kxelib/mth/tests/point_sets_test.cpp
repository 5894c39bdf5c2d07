// Recognising lines, circles and planes in sets of points.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "mth_fixture.h"

namespace {

TEST(MthPointSets, CollinearRuns) {
    struct Case {
        std::vector<double> pts;
        int result;
    };
    const Case cases[] = {
        {{0, 0, 5, 5}, 1},
        {{0, 0, 1, 0, 2, 0, 1.5, 0}, 0},  // the last step turns back
        {{0, 0, 1, 0, 1, 0, 2, 0}, 1},    // a repeated point
        {{0, 0, 1, 1, 2, 2.001, 3, 3}, 1},
        {{0, 0, 1, 1, 2, 2.5}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            mth_PointsCollinear(c.pts.data(), static_cast<int>(c.pts.size() / 2), 2, 0.0, 1e-5),
            c.result)
            << c.pts.size() / 2 << " points";
    }
}

TEST(MthPointSets, LineThroughTheFarthestPair) {
    const double pts[6] = {0, 0, 3, 0, 1, 0.01};
    std::int32_t i = -1, j = -1;
    EXPECT_EQ(mth_PointsDefineLine(pts, 3, 2, 1e-6, 0.1, &i, &j), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 1);
    i = j = -1;
    EXPECT_EQ(mth_PointsDefineLine(pts, 3, 2, 1e-6, 0.001, &i, &j), 0);
    EXPECT_EQ(i, -1);                                                 // written only on success
    EXPECT_EQ(mth_PointsDefineLine(pts, 3, 2, 5.0, 0.1, &i, &j), 0);  // all within the span
    EXPECT_EQ(mth_PointsDefineLine(pts, 1, 2, 1e-6, 0.1, &i, &j), 0);

    // In space, points on a line given out of order: the extremes span it.
    const double space[12] = {1, 1, 1, 4, 7, 10, 2, 3, 4, 0, -1, -2};
    ASSERT_EQ(mth_PointsDefineLine(space, 4, 3, 1e-6, 1e-9, &i, &j), 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 3);
}

struct CircleCase {
    std::vector<double> pts;
    int dimension;
    double radius_tol;
    int result;
    double centre[3];
    double radius;
    double normal[3];
};

TEST(MthPointSets, CirclesThroughPoints) {
    const double r2 = std::sqrt(0.5);
    const CircleCase cases[] = {
        {{1, 0, 0, 1, -1, 0}, 2, 1e-9, 1, {0, 0}, 1.0, {0, 0, 1}},
        {{-1, 0, 0, 1, 1, 0}, 2, 1e-9, 1, {0, 0}, 1.0, {0, 0, -1}},
        {{1, 0, 0, 1, -1, 0, 0, -1.1}, 2, 0.2, 1, {0.025, -0.025}, 1.0253, {0, 0, 1}},
        // A circle of radius 2 about (1, 2, 3) in the plane x = 1, in space.
        {{1, 4, 3, 1, 2, 5, 1, 0, 3, 1, 2, 1}, 3, 1e-9, 1, {1, 2, 3}, 2.0, {1, 0, 0}},
        // Eight points of a unit circle in a slanted plane.
        {{1, 0, 0, r2, 0.5, 0.5, 0, r2, r2, -r2, 0.5, 0.5, -1, 0, 0},
         3,
         1e-9,
         1,
         {0, 0, 0},
         1.0,
         {0, -r2, r2}},
    };
    for (const CircleCase& c : cases) {
        const auto n = static_cast<std::int32_t>(c.pts.size() / c.dimension);
        double centre[3] = {9, 9, 9}, normal[3] = {9, 9, 9}, radius = -1;
        ASSERT_EQ(mth_PointsDefineCircle(c.pts.data(), n, c.dimension, 1e-9, c.radius_tol, centre,
                                         &radius, normal),
                  c.result)
            << n << " points";
        for (int k = 0; k < c.dimension; ++k) EXPECT_NEAR(centre[k], c.centre[k], 1e-12) << n;
        EXPECT_NEAR(radius, c.radius, 1e-4) << n;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], c.normal[k], 1e-12) << n;
    }
}

TEST(MthPointSets, PointsOnNoCircle) {
    const double spread[8] = {1, 0, 0, 1, -1, 0, 0, -1.1};
    const double collinear[6] = {0, 0, 1, 1, 2, 2};
    const double repeated[6] = {1, 0, 1, 0, 0, 1};
    double centre[3] = {9, 9, 9}, normal[3] = {9, 9, 9}, radius = -1;
    EXPECT_EQ(mth_PointsDefineCircle(spread, 4, 2, 1e-9, 0.01, centre, &radius, normal), 0);
    EXPECT_EQ(radius, -1.0);  // not written
    EXPECT_EQ(mth_PointsDefineCircle(collinear, 3, 2, 1e-9, 1.0, centre, &radius, normal), 0);
    EXPECT_EQ(mth_PointsDefineCircle(repeated, 3, 2, 1e-9, 1.0, centre, &radius, normal), 0);
    double untouched[3] = {9, 9, 9};
    EXPECT_EQ(mth_PointsDefineCircle(spread, 2, 2, 1e-9, 1.0, untouched, &radius, normal), 0);
    EXPECT_EQ(untouched[0], 9.0);
}

struct PlaneCase {
    std::vector<double> pts;
    int options;
    double tol;
    int result;
    bool written;
    double normal[3];
    double d;
};

TEST(MthPointSets, PlanesThroughPoints) {
    const double s3 = 1.0 / std::sqrt(3.0);
    const PlaneCase cases[] = {
        {{0, 0, 0, 1, 0, 0, 0, 1, 0}, 0, 1e-9, 2, true, {0, 0, 1}, 0},
        {{0, 0, 5, 1, 0, 5, 0, 1, 5}, 0, 1e-9, 1, true, {0, 0, 1}, 5},
        {{0, 0, 0, 1, 0, 0, 2, 0, 0}, 0, 1e-9, -2, true, {0, 0, 1}, 0},
        {{0, 0, 1, 1, 1, 2, 2, 2, 3}, 0, 1e-9, -1, false, {}, 0},
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 1e-9, 1, true, {-s3, -s3, -s3}, -s3},
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}, 0, 0.1, 0, false, {}, 0},
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}, 1, 0.1, 0, true, {0, 0, -1}, -0.5},
        {{2, 0, 0, 2, 1, 0, 2, 0, 1, 2, 1, 1}, 0, 1e-9, 1, true, {-1, 0, 0}, -2},
        {{0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0}, 0, 1e-9, 2, true, {0, 0, 1}, 0},
        {{1, 1, 1}, 0, 1e-9, -1, false, {}, 0},
        {{1, 1, 0, 2, 2, 0}, 0, 1e-9, -2, true, {0, 0, 1}, 0},
    };
    for (const PlaneCase& c : cases) {
        const std::vector<double>& pts = c.pts;
        double normal[3] = {9, 9, 9}, d = 9;
        EXPECT_EQ(mth_PointsInPlane(c.options, pts.data(), static_cast<int>(pts.size() / 3), c.tol,
                                    normal, &d),
                  c.result)
            << pts.size() / 3 << " points";
        if (!c.written) {
            EXPECT_EQ(normal[0], 9.0);
            EXPECT_EQ(d, 9.0);
            continue;
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], c.normal[k], 1e-12) << pts.size() / 3;
        EXPECT_NEAR(d, c.d, 1e-12);
    }
}

TEST(MthPointSets, FittedNormalIsTidiedToExactZeros) {
    const double pts[12] = {2, 0, 0, 2, 1, 0, 2, 0, 1, 2, 1, 1};
    double normal[3], d;
    ASSERT_EQ(mth_PointsInPlane(0, pts, 4, 1e-9, normal, &d), 1);
    EXPECT_EQ(normal[0], -1.0);
    EXPECT_EQ(normal[1], 0.0);
    EXPECT_EQ(normal[2], 0.0);
}

TEST(MthPointSets, FittedPlaneRecoversTheGeneratingPlane) {
    // Points of 2x - y + 3z = 6 on a grid: the unit normal and d come back.
    std::vector<double> pts;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            const double x = i, y = j * 1.5;
            pts.insert(pts.end(), {x, y, (6 - 2 * x + y) / 3});
        }
    double normal[3], d;
    ASSERT_EQ(mth_PointsInPlane(0, pts.data(), 12, 1e-9, normal, &d), 1);
    const double len = std::sqrt(14.0);
    const double sign = normal[0] > 0 ? 1.0 : -1.0;
    EXPECT_NEAR(normal[0], sign * 2 / len, 1e-12);
    EXPECT_NEAR(normal[1], -sign / len, 1e-12);
    EXPECT_NEAR(normal[2], sign * 3 / len, 1e-12);
    EXPECT_NEAR(d, sign * 6 / len, 1e-12);
}

// In z = 0 a step shorter than the zero tolerance (1e-13) is a repeated point and is stepped
// over. After the step here comes a far point off the line: stepping over the step finds the
// triple (2); taking it as a chord of its own finds none (-2).
TEST(MthPointSets, StepShorterThanTheZeroToleranceIsARepeatedPoint) {
    constexpr double z = 1e-13;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double sx, sy;
        int result;
    } cases[] = {
        {"at the tolerance", z, 0, -2},
        {"just below it", std::nextafter(z, 0.0), 0, 2},
        {"just above it", std::nextafter(z, 1.0), 0, -2},
        {"across, below it", 0, 0.5 * z, 2},
        {"both parts below it, length below", 0.7 * z, 0.7 * z, 2},
        {"both parts below it, length above", 0.75 * z, 0.75 * z, -2},
        {"negative parts below it", -0.7 * z, -0.7 * z, 2},
        {"one part twice it", 2 * z, 0, -2},
        {"large, off the line", 1e300, 1e300, 2},
        {"not a number", nan, 0, -2},
        {"infinite", inf, 0, -2},
    };
    for (const auto& c : cases) {
        const double pts[12] = {-1e6, 0, 0, 0, 0, 0, c.sx, c.sy, 0, 1e6, 1, 0};
        double normal[3], d;
        EXPECT_EQ(mth_PointsInPlane(0, pts, 4, 1e-6, normal, &d), c.result) << c.name;
    }
}

// Asked again and again as a run in z = 0 grows, with the search taken up where the last call
// left it, the answer for every length is that of asking the run of that length afresh: points
// settled and collinear stay so, and a point whose search ran into the end is asked again.
TEST(MthPointSets, PlaneTripleOfAGrowingRunTakenUpWhereItWasLeft) {
    constexpr double z = 1e-13;  // a step below it is a repeated point
    const auto line = [](int n, double step) {
        std::vector<double> run;
        for (int i = 0; i < n; ++i) run.insert(run.end(), {i * step, 0.0, 0.0});
        return run;
    };
    const auto then = [](std::vector<double> run, std::initializer_list<double> more) {
        run.insert(run.end(), more);
        return run;
    };
    const struct {
        const char* name;
        std::vector<double> run;
    } cases[] = {
        {"collinear, then a bend", then(line(30, 1.0), {29, 1, 0, 28, 2, 0})},
        {"one more, then a bend", then(line(31, 1.0), {30, 1, 0, 29, 2, 0})},
        {"all collinear", line(40, 0.5)},
        {"repeated points before the bend",
         then(line(10, 1.0), {9 + 0.5 * z, 0, 0, 9 + 0.7 * z, 0, 0, 9, 3, 0})},
        {"repeated points at the start",
         then({0, 0, 0, 0.5 * z, 0, 0, 0, 0.5 * z, 0}, {1, 0, 0, 2, 1, 0})},
        {"a bend within the tolerance", then(line(8, 1.0), {8, 1e-7, 0, 9, 0, 0, 10, 1e-7, 0})},
        {"zigzag", {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.run.size() / 3);
        for (const bool doubling : {false, true}) {
            std::vector<int> lengths;
            for (int count = 0; count < n; count = doubling ? std::max(1, 2 * count) : count + 1)
                lengths.push_back(count);
            lengths.push_back(n);
            std::int32_t from = 1;
            for (const int count : lengths) {
                const bool afresh = mth__PlaneTripleAmong(c.run.data(), count, 1e-6);
                EXPECT_EQ(mth__PlaneTripleAmong(c.run.data(), count, 1e-6, &from), afresh)
                    << c.name << " of " << count << (doubling ? " doubling" : "");
                if (afresh) break;
            }
        }
    }
}

}  // namespace
