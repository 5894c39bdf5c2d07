// Curves as polylines: chords within the tolerance of the true curve, point counts that follow
// the method, exact ends.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {


// The builders are public because the case table below takes their addresses. A test body belongs
// to a derived class, and C++ does not let it form a pointer to a protected member through the
// name of the base class.
class CurveTessellationTest : public TessellationTest {
  public:
    // A cubic over three spans, a rational quarter circle of radius 5 and a degree-5 wiggle.
    MDA_PTR Cubic() {
        return Nurbs(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
                     {0, 0, 0, 1, 1, 3, 0, 1, 3, 3, 2, 1, 5, -1, 1, 1, 7, 2, -1, 1, 8, 0, 0, 1});
    }
    // The corner point (5, 5) with weight sqrt(0.5) makes the circle exact: halfway, x is 5 (1 + 2
    // w) / (2 + 2 w), about 3.5355 or 5 / sqrt(2), and y is the same.
    MDA_PTR QuarterCircle() {
        const double w = std::sqrt(0.5);
        return Nurbs(2, {0, 0, 0, 1, 1, 1}, {5, 0, 0, 1, 5, 5, 0, w, 0, 5, 0, 1});
    }
    // The y values swing between 4 and -4 inside a single knot span, so the bends have to be found
    // within the span; its ends alone tell nothing about them.
    MDA_PTR Wiggle() {
        return Nurbs(5, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
                     {0, 0, 0, 1, 1, 4, 0, 1, 2, -4, 1, 1, 3, 4, -1, 1, 4, -4, 0, 1, 5, 0, 0, 1});
    }
};

TEST_F(CurveTessellationTest, ChordsOfNurbsCurvesStayWithinTheTolerance) {
    struct Case {
        const char* name;
        MDA_PTR (CurveTessellationTest::*make)();
        double tol;
    };
    const Case cases[] = {
        {"cubic", &CurveTessellationTest::Cubic, 1e-2},
        {"cubic", &CurveTessellationTest::Cubic, 1e-5},
        {"quarter circle", &CurveTessellationTest::QuarterCircle, 1e-3},
        {"quarter circle", &CurveTessellationTest::QuarterCircle, 1e-7},
        {"wiggle", &CurveTessellationTest::Wiggle, 1e-3},
        {"wiggle", &CurveTessellationTest::Wiggle, 1e-6},
    };
    for (const Case& c : cases) {
        const MDA_PTR curve = (this->*c.make)();
        const gdx_nurb_curve record = Read<gdx_nurb_curve>(curve);
        const double bounds[2] = {record.bounds[0], record.bounds[1]};
        // The work area is pushed before the call that fills it and freed at the end of the pass,
        // so the next case counts its points from zero.
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, c.tol);
        ASSERT_EQ(gdx_ApproxCurve(0, curve), 0) << c.name;
        const int n = ws->num_of_pnts;
        // Two points would be just the chord from end to end, which cannot follow these bent
        // curves.
        ASSERT_GE(n, 3) << c.name;
        EXPECT_LE(WorstChord(CurveEval(curve), bounds[0], bounds[1], 0, n - 1), c.tol)
            << c.name << " tol " << c.tol;
        // The ends are the curve's own, bit for bit.
        const auto start = Eval(curve, bounds[0], 0), end = Eval(curve, bounds[1], 0);
        // Exact equality is meant here. An end reached by adding up steps would differ in its last
        // bits and leave a tiny gap to a neighbouring curve.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(ws->point(0)[k], start.v[0][k]) << c.name;
            EXPECT_EQ(ws->point(n - 1)[k], end.v[0][k]) << c.name;
        }
        // Stored parameters are normalised to 0 to 1, whatever the knot range of the curve is.
        EXPECT_EQ(ws->parm(0)[0], 0.0);
        EXPECT_EQ(ws->parm(n - 1)[0], 1.0);
        ASSERT_EQ(ws->num_of_segs, 1);
        // A segment end is the number of points up to there, one past the index of its last point.
        EXPECT_EQ(ws->seg_ends[0], n);
        gdx__FreeApprox();
    }
}

TEST_F(CurveTessellationTest, FinerToleranceGivesMorePoints) {
    const MDA_PTR curve = Wiggle();
    int last = 0;
    for (const double tol : {1e-1, 1e-3, 1e-5}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
        ASSERT_EQ(gdx_ApproxCurve(0, curve), 0);
        // The count has to grow strictly from one tolerance to the next; starting at 0 lets the
        // first pass through.
        EXPECT_GT(ws->num_of_pnts, last) << tol;
        last = ws->num_of_pnts;
        gdx__FreeApprox();
    }
}

