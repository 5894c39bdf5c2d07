// The curve constructors: checks, repairs, stored fields and flags.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/dof/tests/write_limit.h"
#include "kxelib/gcr/tests/constructor_fixture.h"
#include "kxelib/dof/dof_int.h"
#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mda/mda_int.h"

namespace {

// Runs the curve constructors against one model and checks the code each returns, the handle it
// gives back and the record it stores. The tests build input blocks and member curves with the
// base fixture's helpers, call a constructor with model_ and an output handle, then read the
// entity back through Read or With. Blocks handed to a constructor are not freed here, whether the
// call succeeds or is refused. Warnings are seen through mpm__LastError or as differences of
// Counted, since such calls still return 0. Two later tests put a limit on the paging file to make
// a write fail midway, and rely on the limit ending with its scope before they go on.
constexpr double kPi = std::numbers::pi;

class CurveConstructorTest : public ConstructorTest {
  protected:
    // The points come as four doubles each, with x, y and z already multiplied by the weight, and
    // their count is the list size over 4: 8 doubles give 2 points. No knot count is passed on, so
    // the caller must supply points + degree + 1 knots, 4 for two points of degree 1. Null bounds
    // leave the range to the knots.
    KXX_CODE Nurb(int options, int degree, const std::vector<double>& knots,
                  const std::vector<double>& weighted, MDA_PTR* out,
                  const double* bounds = nullptr) {
        return gcr_NurbCurve(options, 0, 0, degree, static_cast<int>(weighted.size() / 4),
                             Block(knots), Block(weighted), bounds, model_, out);
    }
};

// The rows fix which check speaks first when several could. Radius 1e-14 with equal angles has two
// faults and must give the radius code. NaN has to fail the check of its own value, so each check
// must be one that a false comparison refuses. An infinite end angle does lie beyond the start, so
// it passes the end check and is caught by the sweep.
TEST_F(CurveConstructorTest, ArcChecksInOrder) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Read at run time, so the border rows follow the setting: a sweep of 2 pi + 2 tol is too
    // long, and one of half a tol counts as no sweep at all.
    const double tol = gdx_Tol(ANGLE_TOL);
    const struct {
        double radius, start, end;
        KXX_CODE expected;
    } cases[] = {
        {1.0, 0.0, 2 * kPi, 0},
        {1.0, 0.0, 2 * kPi + 2 * tol, GCR_ARC_ANGLE_DIFF},
        {1.0, 1.0, 1.0, GCR_ARC_END_ANGLE},
        {1.0, 1.0, 1.0 + 0.5 * tol, GCR_ARC_END_ANGLE},
        {0.0, 0.0, 1.0, GCR_ARC_RADIUS},
        {1e-14, 1.0, 1.0, GCR_ARC_RADIUS},
        {1.0, -0.1, 1.0, GCR_ARC_START_ANGLE},
        {1.0, 2 * kPi + 10 * tol, 7.0, GCR_ARC_START_ANGLE},
        {kNaN, 0.0, 1.0, GCR_ARC_RADIUS},
        {kInf, 0.0, 1.0, GCR_ARC_RADIUS},
        {1.0, kNaN, 1.0, GCR_ARC_START_ANGLE},
        {1.0, 0.0, kNaN, GCR_ARC_END_ANGLE},
        {1.0, 0.0, kInf, GCR_ARC_ANGLE_DIFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.start << " " << c.end);
        // Starts non-zero so that a refused call has to clear it; with 0 here the test below could
        // not tell a cleared handle from one never written.
        MDA_PTR out = 99;
        EXPECT_EQ(gcr_Arc(0, 0, nullptr, 0.0, c.radius, c.start, c.end, nullptr, model_, &out),
                  c.expected);
        // One comparison covers both directions: code 0 must come with a handle, any other code
        // with 0.
        EXPECT_EQ(out != 0, c.expected == 0);
    }
}

TEST_F(CurveConstructorTest, ArcStoresValuesAndAPrivateMatrix) {
    const double center[2] = {1.0, 2.0};
    // Read as three rows of four, with 5, 6 and 7 ending the rows. Index 3 is the entry changed
    // after the call, so a constructor that kept the caller's pointer would show 100 instead of 5.
    double matrix[12] = {0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 7};
    MDA_PTR out = 0;
    ASSERT_EQ(gcr_Arc(0, 0x04000003, center, 3.0, 2.0, 0.5, 1.5, matrix, model_, &out), 0);
    matrix[3] = 100.0;  // the entity keeps its own copy
    With<gdx_arc>(out, [](gdx_arc* a) {
        EXPECT_EQ(a->center[0], 1.0);
        EXPECT_EQ(a->center[1], 2.0);
        EXPECT_EQ(a->z_depth, 3.0);
        EXPECT_EQ(a->radius, 2.0);
        EXPECT_EQ(a->start_angle, 0.5);
        EXPECT_EQ(a->end_angle, 1.5);
        // The assertion leaves only the lambda when it fails, which is enough to keep the next
        // line from following a null pointer.
        ASSERT_NE(a->matrix, nullptr);
        EXPECT_EQ(a->matrix[3], 5.0);
        EXPECT_EQ(a->hdr.orig_db_ptr, 0x04000003u);
    });
    // The optional arguments left out: a null matrix is stored as null, not as an identity, and a
    // null centre becomes the origin.
    MDA_PTR plain = 0;
    ASSERT_EQ(gcr_Arc(0, 0, nullptr, 0.0, 1.0, 0.0, 1.0, nullptr, model_, &plain), 0);
    EXPECT_EQ(Read<gdx_arc>(plain).matrix, nullptr);
    EXPECT_EQ(Read<gdx_arc>(plain).center[0], 0.0);
}

