// Points and derivatives of every curve kind against closed forms.
#include <numbers>

#include "curve_fixture.h"

namespace {
}

using EvaluationTest = CurveTest;

// The coefficients of an ellipse are its two half axes, the centre's x and y, and the height z.
// The parameter is the angle itself, so derivatives follow by differentiating cosine and sine, and
// the constant z vanishes from the first derivative on.
TEST_F(EvaluationTest, ArcAndEllipseFollowTheirTrigonometricForms) {
    const MDA_PTR arc = Arc(1, 2, 3, 2.0, 0.0, std::numbers::pi);
    const MDA_PTR ellipse = Conic(GDX_ELLIPSE, {3, 2, 1, -1, 0.5}, 0.0, 2 * std::numbers::pi);
    for (double t : {0.0, 0.4, 1.3, 2.9}) {
        auto a = Eval(arc, t, 4);
        ExpectNear3(a.v[0], {1 + 2 * std::cos(t), 2 + 2 * std::sin(t), 3});
        ExpectNear3(a.v[1], {-2 * std::sin(t), 2 * std::cos(t), 0});
        ExpectNear3(a.v[2], {-2 * std::cos(t), -2 * std::sin(t), 0});
        // Four derivatives bring cosine and sine back to themselves: the fourth entry is the
        // radius vector without the centre.
        ExpectNear3(a.v[4], {2 * std::cos(t), 2 * std::sin(t), 0});
        auto e = Eval(ellipse, t, 3);
        ExpectNear3(e.v[0], {1 + 3 * std::cos(t), -1 + 2 * std::sin(t), 0.5});
        ExpectNear3(e.v[3], {3 * std::sin(t), -2 * std::cos(t), 0});
    }
    // Normalised: the angle pi/2, derivatives not scaled by the range.
    auto mid = Eval(arc, 0.5, 1, GDX_EVAL_NORMALISED);
    // Half of [0, pi] is pi/2. The derivative is still taken by the angle and has length 2; scaled
    // by the range it would be 2 pi.
    ExpectNear3(mid.v[0], {1, 4, 3});
    ExpectNear3(mid.v[1], {-2, 0, 0});
}

// The matrix acts on the point as a whole but on derivatives through its rotation alone. At pi/2
// the arc's point (0, 1, 0) turns to (0, 0, 1) and moves to (10, 0, 1), while the derivative (-1,
// 0, 0) lies along the turning axis and must not pick up the 10.
TEST_F(EvaluationTest, ArcMatrixPlacesPointsAndTurnsDerivatives) {
    double m[12];
    gdx_CreateMatrixFromXYZAngles(0, std::numbers::pi / 2, 0, 0, 10, 0, 0, m);  // xy plane -> xz plane
    const MDA_PTR arc = Arc(0, 0, 0, 1.0, 0.0, std::numbers::pi, m);
    auto a = Eval(arc, std::numbers::pi / 2, 1);
    ExpectNear3(a.v[0], {10, 0, 1});
    ExpectNear3(a.v[1], {-1, 0, 0});
}

// The parabola is x = k0 + k2 t^2 / 2, y = k1 + k2 t, so it has nothing left after the second
// derivative. The hyperbola (a / cos t, b tan t) is given up to the fourth derivative, and entries
// above that are filled with zeros.
TEST_F(EvaluationTest, ParabolaAndHyperbolaDerivativesEndWhereTheirFormsDo) {
    const MDA_PTR parabola = Conic(GDX_PARABOLA, {1, 2, 4, 0, 0.25}, -1.0, 1.0);
    auto p = Eval(parabola, 0.5, 3);
    ExpectNear3(p.v[0], {1 + 0.5 * 4 * 0.25, 2 + 4 * 0.5, 0.25});
    ExpectNear3(p.v[1], {2, 4, 0});
    ExpectNear3(p.v[2], {4, 0, 0});
    ExpectNear3(p.v[3], {0, 0, 0}, 0);

    const MDA_PTR hyperbola = Conic(GDX_HYPERBOLA, {2, 3, 0, 0, 0}, -1.0, 1.0);
    // A central difference with this step errs by about h squared, 1e-10 times a higher
    // derivative, which leaves ample room below the tolerance of 1e-5.
    const double t = 0.3, h = 1e-5;
    auto e = Eval(hyperbola, t, 6);
    auto ep = Eval(hyperbola, t + h, 6), em = Eval(hyperbola, t - h, 6);
    ExpectNear3(e.v[0], {2 / std::cos(t), 3 * std::tan(t), 0});
    for (int k = 1; k <= 4; ++k)  // each derivative is the slope of the one before
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR(e.v[k][c], (ep.v[k - 1][c] - em.v[k - 1][c]) / (2 * h),
                        1e-5 * (1 + std::fabs(e.v[k][c])));
    ExpectNear3(e.v[5], {0, 0, 0}, 0);
    ExpectNear3(e.v[6], {0, 0, 0}, 0);
}

