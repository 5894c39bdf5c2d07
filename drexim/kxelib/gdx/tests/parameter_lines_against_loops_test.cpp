// The parameter epsilon of a surface over a box, the crossings of a parameter line with the
// boundary loops, and the order of loop points on the low and high bounds of u.
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using ParameterLines = CbsFixture;

struct Hit {
    double t, flag;
    int loop;
    bool operator==(const Hit&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << "{" << h.t << ", " << h.flag << ", loop " << h.loop << "}";
}

std::vector<Hit> Cross(const std::vector<double>& segment, const std::vector<std::vector<double>>& loops) {
    std::vector<std::int32_t> sizes;
    std::vector<double> points;
    for (const auto& l : loops) {
        sizes.push_back(std::int32_t(l.size() / 2));
        points.insert(points.end(), l.begin(), l.end());
    }
    std::int32_t capacity = 0, count = -1, *index = nullptr;
    double* records = nullptr;
    EXPECT_EQ(gdx__Get2DLoopInter(segment.data(), int(loops.size()), sizes.data(), points.data(),
                                  &capacity, &count, &records, &index),
              0);
    EXPECT_EQ(index != nullptr, loops.size() > 1);  // one loop needs no loop indices
    std::vector<Hit> out;
    for (int i = 0; i < count; ++i) {
        // Rounded to the nearest 1e-12, so that the table can hold the values exactly.
        const double t = std::round(records[2 * i] * 1e12) / 1e12;
        out.push_back({t, records[2 * i + 1], index != nullptr ? index[i] : 0});
    }
    std::free(records);
    std::free(index);
    return out;
}

TEST_F(ParameterLines, EpsilonIsTheLastStepBelowThePointTolerance) {
    // A plane 10 by 10: a step moves the point ten times as far. From the box's starting value
    // the step is halved once, then doubled until it moves the point a thousandth.
    const MDA_PTR plane = Plane(10, 10), sphere = Sphere(2);
    const struct {
        const char* what;
        MDA_PTR surf;
        double min[2], max[2];
        double u_eps, v_eps;
    } cases[] = {
        {"unit box: from the tolerance", plane, {0, 0}, {1, 1}, 5e-9 * (1 << 14), 5e-9 * (1 << 14)},
        {"narrow box: from the tolerance times the width", plane, {0.2, 0.5}, {0.6, 0.7},
         0.4e-8 / 2 * (1 << 15), 0.2e-8 / 2 * (1 << 16)},
        // Along the north pole no step moves the point: the whole width.
        {"pole line", sphere, {0.25, 1}, {0.75, 1}, 0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double u = -1, v = -1;
        ASSERT_EQ(gdx__FindCBSParmEps(0, c.surf, c.min, c.max, &u, &v), 0);
        EXPECT_DOUBLE_EQ(u, c.u_eps);
        EXPECT_DOUBLE_EQ(v, c.v_eps);
    }
}

TEST_F(ParameterLines, CrossingsWithTheLoops) {
    const std::vector<double> square = {0.2, 0.2, 0.8, 0.2, 0.8, 0.8, 0.2, 0.8, 0.2, 0.2};
    const std::vector<double> diamond = {0.5, 0.1, 0.9, 0.5, 0.5, 0.9, 0.1, 0.5, 0.5, 0.1};
    const std::vector<double> hole = {0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.6, 0.4, 0.4, 0.4};
    const struct {
        const char* what;
        std::vector<double> segment;
        std::vector<std::vector<double>> loops;
        std::vector<Hit> hits;
    } cases[] = {
        {"through two edges", {0.5, 0, 0.5, 1}, {square}, {{0.2, -1, 0}, {0.8, -1, 0}}},
        {"missing the loop", {0.9, 0, 0.9, 1}, {square}, {}},
        // Through the bottom and top vertices, where the loop crosses the line: once each.
        {"through crossing vertices", {0.5, 0, 0.5, 1}, {diamond}, {{0.1, -1, 0}, {0.9, -1, 0}}},
        // The right vertex only touches the line: met twice, both marked.
        {"touching a vertex", {0.9, 0, 0.9, 1}, {diamond}, {{0.5, 1, 0}, {0.5, 1, 0}}},
        // Running along the left edge: each end met twice, the second record marking the run.
        {"along an edge", {0.2, 0, 0.2, 1}, {square}, {{0.2, -1, 0}, {0.2, 0, 0}, {0.8, -1, 0}, {0.8, 0, 0}}},
        {"outer loop and hole", {0.5, 0, 0.5, 1}, {square, hole},
         {{0.2, -1, 0}, {0.8, -1, 0}, {0.6, -1, 1}, {0.4, -1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cross(c.segment, c.loops), c.hits);
    }
}

TEST_F(ParameterLines, ArraysGrowAndComeBackForTheNextSegment) {
    // Twenty loops of one small square each along v: forty crossings, arrays grown from nothing.
    std::vector<std::int32_t> sizes;
    std::vector<double> points;
    for (int i = 0; i < 20; ++i) {
        const double v0 = 0.04 * i + 0.01, v1 = v0 + 0.02;
        points.insert(points.end(), {0.4, v0, 0.6, v0, 0.6, v1, 0.4, v1, 0.4, v0});
        sizes.push_back(5);
    }
    std::int32_t capacity = 0, count = 0, *index = nullptr;
    double* records = nullptr;
    const double down[4] = {0.5, 0, 0.5, 1}, off[4] = {0.9, 0, 0.9, 1};
    ASSERT_EQ(gdx__Get2DLoopInter(down, 20, sizes.data(), points.data(), &capacity, &count, &records, &index), 0);
    ASSERT_EQ(count, 40);
    EXPECT_GE(capacity, 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(index[i], i / 2);
    ASSERT_EQ(gdx__Get2DLoopInter(off, 20, sizes.data(), points.data(), &capacity, &count, &records, &index), 0);
    EXPECT_EQ(count, 0);
    std::free(records);
    std::free(index);
}

TEST_F(ParameterLines, BoundPointsFollowTheOuterLoop) {
    // Records (u, v, loop point index) on one bound, the outer loop having 10 points.
    using Recs = std::vector<double>;
    const struct {
        const char* what;
        bool low;
        Recs in, out;
    } cases[] = {
        {"low: by v, ties backwards along the loop", true, {0, .5, 3, 0, .2, 7, 0, .5, 4},
         {0, .2, 7, 0, .5, 4, 0, .5, 3}},
        {"high: ties forwards", false, {0, .5, 3, 0, .2, 7, 0, .5, 4}, {0, .2, 7, 0, .5, 3, 0, .5, 4}},
        {"low: the first point before the last", true, {0, .5, 9, 0, .5, 0}, {0, .5, 0, 0, .5, 9}},
        {"high: the last point before the first", false, {0, .5, 0, 0, .5, 9}, {0, .5, 9, 0, .5, 0}},
        {"one record", true, {0, .5, 9}, {0, .5, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recs r = c.in;
        const int n = int(r.size() / 3);
        (c.low ? gdx__OrderLowBounds2D : gdx__OrderHighBounds2D)(n, 0, n - 1, 1e-9, 10, r.data());
        EXPECT_EQ(r, c.out);
    }
}

}  // namespace
