// Curve lengths against closed forms, by kind, with the range rules.
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"

namespace {

class CurveLengthTest : public CurveGeometryTest {
  protected:
    double Length(MDA_PTR c, double ta, double tb, double acc, KXX_CODE want = 0) {
        double len = -1;
        EXPECT_EQ(gdx_CurveGetLength(0, c, ta, tb, acc, &len), want);
        return len;
    }
    double Whole(MDA_PTR c, double acc) {
        double r[2];
        EXPECT_EQ(gdx_GetCurvePBounds(0, c, r), 0);
        return Length(c, r[0], r[1], acc);
    }
};

// Parabola x = c t^2 / 2, y = c t from 0 to t.
double ParabolaLength(double c, double t) {
    return c / 2 * (t * std::sqrt(1 + t * t) + std::asinh(t));
}

TEST_F(CurveLengthTest, LengthsOfKnownCurvesWithinTheirAccuracy) {
    // Ellipse perimeter a = 3, b = 1 (complete elliptic integral, to 15 digits).
    const double ellipse = 13.364893220555258;
    const struct {
        const char* name;
        MDA_PTR curve;
        double want, accuracy, tol;
    } cases[] = {
        {"arc", Arc(0, 0, 0, 2, 0, std::numbers::pi), 2 * std::numbers::pi, 0.5, 0},
        {"polyline", Polyline({0, 0, 0, 3, 4, 0, 3, 4, 12}), 17, 0.5, 1e-15},
        {"nurbs line", Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 3, 4, 0, 1}), 5, 1e-6, 1e-14},
        {"nurbs circle", NurbsOf(Arc(0, 0, 0, 2, 0, 2 * std::numbers::pi)), 4 * std::numbers::pi, 1e-6, 4 * std::numbers::pi * 1e-8},
        {"nurbs arc coarse", NurbsOf(Arc(0, 0, 0, 2, 0, 1.0)), 2.0, 0.5, 2.0 * 5e-3},
        {"ellipse", Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * std::numbers::pi), ellipse, 1e-6, ellipse * 1e-8},
        {"ellipse nurbs", NurbsOf(Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * std::numbers::pi)), ellipse, 1e-6,
         ellipse * 1e-8},
        {"parabola", Conic(GDX_PARABOLA, {0, 0, 2, 0, 0}, 0, 1.5), ParabolaLength(2, 1.5), 1e-5,
         1e-7},
        {"composite", Composite({Polyline({0, 0, 0, 1, 0, 0}), Arc(1, 1, 0, 1, 1.5 * std::numbers::pi, 2 * std::numbers::pi)}),
         1 + std::numbers::pi / 2, 0.5, 1e-15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Whole(c.curve, c.accuracy), c.want, c.tol);
    }
}

// y = x^2 from x = 0 to x, by its arc length primitive.
double UnitParabolaLength(double x) {
    return x / 2 * std::sqrt(1 + 4 * x * x) + std::asinh(2 * x) / 4;
}