// An invalid model is refused before anything is made. The polyline's block is handed over even on
// that refused call, so it is not freed here.
TEST_F(CurveConstructorTest, ModelCheckAndItsBypass) {
    const int foreign = ForeignModel();
    MDA_PTR out = 0;
    EXPECT_EQ(gcr_Arc(0, 0, nullptr, 0.0, 1.0, 0.0, 1.0, nullptr, foreign, &out),
              GCR_INVALID_MODEL);
    EXPECT_EQ(gcr_Polyline(0, 0, 1, Block<double>({0, 0, 0}), foreign, &out), GCR_INVALID_MODEL);
    EXPECT_EQ(out, 0u);
    mda_FreeModel(0, foreign);
    // Without checks the values are stored as given.
    ASSERT_EQ(gcr_Arc(GCR_NO_CHECKS, 0, nullptr, 0.0, -1.0, 3.0, 1.0, nullptr, model_, &out), 0);
    // Radius -1 and angles running from 3 down to 1 would each be refused with checks on; the
    // option lets them through unchanged.
    EXPECT_EQ(Read<gdx_arc>(out).radius, -1.0);
}

// The start is moved by whole periods into [0, 2 pi), then the end to within one period above it.
// So 7 pi to 7.5 pi loses 6 pi and becomes pi to 1.5 pi, 0 to 4 pi shrinks to one full turn, and
// an end below the start, pi to pi / 2, is raised to 5 pi / 2. The row with GCR_NO_CHECKS shows
// that this happens even when checks are off.
TEST_F(CurveConstructorTest, EllipseRangeIsNormalised) {
    const struct {
        int options;
        double t0, t1, s0, s1;
    } cases[] = {
        {0, -kPi / 2, kPi / 2, 3 * kPi / 2, 5 * kPi / 2},
        {0, 0.0, 4 * kPi, 0.0, 2 * kPi},
        {0, kPi, kPi / 2, kPi, 5 * kPi / 2},
        {0, 7 * kPi, 7.5 * kPi, kPi, 1.5 * kPi},
        {GCR_NO_CHECKS, -kPi / 2, kPi / 2, 3 * kPi / 2, 5 * kPi / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t0 << " " << c.t1);
        MDA_PTR out = 0;
        ASSERT_EQ(gcr_EllipticalConic(c.options, 0, nullptr, 1.0, 3.0, 2.0, c.t0, c.t1, 0.25,
                                      nullptr, model_, &out),
                  0);
        const auto e = Read<gdx_conic>(out);
        EXPECT_EQ(e.crvtyp, GDX_ELLIPSE);
        // A tolerance is needed here because adding or removing periods rounds; the fields below
        // are stored untouched and compare exactly.
        EXPECT_NEAR(e.t0, c.s0, 1e-12);
        EXPECT_NEAR(e.t1, c.s1, 1e-12);
        EXPECT_EQ(e.coeffs[0], 3.0);
        EXPECT_EQ(e.coeffs[1], 2.0);
        EXPECT_EQ(e.coeffs[4], 1.0);
        EXPECT_EQ(e.angle, 0.25);
    }
}