TEST_F(CurveTessellationTest, NumberOfPointsAreEquallySpacedAndEndAtTheRangeEnd) {
    const MDA_PTR curve = Cubic();
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 37);
    ASSERT_EQ(gdx_ApproxCurve(0, curve), 0);
    ASSERT_EQ(ws->num_of_pnts, 37);
    for (int i = 0; i < 37; ++i) {
        // 37 points make 36 equal steps, so point 18 has the parameter 0.5. The curve runs over
        // the knots 0 to 3, hence the factor 3 for the evaluation: 0.5 becomes 1.5.
        EXPECT_NEAR(ws->parm(i)[0], i / 36.0, 1e-15) << i;
        const auto p = Eval(curve, 3.0 * ws->parm(i)[0], 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(ws->point(i)[k], p.v[0][k], 1e-13) << i;
    }
    const auto end = Eval(curve, 3.0, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ws->point(36)[k], end.v[0][k]);
}

TEST_F(CurveTessellationTest, PointsPerSegmentShareTheSpanEnds) {
    // A tolerance of 0 switches the tolerance rule off, so the count per segment stands as given.
    gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 0.0, 10);
    ASSERT_EQ(gdx_ApproxCurve(0, Cubic()), 0);
    EXPECT_EQ(ws->num_of_pnts, 28);  // 10 + 9 + 9
    // The three spans are equally long, which makes 27 even steps: point 9 has the parameter 1/3
    // and lies on the knot 1, shared by two spans.
    for (int i = 0; i < 28; ++i) EXPECT_NEAR(ws->parm(i)[0], i / 27.0, 1e-14) << i;
}

TEST_F(CurveTessellationTest, DegreeOneCurvesGiveTheirKnotPoints) {
    // Knots 0, 1, 1, 2, 4: a jump at the double knot is sampled once, from the left.
    const MDA_PTR zigzag = Nurbs(1, {0, 0, 1, 2, 4, 4}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 2, 2, 0, 1});
    // Straight spans need no points in between, so both methods give just the curve points at the
    // knots 0, 1, 2 and 4.
    for (const int method : {GDX_APPROX_NUM_OR_LINEAR, GDX_APPROX_CHORD}) {
        gdx_approx_data* ws = Push(method, 1e-3);
        ASSERT_EQ(gdx_ApproxCurve(0, zigzag), 0);
        ASSERT_EQ(ws->num_of_pnts, 4) << method;
        const double expected[4][2] = {{0, 0}, {1, 1}, {2, 0}, {2, 2}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ws->point(i)[0], expected[i][0]) << method << " " << i;
            EXPECT_EQ(ws->point(i)[1], expected[i][1]) << method << " " << i;
        }
        gdx__FreeApprox();
    }
}

TEST_F(CurveTessellationTest, GapAtABreakKnotIsWarnedOnceAndBridged) {
    // Two quadratic pieces, the second starting 0.5 above the first one's end.
    const MDA_PTR broken = Nurbs(2, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                                 {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 2, 0.5, 0, 1, 3, 1.5, 0, 1, 4, 0.5, 0, 1});
    // The knot 1 appears three times, one more than the degree, so the pieces share no control
    // point: one ends at (2, 0), the other starts at (2, 0.5).
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    // The call returns 0 in spite of the gap, so the warning has to be read from the last error;
    // clearing it first makes sure that it comes from this call.
    mpm_ClearStack(0);
    ASSERT_EQ(gdx_ApproxCurve(0, broken), 0);
    EXPECT_EQ(mpm__LastError, GDX_DISCONTINUOUS);
    int jumps = 0;
    // The limit 0.4 lies below the gap of 0.5 and well above the steps that a tolerance of 1e-3
    // leaves on these pieces.
    for (int i = 1; i < ws->num_of_pnts; ++i)
        if (std::fabs(ws->point(i)[1] - ws->point(i - 1)[1]) > 0.4 && ws->point(i)[0] == 2.0) ++jumps;
    EXPECT_EQ(jumps, 1);  // the straight chord across the gap, at x = 2
}

TEST_F(CurveTessellationTest, ModelPointToleranceIsLoweredOnlyForTheCall) {
    // Half the model point tolerance of 0.001, so that the call has a reason to lower it.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 0.0005);
    (void)ws;
    ASSERT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
    ASSERT_EQ(gdx_ApproxCurve(0, Cubic()), 0);
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
    // A failing call restores it as well: a kind that is not a curve.
    EXPECT_EQ(gdx_ApproxCurve(0, Sphere(1.0)), GDX_ENTITYNOTCURVE);
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
}

