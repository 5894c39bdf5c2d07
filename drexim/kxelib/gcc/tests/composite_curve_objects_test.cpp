// Composite curve objects made from composite edge curves and curve-bounded surfaces, turned
// round, boxed in a frame and made back into composite edge curves.
#include <array>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using P3 = std::array<double, 3>;

// A triangle on the plane z = 1 whose parameter point (u, v) lies at (1 + u, 1 + v, 1): A B C in
// parameters (0, 0), (4, 0), (0, 3). The middle edge's model curve runs from C to B, so the loop
// uses it against its direction.
class CompositeCurveObjects : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        // The edges built next name this plane as their face, so it has to exist before Build
        // runs.
        plane_ = Plane(10, 10);
        Build();
    }
    // The three edges and their loop, afresh.
    void Build() {
        ab_ = EdgeCurve(Poly({1, 1, 1, 5, 1, 1}), {plane_}, {Poly({0, 0, 0, 4, 0, 0})});
        // Only the model curve opposes the loop: it runs C to B, while the parameter curve runs
        // (4, 0) to (0, 3), which is B to C. A model cell therefore needs its ends swapped and a
        // parameter cell does not.
        cb_ = EdgeCurve(Poly({1, 4, 1, 5, 1, 1}), {plane_}, {Poly({4, 0, 0, 0, 3, 0})});
        ca_ = EdgeCurve(Poly({1, 4, 1, 1, 1, 1}), {plane_}, {Poly({0, 3, 0, 0, 0, 0})});
        loop_ = Cec({1, 0, 1}, {ab_, cb_, ca_});
    }
    // The caller owns the returned CCO and has to free it.
    CCO Make(int option, MDA_PTR cec) {
        CCO cco{};
        EXPECT_EQ(gcc__GDXCECToCCO(option, cec, plane_, &cco), 0);
        return cco;
    }
    // Compares exactly, so it suits only coordinates that come through without rounding.
    static void ExpectPoint(const double* got, const P3& want) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], want[k]) << "component " << k;
    }
    // Looks at the first face only, which is enough because Build gives each edge just one.
    MDA_PTR ParmOf(MDA_PTR ec) { return Read<gdx_edge_curve>(ec).faces[0].parm; }
    MDA_PTR plane_ = 0, ab_ = 0, cb_ = 0, ca_ = 0, loop_ = 0;
};

// Cell i must run from corner i to corner i + 1, so the four corners check the joints and the
// closing of the loop as well. With model curves, cell 1 has to go from (5, 1, 1) to (1, 4, 1)
// although its curve runs the other way.
TEST_F(CompositeCurveObjects, CellsRunInTheOrderOfTravel) {
    const P3 A = {1, 1, 1}, B = {5, 1, 1}, C = {1, 4, 1};
    const P3 a = {0, 0, 0}, b = {4, 0, 0}, c = {0, 3, 0};
    const struct {
        int option;
        std::array<P3, 4> corners;  // the start of each cell, then the end of the last
    } cases[] = {{GCC_MODEL_CCO, {A, B, C, A}}, {GCC_PARM_CCO, {a, b, c, a}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.option);
        CCO cco = Make(k.option, loop_);
        ASSERT_EQ(cco.num_cells, 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ExpectPoint(cco.cells[i].start_pnt, k.corners[i]);
            ExpectPoint(cco.cells[i].end_pnt, k.corners[i + 1]);
            EXPECT_EQ(cco.cells[i].cell_sense, 1);
            // The middle edge keeps sense 0 under both options, even for parameter curves, where
            // no ends are swapped.
            EXPECT_EQ(cco.cells[i].ec_sense, i == 1 ? 0 : 1);
            EXPECT_EQ(cco.cells[i].edge_curve, (std::array{ab_, cb_, ca_})[i]);
        }
        // Comparing handles shows that the cell refers to the edge's own curve and not to a
        // duplicate.
        EXPECT_EQ(cco.cells[1].curve, k.option == GCC_MODEL_CCO
                                          ? Read<gdx_edge_curve>(cb_).mod_curve
                                          : ParmOf(cb_));
        ExpectPoint(cco.start_pnt, k.corners[0]);
        ExpectPoint(cco.end_pnt, k.corners[3]);
        gcc__CCOFree(0, &cco);
        EXPECT_EQ(cco.num_cells, 0);
    }
}