TEST_F(CurveConstructorTest, ConicChecks) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    MDA_PTR out = 0;
    const struct {
        // The calls run while the table is being built, in row order and all into the same out, so
        // the loop below only compares codes and says nothing of the handles. The hyperbola's
        // range is closed at -pi / 2 but -2.0 lies below it and 1.6 lies above pi / 2, about
        // 1.571. The parabola has no limits, only the order t0 < t1, so NaN at either end gives
        // the T1 code.
        KXX_CODE got, expected;
    } cases[] = {
        {gcr_EllipticalConic(0, 0, nullptr, 0, 0.0, 1.0, 0, 1, 0, nullptr, model_, &out),
         GCR_ELLIPSE_RADIUS_1},
        {gcr_EllipticalConic(0, 0, nullptr, 0, 1.0, 0.0, 0, 1, 0, nullptr, model_, &out),
         GCR_ELLIPSE_RADIUS_2},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, 1, -kPi / 2, 0.5, nullptr, model_, &out), 0},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, 1, 0.5, 0.5, nullptr, model_, &out),
         GCR_HYPER_T1},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, 1, -2.0, 0.5, nullptr, model_, &out),
         GCR_HYPER_T0},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, 1, 0.0, 1.6, nullptr, model_, &out),
         GCR_HYPER_T1},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 0, 1, 0.0, 1.0, nullptr, model_, &out),
         GCR_HYPER_SEMI_AXIS},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, 0, 0.0, 1.0, nullptr, model_, &out),
         GCR_HYPER_SEMI_IMAG_AXIS},
        {gcr_ParabolicConic(0, 0, nullptr, 0, 1, 1.0, 1.0, nullptr, model_, &out), GCR_PARA_T1},
        {gcr_ParabolicConic(0, 0, nullptr, 0, 1, 1.0, 0.5, nullptr, model_, &out), GCR_PARA_T1},
        // Values that are no number, and infinite sizes, fail the check of their value.
        {gcr_EllipticalConic(0, 0, nullptr, 0, kNaN, 1.0, 0, 1, 0, nullptr, model_, &out),
         GCR_ELLIPSE_RADIUS_1},
        {gcr_EllipticalConic(0, 0, nullptr, 0, 1.0, kInf, 0, 1, 0, nullptr, model_, &out),
         GCR_ELLIPSE_RADIUS_2},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, kNaN, 1, 0.0, 1.0, nullptr, model_, &out),
         GCR_HYPER_SEMI_AXIS},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, kInf, 0.0, 1.0, nullptr, model_, &out),
         GCR_HYPER_SEMI_IMAG_AXIS},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, 1, kNaN, 0.5, nullptr, model_, &out),
         GCR_HYPER_T0},
        {gcr_HyperbolicConic(0, 0, nullptr, 0, 1, 1, 0.0, kNaN, nullptr, model_, &out),
         GCR_HYPER_T1},
        {gcr_ParabolicConic(0, 0, nullptr, 0, 1, kNaN, 0.5, nullptr, model_, &out), GCR_PARA_T1},
        {gcr_ParabolicConic(0, 0, nullptr, 0, 1, 0.0, kNaN, nullptr, model_, &out), GCR_PARA_T1},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(cases[k].got, cases[k].expected) << "case " << k;
}

// The meaning of the coefficient slots depends on the kind. A parabola has its vertex in slots 0
// and 1, while a hyperbola has its semi-axes there and its centre from slot 2 on. Slot 4 holds the
// depth for both, as it does for the ellipse.
TEST_F(CurveConstructorTest, ParabolaAndHyperbolaCoefficients) {
    const double vertex[2] = {1.0, -1.0};
    MDA_PTR out = 0;
    ASSERT_EQ(gcr_ParabolicConic(0, 0, vertex, 4.0, 0.5, -1.0, 2.0, nullptr, model_, &out), 0);
    auto p = Read<gdx_conic>(out);
    EXPECT_EQ(p.crvtyp, GDX_PARABOLA);
    // The size 0.5 passed in is in none of the five slots as such: the record holds 1 and 2
    // between the vertex (1, -1) and the depth 4.
    const double expected[5] = {1.0, -1.0, 1.0, 2.0, 4.0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p.coeffs[k], expected[k]) << k;
    EXPECT_EQ(p.t0, -1.0);
    EXPECT_EQ(p.t1, 2.0);
    ASSERT_EQ(gcr_HyperbolicConic(0, 0, vertex, 2.0, 3.0, 4.0, -0.5, 0.5, nullptr, model_, &out),
              0);
    p = Read<gdx_conic>(out);
    EXPECT_EQ(p.crvtyp, GDX_HYPERBOLA);
    EXPECT_EQ(p.coeffs[0], 3.0);
    EXPECT_EQ(p.coeffs[1], 4.0);
    EXPECT_EQ(p.coeffs[2], 1.0);
    EXPECT_EQ(p.coeffs[4], 2.0);
}

