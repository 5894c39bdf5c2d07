// Offset curves of every base kind tessellated: every point and every chord at the offset
// distance from the base within the tolerance, on the side the plane normal gives; arcs, conics,
// splines and composites by their own rules; trim curves through their base's kind.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

class OffsetTessellationTest : public TessellationTest {
  protected:
    static double Dist(const double* a, const double* b) { return std::sqrt(gdx__Dist2(a, b)); }
    // Dense samples of the base with their unit tangents.
    struct Samples {
        std::vector<double> p, t;
    };
    static Samples Sample(MDA_PTR base, double t0, double t1) {
        Samples s;
        constexpr int kCount = 40000;
        for (int i = 0; i <= kCount; ++i) {
            double d[6];
            EXPECT_EQ(gdx_EvalCurveDerivs(0, base, t0 + (t1 - t0) * i / kCount, 1, d), 0);
            const double len = std::hypot(d[3], d[4], d[5]);
            s.p.insert(s.p.end(), d, d + 3);
            s.t.insert(s.t.end(), {d[3] / len, d[4] / len, d[5] / len});
        }
        return s;
    }
    // Signed distance of q from the base in the plane z: positive to the left of travel. The
    // nearest of every 64th sample first, then of the samples around it: the points lie far
    // closer to their own stretch of the base than 64 samples, and far from every other.
    static double SignedDistance(const Samples& s, const double* q) {
        constexpr std::size_t kCoarse = 3 * 64;
        double best = 1e300;
        std::size_t k = 0;
        for (std::size_t i = 0; i < s.p.size(); i += kCoarse) {
            const double d = gdx__Dist2(&s.p[i], q);
            if (d < best) best = d, k = i;
        }
        const std::size_t from = k > 2 * kCoarse ? k - 2 * kCoarse : 0;
        const std::size_t to = std::min(s.p.size(), k + 2 * kCoarse + 3);
        for (std::size_t i = from; i < to; i += 3) {
            const double d = gdx__Dist2(&s.p[i], q);
            if (d < best) best = d, k = i;
        }
        const double cross = s.t[k] * (q[1] - s.p[k + 1]) - s.t[k + 1] * (q[0] - s.p[k]);
        return cross >= 0 ? std::sqrt(best) : -std::sqrt(best);
    }
    // The worst departure of the points, and of the chords' quarter points, from distance d.
    static double WorstDeparture(const Samples& s, double d, int first = 0) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int i = first; i < ws->num_of_pnts; ++i) {
            worst = std::max(worst, std::fabs(SignedDistance(s, ws->point(i)) - d));
            if (i + 1 == ws->num_of_pnts || Dist(ws->point(i), ws->point(i + 1)) > 0.5) continue;
            for (const double f : {0.25, 0.5, 0.75}) {
                double q[3];
                for (int c = 0; c < 3; ++c)
                    q[c] = ws->point(i)[c] + f * (ws->point(i + 1)[c] - ws->point(i)[c]);
                worst = std::max(worst, std::fabs(SignedDistance(s, q) - d));
            }
        }
        return worst;
    }
    MDA_PTR PlanarCubic() {  // two cubic spans meeting with a common tangent
        return Spline(3, {0, 1, 2}, {{0, 1, 0, 0, 0, 0, 1.5, -1, 0, 0, 0, 0},
                                     {1, 1, 0, 0, 0.5, 0, -1.5, 1, 0, 0, 0, 0}});
    }
};

