// Loops put back in order and grouped by nesting: chains cut where their cells part, cells stored
// out of order joined into one closed chain, loops grouped under the loop that holds them and
// turned to run counter-clockwise (outer) or clockwise (inner); gap cells given curves and edge
// curves; lists of loops made curve-bounded surfaces.
#include <cstdlib>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcc/tests/cco_fixture.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mth/mth.h"

namespace {
// Small loops of straight cells are built from literal corners and put through the calls that cut
// chains, order cells, nest and turn loops, fill gap cells and make bounded surfaces. Ring and
// Square make the input, while Area and Relation boil a result down to one number or a flat vector
// that a table can hold. Most tests walk such a table and then try input the call must refuse,
// such as an empty chain or list. The corners are exact doubles, so joints and ends are mostly
// compared without a tolerance.
class LoopOrderAndNesting : public CcoFixture {
  protected:
    // A closed loop of straight cells through the (u, v) corners.
    CCO Ring(const std::vector<std::array<double, 2>>& corners) {
        std::vector<std::vector<double>> cells;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto& a = corners[i];
            // The modulo closes the loop: with 4 corners the last cell, i = 3, runs from corner 3
            // back to corner 0.
            const auto& b = corners[(i + 1) % corners.size()];
            cells.push_back({a[0], a[1], b[0], b[1]});
        }
        return Chain(cells);
    }
    // The corners run counter-clockwise only while x0 < x1 and y0 < y1; swapping one pair turns
    // the loop round and changes the sign of its area.
    CCO Square(double x0, double y0, double x1, double y1) {
        return Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});  // counter-clockwise
    }
    // Signed area of the loop's cell corners, after checking the cells join.
    static double Area(const CCO& c) {
        // Start points are enough for the polygon because each end is checked to equal the next
        // start, the last cell's end against the first cell's start included. A parted joint fails
        // the test but the area is still worked out.
        std::vector<double> poly;
        for (int i = 0; i < c.num_cells; ++i) {
            EXPECT_EQ(mth_GetDistance(3, c.cells[i].end_pnt, c.cells[(i + 1) % c.num_cells].start_pnt), 0.0)
                << "joint " << i;
            poly.insert(poly.end(), c.cells[i].start_pnt, c.cells[i].start_pnt + 3);
        }
        // The points are stored as x, y, z, hence the stride of 3. Counter-clockwise gives a
        // positive area: a 10 by 10 loop counts 100 that way and -100 when run clockwise.
        return mth_Get2DArea(c.num_cells, 3, poly.data());
    }
    // Copies the relation array into a vector so that it can be compared whole. The array holds
    // the number of groups, then for each group its size and its loop indices: 2, 2, 0, 3, 2, 1, 2
    // means two groups, {0, 3} and {1, 2}.
    static std::vector<int> Relation(const CCO_LIST& list) {
        std::int32_t* r = nullptr;
        EXPECT_EQ(gcc__CCOListLoopsRelation(0, &list, &r), 0);
        std::vector<int> out;
        // An empty vector matches no row of the table, as each expected relation starts with its
        // group count.
        if (r == nullptr) return out;
        int at = 1;
        out.push_back(r[0]);
        for (int g = 0; g < r[0]; ++g) {
            // Takes the size along with the indices. In 2, 2, 0, 3, 2, 1, 2 the first pass copies
            // entries 1 to 3 and the second, from at = 4, entries 4 to 6.
            out.insert(out.end(), r + at, r + at + 1 + r[at]);
            at += 1 + r[at];
        }
        // The array belongs to the caller and is released with free, which is why the values are
        // copied out first.
        std::free(r);
        return out;
    }
};