// The angle turns the finished conic about the origin, centre included. The unturned start is (5 +
// 1, 0) = (6, 0), which becomes (0, 6); turning about the conic's own centre would give (5, 1).
TEST_F(EvaluationTest, ConicAngleTurnsTheCentreAboutTheOrigin) {
    const MDA_PTR ellipse = Conic(GDX_ELLIPSE, {1, 1, 5, 0, 0}, 0.0, std::numbers::pi, std::numbers::pi / 2);
    auto e = Eval(ellipse, 0.0, 0);
    ExpectNear3(e.v[0], {0, 6, 0});
}

// With all weights 1 and knots only at the ends, the curve is a plain cubic Bezier, so its
// derivatives can be written out from the control points. P repeats those points without the
// weights.
TEST_F(EvaluationTest, CubicBezierMatchesBernsteinForm) {
    const MDA_PTR c =
        Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 2, 0, 1, 3, 2, 1, 1, 4, 0, 2, 1});
    const double P[4][3] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
    for (double t : {0.0, 0.25, 0.6, 1.0}) {
        auto d = Eval(c, t, 5);
        const double s = 1 - t;
        for (int k = 0; k < 3; ++k) {
            const double x = s * s * s * P[0][k] + 3 * s * s * t * P[1][k] +
                             3 * s * t * t * P[2][k] + t * t * t * P[3][k];
            const double d1 = 3 * (s * s * (P[1][k] - P[0][k]) + 2 * s * t * (P[2][k] - P[1][k]) +
                                   t * t * (P[3][k] - P[2][k]));
            const double d2 =
                6 * (s * (P[2][k] - 2 * P[1][k] + P[0][k]) + t * (P[3][k] - 2 * P[2][k] + P[1][k]));
            const double d3 = 6 * (P[3][k] - 3 * P[2][k] + 3 * P[1][k] - P[0][k]);
            EXPECT_NEAR(d.v[0][k], x, 1e-12);
            EXPECT_NEAR(d.v[1][k], d1, 1e-12);
            EXPECT_NEAR(d.v[2][k], d2, 1e-12);
            EXPECT_NEAR(d.v[3][k], d3, 1e-12);
            // Orders above the degree must be exactly zero, not merely small, and must still be
            // written when the caller asks for them.
            EXPECT_EQ(d.v[4][k], 0.0);
            EXPECT_EQ(d.v[5][k], 0.0);
        }
    }
}

// A rational curve is a quotient, so its derivatives do not stop at the degree: orders 4 and 5 of
// this quadratic are not zero.
TEST_F(EvaluationTest, RationalQuarterCircleStaysOnTheCircleWithHigherDerivatives) {
    const double w = std::sqrt(0.5);
    // The middle point is given as Cartesian (1, 1, 0) with weight w. The helper takes coordinates
    // that are not yet multiplied by the weight, unlike the ctrl_pts arrays of a stored curve.
    const MDA_PTR c = Nurbs(2, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1});
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
        auto d = Eval(c, t, 5);
        EXPECT_NEAR(std::hypot(d.v[0][0], d.v[0][1]), 1.0, 1e-12);
        // The tangent is perpendicular to the radius.
        EXPECT_NEAR(d.v[0][0] * d.v[1][0] + d.v[0][1] * d.v[1][1], 0.0, 1e-12);
    }
    auto d = Eval(c, 0.3, 5);
    EXPECT_NE(d.v[4][0], 0.0);
    EXPECT_NE(d.v[5][1], 0.0);
}