TEST_F(OffsetTessellationTest, EveryBaseKindIsOffsetWithinTheTolerance) {
    struct Case {
        const char* name;
        MDA_PTR base;
        double t0, t1;
    };
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, 1.5 * std::numbers::pi);
    const MDA_PTR cubic = Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                {0, 0, 0, 1, 1, 2, 0, 1, 3, -1, 0, 1, 4, 1, 0, 1});
    const Case cases[] = {
        {"arc", arc, 0.0, 1.5 * std::numbers::pi},
        {"ellipse", Conic(GDX_ELLIPSE, {3, 2, 0, 0, 0}, 0.2, 2.5), 0.2, 2.5},
        {"parabola", Conic(GDX_PARABOLA, {0, 0, 1, 0, 0}, -1.5, 1.5), -1.5, 1.5},
        {"hyperbola", Conic(GDX_HYPERBOLA, {1, 1, 0, 0, 0}, -1.0, 1.0), -1.0, 1.0},
        {"spline", PlanarCubic(), 0.0, 2.0},
        {"spline part", PlanarCubic(), 0.4, 1.7},
        {"nurbs", cubic, 0.0, 1.0},
        {"composite", Composite({Line({-3, 0, 0}, {0, 0, 0}), Arc(0, 2, 0, 2, -std::numbers::pi / 2, std::numbers::pi / 2)}), 0.0,
         1.0 + std::numbers::pi},
        {"trim", Trim(arc, 0.5, 2.5, 1), 0.0, 1.0},
    };
    for (const Case& c : cases) {
        double range[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, c.base, range), 0);
        const bool trim = std::string(c.name) == "trim";
        const Samples s = Sample(c.base, trim ? range[0] : c.t0, trim ? range[1] : c.t1);
        for (const double d : {0.25, -0.3})
            for (const double tol : {1e-2, 1e-4}) {
                gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
                const MDA_PTR off = Offset(c.base, d, c.t0, c.t1);
                ASSERT_EQ(gdx_ApproxCurve(0, off), 0) << c.name;
                ASSERT_GE(ws->num_of_pnts, 2) << c.name;
                // Sampling the base costs about 1e-7 of the measure.
                EXPECT_LE(WorstDeparture(s, d), tol + 1e-6) << c.name << " " << d << " " << tol;
                for (int i = 0; i < ws->num_of_pnts; ++i) {
                    EXPECT_GE(ws->parm(i)[0], 0.0) << c.name;
                    EXPECT_LE(ws->parm(i)[0], 1.0) << c.name;
                }
                EXPECT_EQ(ws->parm(0)[0], 0.0) << c.name;
                EXPECT_EQ(ws->parm(ws->num_of_pnts - 1)[0], 1.0) << c.name;
                gdx__FreeApprox();
            }
    }
}

TEST_F(OffsetTessellationTest, ArcOffsetsByTheSideOfItsNormal) {
    const double N[3] = {0, 0, 1}, down[3] = {0, 0, -1};
    const double flip[12] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0};  // half a turn about x
    struct Case {
        const char* name;
        const double* matrix;
        const double* normal;
        double radius;
    };
    for (const Case& c : {Case{"along", nullptr, N, 1.5}, Case{"against", nullptr, down, 2.5},
                          Case{"turned over", flip, N, 2.5}}) {
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 100);
        With<gdx_arc>(Arc(1, 1, 0.5, 2.0, 0.0, std::numbers::pi, c.matrix), [&](gdx_arc* arc) {
            ASSERT_EQ(gdx__ApproxOffsetArc(0, arc, c.normal, 0.5, -1.0, 4.0), 0);
        });
        ASSERT_EQ(ws->num_of_pnts, 100) << c.name;
        const double sign = c.matrix != nullptr ? -1.0 : 1.0;
        for (int i = 0; i < 100; ++i)
            EXPECT_NEAR(std::hypot(ws->point(i)[0] - 1.0, ws->point(i)[1] - sign * 1.0), c.radius, 1e-14)
                << c.name;
        // The range is cut to the arc: the last point at its end angle.
        EXPECT_NEAR(ws->point(99)[0], 1.0 - c.radius, 1e-14) << c.name;
        EXPECT_EQ(ws->parm(99)[0], 1.0);
        gdx__FreeApprox();
    }
    // Angles far off zero are brought round in whole turns; angles off the numbers are refused.
    {
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 5);
        With<gdx_arc>(Arc(0, 0, 0, 1.0, -1e12, 1.0), [&](gdx_arc* arc) {
            EXPECT_EQ(gdx__ApproxOffsetArc(0, arc, N, 0.0, -1e12, -1e12 + 1.0), 0);
            EXPECT_EQ(gdx__ApproxOffsetArc(0, arc, N, 0.0, std::nan(""), 1.0), GDX_BADDATA);
            // So far off that a whole turn no longer moves the end: refused, not walked for ever.
            EXPECT_EQ(gdx__ApproxOffsetArc(0, arc, N, 0.0, 1e300, 1.0), GDX_BADDATA);
        });
        EXPECT_EQ(ws->num_of_pnts, 5);
        EXPECT_NEAR(std::hypot(ws->point(4)[0], ws->point(4)[1]), 1.0, 1e-12);
        gdx__FreeApprox();
    }
    // A full circle offset inward by the tolerance method: at least four points, closed.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1.0);
    With<gdx_arc>(Arc(0, 0, 0, 1.0, 0.0, 2.0 * std::numbers::pi),
                  [&](gdx_arc* arc) { ASSERT_EQ(gdx__ApproxOffsetArc(0, arc, N, 0.8, 0.0, 2.0 * std::numbers::pi), 0); });
    EXPECT_EQ(ws->num_of_pnts, 4);
    EXPECT_LE(Dist(ws->point(0), ws->point(3)), 1e-15);
}