TEST_F(CurveTessellationTest, SegmentEndIsRecordedOncePerCurveThatAddsPoints) {
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    const MDA_PTR line = Polyline({0, 0, 0, 1, 0, 0});
    ASSERT_EQ(gdx_ApproxCurve(0, line), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, Polyline({5, 0, 0, 6, 1, 0})), 0);
    // Both calls fill the same work area, and the ends are running totals: 2 points after the
    // first line, 2 + 2 after the second.
    ASSERT_EQ(ws->num_of_segs, 2);
    EXPECT_EQ(ws->seg_ends[0], 2);
    EXPECT_EQ(ws->seg_ends[1], 4);
}

// ---- Arcs and conics -------------------------------------------------------------------------

TEST_F(CurveTessellationTest, ArcPointCountsFollowTheMethod) {
    // The chord counts follow from the height of an arc over its chord: the largest step is 2
    // acos(1 - tol / radius). For radius 10 and 0.001 this is about 0.02828, so a quarter turn
    // needs 55.5, rounded up to 56 chords and 57 points, and a full turn 223 chords and 224
    // points.
    struct Case {
        int method;
        double tol;
        int per_seg, num;
        double radius, sweep;
        int expected;
    };
    // Per segment, a quarter turn is the unit: half a turn gives 10 + 9 points, and with a
    // tolerance the smaller of the two counts wins. Small counts are raised to a minimum, 4 points
    // for a full circle and 3 for the very short arc.
    const Case cases[] = {
        {GDX_APPROX_CHORD, 0.001, 10, 100, 10.0, std::numbers::pi / 2, 57},
        {GDX_APPROX_CHORD, 0.001, 10, 100, 10.0, 2 * std::numbers::pi, 224},
        {GDX_APPROX_CHORD, 0.5, 10, 100, 0.1, 2 * std::numbers::pi, 4},    // radius below the tolerance
        {GDX_APPROX_CHORD, 0.001, 10, 100, 1.0, 1e-4, 3},     // a very short arc
        {GDX_APPROX_PER_SEG, 0.0, 10, 100, 10.0, std::numbers::pi, 19},
        {GDX_APPROX_PER_SEG, 0.001, 10, 100, 10.0, std::numbers::pi, 19},  // the rule's 113 are more
        {GDX_APPROX_PER_SEG, 0.001, 10, 100, 0.01, std::numbers::pi, 5},   // the rule's 5 are fewer
        {GDX_APPROX_NUM_PNTS, 0.001, 10, 2, 1.0, 2 * std::numbers::pi, 4},
        {GDX_APPROX_NUM_PNTS, 0.001, 10, 9, 1.0, std::numbers::pi, 9},
    };
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(c.method, c.tol, c.per_seg, c.num);
        ASSERT_EQ(gdx_ApproxCurve(0, Arc(1, 2, 3, c.radius, 0.5, 0.5 + c.sweep)), 0);
        EXPECT_EQ(ws->num_of_pnts, c.expected) << c.method << " r " << c.radius;
        // The last point is computed from the end angle itself.
        const double* last = ws->point(ws->num_of_pnts - 1);
        // The expected value uses the same expression for the end angle as the call to Arc, which
        // is what makes an exact comparison possible.
        EXPECT_EQ(last[0], 1 + c.radius * std::cos(0.5 + c.sweep));
        EXPECT_EQ(last[1], 2 + c.radius * std::sin(0.5 + c.sweep));
        gdx__FreeApprox();
    }
}

TEST_F(CurveTessellationTest, ArcChordsStayWithinTheToleranceAndTheMatrixPlacesThem) {
    // A rotation of a quarter turn about z and a shift.
    const double m[12] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30};
    for (const double tol : {1e-2, 1e-6}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
        const MDA_PTR arc = Arc(0, 0, 0, 7.0, 0.2, 4.0, m);
        ASSERT_EQ(gdx_ApproxCurve(0, arc), 0);
        const int n = ws->num_of_pnts;
        // The step rule can bring the chords right up to the tolerance, so rounding gets a small
        // relative allowance.
        EXPECT_LE(WorstChord(CurveEval(arc), 0.2, 4.0, 0, n - 1), tol * (1 + 1e-9)) << tol;
        for (int i = 0; i < n; ++i) {
            const double* p = ws->point(i);
            // Distance is measured from the moved centre (10, 20); a point left unplaced would
            // show up here and in the height.
            EXPECT_NEAR(std::hypot(p[0] - 10, p[1] - 20), 7.0, 1e-12);
            EXPECT_EQ(p[2], 30.0);
        }
        EXPECT_EQ(ws->parm(0)[0], 0.0);
        EXPECT_EQ(ws->parm(n - 1)[0], 1.0);
        gdx__FreeApprox();
    }
}