TEST_F(EvaluationTest, InteriorKnotSideChangesTheSecondDerivative) {
    // Two quadratic pieces joined C1 at t = 1.
    const MDA_PTR c =
        Nurbs(2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1});
    // Without an option the knot belongs to the piece that starts there; GDX_EVAL_LEFT takes the
    // piece that ends there. Both give the point (1.5, 0.5) and the slope (1, -1), but the second
    // derivative in y is 3 on the right and -3 on the left.
    auto right = Eval(c, 1.0, 2), left = Eval(c, 1.0, 2, GDX_EVAL_LEFT);
    ExpectNear3(right.v[0], {left.v[0][0], left.v[0][1], 0});
    ExpectNear3(right.v[1], {left.v[1][0], left.v[1][1], 0});
    EXPECT_GT(std::fabs(right.v[2][1] - left.v[2][1]), 1e-6);
}

// The flag overrides the stored z values of 5 and 7. Without it the middle of the line would have
// z = 6 and a z derivative of 2; with it both are 0.
TEST_F(EvaluationTest, XyPlanarCurveIgnoresStoredZ) {
    auto* c = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 5, 1, 1, 1, 7, 1});
    c->xy_planar = 1;
    const MDA_PTR ptr = Enter(c);
    auto d = Eval(ptr, 0.5, 1);
    ExpectNear3(d.v[0], {0.5, 0.5, 0});
    ExpectNear3(d.v[1], {1, 1, 0});
}

// A parameter slightly outside the range is moved to the end, one further out is an error, and an
// error leaves the output array alone. Here -1e-9 is taken as 0 and -1e-7 is refused.
TEST_F(EvaluationTest, RangeCheckSnapsWithinToleranceAndRefusesBeyond) {
    const MDA_PTR line = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1});
    double der[3] = {-1, -1, -1};
    EXPECT_EQ(gdx_EvalCurveDerivs(0, line, -1e-9, 0, der), 0);
    EXPECT_EQ(der[0], 0.0);
    // Reset to a value the evaluation cannot give, so that an output written in spite of the error
    // would show.
    der[0] = -1;
    EXPECT_EQ(gdx_EvalCurveDerivs(0, line, -1e-7, 0, der), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(der[0], -1.0);  // untouched
    // 1e-9 lies inside the range, so it would normally be evaluated as it is and give x = 1e-9.
    // GDX_EVAL_SNAP pulls it onto the end, and the result is exactly 0.
    EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_SNAP, line, 1e-9, 0, der), 0);
    EXPECT_EQ(der[0], 0.0);
    EXPECT_NE(gdx_EvalCurveDerivs(0, 0, 0.0, 0, der), 0);
}

// Each segment holds twelve coefficients, four each for x, y and z, from the constant up to the
// cube. They apply to u, the distance from the segment's own start, and not to t.
TEST_F(EvaluationTest, SplineSegmentsAndTheirEnds) {
    // x = t on [0, 1]; then x = 1 + 2u + u^2, y = u^3 on [1, 3].
    const MDA_PTR s = Spline(
        3, {0, 1, 3}, {{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}});
    auto a = Eval(s, 0.5, 4);
    ExpectNear3(a.v[0], {0.5, 0, 0});
    ExpectNear3(a.v[1], {1, 0, 0});
    // The end of the range has no following segment, so it goes to the last one: u = 3 - 1 = 2,
    // giving x = 1 + 4 + 4 and y = 8.
    auto b = Eval(s, 3.0, 4);  // last segment at u = 2
    ExpectNear3(b.v[0], {1 + 4 + 4, 8, 0});
    ExpectNear3(b.v[1], {2 + 4, 12, 0});
    ExpectNear3(b.v[2], {2, 12, 0});
    ExpectNear3(b.v[3], {0, 6, 0});
    ExpectNear3(b.v[4], {0, 0, 0}, 0);
    // At the inner break the slopes differ, 2 from the right and 1 from the left, so the choice of
    // side is visible.
    auto at1 = Eval(s, 1.0, 1), at1left = Eval(s, 1.0, 1, GDX_EVAL_LEFT);
    ExpectNear3(at1.v[1], {2, 0, 0});
    ExpectNear3(at1left.v[1], {1, 0, 0});
}

