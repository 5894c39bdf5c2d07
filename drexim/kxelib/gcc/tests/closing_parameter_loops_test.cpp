// The boundary loops of a surface closed in u or v closed inside its parameter rectangle: loops
// that cross the seam or pass through a pole come out as closed loops of the rectangle, measured
// by the polygon of their cells.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcc/tests/cco_fixture.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double UClosingParameterLoops = 2 * kPi;
constexpr double kTolClosingParameterLoops = 1e-6;
constexpr double vs = -kPi / 2;

class ClosingParameterLoops : public CcoFixture {
  protected:
    // A loop of straight cells (u0, v0, u1, v1); a jump is a cell starting away from the end of
    // the one before.
    CCO Loop(const std::vector<std::vector<double>>& cells) { return Chain(cells); }
    CCO_LIST List(std::vector<CCO> ccos) { return ListOf(std::move(ccos), 11); }
    KXX_CODE Close(MDA_PTR surface, const CCO_LIST& in, CCO_LIST* out, int options = 0) {
        int closure[2];
        EXPECT_EQ(gdx_GetSurfaceClosure(0, surface, &closure[0], &closure[1]), 0);
        return gcc__CCOListToUVClosedCCOList(options, &in, surface, closure, kTolClosingParameterLoops, out);
    }
    // Signed area of a closed CCO (its cells straight), after checking that it closes and that
    // each cell starts where the one before ends.
    static double Area(const CCO& c) {
        std::vector<double> poly;
        for (int i = 0; i < c.num_cells; ++i) {
            const CCO_CELL& cell = c.cells[i];
            const CCO_CELL& next = c.cells[(i + 1) % c.num_cells];
            EXPECT_LT(mth_GetDistance(3, cell.end_pnt, next.start_pnt), kTolClosingParameterLoops) << "joint " << i;
            poly.insert(poly.end(), cell.start_pnt, cell.start_pnt + 3);
        }
        return mth_Get2DArea(c.num_cells, 3, poly.data());
    }
};

TEST_F(ClosingParameterLoops, TwoCirclesOfACylinderBecomeOneCounterClockwiseLoop) {
    const MDA_PTR cyl = Cylinder(2, 3);
    // Bottom circle one way, top circle the other, each crossing the seam once.
    ListGuard in, out;
    in.list =
        List({Loop({{kPi, 0, UClosingParameterLoops, 0}, {0, 0, kPi, 0}}), Loop({{kPi, 3, 0, 3}, {UClosingParameterLoops, 3, kPi, 3}})});
    ASSERT_EQ(Close(cyl, in.list, &out.list), 0);
    ASSERT_EQ(out.list.num_ccos, 1);
    const CCO& loop = out.list.ccos[0];
    EXPECT_EQ(loop.num_cells, 6);
    EXPECT_NEAR(Area(loop), 3 * UClosingParameterLoops, 1e-12);
    int gaps = 0;
    for (int i = 0; i < loop.num_cells; ++i) gaps += loop.cells[i].curve == 0;
    EXPECT_EQ(gaps, 2);
    EXPECT_EQ(out.list.orig_ptr, 11u);
    // The input keeps its cells and points.
    EXPECT_EQ(in.list.num_ccos, 2);
    EXPECT_EQ(in.list.ccos[0].cells[0].end_pnt[0], UClosingParameterLoops);
}

TEST_F(ClosingParameterLoops, LoopThroughAPoleIsClosedAlongThePoleEdge) {
    const MDA_PTR sphere = Sphere(2);
    ListGuard in, out;
    in.list = List({Loop({{1, 0, 1, vs}, {1, vs, 2, vs}, {2, vs, 2, 0}, {2, 0, 1, 0}})});
    ASSERT_EQ(Close(sphere, in.list, &out.list), 0);
    ASSERT_EQ(out.list.num_ccos, 1);
    const CCO& loop = out.list.ccos[0];
    ASSERT_EQ(loop.num_cells, 4);
    EXPECT_NEAR(Area(loop), kPi / 2, 1e-12);
}