TEST_F(CurveTessellationTest, ConicsByNumberAndByTolerance) {
    // An ellipse with semi-axes 4 and 1 about (1, 2), over most of a turn, turned by 0.3.
    const MDA_PTR ellipse = Conic(GDX_ELLIPSE, {4, 1, 1, 2, 0.5}, 0.1, 5.9, 0.3);
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 100);
    ASSERT_EQ(gdx_ApproxCurve(0, ellipse), 0);
    ASSERT_EQ(ws->num_of_pnts, 100);
    // 100 points make 99 steps, even in the parameter and not in length, although the ellipse is
    // much more curved at the ends of its long axis.
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(ws->parm(i)[0], i / 99.0, 1e-14);
    const auto end = Eval(ellipse, 5.9, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ws->point(99)[k], end.v[0][k], 1e-14);
    gdx__FreeApprox();

    for (const double tol : {1e-2, 1e-5}) {
        ws = Push(GDX_APPROX_CHORD, tol);
        ASSERT_EQ(gdx_ApproxCurve(0, ellipse), 0);
        // The range must be the one the ellipse was built with, as the chords are compared with
        // the curve at parameters between these bounds.
        EXPECT_LE(WorstChord(CurveEval(ellipse), 0.1, 5.9, 0, ws->num_of_pnts - 1), tol) << tol;
        gdx__FreeApprox();
    }
}

// ---- Polylines, splines and composites --------------------------------------------------------

TEST_F(CurveTessellationTest, PolylinesResampledSubdividedOrCopied) {
    const MDA_PTR pl = Polyline({0, 0, 0, 1, 0, 0, 1, 3, 0});
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 4, 5);
    ASSERT_EQ(gdx_ApproxCurve(0, pl), 0);
    // The legs are 1 and 3 long, yet both get two steps, so the points are shared out by leg. Even
    // spacing by length would give (1, 0), (1, 1) and (1, 2) as the inner points.
    const double expected[5][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 1.5}, {1, 3}};
    ASSERT_EQ(ws->num_of_pnts, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ws->point(i)[0], expected[i][0]) << i;
        EXPECT_EQ(ws->point(i)[1], expected[i][1]) << i;
    }
    gdx__FreeApprox();
    // Two legs with 4 points and a shared corner make 4 + 3.
    ws = Push(GDX_APPROX_PER_SEG, 0.0, 4);
    ASSERT_EQ(gdx_ApproxCurve(0, pl), 0);
    EXPECT_EQ(ws->num_of_pnts, 7);
    gdx__FreeApprox();
    // With a tolerance the straight legs need no inner points, so the count per segment falls back
    // to the three vertices.
    ws = Push(GDX_APPROX_PER_SEG, 0.01, 4);
    ASSERT_EQ(gdx_ApproxCurve(0, pl), 0);
    EXPECT_EQ(ws->num_of_pnts, 3);
}

TEST_F(CurveTessellationTest, SplineCurvesByNumberAndByTolerance) {
    // Two cubic segments: x = t, y = t^3 on [0, 1], then a straight run on [1, 3].
    const MDA_PTR spline = Spline(3, {0, 1, 3},
                                  {{0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
                                   {1, 1, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0}});
    // The coefficients stand by coordinate in rising powers, with the parameter counted from the
    // start of the segment. The second segment is x = 1 + u, y = 1 + 3 u: it takes over at (1, 1)
    // with the slope 3 of t^3 and ends at (3, 7).
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 100);
    ASSERT_EQ(gdx_ApproxCurve(0, spline), 0);
    EXPECT_EQ(ws->num_of_pnts, 100);
    gdx__FreeApprox();
    for (const double tol : {1e-2, 1e-5}) {
        ws = Push(GDX_APPROX_CHORD, tol);
        ASSERT_EQ(gdx_ApproxCurve(0, spline), 0);
        EXPECT_LE(WorstChord(CurveEval(spline), 0.0, 3.0, 0, ws->num_of_pnts - 1), tol) << tol;
        gdx__FreeApprox();
    }
    // Segments that do not meet: a warning and a straight bridge.
    const MDA_PTR gap = Spline(1, {0, 1, 2}, {{0, 1, 0, 0, 0, 0}, {1, 1, 0.5, 0, 0, 0}});
    ws = Push(GDX_APPROX_CHORD, 1e-3);
    mpm_ClearStack(0);
    ASSERT_EQ(gdx_ApproxCurve(0, gap), 0);
    EXPECT_EQ(mpm__LastError, GDX_DISCONTINUOUS);
    // Two ends for each of the straight segments; the step from (1, 0) to (1, 0.5) between them is
    // the bridge.
    EXPECT_EQ(ws->num_of_pnts, 4);
}