TEST_F(CompositeCurveObjects, TurningRoundTwiceRestoresAndTurnsEveryCell) {
    CCO cco = Make(GCC_MODEL_CCO, loop_);
    CCO copy{};
    // The reversal works in place, so the original cells are kept here to compare with.
    ASSERT_EQ(gcc__CCOCreate(0, cco.orig_ptr, cco.num_cells, cco.cells, &copy), 0);
    ASSERT_EQ(gcc__CCOReverse(0, &cco), 0);
    // Odd count: the middle cell stays in the middle, turned.
    for (int i = 0; i < 3; ++i) {
        const CCO_CELL &got = cco.cells[i], &was = copy.cells[2 - i];
        EXPECT_EQ(got.edge_curve, was.edge_curve);
        // Reversal is recorded in cell_sense alone; ec_sense still tells how the loop used the
        // edge.
        EXPECT_EQ(got.ec_sense, was.ec_sense);
        EXPECT_EQ(got.cell_sense, 0);
        ExpectPoint(got.start_pnt, {was.end_pnt[0], was.end_pnt[1], was.end_pnt[2]});
        ExpectPoint(got.end_pnt, {was.start_pnt[0], was.start_pnt[1], was.start_pnt[2]});
    }
    ExpectPoint(cco.start_pnt, {copy.end_pnt[0], copy.end_pnt[1], copy.end_pnt[2]});
    ASSERT_EQ(gcc__CCOReverse(0, &cco), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&cco.cells[i], &copy.cells[i], sizeof(CCO_CELL)), 0) << i;
    // Two cells exchange places.
    CCO two{};
    // Takes the first two cells of the restored object, A to B and B to C, so the reversed pair
    // must start at C (1, 4, 1) and end at A (1, 1, 1).
    ASSERT_EQ(gcc__CCOCreate(0, 0, 2, cco.cells, &two), 0);
    ASSERT_EQ(gcc__CCOReverse(0, &two), 0);
    EXPECT_EQ(two.cells[0].edge_curve, cb_);
    EXPECT_EQ(two.cells[1].edge_curve, ab_);
    EXPECT_EQ(two.cells[0].cell_sense + two.cells[1].cell_sense, 0);
    ExpectPoint(two.start_pnt, {1, 4, 1});
    ExpectPoint(two.end_pnt, {1, 1, 1});
    for (CCO* c : {&cco, &copy, &two}) gcc__CCOFree(0, c);
}

TEST_F(CompositeCurveObjects, TurnedObjectBackAsACompositeEdgeCurve) {
    for (const int option : {GCC_MODEL_CCO, GCC_PARM_CCO}) {
        SCOPED_TRACE(option);
        // The conversion below turns the edges' parameter curves themselves, so the second option
        // needs new edges or it would start from curves already turned.
        Build();
        const MDA_PTR parms[3] = {ParmOf(ab_), ParmOf(cb_), ParmOf(ca_)};
        const MDA_PTR models[3] = {Read<gdx_edge_curve>(ab_).mod_curve,
                                   Read<gdx_edge_curve>(cb_).mod_curve,
                                   Read<gdx_edge_curve>(ca_).mod_curve};
        // Saved before the conversion, since afterwards these points are found at the other end of
        // the same curves.
        std::array<P3, 3> parm_starts;
        for (int i = 0; i < 3; ++i) parm_starts[i] = CurvePoint(parms[i], 0.0);
        CCO cco = Make(option, loop_);
        ASSERT_EQ(gcc__CCOReverse(0, &cco), 0);
        MDA_PTR back = 0;
        ASSERT_EQ(gcc__CCOToGDXCEC(0, &cco, &back), 0);
        const auto cec = Read<gdx_comp_edge_curve>(back);
        ASSERT_EQ(cec.num_of_edge_curves, 3);
        EXPECT_EQ(cec.closed, 1);
        // The loop now runs A C B: the edges in reverse order, each sense flipped.
        const MDA_PTR order[3] = {ca_, cb_, ab_};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cec.surf_curves[i].edge_curve, order[i]);
            // The loop used ca_, cb_ and ab_ with senses 1, 0 and 1, so flipping gives 0, 1 and 0.
            EXPECT_EQ(cec.surf_curves[i].sense, i == 1 ? 1 : 0);
            const auto ec = Read<gdx_edge_curve>(order[i]);
            // The flag follows the kind of curve the CCO was made from: 1 for model curves, 0 for
            // parameter curves.
            EXPECT_EQ(ec.mod_pref_flag, option == GCC_MODEL_CCO ? 1 : 0);
            // The handles in models are stored as ab_, cb_, ca_ while order is reversed, hence the
            // index 2 - i.
            EXPECT_EQ(ec.mod_curve, models[2 - i]);
        }
        // Every parameter curve turned round, still the edge's own curve.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ParmOf(std::array{ab_, cb_, ca_}[i]), parms[i]);
            // A turned curve has its old start at parameter 1; for ab_ that is (0, 0, 0).
            const P3 start = CurvePoint(parms[i], 1.0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(start[k], parm_starts[i][k], 1e-15);
        }
        gcc__CCOFree(0, &cco);
    }
}