// Most rows break one rule, and some fix the order of the checks: degree 31 with 3 points also has
// too few points, yet the degree code must win. A count of points below degree + 1 is refused.
// Knots {0, 1, 1, 2} do rise, but at degree 1 with two points the usable range is knots[1] to
// knots[2], 1 to 1, which is empty. The last row shows that a negative weight is refused even with
// GCR_NO_CHECKS.
TEST_F(CurveConstructorTest, NurbFailedChecksFreeTheArrays) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    MDA_PTR out = 0;
    // Two points of weight 1, which at degree 1 call for 4 knots; rows that reuse it differ in the
    // knots or the degree.
    const std::vector<double> line = {0, 0, 0, 1, 1, 0, 0, 1};
    const struct {
        int options, degree;
        std::vector<double> knots, points;
        KXX_CODE expected;
    } cases[] = {
        {0, 31, std::vector<double>(34, 0.0), std::vector<double>(12, 1.0), GCR_NURB_DEGREE},
        {0, 0, {0, 1}, line, GCR_NURB_DEGREE},
        {0, 1, {0, 0, 1}, {0, 0, 0, 1}, GCR_NURB_CTRL_PNTS},
        {0, 2, {0, 0, 1, 1, 1}, line, GCR_NURB_CTRL_PNTS},
        {0, 1, {0, 1, 0.5, 1}, line, GCR_NURB_KNOTS},
        {0, 1, {0.5, 0.5, 0.5, 0.5}, line, GCR_NURB_KNOTS},
        {0, 1, {0, 1, 1, 2}, line, GCR_NURB_KNOTS},
        // A knot that is no number has no place in the order, first, inner or last.
        {0, 1, {kNaN, 0, 1, 1}, line, GCR_NURB_KNOTS},
        {0, 1, {0, 0, kNaN, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1}, GCR_NURB_KNOTS},
        {0, 1, {0, 0, 1, kNaN}, line, GCR_NURB_KNOTS},
        // A range shorter than the knot tolerance: the repairs leave no span, nor any point.
        {0, 2, {0, 0, 0, 1e-20, 1e-20, 1e-20}, {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1}, GCR_NURB_KNOTS},
        {0, 1, {0, 0, 1e-13, 1e-13}, line, GCR_NURB_KNOTS},
        {0, 1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 0}, GCR_NURB_WEIGHT_ZERO},
        {GCR_NO_CHECKS, 1, {0, 0, 1, 1}, {0, 0, 0, -1, 1, 0, 0, 1}, GCR_NURB_WEIGHT_ZERO},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        // Fresh blocks are made for each row and passed over without a later free, so a refusal
        // that forgot to release them would leak.
        EXPECT_EQ(gcr_NurbCurve(c.options, 0, 0, c.degree, static_cast<int>(c.points.size() / 4),
                                Block(c.knots), Block(c.points), nullptr, model_, &out),
                  c.expected)
            << "case " << k;
        EXPECT_EQ(out, 0u);
    }
    // Knots and points are valid here, which leaves the falling bounds as the only cause for
    // refusal.
    const double reversed[2] = {1.0, 0.0};
    EXPECT_EQ(Nurb(0, 1, {0, 0, 1, 1}, line, &out, reversed), GCR_NURB_BOUNDS);
}

TEST_F(CurveConstructorTest, NurbWeightsBoundsAndClamping) {
    MDA_PTR out = 0;
    // Equal weights of 2 are divided out.
    ASSERT_EQ(Nurb(0, 1, {0, 0, 1, 1}, {2, 4, 0, 2, 6, 8, 0, 2}, &out), 0);
    // (2, 4, 0, 2) over its weight 2 is (1, 2, 0, 1). Once every weight is 1 the curve counts as
    // non-rational. With no bounds given the range is that of the knots, 0 to 1, and the knot
    // count is 2 points + order 2 = 4.
    With<gdx_nurb_curve>(out, [](gdx_nurb_curve* c) {
        EXPECT_EQ(c->rational, 0);
        const double expected[8] = {1, 2, 0, 1, 3, 4, 0, 1};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(c->ctrl_pts[k], expected[k]) << k;
        EXPECT_EQ(c->bounds[0], 0.0);
        EXPECT_EQ(c->bounds[1], 1.0);
        EXPECT_EQ(c->periodic, 0);
        EXPECT_EQ(c->order, 2);
        EXPECT_EQ(c->num_of_knots, 4);
        EXPECT_EQ(c->xy_planar, 1);
        EXPECT_EQ(c->closed, 0);
    });
    // Unequal weights make a rational curve.
    ASSERT_EQ(Nurb(0, 2, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 0.5, 0.5, 0, 0.5, 0, 1, 0, 1}, &out), 0);
    // The middle point is stored as (0.5, 0.5) with weight 0.5, which is the point (1, 1); weights
    // 1, 0.5 and 1 have no common value to divide out.
    EXPECT_EQ(Read<gdx_nurb_curve>(out).rational, 1);
    // An unclamped knot vector is periodic.
    ASSERT_EQ(Nurb(GCR_NO_CHECKS, 1, {0, 1, 2, 3}, {0, 0, 0, 1, 1, 0, 0, 1}, &out), 0);
    EXPECT_EQ(Read<gdx_nurb_curve>(out).periodic, 1);
    // The range runs from knots[degree] to knots[number of points]: for {0, 1, 2, 3}, degree 1 and
    // two points that is 1 to 2, not the full 0 to 3.
    EXPECT_EQ(Read<gdx_nurb_curve>(out).bounds[1], 2.0);
}