TEST_F(CurveTessellationTest, CompositeIsOneRunWithItsParameterSharedOut) {
    const MDA_PTR a = Polyline({0, 0, 0, 1, 0, 0});
    const MDA_PTR b = Arc(1, 1, 0, 1.0, -std::numbers::pi / 2, 0.0);
    const MDA_PTR cc = Composite({a, b});
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxCurve(0, cc), 0);
    const int n = ws->num_of_pnts;
    ASSERT_EQ(ws->num_of_segs, 1);
    // The joint (1, 0, 0) is stored once, with the first member's share of the parameter.
    int joints = 0;
    // The arc would start at this same point, so storing it again would raise the count to 2. The
    // line is 1 long and the arc pi / 2, which puts the joint at about 0.389 of the parameter.
    for (int i = 0; i < n; ++i)
        if (ws->point(i)[0] == 1.0 && std::fabs(ws->point(i)[1]) < 1e-15) {
            ++joints;
            EXPECT_NEAR(ws->parm(i)[0], 1.0 / (1.0 + std::numbers::pi / 2), 1e-12);
        }
    EXPECT_EQ(joints, 1);
    // A member whose parameter started again at 0, or a joint stored twice, would break the strict
    // rise.
    for (int i = 1; i < n; ++i) EXPECT_GT(ws->parm(i)[0], ws->parm(i - 1)[0]) << i;
    EXPECT_EQ(ws->parm(n - 1)[0], 1.0);
}

TEST_F(CurveTessellationTest, CompositeWithABackwardsMemberRunsItBackwards) {
    const MDA_PTR a = Polyline({0, 0, 0, 1, 0, 0});
    const MDA_PTR b = Polyline({1, 2, 0, 1, 1, 0, 1, 0, 0});  // drawn from its far end
    // The second list holds a direction for each member, and 0 runs b from (1, 0) back to (1, 2).
    // Its points and its parameters both have to be turned round, or the joint would not match and
    // the parameter would fall.
    const MDA_PTR cc = Composite({a, b}, {1, 0});
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxCurve(0, cc), 0);
    const double expected[4][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}};
    ASSERT_EQ(ws->num_of_pnts, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ws->point(i)[0], expected[i][0]) << i;
        EXPECT_EQ(ws->point(i)[1], expected[i][1]) << i;
        if (i > 0) {
            EXPECT_GT(ws->parm(i)[0], ws->parm(i - 1)[0]) << i;
        }
    }
}

TEST_F(CurveTessellationTest, CompositeGapStartsANewSegment) {
    const MDA_PTR a = Polyline({0, 0, 0, 1, 0, 0});
    const MDA_PTR b = Polyline({2, 0, 0, 3, 0, 0});
    const MDA_PTR cc = Composite({a, b});
    // The gap from x = 1 to x = 2 has to be recorded in the composite first, as this is the case
    // under test.
    ASSERT_EQ(Read<gdx_comp_curve>(cc).continuity, -1);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxCurve(0, cc), 0);
    // Unlike a gap inside a NURBS or spline curve, one between members is not bridged: the first
    // run closes after 2 points and the second ends at 4.
    ASSERT_EQ(ws->num_of_segs, 2);
    EXPECT_EQ(ws->seg_ends[0], 2);
    EXPECT_EQ(ws->seg_ends[1], 4);
}

TEST_F(CurveTessellationTest, CompositeOfMembersWithoutLengthIsDegenerate) {
    // Both points coincide and the knot range is empty, so the members have no length by which the
    // parameter could be shared out, and the call reports an error.
    const MDA_PTR p = Nurbs(1, {0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    (void)ws;
    EXPECT_EQ(gdx_ApproxCurve(0, RawComposite({p, p})), GDX_DEGEN_CURVE);
}

}  // namespace