// Vertices sit at whole parameters, and the derivative along an edge is the edge vector itself,
// not a unit vector: (0, 2, 0) for the second edge. A vertex belongs to the edge that starts there
// unless GDX_EVAL_LEFT is given, and the last vertex uses the last edge.
TEST_F(EvaluationTest, PolylineVerticesAndEdges) {
    const MDA_PTR p = Polyline({0, 0, 0, 1, 0, 0, 1, 2, 0});
    const struct {
        double t;
        int options;
        std::initializer_list<double> point, tangent;
    } cases[] = {
        {1.0, 0, {1, 0, 0}, {0, 2, 0}},
        {1.0, GDX_EVAL_LEFT, {1, 0, 0}, {1, 0, 0}},
        {2.0, 0, {1, 2, 0}, {0, 2, 0}},
        {0.5, 0, {0.5, 0, 0}, {1, 0, 0}},
        {0.75, GDX_EVAL_NORMALISED, {1, 1, 0}, {0, 2, 0}},
    };
    for (const auto& c : cases) {
        auto d = Eval(p, c.t, 2, c.options);
        ExpectNear3(d.v[0], c.point);
        ExpectNear3(d.v[1], c.tangent);
        ExpectNear3(d.v[2], {0, 0, 0}, 0);
    }
    // One vertex has no edge to take a direction from, so the tangent is zero and the call still
    // succeeds.
    auto single = Eval(Polyline({4, 5, 6}), 0.0, 1);
    ExpectNear3(single.v[0], {4, 5, 6});
    ExpectNear3(single.v[1], {0, 0, 0}, 0);
}

// Members follow one another along the composite's parameter, here a on [0, 1] and b on [1, 2].
// The joint at 1 is evaluated on b unless the left side is asked for, and the end at 2, where no
// member starts, stays with b.
TEST_F(EvaluationTest, CompositeJointsBelongToTheMemberThatStartsThere) {
    const MDA_PTR a = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1});
    const MDA_PTR b = Nurbs(1, {0, 0, 1, 1}, {1, 0, 0, 1, 1, 3, 0, 1});
    const MDA_PTR comp = Composite({a, b});
    auto at1 = Eval(comp, 1.0, 1);
    ExpectNear3(at1.v[1], {0, 3, 0});
    auto at1left = Eval(comp, 1.0, 1, GDX_EVAL_LEFT);
    ExpectNear3(at1left.v[1], {1, 0, 0});
    ExpectNear3(Eval(comp, 2.0, 0).v[0], {1, 3, 0});
    // Half of the range 2 is the joint again, so b answers. Its slope stays 3 and is not
    // multiplied by the range.
    ExpectNear3(Eval(comp, 0.5, 1, GDX_EVAL_NORMALISED).v[1], {0, 3, 0});
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, comp, range), 0);
    EXPECT_EQ(range[1], 2.0);
}

TEST_F(EvaluationTest, ParameterLengthsPlaceJointsWithoutRescalingMembers) {
    // The first member is given the length 2 but spans only 1: past its own end it stays there.
    const MDA_PTR a = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1});
    const MDA_PTR b = Nurbs(1, {0, 0, 1, 1}, {1, 0, 0, 1, 1, 3, 0, 1});
    MDA_PTR comp = 0;
    const double tol[4] = {0.001, 0.0001, 0.0001, 0.001};
    const MDA_PTR members[2] = {a, b};
    // These lengths decide where a member starts in the composite, not how fast it runs. The
    // parameter within a member is t minus its start: 2.5 gives 0.5 on b, and 0.5 on a stays 0.5
    // and does not become 0.25.
    const double lengths[2] = {2.0, 1.0};
    ASSERT_EQ(gcr_CompCurve2(0, 0, tol, 2, members, nullptr, lengths, model_, &comp), 0);
    ExpectNear3(Eval(comp, 0.5, 0).v[0], {0.5, 0, 0});
    ExpectNear3(Eval(comp, 1.5, 0).v[0], {1, 0, 0});
    ExpectNear3(Eval(comp, 2.5, 0).v[0], {1, 1.5, 0});
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, comp, range), 0);
    EXPECT_EQ(range[1], 3.0);
}

