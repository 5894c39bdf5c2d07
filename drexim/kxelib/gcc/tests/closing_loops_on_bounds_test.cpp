// Open parameter loops closed along the bounds of the (u, v) rectangle: the walk side of a point,
// the gap segments between pairs of ends, the order of the ends, and the closed loops that come
// out, measured as polygons.
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcc/tests/cco_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
using P3 = std::array<double, 3>;
using Seg = std::array<P3, 2>;
constexpr double kTol = 1e-6;
constexpr double U = 2 * std::numbers::pi;

class ClosingLoopsOnBounds : public CcoFixture {
  protected:
    // A CCO of one cell on a polyline through (u, v) pairs.
    CCO Open(const std::vector<double>& uv) { return Chain({uv}); }
    static std::vector<Seg> Segments(const CCO_LIST& list) {
        std::vector<Seg> out;
        for (int i = 0; i < list.num_ccos; ++i) {
            const CCO& c = list.ccos[i];
            EXPECT_EQ(c.num_cells, 1);
            EXPECT_EQ(c.orig_ptr, 0);
            EXPECT_EQ(c.cells[0].curve, 0);
            EXPECT_EQ(c.cells[0].edge_curve, 0);
            EXPECT_EQ(c.cells[0].cell_sense, 1);
            EXPECT_EQ(c.cells[0].ec_sense, 1);
            out.push_back({P3{c.start_pnt[0], c.start_pnt[1], c.start_pnt[2]},
                           P3{c.end_pnt[0], c.end_pnt[1], c.end_pnt[2]}});
        }
        return out;
    }
    static void ExpectSegments(const std::vector<Seg>& got, const std::vector<Seg>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            for (int e = 0; e < 2; ++e)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(got[i][e][k], want[i][e][k], 1e-15)
                        << "segment " << i << " end " << e;
    }
    // The loop of the open CCOs and the gaps, chained end to end, as a polygon.
    static std::vector<double> Loop(const CCO_LIST& open, const CCO_LIST& gaps) {
        CCO_LIST all{};
        for (const CCO_LIST* l : {&open, &gaps})
            for (int i = 0; i < l->num_ccos; ++i)
                EXPECT_EQ(gcc__CCOListAddCCO(0, 0, &l->ccos[i], &all), 0);
        EXPECT_EQ(gcc__CCOListContSenseOrder(0, &all, kTol), 0);
        EXPECT_EQ(all.num_ccos, 1);
        std::vector<double> poly;
        const CCO& c = all.ccos[0];
        EXPECT_LT(mth_GetDistance(3, c.start_pnt, c.end_pnt), kTol) << "the loop closes";
        for (int i = 0; i < c.num_cells; ++i)
            poly.insert(poly.end(), c.cells[i].start_pnt, c.cells[i].start_pnt + 3);
        gcc__CCOListFree(0, &all);
        return poly;
    }
    static int Inside(const std::vector<double>& poly, const double* p) {
        std::int32_t where = 9;
        EXPECT_EQ(mth_PointInLoop(0, 3, p, int(poly.size() / 3), poly.data(), kTol, &where), 0);
        return where;
    }
};

TEST_F(ClosingLoopsOnBounds, PointsLieOnTheWalkSideThatOwnsTheirCorner) {
    const double b[4] = {1, 5, 2, 4};
    const struct {
        P3 p;
        int side;
    } cases[] = {{{1, 2, 0}, 0}, {{1, 3, 0}, 0},
                 {{1, 4, 0}, 1}, {{3, 4, 0}, 1},
                 {{5, 4, 0}, 2}, {{5, 3, 0}, 2},
                 {{5, 2, 0}, 3}, {{3, 2, 0}, 3},
                 {{3, 3, 0}, 3}, {{1 + kTol / 2, 4 - kTol / 2, 0}, 1}};
    for (const auto& c : cases) {
        std::int32_t side = -1;
        EXPECT_EQ(gcc__StartEndPntLocateBound(0, c.p.data(), b, kTol, &side), 0);
        EXPECT_EQ(side, c.side) << c.p[0] << ", " << c.p[1];
    }
}

