// Boundary loops in the parameter rectangle of a closed surface: cells classified against the
// seams and poles, cells along poles removed, loops cut where they jump and chained again, and
// CCOs sorted by how their ends lie on the bounds.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcc/tests/cco_fixture.h"

namespace {
using P3 = std::array<double, 3>;
// Loops are laid out as (u, v, 0) points in the parameter rectangles of a cylinder, a sphere and a
// plane, and checked as they are classified, stripped of cells, cut, chained and sorted. On the
// two closed surfaces u runs from 0 to 2 pi, the value of this constant, and both of those bounds
// are the same seam in space. A loop crossing the seam therefore jumps in u although it is
// unbroken on the surface, and many of the tests turn on that jump. Numbers such as 77, 5 or 9 are
// marks given to chains and lists so that the tests can see them carried into the results.
constexpr double UParameterLoopsAtSeams = 2 * std::numbers::pi;
// Some cases put points half of this away from a bound and still expect them to count as lying on
// it.
constexpr double kTolParameterLoopsAtSeams = 1e-6;
constexpr double vs_parameter_loops_at_seams = -std::numbers::pi / 2;  // the sphere's south pole edge

class ParameterLoopsAtSeams : public CcoFixture {
  protected:
    // Hides the fixture's Chain so that the loops made here carry 77 as orig_ptr, which the tests
    // look for again in the pieces and copies.
    CCO Chain(const std::vector<std::vector<double>>& cells) {
        return CcoFixture::Chain(cells, 77);
    }
    static void ExpectPoint(const double* got, const P3& want) {
        // 1e-15 is about one rounding step at 2 pi, so an end that is merely within
        // kTolParameterLoopsAtSeams of the seam fails; it has to be set to the seam's value.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-15) << "coordinate " << k;
    }
};

TEST_F(ParameterLoopsAtSeams, CellsAlongSeamsAndPolesAreRecognised) {
    const MDA_PTR cyl = Cylinder(2, 3), sphere = Sphere(2);
    const struct {
        const char* name;
        MDA_PTR s;
        std::vector<double> uv;
        // side is 1 for u min, 2 for v max, 3 for u max, 4 for v min and 0 for none. It can be set
        // without seam or pole: the bent cell has its ends on u = 0 but passes through u = 0.5,
        // and the cylinder's bottom is a plain bound. full needs the whole length of the side, in
        // either direction, as the north pole cell from 2 pi to 0 shows.
        int side, seam, pole, full;
    } cases[] = {
        {"cylinder, whole seam u min", cyl, {0, 0, 0, 3}, 1, 1, 0, 1},
        {"cylinder, part of seam u max", cyl, {UParameterLoopsAtSeams, 2, UParameterLoopsAtSeams, 1}, 3, 1, 0, 0},
        {"cylinder, bottom bound: neither", cyl, {1, 0, 2, 0}, 4, 0, 0, 0},
        {"cylinder, bent cell between seam points", cyl, {0, 1, 0.5, 1.5, 0, 2}, 1, 0, 0, 0},
        {"cylinder, inside", cyl, {1, 1, 2, 2}, 0, 0, 0, 0},
        {"sphere, part of the south pole", sphere, {0.5, vs_parameter_loops_at_seams, 2, vs_parameter_loops_at_seams}, 4, 0, 1, 0},
        {"sphere, whole north pole", sphere, {UParameterLoopsAtSeams, std::numbers::pi / 2, 0, std::numbers::pi / 2}, 2, 0, 1, 1},
        {"sphere, seam", sphere, {0, vs_parameter_loops_at_seams, 0, 0}, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CCO_CELL cell = Cell(c.uv);
        // The outputs start at -1, a value no row expects, so one that the call leaves unset
        // fails.
        std::int32_t side = -1;
        int seam = -1, pole = -1, full = -1;
        ASSERT_EQ(gcc__CCOCellDetermineSeamPole(0, &cell, c.s, kTolParameterLoopsAtSeams, &side, &seam, &pole, &full),
                  0);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(seam, c.seam);
        EXPECT_EQ(pole, c.pole);
        EXPECT_EQ(full, c.full);
    }
}

TEST_F(ParameterLoopsAtSeams, ModeSelectsTheCellsThatGo) {
    const MDA_PTR sphere = Sphere(2);
    // Part of the south pole, the whole seam u min, a cell inside.
    CcoGuard loop;
    loop.cco = Chain({{1, vs_parameter_loops_at_seams, 2, vs_parameter_loops_at_seams}, {0, vs_parameter_loops_at_seams, 0, std::numbers::pi / 2}, {0, std::numbers::pi / 2, 1, 0}});
    const struct {
        int mode;
        // Modes 1 and 4 take out the seam cell, 8 and 0x20 the pole cell, and 2, 3 and 0x10
        // nothing from this loop. The values do not combine like bits: 1 removes a cell and 3 does
        // not.
        int removed;
        std::vector<int> kept;  // indices of the cells left
    } cases[] = {{1, 1, {0, 2}}, {2, 0, {}},    {3, 0, {}},       {4, 1, {0, 2}},
                 {8, 1, {1, 2}}, {0x10, 0, {}}, {0x20, 1, {1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CcoGuard out;
        int removed = -1;
        // The same loop serves each mode, so the table holds only if the call leaves its input as
        // it was.
        ASSERT_EQ(gcc__CCORemoveSeamPole(c.mode, &loop.cco, sphere, kTolParameterLoopsAtSeams, &out.cco, &removed), 0);
        EXPECT_EQ(removed, c.removed);
        // When nothing is removed the output has no cells at all, not a copy of the input, so a
        // caller must look at removed before using it.
        ASSERT_EQ(out.cco.num_cells, int(c.kept.size()));
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(out.cco.cells[i].curve, loop.cco.cells[c.kept[i]].curve);
        if (c.removed) {
            EXPECT_EQ(out.cco.orig_ptr, 77);
        }
    }
    CcoGuard out, empty;
    int removed = 0;
    // 0x40 is refused even with a good loop, and an empty loop is refused even with a good mode.
    EXPECT_EQ(gcc__CCORemoveSeamPole(0x40, &loop.cco, sphere, kTolParameterLoopsAtSeams, &out.cco, &removed),
              GCC_INVALID_OPTION);
    EXPECT_EQ(gcc__CCORemoveSeamPole(1, &empty.cco, sphere, kTolParameterLoopsAtSeams, &out.cco, &removed),
              GCC_EMPTY_CCO);
}

// Cut at the seam, the two pieces of a circle on a cylinder chain into one piece running from
// seam to seam; its ends take the seam values and the mean of the v on the two sides.
TEST_F(ParameterLoopsAtSeams, LoopCrossingTheSeamComesOutOpenFromSeamToSeam) {
    const MDA_PTR cyl = Cylinder(2, 3);
    ListGuard list;
    // The joint between the cells jumps from u = 2 pi - 0.001 to 0.001, far more than the
    // tolerance, while the closing joint at u = pi is unbroken. The chain therefore starts with
    // the second cell, and both seam ends get v = (1.002 + 0.998) / 2 = 1.
    CCO circle = Chain({{std::numbers::pi, 1, UParameterLoopsAtSeams - 1e-3, 1.002}, {1e-3, 0.998, std::numbers::pi, 1}});
    ASSERT_EQ(gcc__CCOListAddCCO(0, 5, &circle, &list.list), 0);
    ASSERT_EQ(gcc__CCOListFormContCCO(0, kTolParameterLoopsAtSeams, cyl, &list.list), 0);
    ASSERT_EQ(list.list.num_ccos, 1);
    const CCO& c = list.list.ccos[0];
    ASSERT_EQ(c.num_cells, 2);
    // The flag is 0 because the chain is open in the parameter rectangle, although the circle is
    // closed on the cylinder.
    EXPECT_EQ(c.cco_flag, 0);
    EXPECT_EQ(list.list.orig_ptr, 5);
    ExpectPoint(c.start_pnt, {0, 1, 0});
    ExpectPoint(c.end_pnt, {UParameterLoopsAtSeams, 1, 0});
    EXPECT_EQ(c.cells[0].curve, circle.cells[1].curve);
    // The CCO handed in keeps its points.
    ExpectPoint(circle.cells[0].end_pnt, {UParameterLoopsAtSeams - 1e-3, 1.002, 0});
    gcc__CCOFree(0, &circle);
}

TEST_F(ParameterLoopsAtSeams, OnlyALoopWithoutJumpsIsMarkedWhole) {
    const MDA_PTR cyl = Cylinder(2, 3), sphere = Sphere(2);
    const struct {
        const char* name;
        MDA_PTR s;
        std::vector<std::vector<double>> cells;
        // Cells in each piece. The pole loop gives 1 and 2 although its last cell ends where the
        // first begins: cutting alone does not chain the last piece onto the first.
        std::vector<int> piece_cells;
        // Expected cco_flag. The row that jumps only at its closing joint still gives a single
        // piece with all its cells, so the number of pieces does not tell whether a loop is whole;
        // this flag does.
        int whole;
    } cases[] = {
        {"triangle inside", cyl, {{1, 1, 2, 1}, {2, 1, 1, 2}, {1, 2, 1, 1}}, {3}, 1},
        {"jump at the closing joint", cyl, {{0.001, 1, std::numbers::pi, 1}, {std::numbers::pi, 1, UParameterLoopsAtSeams - 0.001, 1}}, {2}, 0},
        {"through the south pole", sphere, {{1, 0, 1, vs_parameter_loops_at_seams}, {2, vs_parameter_loops_at_seams, 2, 0}, {2, 0, 1, 0}}, {1, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CcoGuard loop;
        loop.cco = Chain(c.cells);
        ListGuard pieces;
        ASSERT_EQ(gcc__CCOSplitAtUVBoundJump(0, 9, c.s, &loop.cco, &pieces.list), 0);
        ASSERT_EQ(pieces.list.num_ccos, int(c.piece_cells.size()));
        EXPECT_EQ(pieces.list.orig_ptr, 9);
        for (std::size_t i = 0; i < c.piece_cells.size(); ++i) {
            EXPECT_EQ(pieces.list.ccos[i].num_cells, c.piece_cells[i]);
            EXPECT_EQ(pieces.list.ccos[i].cco_flag, c.whole);
            EXPECT_EQ(pieces.list.ccos[i].orig_ptr, 77);
        }
    }
}

TEST_F(ParameterLoopsAtSeams, CellPartlyAlongAPoleIsDroppedAndTheLoopOpensThere) {
    const MDA_PTR sphere = Sphere(2);
    ListGuard in, out;
    // Down to the south pole at u = 1, along it to u = 2, up again and back along the equator. The
    // second cell has no length in space, and it covers only part of the pole.
    CCO loop = Chain({{1, 0, 1, vs_parameter_loops_at_seams}, {1, vs_parameter_loops_at_seams, 2, vs_parameter_loops_at_seams}, {2, vs_parameter_loops_at_seams, 2, 0}, {2, 0, 1, 0}});
    ASSERT_EQ(gcc__CCOListAddCCO(0, 3, &loop, &in.list), 0);
    // The list holds its own copy, which is why the loop can be freed here while in.list is still
    // read below.
    gcc__CCOFree(0, &loop);
    int changed = 0;
    ASSERT_EQ(gcc__CCOListRemoveSeamPole(0x20, &in.list, sphere, kTolParameterLoopsAtSeams, &out.list, &changed), 0);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(out.list.num_ccos, 1);
    const CCO& c = out.list.ccos[0];
    // The cells left are taken from behind the gap onwards, as input cells 2, 3 and 0. The chain
    // so runs from u = 2 on the pole round to u = 1 on the pole, with its open place at the ends
    // and not in the middle.
    ASSERT_EQ(c.num_cells, 3);
    ExpectPoint(c.start_pnt, {2, vs_parameter_loops_at_seams, 0});
    ExpectPoint(c.end_pnt, {1, vs_parameter_loops_at_seams, 0});
    EXPECT_EQ(c.cells[2].curve, in.list.ccos[0].cells[0].curve);
}

TEST_F(ParameterLoopsAtSeams, ParameterJumpCutsAtTheUpperBound) {
    const MDA_PTR plane = Plane(10, 10);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, plane, b), 0);
    // b[1] is the upper u bound, and the points expected below are written as 10, so the test
    // stops here if the plane is laid out differently.
    ASSERT_EQ(b[1], 10);
    CcoGuard loop;
    // The only jump is at the first joint, from (9.8, 1) to (9.9, 3).
    loop.cco = Chain({{1, 1, 9.8, 1}, {9.9, 3, 1, 3}, {1, 3, 1, 1}});
    ListGuard pieces;
    ASSERT_EQ(gcc__CCOSplitAtUVSplitJump(0x4000, 0, plane, &loop.cco, &pieces.list), 0);
    ASSERT_EQ(pieces.list.num_ccos, 2);
    // Both ends at the cut move to u = 10 but keep their own v, 1 and 3; no mean is taken here,
    // unlike at the seam of the cylinder.
    ExpectPoint(pieces.list.ccos[0].end_pnt, {10, 1, 0});
    ExpectPoint(pieces.list.ccos[1].start_pnt, {10, 3, 0});
    EXPECT_EQ(gcc__CCOSplitAtUVSplitJump(0, 0, plane, &loop.cco, &pieces.list), GCC_INVALID_OPTION);
}

TEST_F(ParameterLoopsAtSeams, CcosAreSortedByTheirEndsOnTheBounds) {
    const double b[4] = {0, UParameterLoopsAtSeams, 0, 3};
    const struct {
        const char* name;
        std::vector<double> uv;
        // A chain whose ends meet is inner even when they lie on a bound: the ends at u = 0 and
        // 5e-7 are within the tolerance of each other. Open needs both ends on the bounds and
        // apart; with one end inside the chain is broken.
        int list;  // 0 open, 1 inner, 2 broken
    } cases[] = {
        {"seam to seam", {0, 1, UParameterLoopsAtSeams, 1}, 0},
        {"closed inside", {1, 1, 2, 1, 1, 2, 1, 1}, 1},
        {"closed on a bound", {0, 1, 1, 2, kTolParameterLoopsAtSeams / 2, 1}, 1},
        {"one end on the bound", {0, 1, 2, 2}, 2},
        {"end just outside, within the tolerance", {-kTolParameterLoopsAtSeams / 2, 1, UParameterLoopsAtSeams + kTolParameterLoopsAtSeams / 2, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The three output lists stand in the order of the codes in the table, so c.list can index
        // them.
        ListGuard in, sorted[3];
        CCO cco = Chain({c.uv});
        ASSERT_EQ(gcc__CCOListAddCCO(0, 4, &cco, &in.list), 0);
        gcc__CCOFree(0, &cco);
        ASSERT_EQ(gcc__CCOListToUVBoundCCOList(0, b, &in.list, kTolParameterLoopsAtSeams, &sorted[0].list,
                                               &sorted[1].list, &sorted[2].list),
                  0);
        // The chain has to be in exactly one list, with the other two left empty.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(sorted[k].list.num_ccos, k == c.list ? 1 : 0) << k;
        EXPECT_EQ(sorted[c.list].list.orig_ptr, 4);
    }
    ListGuard in, o, i, br;
    // The end at v = 3.1 is 0.1 above the bound, far beyond the tolerance, so the call fails
    // instead of sorting the chain as broken.
    CCO out = Chain({{1, 1, 2, 3.1}});
    ASSERT_EQ(gcc__CCOListAddCCO(0, 4, &out, &in.list), 0);
    gcc__CCOFree(0, &out);
    EXPECT_EQ(gcc__CCOListToUVBoundCCOList(0, b, &in.list, kTolParameterLoopsAtSeams, &o.list, &i.list, &br.list),
              GCC_PARM_OUT_OF_BOUNDS);
    ListGuard empty;
    EXPECT_EQ(gcc__CCOListToUVBoundCCOList(0, b, &empty.list, kTolParameterLoopsAtSeams, &o.list, &i.list, &br.list),
              GCC_EMPTY_CCO);
}

// A chain joined to itself repeats its cells; the cells copied are not moved away by the growth.
TEST_F(ParameterLoopsAtSeams, ChainJoinedToItselfRepeatsItsCells) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        CcoGuard g;
        g.cco = Chain({{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}});
        // Source and target are the same chain, so its cells are read while its own array grows.
        ASSERT_EQ(gcc__CCOsCat(mode, &g.cco, &g.cco), 0);
        ASSERT_EQ(g.cco.num_cells, 6);
        for (int i = 0; i < 6; ++i) {
            const CCO_CELL& c = g.cco.cells[i];
            // The chain is not closed: it ends at (0, 1) and the repeated part starts again at (0,
            // 0). The cells are put one after the other without closing that gap.
            const P3 start[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
            ExpectPoint(c.start_pnt, start[i % 3]);
            // The repeated cells name the same curves as the first three; no new curves are made.
            EXPECT_EQ(c.curve, g.cco.cells[i % 3].curve) << i;
        }
        ExpectPoint(g.cco.start_pnt, {0, 0, 0});
        ExpectPoint(g.cco.end_pnt, {0, 1, 0});
    }
    CcoGuard g;
    g.cco = Chain({{0, 0, 1, 0}, {1, 0, 1, 1}});
    // Mode 4 adds nothing when a chain is given twice: the two cells and the last end stay as they
    // were.
    ASSERT_EQ(gcc__CCOsCat(4, &g.cco, &g.cco), 0);
    ASSERT_EQ(g.cco.num_cells, 2);
    ExpectPoint(g.cco.cells[1].end_pnt, {1, 1, 0});
}
}  // namespace