// A loop that only crosses the seam is cut there also when another loop of the list lost a piece
// along a pole: a region below a circle round the sphere, notched up from the pole.
TEST_F(ClosingParameterLoops, LoopBesideAPolePieceIsStillCutAtTheSeam) {
    const MDA_PTR sphere = Sphere(2);
    ListGuard in, out;
    in.list = List({Loop({{2, 0, 2, vs}, {2, vs, 1, vs}, {1, vs, 1, 0}, {1, 0, 2, 0}}),
                    Loop({{kPi, 0.5, 0, 0.5}, {UClosingParameterLoops, 0.5, kPi, 0.5}})});
    ASSERT_EQ(Close(sphere, in.list, &out.list), 0);
    ASSERT_EQ(out.list.num_ccos, 1);
    EXPECT_NEAR(Area(out.list.ccos[0]), UClosingParameterLoops * (0.5 + kPi / 2) - kPi / 2, 1e-12);
}

// A patch left of the seam whose seam piece came out on the wrong side (u min, running up):
// the piece is moved onto u max and the loop needs no closing.
TEST_F(ClosingParameterLoops, SeamPieceOnTheWrongSideIsMovedAcross) {
    const MDA_PTR cyl = Cylinder(2, 3);
    ListGuard in, out;
    in.list =
        List({Loop({{UClosingParameterLoops - 1, 1, UClosingParameterLoops, 1}, {0, 1, 0, 2}, {UClosingParameterLoops, 2, UClosingParameterLoops - 1, 2}, {UClosingParameterLoops - 1, 2, UClosingParameterLoops - 1, 1}})});
    ASSERT_EQ(Close(cyl, in.list, &out.list), 0);
    EXPECT_EQ(out.list.num_ccos, 0);
    double p[3];
    const MDA_PTR seam_piece = in.list.ccos[0].cells[1].curve;
    for (const double t : {0.0, 1.0}) {
        ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, seam_piece, t, 0, p), 0);
        EXPECT_NEAR(p[0], UClosingParameterLoops, 1e-12);
        EXPECT_NEAR(p[1], 1 + t, 1e-12);
    }
}

TEST_F(ClosingParameterLoops, LoopsThatNeedNoClosingGiveNothing) {
    const MDA_PTR cyl = Cylinder(2, 3);
    ListGuard in, out;
    in.list = List({Loop({{1, 1, 2, 1}, {2, 1, 2, 2}, {2, 2, 1, 1}})});
    ASSERT_EQ(Close(cyl, in.list, &out.list), 0);
    EXPECT_EQ(out.list.num_ccos, 0);
}

TEST_F(ClosingParameterLoops, BadLoopsAreRefused) {
    const MDA_PTR cyl = Cylinder(2, 3);
    {
        SCOPED_TRACE("a chain with one end on the bound");
        ListGuard in, out;
        in.list = List({Loop({{1, 1, 2, 1}, {2, 1, 2, 2}, {2, 2, 1, 1}}), Loop({{0, 1, 1, 1.5}})});
        EXPECT_EQ(Close(cyl, in.list, &out.list), GCC_CCO_INTERNAL_DISCONT);
    }
    {
        SCOPED_TRACE("a chain leaving the rectangle");
        ListGuard in, out;
        in.list =
            List({Loop({{1, 1, 2, 1}, {2, 1, 2, 2}, {2, 2, 1, 1}}), Loop({{1, 2.5, 1, 3.5}})});
        EXPECT_EQ(Close(cyl, in.list, &out.list), GCC_PARM_OUT_OF_BOUNDS);
    }
    {
        SCOPED_TRACE("no loops");
        ListGuard in, out;
        EXPECT_EQ(Close(cyl, in.list, &out.list), GCC_EMPTY_CCO);
    }
}
}  // namespace