// NURBS curves are integrated well beyond the accuracy asked: the closed forms hold to rounding.
TEST_F(CurveLengthTest, NurbsLengthsAgreeWithClosedFormsToRounding) {
    // y = x^2, x = 2t, as a cubic Bezier; then with knots of every multiplicity inserted, which
    // leaves the curve and its parameter as they were.
    const std::vector<double> bezier{0, 0, 0, 0, 1, 1, 1, 1};
    const std::vector<double> parabola{0, 0, 0, 1, 2.0 / 3, 0, 0, 1, 4.0 / 3, 4.0 / 3, 0, 1,
                                       2, 4, 0, 1};
    gdx_nurb_curve* split = NurbsInMemory(3, bezier, parabola);
    int mult = 0;
    for (auto [u, times] : {std::pair{0.2, 1}, {0.5, 2}, {0.7, 3}, {0.9, 1}})
        ASSERT_EQ(gdx_InsertKnotCurve(0, split, u, times, &mult), 0);
    const MDA_PTR inserted = Enter(split);
    // x = t^2, y = t^3 for t from -1 to 2, a cusp at a third of the way.
    const MDA_PTR cusp = Nurbs(3, bezier, {1, -1, 0, 1, -1, 2, 0, 1, 0, -4, 0, 1, 4, 8, 0, 1});
    const double cusp_length =
        (std::pow(13.0, 1.5) - 8) / 27 + (std::pow(40.0, 1.5) - 8) / 27;
    const struct {
        const char* name;
        MDA_PTR curve;
        double ta, tb, want;
    } cases[] = {
        {"parabola", Nurbs(3, bezier, parabola), 0, 1, UnitParabolaLength(2)},
        {"parabola, knots inserted", inserted, 0, 1, UnitParabolaLength(2)},
        {"part of it", inserted, 0.3, 0.85, UnitParabolaLength(1.7) - UnitParabolaLength(0.6)},
        {"rational circle", NurbsOf(Arc(0, 0, 0, 2, 0, 2 * std::numbers::pi)), 0, 1, 4 * std::numbers::pi},
        {"rational arc", NurbsOf(Arc(1, 2, 3, 0.5, 0.25, 2.0)), 0, 1, 0.5 * 1.75},
        {"cusp", cusp, 0, 1, cusp_length},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Length(c.curve, c.ta, c.tb, 1e-6), c.want, 1e-12 * c.want);
        // A loose accuracy stays within what it asks.
        EXPECT_NEAR(Length(c.curve, c.ta, c.tb, 0.5), c.want, 0.005 * c.want);
    }
    // Asking beyond the precision of doubles ends with the best the doubles give.
    EXPECT_NEAR(Length(cases[1].curve, 0, 1, 1e-30), UnitParabolaLength(2),
                1e-13 * UnitParabolaLength(2));
}

TEST_F(CurveLengthTest, AnEndKnotBeyondTheOrderLeavesItsPoleOut) {
    // One copy more than the order at an end: the pole at that end has no support and the
    // curve starts or ends at the next one (a straight run along x from 1 to 5). The first
    // segment was taken from the first poles and measured the chord to the pole left out.
    const std::vector<double> line{0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1,
                                   4, 0, 0, 1, 5, 0, 0, 1, 6, 0, 0, 1};
    const std::vector<double> six(line.begin(), line.end() - 4);
    const struct {
        const char* name;
        std::vector<double> knots, poles;
        double want;
    } cases[] = {
        {"start", {0, 0, 0, 0, 0, 1, 2, 2, 2, 2}, six, 4},
        {"end", {0, 0, 0, 0, 1, 2, 2, 2, 2, 2}, six, 4},
        {"both", {0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2}, line, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Length(Nurbs(3, c.knots, c.poles), 0, 2, 1e-6), c.want, 1e-14);
    }
}

TEST_F(CurveLengthTest, PolesThatAreNoNumbersAreRefused) {
    // Measured for ever before: no split brings a NaN within the accuracy.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> knots{0, 0, 0, 1, 2, 2, 2};
    Length(Nurbs(2, knots, {0, 0, 0, 1, 1, nan, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1}), 0, 2, 0.5,
           GDX_BADDATA);
    // Weights whose sum vanishes in the middle make the speed infinite there.
    Length(Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, -1, 2, 0, 0, 1}), 0, 1, 0.5,
           GDX_BADDATA);
}