TEST_F(CurveConstructorTest, NurbKnotRepairIsReportedButSucceeds) {
    mpm_ClearStack(0);
    MDA_PTR out = 0;
    // An inner knot within KNOT_TOL of the start bound.
    ASSERT_EQ(Nurb(0, 1, {0, 0, 1e-12, 2, 2}, {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1}, &out), 0);
    // The call returned 0 all the same, so a set mpm__LastError is a notice here and not by itself
    // a sign of failure.
    EXPECT_EQ(mpm__LastError, GCR_MODIFIED_KNOTS);
    // The repair may drop knots and points, so no fixed count is expected. What must hold
    // afterwards is that the knots never fall and that their number is still points + order.
    With<gdx_nurb_curve>(out, [](gdx_nurb_curve* c) {
        for (int k = 1; k < c->num_of_knots; ++k) EXPECT_GE(c->knots[k], c->knots[k - 1]);
        EXPECT_EQ(c->knots[0], 0.0);
        EXPECT_EQ(c->num_of_knots, c->num_of_ctrl_pts + c->order);
    });
}

TEST_F(CurveConstructorTest, NurbClosureUsesTheParameterSpaceToleranceOnRequest) {
    // A triangle whose ends miss by 1e-5: closed in model space, open in parameter space.
    const std::vector<double> pts = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1e-5, 0, 0, 1};
    MDA_PTR out = 0;
    ASSERT_EQ(Nurb(0, 1, {0, 0, 1, 2, 3, 3}, pts, &out), 0);
    EXPECT_EQ(Read<gdx_nurb_curve>(out).closed, 1);
    // Same points and knots as before, so only the option can change the answer: the gap of 1e-5
    // is inside one tolerance and outside the other.
    ASSERT_EQ(Nurb(GCR_PARM_SPACE, 1, {0, 0, 1, 2, 3, 3}, pts, &out), 0);
    EXPECT_EQ(Read<gdx_nurb_curve>(out).closed, 0);
}

TEST_F(CurveConstructorTest, SplineBreakpointsAndFlags) {
    // Builds a block with one row for each segment and 3 * order columns, the last third being the
    // z coefficients. Each value is s * 100 + j, so it tells which segment and column it came from
    // after rows have been moved. Then z is cleared and z1 put in its second coefficient: for
    // order 4, z fills columns 8 to 11 and z1 goes to 9.
    auto coefs = [](int nsegs, int order, double z1) {
        double** a = nullptr;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // lambda returns a pointer.
        EXPECT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &a, 2, nsegs, order * 3), 0);
        for (int s = 0; s < nsegs; ++s)
            for (int j = 0; j < order * 3; ++j) a[s][j] = s * 100 + j;
        for (int s = 0; s < nsegs; ++s) {
            for (int j = 0; j < order; ++j) a[s][2 * order + j] = 0.0;
            // Order 1 has three columns, 0 to 2, and 2 * order + 1 would be 3, past the end of the
            // row.
            if (order > 1) a[s][2 * order + 1] = z1;
        }
        return a;
    };
    MDA_PTR out = 0;
    ASSERT_EQ(gcr_SplineCurve(0, 0, 3, 3, nullptr, coefs(3, 4, 0.0), model_, &out), 0);
    With<gdx_spline_curve>(out, [](gdx_spline_curve* s) {
        EXPECT_EQ(s->type, 3);
        EXPECT_EQ(s->nsegs, 3);
        // With no breakpoints given they are the whole numbers 0 to nsegs, one more than there are
        // segments.
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(s->t[i], i);
        EXPECT_EQ(s->xy_planar, 1);
    });
    ASSERT_EQ(
        gcr_SplineCurve(0, 0, 3, 3, Block<double>({0, 1, 1, 2}), coefs(3, 4, 1e-12), model_, &out),
        0);
    With<gdx_spline_curve>(out, [](gdx_spline_curve* s) {
        // The interval from 1 to 1 has no length, so the second segment goes together with one
        // breakpoint, leaving 0, 1, 2. The z coefficient of 1e-12 is enough to clear xy_planar
        // below.
        EXPECT_EQ(s->nsegs, 2);
        EXPECT_EQ(s->t[0], 0.0);
        EXPECT_EQ(s->t[1], 1.0);
        EXPECT_EQ(s->t[2], 2.0);
        EXPECT_EQ(s->xyz_coefs[1][0], 200.0);  // the third segment moved up
        EXPECT_EQ(s->xy_planar, 0);
    });
    // Two short intervals in a row both go; the last segment stays.
    ASSERT_EQ(
        gcr_SplineCurve(0, 0, 1, 3, Block<double>({0, 0, 0, 1}), coefs(3, 2, 0.0), model_, &out),
        0);
    EXPECT_EQ(Read<gdx_spline_curve>(out).nsegs, 1);
    EXPECT_EQ(gcr_SplineCurve(0, 0, 0, 1, nullptr, coefs(1, 1, 0.0), model_, &out),
              GCR_SPLINE_DEGREE);
    EXPECT_EQ(gcr_SplineCurve(0, 0, 2, 0, Block<double>({0}), coefs(1, 3, 0.0), model_, &out),
              GCR_SPLINE_NUM_OF_SEGS);
    ASSERT_EQ(gcr_SplineCurve(0, 0, 5, 1, nullptr, coefs(1, 6, 0.0), model_, &out), 0);
    // Degree 5 is stored as type 6, while degree 3 above gave type 3, so type cannot be taken for
    // the degree.
    EXPECT_EQ(Read<gdx_spline_curve>(out).type, 6);
}

