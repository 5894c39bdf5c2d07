// Every curve kind converted to NURBS form lies on the original over its whole range.
#include <algorithm>
#include <array>
#include <numbers>

#include "curve_fixture.h"

namespace {
}

// Converts curves of many kinds to NURBS form and checks the result against the source: position,
// end points, direction, knots, bounds and flags. ExpectSameCurve does the geometric comparison
// for a table of curves, while the later tests look at single properties such as control point
// counts, closure and the stamp of the original entity. The joining tests skip the conversion and
// hand in-memory NURBS members straight to the composite routine. Results made with options 0 live
// in memory and are freed by the test.
class ConversionTest : public CurveTest {
  protected:
    // Converts and checks the distance of sample points of the NURBS form to the source: by
    // parameter where the form keeps it, else to the foot point on the source. The conversions
    // are exact, so both stay at rounding level.
    void ExpectSameCurve(MDA_PTR source, bool same_parameter) {
        GDX_OUT out{};
        ASSERT_EQ(gdx_ConvertCurveToNurbCurve(0, source, model_, 1e-6, 3, 10, &out), 0);
        auto* n = static_cast<gdx_nurb_curve*>(out.entity);
        // Equal neighbours are allowed, since repeated knots are how multiplicity is stored; only
        // a falling pair is an error.
        for (int i = 1; i < n->num_of_knots; ++i) ASSERT_LE(n->knots[i - 1], n->knots[i]) << i;
        EXPECT_EQ(n->bounds[0], n->knots[0]);
        EXPECT_EQ(n->bounds[1], n->knots[n->num_of_knots - 1]);
        // Used only when the parameters differ; the distance is then measured to the source as a
        // whole and not to the point of equal parameter.
        const SampledCurve dense(
            [source](double s, double* p) {
                EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, source, s, 0, p), 0);
            },
            {{0.0, 1.0}}, 4000);
        // Normalised evaluation maps both ranges to [0, 1], so a source running from 2 down to -1
        // can be compared with knots that rise.
        for (int i = 0; i <= 50; ++i) {
            double p[3], q[3];
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, i / 50.0, 0, p), 0);
            if (same_parameter) {
                ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, source, i / 50.0, 0, q), 0);
                ExpectNear3(p, {q[0], q[1], q[2]}, 1e-12);
            } else {
                EXPECT_LT(dense.Distance(p), 1e-12) << "sample " << i;
            }
        }
        // Both ends meet the source's ends, in the source's direction.
        for (const double s : {0.0, 1.0}) {
            double a[3], b[3];
            gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, s, 0, a);
            gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, source, s, 0, b);
            ExpectNear3(a, {b[0], b[1], b[2]}, 1e-12);
        }
        mda_FreeEntity(0, n);
    }
};

TEST_F(ConversionTest, ExactFormsOfEveryKind) {
    double m[12];
    gdx_CreateMatrixFromXYZAngles(0, 0.3, 0.2, 0.1, 1, 2, 3, m);
    const MDA_PTR line = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 1});
    // The parameter survives where the source is already polynomial in it, as with lines, splines
    // and the parabola. Arcs, ellipses and hyperbolas use trigonometric or hyperbolic functions,
    // which a rational form can match in shape but not in parameter. A composite or trim holding
    // an arc inherits this.
    const struct {
        const char* name;
        MDA_PTR curve;
        bool same_parameter;
    } cases[] = {
        {"arc", Arc(1, 2, 0.5, 2.0, 0.3, 5.0), false},
        {"placed arc", Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi, m), false},
        {"ellipse", Conic(GDX_ELLIPSE, {3, 1, 1, 1, 0}, -1.0, 2.5, 0.4), false},
        {"parabola", Conic(GDX_PARABOLA, {1, 0, 2, 0, 1}, -1.0, 2.0), true},
        {"hyperbola", Conic(GDX_HYPERBOLA, {1, 2, 0, 0, 0}, -1.0, 1.2), false},
        {"falling hyperbola", Conic(GDX_HYPERBOLA, {1, 2, 0, 0, 0}, 1.2, -1.0), false},
        {"falling parabola", Conic(GDX_PARABOLA, {1, 0, 2, 0, 1}, 2.0, -1.0), true},
        {"falling ellipse", Conic(GDX_ELLIPSE, {3, 1, 1, 1, 0}, 2.5, -1.0, 0.4), false},
        {"polyline", Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1}), true},
        {"segment", Polyline({0, 0, 0, 1, 2, 3}), true},
        {"spline",
         Spline(3, {0, 1, 3},
                {{0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {1, 2, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}}),
         true},
        {"nurbs", Nurbs(2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1}),
         true},
        {"composite",
         Composite({line, Arc(1, 0, 1, 1.0, std::numbers::pi / 2, std::numbers::pi), Polyline({0, 0, 1, 0, 0, 0})},
                   {1, 1, 1}),
         false},
        {"reversed composite",
         Composite({Polyline({0, 0, 0, 2, 0, 0}), Polyline({0, 0, 0, 2, 0, 0})}, {1, 0}), true},
        {"trim", Trim(Arc(0, 0, 0, 1.0, 0.0, std::numbers::pi), 2.5, 0.5, 0), false},
        {"nurbs trim", Trim(line, 0.2, 0.7, 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The composite case is a closed chain: the line ends at (1, 1, 1), where the arc about
        // (1, 0, 1) starts at angle pi / 2; the arc ends at (0, 0, 1), and the last segment
        // returns to the origin.
        ExpectSameCurve(c.curve, c.same_parameter);
    }
}