// A reversed member is evaluated at its end minus t. By the chain rule each derivative brings a
// factor of -1, so odd orders change sign and even orders keep it.
TEST_F(EvaluationTest, ReversedMemberMirrorsItsParameterAndOddDerivatives) {
    const MDA_PTR arc = Arc(0, 0, 0, 1.0, 0.0, std::numbers::pi / 2);
    const MDA_PTR comp = Composite({arc}, {0});
    const double t = 0.4;
    auto c = Eval(comp, t, 3);
    auto m = Eval(arc, std::numbers::pi / 2 - t, 3);
    ExpectNear3(c.v[0], {m.v[0][0], m.v[0][1], 0});
    ExpectNear3(c.v[1], {-m.v[1][0], -m.v[1][1], 0});
    ExpectNear3(c.v[2], {m.v[2][0], m.v[2][1], 0});
    ExpectNear3(c.v[3], {-m.v[3][0], -m.v[3][1], 0});
}

// Two single-point polylines have a range of length zero each, so no member can be chosen for any
// parameter. The evaluation answers with an error of its own kind for this.
TEST_F(EvaluationTest, CompositeOfZeroLengthMembersIsDegenerate) {
    const MDA_PTR dot = Polyline({1, 1, 1});
    const MDA_PTR comp = RawComposite({dot, dot});  // the constructor refuses it
    double der[3];
    EXPECT_EQ(gdx_EvalCurveDerivs(0, comp, 0.0, 0, der), GDX_DEGEN_PARM);
}

// A count that claims more members than the member list holds is refused as bad data before any
// room is taken for it: the room the search needs grows with the count, not with the members.
TEST_F(EvaluationTest, CompositeClaimingMoreMembersThanItHoldsIsRefusedBeforeTakingRoom) {
    const MDA_PTR line = Polyline({0, 0, 0, 1, 0, 0});
    // One more than the list holds, several more, and the largest int. The composite is built anew
    // for each value because its count is overwritten below.
    for (const int count : {2, 9, 0x7fffffff}) {
        const MDA_PTR comp = RawComposite({line});
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, comp, &e), 0);
        static_cast<gdx_comp_curve*>(e)->num_of_curves = count;
        mda_UnlockEntity(0, comp);
        double der[3];
        EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, comp, 0.5, 0, der), GDX_BADDATA)
            << count;
        mpm_ClearStack(0);
    }
}

TEST_F(EvaluationTest, TrimCurvesRunFromT0InTheirSense) {
    const MDA_PTR line = Nurbs(1, {0, 0, 10, 10}, {0, 0, 0, 1, 10, 0, 0, 1});
    // Sense 0 runs the base backwards from its first bound: trim parameter 0 is base parameter 6,
    // and the derivative turns from 1 to -1.
    auto back = Eval(Trim(line, 6, 2, 0), 0.0, 1);
    ExpectNear3(back.v[0], {6, 0, 0});
    ExpectNear3(back.v[1], {-1, 0, 0});
    // Across the seam of a closed base of range [0, 10]: a closed polyline of 11 vertices.
    std::vector<double> loop;
    for (int i = 0; i <= 10; ++i) {
        // i % 10 makes the last vertex use the same angle as the first, so the polyline closes
        // exactly. Taking the sine of 2 pi instead would leave a tiny remainder.
        const double a = 2 * std::numbers::pi * (i % 10) / 10;
        loop.insert(loop.end(), {std::cos(a), std::sin(a), 0});
    }
    double tau1[2];
    // Going from 8 to 2 in the forward sense passes the seam, so the trim has length (10 - 8) + (2
    // - 0) = 4.
    const MDA_PTR wrap = Trim(Polyline(loop), 8, 2, 1);
    ASSERT_EQ(gdx_GetCurvePBounds(0, wrap, tau1), 0);
    EXPECT_NEAR(tau1[1], 4.0, 1e-12);
    double base = 0;
    const double ends[2] = {8, 2}, range[2] = {0, 10};
    // 8 + 3 = 11 lies past the end at 10, so one period is taken off and the base parameter is 1.
    gdx__ConvertTrimParmToParm(0, 3.0, 1, 1, ends, range, &base);
    EXPECT_NEAR(base, 1.0, 1e-12);
}