TEST_F(CurveLengthTest, RangeRules) {
    const MDA_PTR circle = Arc(0, 0, 0, 1, 0, 2 * std::numbers::pi), open = Arc(0, 0, 0, 1, 0, std::numbers::pi);
    EXPECT_EQ(Length(open, 9, 9, 0.5), 0.0);  // equal ends, even outside the range
    EXPECT_NEAR(Length(circle, 1.5 * std::numbers::pi, 0.5 * std::numbers::pi, 0.5), std::numbers::pi, 1e-15);
    Length(open, 2.0, 1.0, 0.5, GDX_BADSUBPARMS);
    Length(open, -0.1, 1.0, 0.5, GDX_BADSUBPARMS);
    // Parameters that are no numbers are refused, not measured as NaN or nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Length(open, nan, 1.0, 0.5, GDX_BADSUBPARMS);
    Length(open, 0.5, nan, 0.5, GDX_BADSUBPARMS);
    Length(NurbsOf(open), nan, 0.5, 0.5, GDX_BADSUBPARMS);
    // An accuracy that no split can reach is refused rather than measured for ever.
    for (double acc : {0.0, -1.0, nan}) {
        Length(NurbsOf(open), 0.0, 0.5, acc, GDX_BADDATA);
        Length(Conic(2, {2, 1, 0, 0, 0}, 0, 3), 0, 3, acc, GDX_BADDATA);
    }
    const MDA_PTR circle_nurbs = NurbsOf(circle);
    EXPECT_NEAR(Length(circle_nurbs, 0.75, 0.25, 1e-6), std::numbers::pi, 1e-7);
    EXPECT_EQ(Length(circle_nurbs, 0.5, 0.5 + 1e-11, 1e-6), 0.0);
    EXPECT_NEAR(Length(circle_nurbs, 0.1, 0.35, 1e-6), Length(circle_nurbs, 0.35, 0.6, 1e-6), 1e-7);
    // A trim measures its own part, across the seam of a closed base too.
    EXPECT_NEAR(Whole(Trim(open, 2.5, 0.5, 0), 0.5), 2.0, 1e-15);
    EXPECT_NEAR(Whole(Trim(circle, 5.5, 0.5, 1), 0.5), 0.5 + 2 * std::numbers::pi - 5.5, 1e-14);
    // Not a curve.
    auto* s = Alloc<gdx_plane>(GDX_PLANE_TF);
    s->u_parm = 1, s->v_parm = 1;
    double len = 0;
    EXPECT_NE(gdx_CurveGetLength(0, Enter(s), 0, 1, 0.5, &len), 0);
}

TEST_F(CurveLengthTest, OffsetCurveChordSum) {
    const MDA_PTR base = Arc(0, 0, 0, 1, 0, std::numbers::pi);
    auto* o = Alloc<gdx_offset_curve>(GDX_OFFSET_CURVE_TF);
    o->curve = base, o->off_distance = 1.0, o->t0 = 0, o->t1 = std::numbers::pi, o->plane_normal[2] = 1;
    const MDA_PTR off = Enter(o);
    // 300 chords of a half circle of radius 2 or 0 (the offset side), at accuracy 0.5.
    const double len = Whole(off, 0.5);
    const double r = std::fabs(len / std::numbers::pi);
    const double chords = 299 * 2 * r * std::sin(std::numbers::pi / 299 / 2);
    EXPECT_NEAR(len, chords, 1e-12);
}

}  // namespace

namespace {
// Cubics whose speed nearly vanishes inside: a one-piece quadrature is far off there, so only a
// split where the two rules disagree by more than the accuracy asked keeps the length within
// it. The reference is a composite Simpson sum of the speed over 2^16 steps on each side of the
// slowest point.
TEST_F(CurveLengthTest, CubicsNearACuspAreMeasuredToTheAccuracyAsked) {
    const struct {
        const char* name;
        std::vector<double> net;
    } cases[] = {
        {"near cusp", {0, 0, 0, 1, 1, 1, 0, 1, 0, 0.9, 0, 1, 1, 0, 0, 1}},
        {"nearer cusp", {0, 0, 0, 1, 1, 1, 0, 1, 0, 0.99, 0, 1, 1, 0, 0, 1}},
        {"loop", {0, 0, 0, 1, 2, 1, 0, 1, -1, 1, 0, 1, 1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR curve = Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, c.net);
        const auto speed = [&](double t) {
            double d[6];
            EXPECT_EQ(gdx_EvalCurveDerivs(0, curve, t, 1, d), 0);
            return std::hypot(d[3], d[4], d[5]);
        };
        double slowest = 0.0;
        for (int k = 1; k < 10000; ++k)
            if (speed(k / 10000.0) < speed(slowest)) slowest = k / 10000.0;
        double want = 0.0;
        for (const auto& [a, b] : {std::pair{0.0, slowest}, std::pair{slowest, 1.0}}) {
            constexpr int n = 1 << 16;
            const double h = (b - a) / n;
            double s = speed(a) + speed(b);
            for (int k = 1; k < n; ++k) s += (k % 2 ? 4 : 2) * speed(a + k * h);
            want += s * h / 3;
        }
        for (const double accuracy : {1.0, 0.1, 0.01, 0.001}) {
            const double got = Whole(curve, accuracy);
            EXPECT_LE(std::fabs(got - want), accuracy / 100 * want) << "accuracy " << accuracy;
        }
    }
}
}  // namespace