TEST_F(ConversionTest, FallingHyperbolaGivesRisingKnots) {
    // The constructor accepts a range that falls; the curve runs from t0 = 1.2 down to -1.
    MDA_PTR conic = 0;
    ASSERT_EQ(gcr_HyperbolicConic(0, 0, nullptr, 0.5, 1.0, 2.0, 1.2, -1.0, nullptr, model_, &conic),
              0);
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertCurveToNurbCurve(0, conic, model_, 1e-6, 3, 10, &out), 0);
    auto* n = static_cast<gdx_nurb_curve*>(out.entity);
    // The falling range is not carried over: one clamped span on [0, 1] replaces it, with three
    // equal knots at each end for a quadratic with three control points.
    EXPECT_EQ(std::vector<double>(n->knots, n->knots + n->num_of_knots),
              (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(n->bounds[0], 0.0);
    EXPECT_EQ(n->bounds[1], 1.0);
    double start[3], end[3], p[3];
    // The conic is evaluated in its own parameter, so 1.2 must match the lower NURBS bound and -1
    // the upper one. Swapping them would mean the conversion had turned the curve round.
    ASSERT_EQ(gdx_EvalCurveDerivs(0, conic, 1.2, 0, start), 0);
    ASSERT_EQ(gdx_EvalCurveDerivs(0, conic, -1.0, 0, end), 0);
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, n, n->bounds[0], 0, p), 0);
    ExpectNear3(p, {start[0], start[1], start[2]}, 1e-12);
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, n, n->bounds[1], 0, p), 0);
    ExpectNear3(p, {end[0], end[1], end[2]}, 1e-12);
    // Knot insertion keeps the knots rising and the curve in place.
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, n, 0.3, 0, start), 0);
    int multiplicity = 0;
    // The point at 0.3 was saved in start beforehand, because the insertion changes n in place.
    // There is no knot at 0.3 yet, so two insertions give multiplicity 2.
    ASSERT_EQ(gdx_InsertKnotCurve(0, n, 0.3, 2, &multiplicity), 0);
    EXPECT_EQ(multiplicity, 2);
    for (int i = 1; i < n->num_of_knots; ++i) EXPECT_LE(n->knots[i - 1], n->knots[i]) << i;
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, n, 0.3, 0, p), 0);
    ExpectNear3(p, {start[0], start[1], start[2]}, 1e-12);
    mda_FreeEntity(0, n);
}

TEST_F(ConversionTest, PolylineFormsByPointCount) {
    // A single point still gets two control points, the fewest a clamped NURBS of degree one can
    // have; beyond that each polyline point gives one control point.
    const struct {
        std::vector<double> points;
        char type;
        int ctrl_pts;
    } cases[] = {
        {{1, 2, 3}, GDX_NURB_POINT, 2},
        {{0, 0, 0, 1, 1, 1}, GDX_NURB_LINE, 2},
        {{0, 0, 0, 1, 0, 0, 1, 1, 0}, GDX_NURB_GENERAL, 3},
    };
    // Every form keeps the polyline's original entity, in memory and entered.
    const MDA_PTR origin = Arc(0, 0, 0, 1, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points.size() / 3);
        const MDA_PTR polyline = Polyline(c.points);
        // The stamp has to be on the polyline before it is converted, since the result takes it
        // from there.
        ASSERT_EQ(mda_WriteOrigDbptr(1, polyline, origin), 0);
        GDX_OUT out{};
        ASSERT_EQ(gdx_ConvertCurveToNurbCurve(0, polyline, model_, 0, 3, 10, &out), 0);
        auto* n = static_cast<gdx_nurb_curve*>(out.entity);
        EXPECT_EQ(n->type, c.type);
        EXPECT_EQ(n->num_of_ctrl_pts, c.ctrl_pts);
        EXPECT_EQ(n->knots[0], n->bounds[0]);
        EXPECT_EQ(n->knots[n->num_of_knots - 1], n->bounds[1]);
        EXPECT_EQ(n->hdr.orig_db_ptr, origin);
        // The in-memory form is freed before out is reused, as the next call overwrites the only
        // pointer to it.
        mda_FreeEntity(0, n);
        ASSERT_EQ(gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, polyline, model_, 0, 3, 10, &out),
                  0);
        MDA_PTR stamped = 0;
        ASSERT_EQ(mda_ReadOrigDbptr(0, out.db_ptr, &stamped), 0);
        EXPECT_EQ(stamped, origin);
    }
}