// The two plane flags are independent. A single point or a straight line in z = 0 is xy_planar but
// fixes no plane of its own, so planar is 0. Three points at z = 5 fix a plane that is not z = 0,
// so it is the other way round. The last row's fourth point lies off the plane of the first three,
// and neither flag is set.
TEST_F(CurveConstructorTest, PolylineFlags) {
    const struct {
        std::vector<double> xyz;
        char planar, xy_planar, closed;
    } cases[] = {
        {{0, 0, 0, 1, 0, 0}, 0, 1, 0},
        {{0, 0, 0, 1, 0, 1}, 0, 0, 0},
        {{0, 0, 0}, 0, 1, 0},
        {{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}, 1, 1, 1},
        {{0, 0, 5, 1, 0, 5, 1, 1, 5}, 1, 0, 0},
        {{0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 3}, 0, 0, 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const auto pl = Read<gdx_polyline>(Polyline(cases[k].xyz));
        EXPECT_EQ(pl.planar, cases[k].planar);
        EXPECT_EQ(pl.xy_planar, cases[k].xy_planar);
        EXPECT_EQ(pl.closed, cases[k].closed);
        EXPECT_EQ(pl.num_of_pnts, static_cast<int>(cases[k].xyz.size() / 3));
        // The normal is looked at only where both flags are set, as a straight polyline has none
        // to give. The square runs anticlockwise seen from above, hence +1.
        if (pl.xy_planar && pl.planar) {
            EXPECT_EQ(pl.plane_normal[2], 1.0);
        }
    }
    MDA_PTR out = 0;
    EXPECT_EQ(gcr_Polyline(0, 0, 0, Block<double>({0, 0, 0}), model_, &out), GCR_POLY_NUM_OF_PNTS);
    // A null point array goes with the count -1, so the count has to be tested before any point is
    // read.
    EXPECT_EQ(gcr_Polyline2(0, 0, -1, nullptr, model_, &out), GCR_POLY_NUM_OF_PNTS);
}

TEST_F(CurveConstructorTest, CompositeBecomesParentOfItsMembersWithFlags) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0};
    const MDA_PTR l1 = Line(a, b), l2 = Line(b, c), l3 = Line(c, a);
    const MDA_PTR open = Composite({l1, l2});
    // Making the composite records it as a parent of each member. The second composite on the same
    // line below raises this to 2.
    EXPECT_EQ(Parents(l1), 1);
    const auto cc = Read<gdx_comp_curve>(open);
    EXPECT_EQ(cc.num_of_curves, 2);
    EXPECT_EQ(cc.closed, 0);
    EXPECT_EQ(cc.xy_planar, 1);
    EXPECT_EQ(cc.trans_code, nullptr);
    EXPECT_EQ(cc.continuity, 0);  // a corner: positions meet

    static const double kTol[4] = {0.001, 0.0001, 0.0001, 0.001};
    const MDA_PTR members[3] = {l1, l2, l3};
    const char senses[3] = {1, 1, 1};
    MDA_PTR closed = 0;
    ASSERT_EQ(
        gcr_CompCurve2(GCR_TRANS_CODES, 0, kTol, 3, members, senses, nullptr, model_, &closed), 0);
    EXPECT_EQ(Parents(l1), 2);
    With<gdx_comp_curve>(closed, [](gdx_comp_curve* k) {
        EXPECT_EQ(k->closed, 1);
        EXPECT_EQ(k->planar, 1);
        // Present because GCR_TRANS_CODES was passed; the first composite has a null array here.
        EXPECT_NE(k->trans_code, nullptr);
        ASSERT_NE(k->sense, nullptr);
        EXPECT_EQ(k->sense[2], 1);
    });
    MDA_PTR out = 0;
    // gcr_CompCurve2 reads arrays that stay the caller's, here locals, while gcr_CompCurve below
    // is handed a block of its own; both refuse a count of 0.
    EXPECT_EQ(gcr_CompCurve2(0, 0, kTol, 0, members, nullptr, nullptr, model_, &out),
              GCR_COMP_CURVE_NUM_CURVES);
    EXPECT_EQ(gcr_CompCurve(0, 0, kTol, 0, Block<MDA_PTR>({l1}), nullptr, nullptr, model_, &out),
              GCR_COMP_CURVE_NUM_CURVES);
}