TEST_F(LoopOrderAndNesting, ChainsAreCutWhereCellsPart) {
    const struct {
        const char* what;
        std::vector<std::vector<double>> cells;
        // Number of cells in each run, in the order of the input. The sizes add up to the input's
        // cells, since cutting drops none.
        std::vector<int> sizes;
    } cases[] = {
        {"all meet, last not back at the first", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 2}}, {3}},
        {"parted in the middle", {{0, 0, 1, 0}, {1, 0, 1, 1}, {2, 2, 3, 3}}, {2, 1}},
        {"parted by less than the tolerance", {{0, 0, 1, 0}, {1, 1e-7, 1, 1}}, {2}},
        {"every joint parted", {{0, 0, 1, 0}, {2, 0, 3, 0}, {4, 0, 5, 0}}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CcoGuard cco;
        cco.cco = Chain(c.cells, 5);
        ListGuard out;
        // A joint is cut only when it parts by more than 1e-6, so the row with a gap of 1e-7 stays
        // one run. The list takes the 9 passed here, while its runs keep the 5 of the chain they
        // came from.
        ASSERT_EQ(gcc__CCOSplitAtDiscont(0, 9, 1e-6, &cco.cco, &out.list), 0);
        ASSERT_EQ(out.list.num_ccos, int(c.sizes.size()));
        EXPECT_EQ(out.list.orig_ptr, 9u);
        // first is the input index of the run's first cell. For sizes 2 and 1 it is 0 and then 2,
        // so the runs are checked to follow each other with no cell skipped or repeated.
        for (int i = 0, first = 0; i < out.list.num_ccos; ++i) {
            const CCO& run = out.list.ccos[i];
            EXPECT_EQ(run.num_cells, c.sizes[i]);
            EXPECT_EQ(run.orig_ptr, 5u);
            EXPECT_EQ(run.cells[0].curve, cco.cco.cells[first].curve);
            EXPECT_EQ(run.end_pnt[0], cco.cco.cells[first + run.num_cells - 1].end_pnt[0]);
            first += run.num_cells;
        }
    }
    CcoGuard empty;
    ListGuard out;
    // An empty chain is an error, not a list without runs.
    EXPECT_EQ(gcc__CCOSplitAtDiscont(0, 0, 1e-6, &empty.cco, &out.list), GCC_EMPTY_CCO);
}