TEST_F(ConversionTest, PolylineClosureUsesModelTolerance) {
    // The last point misses the first by 0.0005 or by 0.002, on either side of the model
    // tolerance. The tolerance argument is 0 in both runs, so the different outcomes come from the
    // model.
    for (const auto& [gap, closed] : {std::pair{0.0005, 1}, std::pair{0.002, 0}}) {
        GDX_OUT out{};
        const MDA_PTR p = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, gap, 0, 0});
        ASSERT_EQ(gdx_ConvertCurveToNurbCurve(0, p, model_, 0, 3, 10, &out), 0);
        auto* n = static_cast<gdx_nurb_curve*>(out.entity);
        EXPECT_EQ(n->closed, closed);
        EXPECT_EQ(n->xy_planar, 1);
        mda_FreeEntity(0, n);
    }
}

TEST_F(ConversionTest, JoiningRaisesDegreesAndMeetsAtMidpoints) {
    // The first member ends at x = 1 and the second starts at x = 1.2, a gap far above the 1e-6
    // passed in. The joiner does not refuse it but closes it halfway, at 1.1.
    gdx_nurb_curve* a = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1});
    gdx_nurb_curve* b = NurbsInMemory(3, {0, 0, 0, 0, 2, 2, 2, 2},
                                      {1.2, 0, 0, 1, 2, 1, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1});
    gdx_nurb_curve* members[2] = {a, b};
    GDX_OUT out{};
    ASSERT_EQ(gdx__CompositeToNurbCurve(0, model_, 2, members, 1e-6, &out), 0);
    auto* j = static_cast<gdx_nurb_curve*>(out.entity);
    EXPECT_EQ(j->degree, 3);
    EXPECT_EQ(j->type, GDX_NURB_COMPOSITE);
    EXPECT_EQ(j->bounds[1], 1.0);
    int joint = 0;
    // The members are 1 and 2 wide in parameter, so after scaling to [0, 1] the joint falls at 1 /
    // 3. Three knots there, equal to the degree, let the curve have a corner while staying
    // connected.
    for (int i = 0; i < j->num_of_knots; ++i) joint += j->knots[i] == 1.0 / 3.0;
    EXPECT_EQ(joint, 3);
    double p[3];
    gdx__EvalNurbCurveDerivs(0, j, 1.0 / 3.0, 0, p);
    ExpectNear3(p, {1.1, 0, 0});
    // An empty member list is refused with its own code.
    EXPECT_EQ(gdx__CompositeToNurbCurve(0, model_, 0, members, 1e-6, &out), GDX_NOCOMPOSITE);
    // Joining leaves the members with the caller, so both are freed here along with the result.
    for (void* e : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(j)})
        mda_FreeEntity(0, e);
}

TEST_F(ConversionTest, JoinedMembersContinueThePreviousWeight) {
    // A rational segment ending at weight 2, then a plain one: the plain member's homogeneous
    // points are doubled, weights included, so the weights run on without a jump.
    gdx_nurb_curve* a = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 2});
    gdx_nurb_curve* b = NurbsInMemory(1, {0, 0, 1, 1}, {1, 0, 0, 1, 2, 0, 0, 1});
    ASSERT_EQ(a->rational, 1);
    ASSERT_EQ(b->rational, 0);
    gdx_nurb_curve* members[2] = {a, b};
    GDX_OUT out{};
    // One rational member is enough to make the whole joined curve rational.
    ASSERT_EQ(gdx__CompositeToNurbCurve(0, model_, 2, members, 1e-6, &out), 0);
    auto* j = static_cast<gdx_nurb_curve*>(out.entity);
    EXPECT_EQ(j->rational, 1);
    ASSERT_EQ(j->num_of_ctrl_pts, 3);
    // The plain member's points (1, 0, 0, 1) and (2, 0, 0, 1) become (2, 0, 0, 2) and (4, 0, 0,
    // 2). Scaling all four coordinates leaves the points where they were, and the joint is stored
    // once, so three control points remain.
    const double expected[3][4] = {{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 2}};
    for (int i = 0; i < 3; ++i)
        for (int q = 0; q < 4; ++q) EXPECT_EQ(j->ctrl_pts[4 * i + q], expected[i][q]) << i;
    double end[3];
    // Dividing by the weight gives 4 / 2 = 2, the unscaled end of the second member.
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, j, 1.0, 0, end), 0);
    ExpectNear3(end, {2, 0, 0});
    for (void* e : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(j)})
        mda_FreeEntity(0, e);
}

TEST_F(ConversionTest, EnteredResultAndNonCurves) {
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, Arc(0, 0, 0, 1, 0, 1), model_, 0, 3,
                                          10, &out),
              0);
    int type = -1, form = -1;
    // An entered result is reached through db_ptr, so its type is read from the database and not
    // from out.entity.
    ASSERT_EQ(mda_ReadTypeForm(out.db_ptr, &type, &form), 0);
    EXPECT_EQ(type, 1);
    // A null entity pointer must give an error, but the test does not fix which one.
    EXPECT_NE(gdx_ConvertCurveToNurbCurve(0, 0, model_, 0, 3, 10, &out), 0);
}