// The composite's flags are worked out while it is being entered: they must reach the paging
// file, and the composite must be left unlocked, as every other new curve is.
TEST_F(CurveConstructorTest, CompositeFlagsAreWrittenAndItIsLeftUnlocked) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0};
    const MDA_PTR l1 = Line(a, b), l2 = Line(b, c), l3 = Line(c, a);
    static const double kTol[4] = {0.001, 0.0001, 0.0001, 0.001};
    const MDA_PTR members[3] = {l1, l2, l3};
    MDA_PTR closed = 0;
    ASSERT_EQ(gcr_CompCurve2(0, 0, kTol, 3, members, nullptr, nullptr, model_, &closed), 0);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
    // Dropping the copy in memory makes the next lock read the file's.
    void* e = nullptr;
    // Locking and then unlocking with discard gives up the memory copy without writing it. If the
    // flags had been set only in memory, the Read that follows would show them as they were before
    // they were worked out.
    ASSERT_EQ(mda_LockEntity(0, closed, &e), 0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_DISCARD, closed), 0);
    const auto cc = Read<gdx_comp_curve>(closed);
    EXPECT_EQ(cc.num_of_curves, 3);
    EXPECT_EQ(cc.closed, 1);
    EXPECT_EQ(cc.planar, 1);
    EXPECT_EQ(cc.xy_planar, 1);
    EXPECT_EQ(cc.plane_normal[2], 1.0);
    EXPECT_EQ(Parents(l3), 1);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
}

// A curve that cannot be written (the paging file cannot grow) is refused with the store's
// code and is not left in the model; the curves made before it stay as they were, and a trim
// curve's base is the parent of those only.
TEST_F(CurveConstructorTest, ACurveThatCannotBeWrittenIsNotLeftInTheModel) {
    // The write limit acts on the paging file, so without one nothing below could fail.
    ASSERT_NE(mda__Model[model_].paging, nullptr);
    MDA_PTR base = 0;
    // The arc runs from 0 to 3. The trims made on it end at 1 + 1e-4 * i, below 2 for every i the
    // loop can reach, so none has to be brought back into range.
    ASSERT_EQ(gcr_Arc(0, 0, nullptr, 0.0, 1.0, 0.0, 3.0, nullptr, model_, &base), 0);
    using Make = KXX_CODE (*)(int model, MDA_PTR base, int i, MDA_PTR* out);
    // Lambdas without captures turn into plain function pointers, which is why model and base are
    // passed in. That also lets the code below tell the two makers apart by comparing pointers.
    const Make makers[] = {
        [](int model, MDA_PTR, int i, MDA_PTR* out) {
            return gcr_Arc(0, 0, nullptr, 0.0, 1.0 + i, 0.0, 1.0, nullptr, model, out);
        },
        [](int model, MDA_PTR b, int i, MDA_PTR* out) {
            return gcr_TrimCurve(0, 0, 1, 0.5, 1.0 + 1e-4 * i, b, model, out);
        }};
    for (const Make make : makers) {
        const int before = mda__Model[model_].entity_count;
        const int parents = Parents(base);
        std::vector<MDA_PTR> made;
        KXX_CODE rc = 0;
        {
            // Leaves 16384 bytes beyond the present end of the file, so a number of curves succeed
            // before one fails. The braces end the limit before the counts are checked and a new
            // curve is made.
            WriteLimit limit(static_cast<std::uint64_t>(mda__Model[model_].paging->end) + 16384);
            // The cap only stops the loop if no write ever fails; rc is then still 0 and the
            // assertion after the block reports it.
            for (int i = 0; i < 10000 && rc == 0; ++i) {
                MDA_PTR out = 1;
                rc = make(model_, base, i, &out);
                if (rc == 0) {
                    made.push_back(out);
                } else {
                    EXPECT_EQ(out, 0u);
                }
            }
        }
        ASSERT_EQ(rc, DOF_WRITE_ERR);
        const int count = static_cast<int>(made.size());
        EXPECT_EQ(mda__Model[model_].entity_count, before + count);
        EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
        // Only trim curves refer to base, one parent for each that was made. The failed one must
        // have taken its back reference away again.
        EXPECT_EQ(Parents(base), make == makers[1] ? parents + count : parents);
        if (make == makers[0]) {
            // Arc k was made with radius 1 + k, so each curve is known by its value and a record
            // overwritten during the failure would show.
            for (int k = 0; k < count; ++k) ASSERT_EQ(Read<gdx_arc>(made[k]).radius, 1.0 + k);
        }
        // The model takes new curves again once there is room.
        MDA_PTR out = 0;
        EXPECT_EQ(make(model_, base, 0, &out), 0);
        EXPECT_EQ(mda__Model[model_].entity_count, before + count + 1);
    }
}