TEST_F(LoopOrderAndNesting, CellsOutOfOrderBecomeOneClosedChain) {
    // A B C stored as AB, CA, BC; and a square stored AB, DC, BC, DA.
    const struct {
        const char* what;
        // The triangle comes out as CA, AB, BC, so the chain need not begin with the first cell
        // stored. In the square DC is turned to run from (1, 1) to (0, 1), which lets it follow
        // BC. In the open row the two cells that meet are brought together and the stray one goes
        // last.
        std::vector<std::vector<double>> cells;
        std::vector<std::array<double, 2>> starts;  // start of each cell of the result
        int closed;
    } cases[] = {
        {"triangle", {{0, 0, 4, 0}, {0, 3, 0, 0}, {4, 0, 0, 3}}, {{0, 3}, {0, 0}, {4, 0}}, 1},
        {"square, one side reversed",
         {{0, 0, 1, 0}, {0, 1, 1, 1}, {1, 0, 1, 1}, {0, 1, 0, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         1},
        {"in order already", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}}, {{0, 0}, {1, 0}, {1, 1}}, 1},
        {"open", {{0, 0, 1, 0}, {5, 5, 6, 6}, {1, 0, 1, 1}}, {{0, 0}, {1, 0}, {5, 5}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CcoGuard cco;
        cco.cco = Chain(c.cells, 7);
        int closed = -1;
        // The chain is reordered in place, so everything below reads the same CCO that went in.
        ASSERT_EQ(gcc__CCOClosedSenseOrder(0, &cco.cco, 1e-6, &closed), 0);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(cco.cco.orig_ptr, 7u);
        ASSERT_EQ(cco.cco.num_cells, int(c.starts.size()));
        for (int i = 0; i < cco.cco.num_cells; ++i) {
            EXPECT_EQ(cco.cco.cells[i].start_pnt[0], c.starts[i][0]) << i;
            EXPECT_EQ(cco.cco.cells[i].start_pnt[1], c.starts[i][1]) << i;
            // Joints are compared only for closed results; the open row has a real gap between (1,
            // 1) and (5, 5).
            if (i + 1 < cco.cco.num_cells && c.closed) {
                EXPECT_EQ(mth_GetDistance(3, cco.cco.cells[i].end_pnt, cco.cco.cells[i + 1].start_pnt), 0.0);
            }
        }
        // The chain's own end points have to follow the new order: the triangle, stored with AB
        // first, now starts at C.
        EXPECT_EQ(cco.cco.start_pnt[0], c.starts[0][0]);
        EXPECT_EQ(cco.cco.end_pnt[0], cco.cco.cells[cco.cco.num_cells - 1].end_pnt[0]);
    }
}

TEST_F(LoopOrderAndNesting, LoopsAreGroupedUnderTheLoopThatHoldsThem) {
    const struct {
        const char* what;
        std::vector<std::array<double, 4>> squares;
        // Each group names its outer loop first and then its holes by rising index, and the groups
        // are ordered by the index of their outer loop. With four deep, innermost first, loop 3
        // holds hole 2 and loop 1 inside that is outer again with hole 0, giving {1, 0} before {3,
        // 2}.
        std::vector<int> relation;
    } cases[] = {
        {"one holding two", {{0, 0, 10, 10}, {1, 1, 2, 2}, {5, 5, 6, 6}}, {1, 3, 0, 1, 2}},
        {"holder last", {{1, 1, 2, 2}, {5, 5, 6, 6}, {0, 0, 10, 10}}, {1, 3, 2, 0, 1}},
        {"holder in the middle", {{1, 1, 2, 2}, {0, 0, 10, 10}, {5, 5, 6, 6}}, {1, 3, 1, 0, 2}},
        {"apart", {{0, 0, 1, 1}, {3, 3, 4, 4}}, {2, 1, 0, 1, 1}},
        {"two outer loops with a hole each",
         {{0, 0, 4, 4}, {10, 0, 14, 4}, {11, 1, 12, 2}, {1, 1, 2, 2}},
         {2, 2, 0, 3, 2, 1, 2}},
        // An island in a hole is an outer loop of its own; no loop is in two groups.
        {"hole holding an island", {{0, 0, 10, 10}, {1, 1, 9, 9}, {4, 4, 5, 5}},
         {2, 2, 0, 1, 1, 2}},
        {"island first", {{4, 4, 5, 5}, {1, 1, 9, 9}, {0, 0, 10, 10}}, {2, 1, 0, 2, 2, 1}},
        {"four deep", {{0, 0, 10, 10}, {1, 1, 9, 9}, {2, 2, 8, 8}, {3, 3, 7, 7}},
         {2, 2, 0, 1, 2, 2, 3}},
        {"four deep, innermost first", {{3, 3, 7, 7}, {2, 2, 8, 8}, {1, 1, 9, 9}, {0, 0, 10, 10}},
         {2, 2, 1, 0, 2, 3, 2}},
        {"an island beside a hole", {{0, 0, 10, 10}, {1, 1, 5, 9}, {2, 2, 3, 3}, {6, 1, 9, 9}},
         {2, 3, 0, 1, 3, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CCO> loops;
        // All the squares run counter-clockwise, holes too, so the grouping has to come from where
        // the loops lie and not from their direction.
        for (const auto& s : c.squares) loops.push_back(Square(s[0], s[1], s[2], s[3]));
        ListGuard list;
        list.list = ListOf(std::move(loops));
        EXPECT_EQ(Relation(list.list), c.relation);
    }
}

TEST_F(LoopOrderAndNesting, OuterListsTurnOuterLoopsCounterClockwise) {
    for (const int option : {GCC_ORIENT_LOOPS, GCC_KEEP_LOOPS}) {
        SCOPED_TRACE(option);
        // A hole given counter-clockwise, the outer loop clockwise, a loop apart counter-clockwise.
        std::vector<CCO> loops;
        loops.push_back(Square(1, 1, 2, 2));
        // Runs clockwise, with area -100, so that turning it shows.
        loops.push_back(Ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
        loops.push_back(Square(20, 0, 21, 1));
        ListGuard list;
        list.list = ListOf(std::move(loops), 3);
        CCO_LIST* lists = nullptr;
        std::int32_t count = 0;
        ASSERT_EQ(gcc__CCOListToOuterCCOLists(option, &list.list, &lists, &count), 0);
        // Loop 1 holds loop 0 and loop 2 stands alone, which makes two lists. The outer loop moves
        // to the front of its list although it was stored after its hole.
        ASSERT_EQ(count, 2);
        const bool orient = option == GCC_ORIENT_LOOPS;
        ASSERT_EQ(lists[0].num_ccos, 2);
        EXPECT_EQ(lists[0].orig_ptr, 3u);
        // With GCC_ORIENT_LOOPS the outer loop goes from -100 to 100 and the hole from 1 to -1;
        // with GCC_KEEP_LOOPS both keep the sign they came with. Area also checks that the cells
        // of a turned loop still join.
        EXPECT_NEAR(Area(lists[0].ccos[0]), orient ? 100 : -100, 1e-12);
        EXPECT_NEAR(Area(lists[0].ccos[1]), orient ? -1 : 1, 1e-12);
        ASSERT_EQ(lists[1].num_ccos, 1);
        EXPECT_NEAR(Area(lists[1].ccos[0]), 1, 1e-12);
        // The caller owns both levels: each list is freed first, then the array that holds them.
        for (int g = 0; g < count; ++g) gcc__CCOListFree(0, &lists[g]);
        std::free(lists);
    }
    ListGuard list, empty;
    list.list = ListOf({Square(0, 0, 1, 1)});
    CCO_LIST* lists = nullptr;
    std::int32_t count = -1;
    EXPECT_EQ(gcc__CCOListToOuterCCOLists(0, &list.list, &lists, &count), GCC_INVALID_OPTION);
    EXPECT_EQ(gcc__CCOListToOuterCCOLists(GCC_ORIENT_LOOPS, &empty.list, &lists, &count),
              GCC_EMPTY_CCO);
    // Neither refused call may leave a pointer behind, as a caller would take it for lists to
    // free.
    EXPECT_EQ(lists, nullptr);
}

TEST_F(LoopOrderAndNesting, GapCellsGetStraightCurvesAndEdgeCurves) {
    const MDA_PTR plane = Plane(10, 10);
    for (const int option : {GCC_PARM_CCO, GCC_MODEL_CCO}) {
        SCOPED_TRACE(option);
        CCO_CELL real = Cell({0, 0, 1, 0});
        real.edge_curve = EdgeCurve(0, {plane}, {real.curve});
        CcoGuard gap;
        const double a[3] = {1, 0, 0}, b[3] = {1, 2, 0};
        ASSERT_EQ(gcc__CCOCreateStartEnd(0, a, b, &gap.cco), 0);
        // Both senses start at 0 so that the 1s expected below can only have been set by the
        // filling.
        gap.cco.cells[0].cell_sense = 0;
        gap.cco.cells[0].ec_sense = 0;
        CcoGuard cco;
        ASSERT_EQ(gcc__CCOCreate(0, 0, 1, &real, &cco.cco), 0);
        // The gap cell goes behind the real one, so it is cells[1] below and runs on from (1, 0)
        // to (1, 2).
        ASSERT_EQ(gcc__CCOsCat(1, &gap.cco, &cco.cco), 0);
        ListGuard list;
        ASSERT_EQ(gcc__CCOListAddCCO(0, 0, &cco.cco, &list.list), 0);
        // No surface is passed, so the plane found in the filled cell's edge curve has to come
        // from the edge curve of its neighbour.
        ASSERT_EQ(gcc__CCOListFillCEC(option, 0, &list.list), 0);
        const CCO_CELL& filled = list.list.ccos[0].cells[1];
        EXPECT_EQ(filled.cell_sense, 1);
        EXPECT_EQ(filled.ec_sense, 1);
        ASSERT_NE(filled.curve, 0u);
        EXPECT_EQ(CurvePoint(filled.curve, 0.0), (std::array<double, 3>{1, 0, 0}));
        EXPECT_EQ(CurvePoint(filled.curve, 1.0), (std::array<double, 3>{1, 2, 0}));
        const auto& ec = Read<gdx_edge_curve>(filled.edge_curve);
        ASSERT_EQ(ec.num_faces, 1);
        EXPECT_EQ(ec.faces[0].surf, plane);
        // The new curve goes into one place only: the model curve for GCC_MODEL_CCO, the curve on
        // the face for GCC_PARM_CCO. The other stays 0, and the preference flag follows the
        // option.
        EXPECT_EQ(ec.mod_curve, option == GCC_MODEL_CCO ? filled.curve : 0u);
        EXPECT_EQ(ec.faces[0].parm, option == GCC_PARM_CCO ? filled.curve : 0u);
        EXPECT_EQ(ec.mod_pref_flag, option == GCC_MODEL_CCO ? 1 : 0);
        // The cell that had its curve keeps it.
        EXPECT_EQ(list.list.ccos[0].cells[0].curve, real.curve);
    }
    CcoGuard gap;
    const double a[3] = {1, 0, 0}, b[3] = {1, 2, 0};
    ASSERT_EQ(gcc__CCOCreateStartEnd(0, a, b, &gap.cco), 0);
    ListGuard list;
    ASSERT_EQ(gcc__CCOListAddCCO(0, 0, &gap.cco, &list.list), 0);
    // A gap cell alone has no neighbour to take a surface from, so the call fails and leaves the
    // cell without a curve. Passing the plane makes the same list work.
    EXPECT_EQ(gcc__CCOListFillCEC(GCC_PARM_CCO, 0, &list.list), GCC_NOPARENT);
    EXPECT_EQ(list.list.ccos[0].cells[0].curve, 0u);
    ASSERT_EQ(gcc__CCOListFillCEC(GCC_PARM_CCO, plane, &list.list), 0);
    EXPECT_EQ(Read<gdx_edge_curve>(list.list.ccos[0].cells[0].edge_curve).faces[0].surf, plane);
}

TEST_F(LoopOrderAndNesting, ListsBecomeCurveBoundedSurfaces) {
    const MDA_PTR plane = Plane(10, 10);
    const struct {
        // GCC_CBS_NO_OUTER wins over GCC_CBS_IMPLICIT_OUTER: given together, both flags stay 0.
        int option, implicit_outer, first_is_outer;
    } cases[] = {{GCC_CBS_FIRST_IS_OUTER, 0, 1},
                 {GCC_CBS_IMPLICIT_OUTER, 0 + 1, 0},
                 {GCC_CBS_NO_OUTER, 0, 0},
                 {GCC_CBS_NO_OUTER | GCC_CBS_IMPLICIT_OUTER, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        std::vector<CCO> loops{Square(0, 0, 4, 4), Ring({{1, 1}, {1, 2}, {2, 2}})};
        // The bounds are composite edge curves, so the cells are given edge curves on the plane
        // before the conversion.
        for (CCO& l : loops)
            for (int i = 0; i < l.num_cells; ++i)
                l.cells[i].edge_curve = EdgeCurve(0, {plane}, {l.cells[i].curve});
        ListGuard list;
        list.list = ListOf(std::move(loops), plane);
        MDA_PTR cbs = 0;
        ASSERT_EQ(gcc__CCOListToGDXCBS(c.option, &list.list, plane, &cbs), 0);
        const auto& s = Read<gdx_curve_bounded_surf>(cbs);
        EXPECT_EQ(s.surf, plane);
        EXPECT_EQ(s.implicit_outer, c.implicit_outer);
        EXPECT_EQ(s.first_is_outer, c.first_is_outer);
        ASSERT_EQ(s.num_of_bounds, 2);
        // Each bound keeps the cells of its loop: the triangle, second in the list, gives three
        // edge curves.
        EXPECT_EQ(Read<gdx_comp_edge_curve>(s.comp_edge_curve[1]).num_of_edge_curves, 3);
        MDA_PTR orig = 0;
        ASSERT_EQ(mda_ReadOrigDbptr(0, cbs, &orig), 0);
        EXPECT_EQ(orig, plane);
    }
    ListGuard empty;
    MDA_PTR cbs = 0;
    EXPECT_EQ(gcc__CCOListToGDXCBS(0, &empty.list, plane, &cbs), GCC_EMPTY_CCO);
}
}  // namespace