TEST_F(OffsetTessellationTest, ConicPointsTurnWithTheConic) {
    const double N[3] = {0, 0, 1};
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 5);
    With<gdx_conic>(Conic(GDX_ELLIPSE, {2, 1, 0, 0, 0}, 0.0, std::numbers::pi, std::numbers::pi / 2), [&](gdx_conic* conic) {
        ASSERT_EQ(gdx__ApproxOffsetConic(0, conic, N, 0.5, 0.0, std::numbers::pi), 0);
    });
    ASSERT_EQ(ws->num_of_pnts, 5);
    // Its first point (1.5, 0) inward of (2, 0), turned a quarter: (0, 1.5).
    EXPECT_NEAR(ws->point(0)[0], 0.0, 1e-15);
    EXPECT_NEAR(ws->point(0)[1], 1.5, 1e-15);
    EXPECT_NEAR(ws->parm(2)[0], 0.5, 1e-15);
}

TEST_F(OffsetTessellationTest, SplineOffsetFromInsideASpanAndAcrossAGap) {
    const double N[3] = {0, 0, 1};
    const MDA_PTR spline = PlanarCubic();
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        With<gdx_spline_curve>(spline, [&](gdx_spline_curve* s) {
            ASSERT_EQ(gdx__ApproxOffParmSpl(s, N, 0.1, 1.25, 2.0), 0);
        });
        EXPECT_EQ(ws->parm(0)[0], 0.0);
        EXPECT_EQ(ws->parm(ws->num_of_pnts - 1)[0], 1.0);
        gdx__FreeApprox();
    }
    // The second span moved off the first's end by 0.1.
    const MDA_PTR torn = Spline(1, {0, 1, 2}, {{0, 1, 0, 0, 0, 0}, {1, 1, 0.1, 0, 0, 0}});
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    mpm__LastError = 0;
    With<gdx_spline_curve>(torn, [&](gdx_spline_curve* s) {
        ASSERT_EQ(gdx__ApproxOffParmSpl(s, N, 0.5, 0.0, 2.0), 0);
    });
    EXPECT_EQ(mpm__LastError, GDX_DISCONTINUOUS);
    ASSERT_EQ(ws->num_of_pnts, 4);
    EXPECT_NEAR(ws->point(2)[0], 1.0, 1e-15);
    EXPECT_NEAR(ws->point(2)[1], 0.6, 1e-15);
}