TEST_F(ClosingLoopsOnBounds, GapsRunFromTheSecondPointCounterClockwiseToTheFirst) {
    const double b[4] = {1, 5, 2, 4};
    const P3 c0{1, 4, 0}, c1{5, 4, 0}, c2{5, 2, 0}, c3{1, 2, 0};
    const struct {
        const char* name;
        std::vector<P3> points;
        std::vector<Seg> gaps;
    } cases[] = {
        {"one side, the second point after the first",
         {{1, 2.5, 0}, {1, 3.5, 0}},
         {{P3{1, 3.5, 0}, P3{1, 2.5, 0}}}},
        {"one side, the second point before the first: round every corner",
         {{1, 3.5, 0}, {1, 2.5, 0}},
         {{c0, P3{1, 3.5, 0}}, {c1, c0}, {c2, c1}, {c3, c2}, {P3{1, 2.5, 0}, c3}}},
        {"bottom to top", {{4, 2, 0}, {2, 4, 0}}, {{c3, P3{4, 2, 0}}, {c0, c3}, {P3{2, 4, 0}, c0}}},
        {"ending on a corner adds no empty segment", {{4, 2, 0}, {1, 2, 0}}, {{c3, P3{4, 2, 0}}}},
        {"two pairs",
         {{5, 3, 0}, {5, 2.5, 0}, {1, 2.5, 0}, {1, 3, 0}},
         {{P3{5, 2.5, 0}, P3{5, 3, 0}}, {P3{1, 3, 0}, P3{1, 2.5, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> flat;
        for (const P3& p : c.points) flat.insert(flat.end(), p.begin(), p.end());
        ListGuard out;
        ASSERT_EQ(
            gcc__StartEndPntsToCCOList(0, flat.data(), int(c.points.size()), b, kTol, &out.list),
            0);
        ExpectSegments(Segments(out.list), c.gaps);
    }
}

// The ends come in walk order (up the left side, along the top, down the right side, back
// along the bottom), turned so that each pair to be joined is adjacent.
TEST_F(ClosingLoopsOnBounds, EndsAreOrderedRoundTheRectangle) {
    const double b[4] = {0, 4, 0, 2};
    const P3 As{0, 1, 0}, Ae{1, 2, 0}, Bs{3, 2, 0}, Be{4, 1, 0};
    const struct {
        const char* name;
        int options;
        std::array<int, 2> closure;
        std::vector<P3> want;
    } cases[] = {
        {"closed in neither: the first pair would close one chain on itself",
         0,
         {0, 0},
         {Ae, Bs, Be, As}},
        {"split parameter, closed in u only: as walked", 0x4000, {1, 0}, {As, Ae, Bs, Be}},
        {"closed in u, no straight chain along a side: starts at a start",
         0,
         {1, 0},
         {As, Ae, Bs, Be}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListGuard open;
        // Corner cuts: A from the left side to the top, B from the top to the right side.
        open.list = ListOf({Chain({{0, 1, 0.5, 1.8, 1, 2}}), Chain({{3, 2, 3.5, 1.8, 4, 1}})});
        double got[12];
        ASSERT_EQ(
            gcc__CCOListToSortStartEndPnts(c.options, b, c.closure.data(), &open.list, kTol, got),
            0);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(got[3 * i + k], c.want[i][k]) << i;
    }
}

// A cylinder face between two circles: each circle, cut at the seam, is an open CCO from one
// seam to the other; the bounds join them into one loop round the rectangle, whether the top
// circle is straight in (u, v) or not.
TEST_F(ClosingLoopsOnBounds, TwoCirclesOfACylinderCloseIntoOneCounterClockwiseLoop) {
    const double b[4] = {0, U, 0, 3};
    const int closure[2] = {1, 0};
    const struct {
        const char* name;
        std::vector<double> top;
    } cases[] = {{"straight top", {U, 3, 0, 3}}, {"bent top", {U, 3, U / 2, 2.5, 0, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListGuard open, inner, out;
        open.list = ListOf({Open({0, 0, U, 0}), Open(c.top)});
        ASSERT_EQ(gcc__CCOListToCloseBoundCCOList(0, b, closure, &open.list, &inner.list, kTol,
                                                  &out.list),
                  0);
        std::vector<Seg> gaps = Segments(out.list);
        ASSERT_EQ(gaps.size(), 2u);
        if (gaps[0][0][0] == 0) std::swap(gaps[0], gaps[1]);
        ExpectSegments(gaps, {{P3{U, 0, 0}, P3{U, 3, 0}}, {P3{0, 3, 0}, P3{0, 0, 0}}});
        const std::vector<double> loop = Loop(open.list, out.list);
        EXPECT_GT(mth_Get2DArea(int(loop.size() / 3), 3, loop.data()), 0.0);
    }
}

// A single straight CCO from seam to seam (or along a bound) is closed through the corners on
// the side where its inner loop lies, whichever way it runs.
TEST_F(ClosingLoopsOnBounds, SingleOpenCcoIsClosedOnTheSideOfItsInnerLoop) {
    const std::array<double, 4> across_u = {0, U, 0, 1}, across_v = {0, 1, 0, U};
    // The same rectangles with the seam parameter running from -pi to pi.
    const std::array<double, 4> across_u_mid = {-U / 2, U / 2, 0, 1},
                                across_v_mid = {0, 1, -U / 2, U / 2};
    const struct {
        const char* name;
        std::array<double, 4> b;
        std::vector<double> open;
        P3 hole;  // where the inner loop starts
    } cases[] = {
        {"rightward at v = 0.3, hole above", across_u, {0, 0.3, U, 0.3}, {1, 0.5, 0}},
        {"leftward at v = 0.3, hole above", across_u, {U, 0.3, 0, 0.3}, {1, 0.5, 0}},
        {"rightward at v = 0.7, hole below", across_u, {0, 0.7, U, 0.7}, {1, 0.5, 0}},
        {"leftward at v = 0.7, hole below", across_u, {U, 0.7, 0, 0.7}, {1, 0.5, 0}},
        {"rightward on v min, hole above", across_u, {0, 0, U, 0}, {1, 0.5, 0}},
        {"leftward on v max, hole below", across_u, {U, 1, 0, 1}, {1, 0.5, 0}},
        {"upward at u = 0.3, hole right", across_v, {0.3, 0, 0.3, U}, {0.4, 1, 0}},
        {"downward at u = 0.3, hole right", across_v, {0.3, U, 0.3, 0}, {0.4, 1, 0}},
        {"upward at u = 0.7, hole left", across_v, {0.7, 0, 0.7, U}, {0.4, 1, 0}},
        {"downward at u = 0.7, hole left", across_v, {0.7, U, 0.7, 0}, {0.4, 1, 0}},
        {"u from -pi: rightward, hole above", across_u_mid, {-U / 2, 0.3, U / 2, 0.3}, {1, 0.5, 0}},
        {"u from -pi: leftward, hole above", across_u_mid, {U / 2, 0.3, -U / 2, 0.3}, {1, 0.5, 0}},
        {"u from -pi: leftward, hole below", across_u_mid, {U / 2, 0.7, -U / 2, 0.7}, {1, 0.5, 0}},
        {"v from -pi: upward, hole right", across_v_mid, {0.3, -U / 2, 0.3, U / 2}, {0.4, 1, 0}},
        {"v from -pi: downward, hole right", across_v_mid, {0.3, U / 2, 0.3, -U / 2}, {0.4, 1, 0}},
        {"v from -pi: upward, hole left", across_v_mid, {0.7, -U / 2, 0.7, U / 2}, {0.4, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int closure[2] = {c.b[1] - c.b[0] == U ? 1 : 0, c.b[3] - c.b[2] == U ? 1 : 0};
        ListGuard open, inner, out;
        open.list = ListOf({Open(c.open)});
        const P3& h = c.hole;
        inner.list =
            ListOf({Open({h[0], h[1], h[0] + 0.2, h[1] + 0.1, h[0], h[1] + 0.1, h[0], h[1]})});
        ASSERT_EQ(gcc__CCOListToCloseBoundCCOList(0, c.b.data(), closure, &open.list, &inner.list,
                                                  kTol, &out.list),
                  0);
        const std::vector<double> loop = Loop(open.list, out.list);
        EXPECT_GT(std::fabs(mth_Get2DArea(int(loop.size() / 3), 3, loop.data())), 0.1);
        const double mid[3] = {h[0] + 0.1, h[1] + 0.05, 0};
        EXPECT_EQ(Inside(loop, mid), -1) << "the inner loop lies inside";
    }
}

TEST_F(ClosingLoopsOnBounds, SingleOpenCcoWhoseEndsMeetIsPassedOn) {
    const double b[4] = {0, U, 0, 1};
    const int closure[2] = {1, 0};
    ListGuard open, inner, out;
    open.list = ListOf({Open({0, 0.5, 1, 0.2, 0, 0.5 + kTol / 2})});
    ASSERT_EQ(
        gcc__CCOListToCloseBoundCCOList(0, b, closure, &open.list, &inner.list, kTol, &out.list),
        0);
    ASSERT_EQ(out.list.num_ccos, 1);
    EXPECT_EQ(out.list.ccos[0].num_cells, 1);
    EXPECT_EQ(out.list.ccos[0].cells[0].curve, open.list.ccos[0].cells[0].curve);
}

TEST_F(ClosingLoopsOnBounds, EmptyInputIsRefused) {
    const double b[4] = {0, 1, 0, 1};
    const int closure[2] = {1, 0};
    ListGuard empty, out;
    EXPECT_EQ(
        gcc__CCOListToCloseBoundCCOList(0, b, closure, &empty.list, &empty.list, kTol, &out.list),
        GCC_EMPTY_CCO);
    double pts[6];
    EXPECT_EQ(gcc__CCOListToSortStartEndPnts(0, b, closure, &empty.list, kTol, pts), GCC_EMPTY_CCO);
    CCO none{};
    int swap = 7;
    EXPECT_EQ(gcc__CCOUVDetermineStart(0, b, closure, &none, &empty.list, kTol, &swap),
              GCC_EMPTY_CCO);
    EXPECT_EQ(out.list.num_ccos, 0);
}
}  // namespace