// The offset goes along the plane normal crossed with the unit tangent, which is to the left of
// the direction of travel. On a straight line that direction is constant, so the derivatives are
// those of the base, including the slope 2.
TEST_F(EvaluationTest, OffsetMovesSidewaysAndKeepsALineDirection) {
    const MDA_PTR line = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 2, 0, 0, 1});
    auto o = Eval(Offset(line, 0.5, 0, 1), 0.5, 4);
    ExpectNear3(o.v[0], {1, 0.5, 0});  // N x T = z x x = y
    ExpectNear3(o.v[1], {2, 0, 0});
    ExpectNear3(o.v[2], {0, 0, 0});
    ExpectNear3(o.v[4], {0, 0, 0}, 0);
    // A counter-clockwise circle offset inwards by the normal convention.
    const MDA_PTR circle = Arc(0, 0, 0, 3.0, 0.0, 2 * std::numbers::pi);
    const double n[3] = {0, 0, 1};
    double p[3];
    ASSERT_EQ(gdx__EvalOffsetCurvePnt(0, circle, n, 1.0, 0.7, p), 0);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-12);
    // The left of a counter-clockwise circle is its inside, so radius 3 shrinks to 2 while the
    // parameter remains the angle. Since the offset uses the tangent, its derivative of order k
    // depends on the base's derivative of order k + 1.
    auto oc = Eval(Offset(circle, 1.0, 0, 2 * std::numbers::pi), 0.7, 3);
    for (int k = 0; k < 4; ++k)  // a circle of radius 2 at the same angle
        for (int c = 0; c < 2; ++c) {
            const double r = 2.0, t = 0.7;
            const double expect[4][2] = {{r * std::cos(t), r * std::sin(t)},
                                         {-r * std::sin(t), r * std::cos(t)},
                                         {-r * std::cos(t), -r * std::sin(t)},
                                         {r * std::sin(t), -r * std::cos(t)}};
            EXPECT_NEAR(oc.v[k][c], expect[k][c], 1e-9) << "entry " << k;
        }
}

TEST_F(EvaluationTest, CurvatureOfLinesCirclesAndStationaryPoints) {
    double k = -1;
    // The function reads nine doubles in a row: point, first derivative, second derivative. With a
    // second derivative of zero the curvature is 0.
    const double line[9] = {0, 0, 0, 1, 2, 3, 0, 0, 0};
    gdx_GetCurveCurvature(0, line, &k);
    EXPECT_EQ(k, 0.0);
    auto c = Eval(Arc(0, 0, 0, 4.0, 0, std::numbers::pi), 1.0, 2);
    // Passing the first number relies on the rows of v lying one after another, three doubles
    // each. For radius 4 the result is |C' x C''| / |C'|^3 = 16 / 64 = 0.25.
    gdx_GetCurveCurvature(0, &c.v[0][0], &k);
    EXPECT_NEAR(k, 0.25, 1e-12);
    // With a first derivative of zero the quotient has no value. The function reports the largest
    // double instead of dividing by zero.
    const double stationary[9] = {0, 0, 0, 0, 0, 0, 1, 0, 0};
    gdx_GetCurveCurvature(0, stationary, &k);
    EXPECT_EQ(k, std::numeric_limits<double>::max());
}