TEST_F(OffsetTessellationTest, CoefficientWalkByCountAndAlongTheNormal) {
    // A straight x line; the normal along its tangent falls back on z.
    const double coefs[] = {0, 1, 0, 0, 0, 0};
    const double along[3] = {1, 0, 0};
    double P[3];
    ASSERT_EQ(gdx__EvalOffCoef(coefs, 1, along, 2.0, 0.5, P, 0), 0);
    EXPECT_NEAR(P[0], 0.5, 1e-15);
    EXPECT_NEAR(P[1], 2.0, 1e-15);
    // Per segment: pnts_per_seg - 1 points after the caller's first, the last at t1.
    gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 1e-3, 6);
    const double Z[3] = {0, 0, 1}, range[2] = {0.0, 1.0};
    ASSERT_EQ(gdx__AddApproxPointCurvParm(P, 0.0, 0.0, 0.0, 1.0), 0);
    ws->settings->drop_coincident = 0;
    ASSERT_EQ(gdx__ApproxOffParmCoef(coefs, 1, Z, 1.0, 0.0, 1.0, 0.0, range, 0), 0);
    // The last point comes twice, merged by the adder's straight run.
    EXPECT_LE(ws->num_of_pnts, 1 + 5 + 1);
    EXPECT_NEAR(ws->point(ws->num_of_pnts - 1)[0], 1.0, 1e-15);
    EXPECT_NEAR(ws->point(ws->num_of_pnts - 1)[1], 1.0, 1e-15);
    gdx__FreeApprox();
    // A tolerance below what the numbers can show does not converge.
    ws = Push(GDX_APPROX_CHORD, 1e-3);
    ws->tolerance = 1e-300, ws->tolerance_sq = 0.0;
    const MDA_PTR arc = Arc(0, 0, 0, 1.0, 0.0, 1.0);
    const double bent[] = {0, 0, -0.5, 0, 1, 0, 0, 0, 0};
    ASSERT_EQ(gdx__AddApproxPointCurvParm(bent, 0.0, 0.0, 0.0, 1.0), 0);
    EXPECT_EQ(gdx__ApproxOffParmCoef(bent, 2, Z, 0.1, 0.0, 1.0, 0.0, range, 0), GDX_NOCONVERGE);
    (void)arc;
}

TEST_F(OffsetTessellationTest, CompositeOffsetsBreakAtGapsAndSpreadTheirParameters) {
    const double N[3] = {0, 0, 1};
    // Two lines at a right angle: their offsets part by the corner.
    const MDA_PTR a = Line({0, 0, 0}, {2, 0, 0}), b = Line({2, 0, 0}, {2, 2, 0});
    const MDA_PTR corner = RawComposite({a, b});
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        With<gdx_comp_curve>(corner, [&](gdx_comp_curve* cc) {
            cc->continuity = 0;
            ASSERT_EQ(gdx__ApproxOffsetComposite(0, cc, N, 0.5, 0.0, 2.0), 0);
        });
        ASSERT_EQ(ws->num_of_pnts, 4);
        EXPECT_EQ(ws->num_of_segs, 1);  // the break before the second member
        EXPECT_EQ(ws->seg_ends[0], 2);
        EXPECT_EQ(ws->run_start, 0);
        EXPECT_EQ(ws->parm(1)[0], 0.5);
        EXPECT_EQ(ws->parm(2)[0], 0.5);
        gdx__FreeApprox();
    }
    {
        // With a tangent-continuous claim the members just follow one another.
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        With<gdx_comp_curve>(corner, [&](gdx_comp_curve* cc) {
            cc->continuity = 1;
            ASSERT_EQ(gdx__ApproxOffsetComposite(0, cc, N, 0.5, 0.0, 2.0), 0);
        });
        EXPECT_EQ(ws->num_of_pnts, 4);
        EXPECT_EQ(ws->num_of_segs, 0);
        gdx__FreeApprox();
    }
    {
        // A gap within the tolerance: one polyline, the member's first point in place of the last.
        const MDA_PTR straight = RawComposite({a, Line({2, 0, 0}, {4, 0, 0})});
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        With<gdx_comp_curve>(straight, [&](gdx_comp_curve* cc) {
            ASSERT_EQ(gdx__ApproxOffsetComposite(0, cc, N, 0.5, 0.0, 2.0), 0);
        });
        EXPECT_EQ(ws->num_of_segs, 0);
        for (int i = 0; i + 1 < ws->num_of_pnts; ++i) EXPECT_GT(Dist(ws->point(i), ws->point(i + 1)), 0.1);
        gdx__FreeApprox();
    }
    {
        // Three members, the range inside the first and the last.
        const MDA_PTR three = RawComposite({a, b, Line({2, 2, 0}, {0, 2, 0})});
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 3);
        With<gdx_comp_curve>(three, [&](gdx_comp_curve* cc) {
            cc->continuity = 1;
            ASSERT_EQ(gdx__ApproxOffsetComposite(0, cc, N, 0.0, 0.5, 2.5), 0);
        });
        ASSERT_EQ(ws->num_of_pnts, 9);
        EXPECT_NEAR(ws->point(0)[0], 1.0, 1e-15);
        EXPECT_NEAR(ws->point(8)[0], 1.0, 1e-15);
        EXPECT_NEAR(ws->point(8)[1], 2.0, 1e-15);
        gdx__FreeApprox();
        // A range in one member tessellates only it.
        ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 3);
        With<gdx_comp_curve>(three, [&](gdx_comp_curve* cc) {
            ASSERT_EQ(gdx__ApproxOffsetComposite(0, cc, N, 0.0, 1.2, 1.6), 0);
        });
        ASSERT_EQ(ws->num_of_pnts, 3);
        EXPECT_NEAR(ws->point(0)[1], 0.4, 1e-15);
        EXPECT_NEAR(ws->point(2)[1], 1.2, 1e-15);
    }
}