TEST_F(CompositeCurveObjects, BoundariesBoxedInTheGivenFrame) {
    // The parameter curve is a plain line that does not follow the circle. That does no harm here,
    // as the list is built from model curves only.
    const MDA_PTR hole = Cec({1}, {EdgeCurve(PlacedArc(1, 0, 2 * std::numbers::pi, nullptr),
                                             {plane_}, {Poly({0, 0, 0, 1, 0, 0})})});
    const MDA_PTR cbs = Cbs(plane_, {loop_, hole});
    CCO_LIST list{};
    ASSERT_EQ(gcc__GDXCBSToCCOList(GCC_MODEL_CCO, cbs, &list), 0);
    ASSERT_EQ(list.num_ccos, 2);
    // In this frame x' is y - 1, y' is 1 - x and z' is z - 1. The triangle, with x from 1 to 5 and
    // y from 1 to 4, thus spans 0 to 3 in x' and -4 to 0 in y'. The circle, from -1 to 1 both ways
    // at z = 0, spans -2 to 0, 0 to 2 and -1.
    const double origin[3] = {1, 1, 1}, x[3] = {0, 2, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 3};
    const double gx[3] = {1, 0, 0}, gy[3] = {0, 1, 0}, gz[3] = {0, 0, 1}, o[3] = {0, 0, 0};
    const struct {
        const double *origin, *x, *y, *z;
        // Two boxes in list order, the triangle's and then the circle's, each with its three
        // minima before its three maxima.
        std::array<double, 12> boxes;
    } cases[] = {
        {o, gx, gy, gz, {1, 1, 1, 5, 4, 1, -1, -1, 0, 1, 1, 0}},
        // Turned a quarter about z at (1, 1, 1); the axes are made unit length.
        {origin, x, y, z, {0, -4, 0, 3, 0, 0, -2, 0, -1, 0, 2, -1}},
    };
    for (const auto& c : cases) {
        std::int32_t count = 0;
        double* boxes = nullptr;
        ASSERT_EQ(gcc__CCOListBoundBoxes(0, &list, c.origin, c.x, c.y, c.z, &count, &boxes), 0);
        ASSERT_EQ(count, 2);
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(boxes[k], c.boxes[k], 1e-12) << k;
        // The box array is allocated by the call and handed over, so each case frees its own.
        std::free(boxes);
    }
    gcc__CCOListFree(0, &list);
    EXPECT_EQ(list.num_ccos, 0);
}

TEST_F(CompositeCurveObjects, MissingCurvesAndBadOptionsAreRefused) {
    const MDA_PTR no_model = EdgeCurve(0, {plane_}, {Poly({0, 0, 0, 4, 0, 0})}, 0);
    // The edge does list the plane as a face, but with no curve on it, so the lookup has a face to
    // find and still yields no curve.
    const MDA_PTR no_parm = EdgeCurve(Poly({1, 1, 1, 5, 1, 1}), {plane_}, {0});
    const struct {
        const char* what;
        int option;
        MDA_PTR cec;
        KXX_CODE code;
    } cases[] = {
        {"model CCO without model curve", GCC_MODEL_CCO, Cec({1}, {no_model}), GCC_NO_ECMODEL},
        {"parameter CCO without parameter curve", GCC_PARM_CCO, Cec({1}, {no_parm}), GCC_NO_ECPARM},
        {"option 3", 3, loop_, GCC_INVALID_OPTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCO cco{};
        EXPECT_EQ(gcc__GDXCECToCCO(c.option, c.cec, plane_, &cco), c.code);
        // The CCO is filled only after all elements have succeeded, so a refusal leaves it empty
        // and there is nothing to free.
        EXPECT_EQ(cco.num_cells, 0);
    }
    CCO_LIST list{};
    // Neither kind of CCO has option 0, and it is refused before the surface is read.
    EXPECT_EQ(gcc__GDXCBSToCCOList(0, Cbs(plane_, {loop_}), &list), GCC_INVALID_OPTION);
}

}  // namespace