// A composite whose write fails once its flags are found stays in the model, as the store's
// entity it now is: unlocked, its flags kept in memory and written once there is room.
TEST_F(CurveConstructorTest, CompositeThatCannotBeWrittenStaysUnlockedWithItsFlags) {
    ASSERT_NE(mda__Model[model_].paging, nullptr);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0};
    const MDA_PTR members[3] = {Line(a, b), Line(b, c), Line(c, a)};
    static const double kTol[4] = {0.001, 0.0001, 0.0001, 0.001};
    MDA_PTR failed = 0;
    KXX_CODE rc = 0;
    {
        WriteLimit limit(static_cast<std::uint64_t>(mda__Model[model_].paging->end) + 16384);
        for (int i = 0; i < 10000 && rc == 0; ++i) {
            MDA_PTR out = 0;
            rc = gcr_CompCurve2(0, 0, kTol, 3, members, nullptr, nullptr, model_, &out);
            // Set on every pass, so after the loop it holds the handle from the failing call.
            // Unlike the curves in the test before, that handle must not be 0.
            failed = out;
        }
    }
    ASSERT_EQ(rc, DOF_WRITE_ERR);
    ASSERT_NE(failed, 0u);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
    const auto cc = Read<gdx_comp_curve>(failed);
    EXPECT_EQ(cc.num_of_curves, 3);
    EXPECT_EQ(cc.closed, 1);
    // Written now: the copy in memory can go, and the file's is the same.
    void* e = nullptr;
    // Discarding the memory copy loses nothing only if the record has reached the file since the
    // limit ended, which the Read after it proves.
    ASSERT_EQ(mda_LockEntity(0, failed, &e), 0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_DISCARD, failed), 0);
    EXPECT_EQ(Read<gdx_comp_curve>(failed).closed, 1);
}

// An open base and a periodic one are treated differently. On the line, values are cut to [0, 1],
// so -0.5 becomes 0 and 3.0 becomes 1, and a sense that disagrees with the direction of t0 to t1
// is turned, each with a warning. On the circle, values move by whole periods, 9 pi to pi, and the
// sense is kept without a warning.
TEST_F(CurveConstructorTest, TrimParametersAreBroughtIntoTheBaseRange) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const MDA_PTR open = Line(a, b);  // vertex parameter, range [0, 1]
    const MDA_PTR circle = Arc(1.0, 0.0, 2 * kPi);
    const struct {
        MDA_PTR base;
        int sense;
        double t0, t1;
        int sense_out;
        double s0, s1;
        KXX_CODE issued;
    } cases[] = {
        {open, 1, -0.5, 0.5, 1, 0.0, 0.5, GCR_TRIM_CURVE_PARM},
        {open, 1, 0.5, 3.0, 1, 0.5, 1.0, GCR_TRIM_CURVE_PARM},
        {open, 0, 0.2, 0.8, 1, 0.2, 0.8, GCR_TRIM_CURVE_OPEN_SENSE},
        {open, 1, 0.8, 0.2, 0, 0.8, 0.2, GCR_TRIM_CURVE_OPEN_SENSE},
        {open, 1, 0.2, 0.8, 1, 0.2, 0.8, 0},
        // Equal ends on an open base: either sense is turned round, with a warning.
        {open, 1, 0.4, 0.4, 0, 0.4, 0.4, GCR_TRIM_CURVE_OPEN_SENSE},
        {open, 0, 0.4, 0.4, 1, 0.4, 0.4, GCR_TRIM_CURVE_OPEN_SENSE},
        {circle, 1, -kPi / 2, kPi, 1, 3 * kPi / 2, kPi, 0},
        {circle, 0, 9 * kPi, 0.5, 0, kPi, 0.5, 0},
        // Far out, where a period is below the spacing of the numbers, whole periods still come
        // off (stepping by single periods stalled there for ever).
        {circle, 1, 3e47, 0.5, 1, std::fmod(3e47, 2 * kPi), 0.5, 0},
        {circle, 1, 0.5, -3e47, 1, 0.5, std::fmod(-3e47, 2 * kPi) + 2 * kPi, 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const auto& c = cases[k];
        // The counters run on through the whole test, so each row takes the difference: exactly
        // one message of the code in issued, and none of the other.
        const int parm_before = Counted(GCR_TRIM_CURVE_PARM);
        const int sense_before = Counted(GCR_TRIM_CURVE_OPEN_SENSE);
        MDA_PTR out = 0;
        ASSERT_EQ(gcr_TrimCurve(0, 0, c.sense, c.t0, c.t1, c.base, model_, &out), 0);
        const auto t = Read<gdx_trim_curve>(out);
        EXPECT_EQ(t.sense, c.sense_out);
        EXPECT_NEAR(t.t0, c.s0, 1e-12);
        EXPECT_NEAR(t.t1, c.s1, 1e-12);
        EXPECT_EQ(t.curve, c.base);
        EXPECT_EQ(Counted(GCR_TRIM_CURVE_PARM) - parm_before, c.issued == GCR_TRIM_CURVE_PARM);
        EXPECT_EQ(Counted(GCR_TRIM_CURVE_OPEN_SENSE) - sense_before,
                  c.issued == GCR_TRIM_CURVE_OPEN_SENSE);
    }
    // Seven rows trim the line, and each trim curve adds itself as a parent.
    EXPECT_EQ(Parents(open), 7);
}

}  // namespace