TEST_F(OffsetTessellationTest, PolylineSegmentsOffsetApartAndBrokenAtCorners) {
    const MDA_PTR corner = Polyline({0, 0, 0, 2, 0, 0, 2, 2, 0, 2, 4, 0});
    for (const double d : {0.25, -0.3}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        ASSERT_EQ(gdx_ApproxCurve(0, Offset(corner, d, 0.0, 3.0)), 0);
        // The corner parts the offsets; the straight join does not.
        ASSERT_EQ(ws->num_of_pnts, 4);
        ASSERT_EQ(ws->num_of_segs, 2);
        EXPECT_EQ(ws->seg_ends[0], 2);
        const double expected[4][2] = {{0, d}, {2, d}, {2 - d, 0}, {2 - d, 4}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ws->point(i)[0], expected[i][0], 1e-15) << d << " " << i;
            EXPECT_NEAR(ws->point(i)[1], expected[i][1], 1e-15) << d << " " << i;
        }
        gdx__FreeApprox();
    }
}

TEST_F(OffsetTessellationTest, TrimCurvesThroughTheirBaseAndTheirRefusals) {
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxCurve(0, Trim(arc, 0.5, 2.5, 1)), 0);
    EXPECT_NEAR(std::atan2(ws->point(0)[1], ws->point(0)[0]), 0.5, 1e-14);
    const double* last = ws->point(ws->num_of_pnts - 1);
    EXPECT_NEAR(std::atan2(last[1], last[0]), 2.5, 1e-14);
    for (int i = 0; i < ws->num_of_pnts; ++i) EXPECT_NEAR(std::hypot(ws->point(i)[0], ws->point(i)[1]), 2.0, 1e-14);
    // Against its base: a stretch of a line from x = 3 back to x = 1.
    ws->num_of_pnts = 0;
    ASSERT_EQ(gdx_ApproxCurve(0, Trim(Line({0, 0, 0}, {4, 0, 0}), 0.25, 0.75, 0)), 0);
    ASSERT_EQ(ws->num_of_pnts, 2);
    EXPECT_NEAR(ws->point(0)[0], 3.0, 1e-15);
    EXPECT_NEAR(ws->point(1)[0], 1.0, 1e-15);
    const int n = ws->num_of_pnts;
    EXPECT_EQ(gdx_ApproxCurve(0, Trim(Plane(1.0, 1.0), 0.0, 1.0, 1)), GDX_ENTITYNOTCURVE);
    EXPECT_EQ(gdx_ApproxCurve(0, Offset(Plane(1.0, 1.0), 0.1, 0.0, 1.0)), GDX_ENTITYNOTCURVE);
    EXPECT_EQ(ws->num_of_pnts, n);
    // The base is released as it was, still readable.
    double p[3];
    EXPECT_EQ(gdx_EvalCurveDerivs(0, arc, 1.0, 0, p), 0);
}
}  // namespace
