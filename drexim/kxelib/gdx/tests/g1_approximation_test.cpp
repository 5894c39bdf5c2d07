// Adaptive sampling of curves known through an evaluator, and their G1 approximation by NURBS
// curves: within the tolerance of the curve, tangents continuous at every joint.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"
#include "kxelib/mth/mth.h"

namespace {


void Put(double* out, int nder, double x, double y, double z, double dx, double dy, double dz) {
    out[0] = x, out[1] = y, out[2] = z;
    if (nder > 0) out[3] = dx, out[4] = dy, out[5] = dz;
}

KXX_CODE Still(double, int nder, double* out) {
    Put(out, nder, 1, 2, 3, 0, 0, 0);
    return 0;
}
KXX_CODE FlatSegment(double t, int nder, double* out) {  // in z = 0
    Put(out, nder, 1 + 2 * t, -t, 0, 2, -1, 0);
    return 0;
}
KXX_CODE SpaceSegment(double t, int nder, double* out) {  // used over [0, 14]: exact samples
    Put(out, nder, t, t, 1 + t, 1, 1, 1);
    return 0;
}
KXX_CODE Circle(double t, int nder, double* out) {  // radius 5 over [0, 2 pi]
    Put(out, nder, 5 * std::cos(t), 5 * std::sin(t), 0, -5 * std::sin(t), 5 * std::cos(t), 0);
    return 0;
}
KXX_CODE Helix(double t, int nder, double* out) {
    Put(out, nder, std::cos(t), std::sin(t), 0.2 * t, -std::sin(t), std::cos(t), 0.2);
    return 0;
}
KXX_CODE Limacon(double t, int nder, double* out) {  // closed over any range of length 2 pi
    const double r = 2 + std::cos(t), dr = -std::sin(t);
    Put(out, nder, r * std::cos(t), r * std::sin(t), 0.5, dr * std::cos(t) - r * std::sin(t),
        dr * std::sin(t) + r * std::cos(t), 0);
    return 0;
}
KXX_CODE Ellipse(double t, int nder, double* out) {  // used over [2, 5]
    Put(out, nder, 4 * std::cos(t), 2 * std::sin(t), 1, -4 * std::sin(t), 2 * std::cos(t), 0);
    return 0;
}
// Four positions held in turn over [0, 1]: the survey keeps samples 0, 5, 10 and 14.
KXX_CODE Steps(double t, int nder, double* out) {
    static const double q[4][3] = {{0, 0, 0}, {0.02, 0.01, 0}, {0.04, 0, 0.005}, {0.06, 0.01, 0}};
    const int k = t >= 1.0 ? 3 : static_cast<int>(t * 3.0);
    Put(out, nder, q[k][0], q[k][1], q[k][2], 0, 0, 0);
    return 0;
}
// Held at the origin, then one step of 0.005 at the end: inner samples within the point tolerance.
KXX_CODE LateStep(double t, int nder, double* out) {
    Put(out, nder, t >= 1.0 ? 0.005 : 0.0, 0, 0, 0, 0, 0);
    return 0;
}

// Survey samples 0.9e-4 off the origin by turns, the ends at the origin: longer than 1e-4, yet
// every sample within 1e-4 of the start.
KXX_CODE Wiggle(double t, int nder, double* out) {
    Put(out, nder, std::lround(t * 14) % 2 == 1 ? 0.9e-4 : 0.0, 0, 0, 0, 0, 0);
    return 0;
}

// Unit speed over [0, 1]: along x, a quarter turn of arc length 0.4 h inside the walk step
// (100 h, 101 h) (h = 1 / 199), then along y.
constexpr double kH = 1.0 / 199.0;
constexpr double kBendStart = 100.3 * kH, kBendLength = 0.4 * kH;
KXX_CODE Bend(double t, int nder, double* out) {
    const double r = 2.0 * kBendLength / std::numbers::pi;
    if (t <= kBendStart) {
        Put(out, nder, t, 0, 0, 1, 0, 0);
    } else if (t < kBendStart + kBendLength) {
        const double a = (t - kBendStart) / r;
        Put(out, nder, kBendStart + r * std::sin(a), r - r * std::cos(a), 0, std::cos(a),
            std::sin(a), 0);
    } else {
        Put(out, nder, kBendStart + r, r + t - kBendStart - kBendLength, 0, 0, 1, 0);
    }
    return 0;
}
// Fails past the middle of its range.
constexpr KXX_CODE kEvalFailure = 0x7e0042;
KXX_CODE Failing(double t, int nder, double* out) {
    if (t > 0.5) return kEvalFailure;
    return Circle(t, nder, out);
}

// A quarter of the unit circle over [0, 1], walked in 199 steps, its derivatives turned by a
// quarter turn at chosen walk samples: a turn asks for 7 extra samples, a run of turned samples 6
// each. The runs fill the arrays sized for the walk up to one point short before the last step,
// and the last step turns.
bool Turned(int i) { return (i >= 10 && i <= 41) || (i >= 100 && i <= 131) || i == 199; }
KXX_CODE TurnedArc(double t, int nder, double* out) {
    const double a = t * std::numbers::pi / 2;
    if (Turned(static_cast<int>(std::lround(t * 199))))
        Put(out, nder, std::cos(a), std::sin(a), 0, -std::cos(a), -std::sin(a), 0);
    else
        Put(out, nder, std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0);
    return 0;
}
// A quarter of the unit circle over [0, 1] walked in 199 steps, each step turning by an angle in
// proportion to its weight (1 unless steered), linear in between; the derivative at a walk sample
// is the tangent turned by that sample's angle about z.
struct Steer {
    int at;            // walk sample steered
    double weight;     // of the step that ends there
    double turn, next; // of the derivative there and at the sample after
};
Steer g_steer;
KXX_CODE Steered(double t, int nder, double* out) {
    const Steer& s = g_steer;
    const double total = 198.0 + s.weight, step = (std::numbers::pi / 2) / total;
    auto angle = [&](double x) {  // x in walk steps
        return x <= s.at - 1 ? x * step
               : x <= s.at   ? (s.at - 1 + (x - s.at + 1) * s.weight) * step
                             : (x - 1 + s.weight) * step;
    };
    const double x = t * 199, a = angle(x);
    const int i = static_cast<int>(std::lround(x));
    const double turn = std::fabs(x - i) > 1e-9 ? 0.0 : i == s.at ? s.turn : i == s.at + 1 ? s.next : 0.0;
    Put(out, nder, std::cos(a), std::sin(a), 0, -std::sin(a + turn), std::cos(a + turn), 0);
    return 0;
}
// An arc of radius 1 turning by 3e-4 per walk step over [0, 1] (199 steps): each step nearly
// straight, two steps not.
KXX_CODE FlatArc(double t, int nder, double* out) {
    const double a = t * 199 * 3e-4;
    Put(out, nder, std::sin(a), 1 - std::cos(a), 0, std::cos(a), std::sin(a), 0);
    return 0;
}
// One period of a sine: the tangents at the ends agree, the ends do not meet.
KXX_CODE Wave(double t, int nder, double* out) {
    Put(out, nder, t, std::sin(t), 0, 1, std::cos(t), 0);
    return 0;
}
// A circle that stands still over [2, 3].
KXX_CODE Pause(double t, int nder, double* out) {
    Circle(t < 2 ? t : t < 3 ? 2 : t - 1, nder, out);
    if (t >= 2 && t < 3 && nder > 0) out[3] = out[4] = out[5] = 0;
    return 0;
}
// A circle with points that are not numbers or not finite: in the survey, inside the walk only.
KXX_CODE NanEverywhere(double, int nder, double* out) {
    Put(out, nder, std::nan(""), 0, 0, 0, 0, 0);
    return 0;
}
KXX_CODE NanInWalk(double t, int nder, double* out) {
    Circle(t, nder, out);
    if (t > 1.0 && t < 1.1) out[0] = std::nan("");
    return 0;
}
KXX_CODE InfInWalk(double t, int nder, double* out) {
    Circle(t, nder, out);
    if (t > 1.0 && t < 1.1) out[1] = HUGE_VAL;
    return 0;
}
// Counts its calls and hands them to another evaluator; fails at call number g_fail_at, or gives
// points that are not numbers from the call after g_nan_after on.
int g_calls = 0, g_fail_at = 0, g_nan_after = 0;
GDX_CURVE_EVALUATOR g_inner = Circle;
KXX_CODE Counted(double t, int nder, double* out) {
    if (++g_calls == g_fail_at) return kEvalFailure;
    if (const KXX_CODE rc = g_inner(t, nder, out)) return rc;
    if (g_nan_after > 0 && g_calls > g_nan_after) out[2] = std::nan("");
    return 0;
}
void Count(GDX_CURVE_EVALUATOR inner, int fail_at = 0, int nan_after = 0) {
    g_inner = inner, g_calls = 0, g_fail_at = fail_at, g_nan_after = nan_after;
}

struct Sampled {
    KXX_CODE rc = -1;
    int count = 0, closed = 0, planar = 0, straight = 0;
    double* pts = nullptr;
    double* parms = nullptr;
    double* marks = nullptr;
    double length = -1.0;
    Sampled(GDX_CURVE_EVALUATOR eval, double t0, double t1, int p, double tol, double ptol,
            int mode) {
        rc = gdx__GetPntsForG1NurbCurvApprox(0, eval, t0, t1, p, tol, ptol, mode, &count, &pts,
                                             &parms, &length, &closed, &planar, &straight, &marks);
    }
    ~Sampled() {
        std::free(pts);
        std::free(parms);
        std::free(marks);
    }
    const double* At(int i) const { return pts + 3 * i; }
};

class G1SamplingTest : public CurveGeometryTest {};

TEST_F(G1SamplingTest, PointsAndLinesGiveTheirEnds) {
    const Sampled still(Still, 0, 1, 3, 1e-3, 1e-4, 1);
    ASSERT_EQ(still.rc, 0);
    EXPECT_EQ(still.count, 1);
    EXPECT_EQ(still.length, 0.0);
    ExpectNear3(still.At(0), {1, 2, 3}, 0.0);
    EXPECT_EQ(still.parms, nullptr);
    EXPECT_EQ(still.marks, nullptr);

    struct Line {
        GDX_CURVE_EVALUATOR eval;
        double t1;
        std::initializer_list<double> start, end;
        double length;
    };
    const Line lines[] = {
        {FlatSegment, 1, {1, 0, 0}, {3, -1, 0}, std::sqrt(5.0)},
        {SpaceSegment, 14, {0, 0, 1}, {14, 14, 15}, 14 * std::sqrt(3.0)},
    };
    for (const Line& l : lines) {
        const Sampled line(l.eval, 0, l.t1, 3, 1e-3, 1e-4, 1);
        ASSERT_EQ(line.rc, 0);
        EXPECT_EQ(line.count, 2);
        EXPECT_EQ(line.straight, 1);
        EXPECT_EQ(line.planar, 0);
        EXPECT_NEAR(line.length, l.length, 1e-12);
        ExpectNear3(line.At(0), l.start, 0.0);
        ExpectNear3(line.At(1), l.end, 0.0);
        EXPECT_EQ(line.parms, nullptr);
        EXPECT_EQ(line.marks, nullptr);
    }
}

TEST_F(G1SamplingTest, ShortCurvesKeepTheSurveySamplesApartByThePointTolerance) {
    const double d = std::hypot(0.02, 0.01), e = std::hypot(0.02, 0.01, 0.005);
    struct Case {
        int mode;
        std::vector<double> parms;
    };
    const Case cases[] = {
        {1, {0.0, 5.0 / 14, 10.0 / 14, 1.0}},
        {2, {0.0, d / (d + 2 * e), (d + e) / (d + 2 * e), 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        const Sampled s(Steps, 0, 1, 3, 1e-2, 1e-4, c.mode);
        ASSERT_EQ(s.rc, 0);
        ASSERT_EQ(s.count, 4);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.parms[i], c.parms[i], 1e-15) << i;
        EXPECT_NEAR(s.length, d + 2 * e, 1e-15);
        ExpectNear3(s.At(3), {0.06, 0.01, 0}, 0.0);
        EXPECT_EQ(s.marks, nullptr);
        EXPECT_EQ(s.straight, 0);
    }
    // Inner samples all within the point tolerance of the start: the two ends, length the tolerance,
    // parameters 0 and 1 also when the ends meet and leave no chord.
    struct Ends {
        GDX_CURVE_EVALUATOR eval;
        std::initializer_list<double> end;
    };
    for (const Ends& e : {Ends{LateStep, {0.005, 0, 0}}, Ends{Wiggle, {0, 0, 0}}}) {
        for (int mode : {1, 2}) {
            const Sampled s(e.eval, 0, 1, 3, 1e-3, 1e-4, mode);
            ASSERT_EQ(s.rc, 0);
            ASSERT_EQ(s.count, 2);
            EXPECT_EQ(s.length, 1e-4);
            EXPECT_EQ(s.parms[0], 0.0);
            EXPECT_EQ(s.parms[1], 1.0);
            ExpectNear3(s.At(1), e.end, 0.0);
        }
    }
}

TEST_F(G1SamplingTest, AFullCircleIsWalkedInEqualStepsAndClosedSmoothly) {
    const Sampled s(Circle, 0, 2 * std::numbers::pi, 3, 1e-3, 1e-4, 1);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.count, 200);  // the step count of a curve longer than 1000 tolerances
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.planar, 1);
    EXPECT_EQ(s.straight, 0);
    EXPECT_NEAR(s.length, 10 * 199 * std::sin(std::numbers::pi / 199), 1e-12);  // the walk's polygon
    ExpectNear3(s.At(0), {5, 0, 0}, 1e-12);
    ExpectNear3(s.At(199), {5, 0, 0}, 1e-12);
    for (int i = 0; i < s.count; ++i) {
        EXPECT_NEAR(s.parms[i], i * 2 * std::numbers::pi / 199, 1e-13) << i;
        EXPECT_EQ(s.marks[i], 0.0) << i;
    }
}

TEST_F(G1SamplingTest, StraightRunsAreDroppedAndSharpTurnsGetExtraSamples) {
    const double tol = 1e-4;
    const Sampled s(Bend, 0, 1, 3, tol, 1e-6, 1);
    ASSERT_EQ(s.rc, 0);
    EXPECT_EQ(s.planar, 1);
    EXPECT_EQ(s.closed, 0);
    // The start and the end of the run along x (marked), five samples across the turn, the start of
    // the run along y (marked), and the end of that run at t1 (not marked).
    std::vector<double> parms = {0.0, 100 * kH}, marks = {1000 * tol, 1000 * tol};
    for (int j = 1; j <= 5; ++j) parms.push_back(100 * kH + j * (kH / 6)), marks.push_back(0.0);
    parms.insert(parms.end(), {101 * kH, 1.0});
    marks.insert(marks.end(), {1000 * tol, 0.0});
    ASSERT_EQ(s.count, static_cast<int>(parms.size()));
    for (int i = 0; i < s.count; ++i) {
        EXPECT_NEAR(s.parms[i], parms[i], 1e-15) << i;
        EXPECT_EQ(s.marks[i], marks[i]) << i;
        double q[6];
        Bend(s.parms[i], 0, q);
        ExpectNear3(s.At(i), {q[0], q[1], q[2]}, 0.0);
    }
}

TEST_F(G1SamplingTest, AnEvaluatorFailureEndsTheSamplingWithNothingHandedOut) {
    const Sampled s(Failing, 0, 1, 3, 1e-3, 1e-4, 1);
    EXPECT_EQ(s.rc, kEvalFailure);
    EXPECT_EQ(s.pts, nullptr);
    EXPECT_EQ(s.parms, nullptr);
    EXPECT_EQ(s.marks, nullptr);
    EXPECT_EQ(s.count, 0);
}

TEST_F(G1SamplingTest, AWalkThatOutgrowsItsArraysNearTheEndKeepsEverySample) {
    const Sampled s(TurnedArc, 0, 1, 3, 1e-4, 1e-6, 1);
    ASSERT_EQ(s.rc, 0);
    // 200 walk samples, 4 turns of 7 extra samples and 62 turned steps of 6, and 7 at the end.
    ASSERT_EQ(s.count, 200 + 4 * 7 + 62 * 6 + 7);
    for (int i = 0; i < s.count; ++i) {
        double q[6];
        TurnedArc(s.parms[i], 0, q);
        ExpectNear3(s.At(i), {q[0], q[1], q[2]}, 0.0);
        EXPECT_EQ(s.marks[i], 0.0) << i;
    }
    for (int j = 0; j <= 8; ++j)
        EXPECT_NEAR(s.parms[s.count - 9 + j], (198 + j / 8.0) / 199, 1e-15) << j;
}

// Extra samples before and after the steered walk sample 100, by the turn of the derivatives, the
// angle between chord and derivatives, the ratio of neighbouring chords and the length of the chord.
TEST_F(G1SamplingTest, ExtraSamplesFollowTurnsChordsAndRatios) {
    const double deg = std::numbers::pi / 180;
    struct Case {
        const char* name;
        Steer steer;
        std::vector<int> extra;  // in the steps ending at walk samples 100, 101 and 102
    };
    const Case cases[] = {
        {"plain", {100, 1, 0, 0}, {0, 0, 0}},
        {"turn over acos 0.6", {100, 1, 60 * deg, 0}, {7, 7, 0}},
        {"the same turn on a short chord", {100, 0.5, 60 * deg, 0}, {5, 7, 0}},
        {"turn over acos 0.95", {100, 1, 19 * deg, 0}, {6, 6, 0}},
        {"the same turn on a short chord", {100, 0.5, 19 * deg, 0}, {4, 6, 0}},
        {"turn under acos 0.95", {100, 1, 15 * deg, 0}, {0, 0, 0}},
        {"chord 30 degrees off both derivatives", {100, 1, 30 * deg, 30 * deg}, {6, 6, 6}},
        {"chord 20 degrees off both derivatives", {100, 1, 20 * deg, 20 * deg}, {6, 0, 6}},
        {"chord a tenth of the one before", {100, 0.1, 0, 0}, {4, 6, 0}},
        {"chord a fifth of the one before", {100, 0.2, 0, 0}, {0, 0, 0}},
        {"chord below a ten-thousandth of the one before", {100, 1e-5, 5 * deg, 0}, {0, 6, 0}},
        {"chord of 3.5 nominal chords", {100, 3.5, 0, 0}, {1, 0, 0}},
        {"chord of 5 nominal chords", {100, 5, 0, 0}, {3, 0, 0}},
        {"chord of 6.5 nominal chords", {100, 6.5, 0, 0}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_steer = c.steer;
        const Sampled s(Steered, 0, 1, 3, 1e-4, 1e-9, 1);
        ASSERT_EQ(s.rc, 0);
        ASSERT_EQ(s.count, 200 + c.extra[0] + c.extra[1] + c.extra[2]);
        for (int i = 0; i < s.count; ++i) EXPECT_EQ(s.marks[i], 0.0) << i;
        int at = 99;  // index of walk sample 99
        EXPECT_EQ(s.parms[at], 99.0 / 199);
        for (int step = 0; step < 3; ++step) {
            const int k = c.extra[step];
            for (int j = 1; j <= k; ++j)  // evenly between the walk samples
                EXPECT_NEAR(s.parms[at + j], (99 + step + j / (k + 1.0)) / 199, 1e-15) << step;
            at += k + 1;
            EXPECT_EQ(s.parms[at], (100.0 + step) / 199) << step;
        }
    }
}

// Steps of the walk: the sagitta of a circle as long as the curve, 6 tolerances instead of 9 for a
// quadratic fit of a curve out of plane, at most 1300 steps, at least 80 and 200 for curves longer
// than 100 and 1000 tolerances.
TEST_F(G1SamplingTest, TheWalkHasAsManyStepsAsTheLengthAndToleranceAsk) {
    struct Case {
        const char* name;
        GDX_CURVE_EVALUATOR eval;
        double t1;
        int p;
        double tol;
        int count;
    };
    const Case cases[] = {
        {"at most 1300", Circle, 2 * std::numbers::pi, 3, 1e-9, 1300},
        {"by the sagitta", Circle, 2 * std::numbers::pi, 3, 4.4e-5, 498},
        {"by the sagitta, out of plane", Helix, 3 * std::numbers::pi, 3, 1.34e-5, 496},
        {"out of plane and quadratic", Helix, 3 * std::numbers::pi, 2, 1.34e-5, 608},
        {"in plane and quadratic", Circle, 2 * std::numbers::pi, 2, 4.4e-5, 498},
        {"at least 80", Circle, 2 * std::numbers::pi, 3, 0.1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sampled s(c.eval, 0, c.t1, c.p, c.tol, 1e-12, 1);
        ASSERT_EQ(s.rc, 0);
        EXPECT_EQ(s.count, c.count);
    }
}

// A run stays straight only while the derivatives stay within the straightness of the run's first
// one; ends with one tangent direction are merged only when they meet.
TEST_F(G1SamplingTest, StraightRunsEndWhereTheirDirectionDrifts) {
    const double tol = 1e-5;
    const Sampled s(FlatArc, 0, 1, 3, tol, 1e-9, 1);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.count, 200);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(s.marks[i], i < 199 ? 1000 * tol : 0.0) << i;
        EXPECT_NEAR(s.parms[i], i / 199.0, 1e-15) << i;
    }
    const Sampled wave(Wave, 0, 2 * std::numbers::pi, 3, 1e-3, 1e-4, 1);
    ASSERT_EQ(wave.rc, 0);
    EXPECT_EQ(wave.closed, 0);
    ExpectNear3(wave.At(0), {0, 0, 0}, 0.0);
    ExpectNear3(wave.At(wave.count - 1), {2 * std::numbers::pi, std::sin(2 * std::numbers::pi), 0}, 0.0);
}

TEST_F(G1SamplingTest, PointsThatAreNotFiniteAreRefused) {
    struct Case {
        const char* name;
        GDX_CURVE_EVALUATOR eval;
        double t1;
    };
    const Case cases[] = {
        {"survey", NanEverywhere, 1},
        {"walk", NanInWalk, 2 * std::numbers::pi},
        {"infinite", InfInWalk, 2 * std::numbers::pi},
        {"range", Circle, HUGE_VAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sampled s(c.eval, 0, c.t1, 3, 1e-3, 1e-4, 1);
        EXPECT_EQ(s.rc, GDX_BADDATA);
        EXPECT_EQ(s.pts, nullptr);
        EXPECT_EQ(s.parms, nullptr);
        EXPECT_EQ(s.marks, nullptr);
        EXPECT_EQ(s.count, 0);
    }
}

class G1ApproximationTest : public CurveGeometryTest {
  protected:
    gdx_nurb_curve* Lock(MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        locked_.push_back(p);
        return static_cast<gdx_nurb_curve*>(e);
    }
    void TearDown() override {
        for (MDA_PTR p : locked_) mda_UnlockEntity(0, p);
        CurveGeometryTest::TearDown();
    }
    std::vector<MDA_PTR> locked_;
};

TEST_F(G1ApproximationTest, DegreesOutsideTwoToFiveAreRefused) {
    for (int p : {1, 6}) {
        MDA_PTR c = 0;
        EXPECT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Circle, 0, 1, p, 1e-3, 1e-4, 1, &c),
                  GDX_BADDATA);
        EXPECT_EQ(c, 0u);
    }
    MDA_PTR c = 0;
    EXPECT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Failing, 0, 1, 3, 1e-3, 1e-4, 1, &c),
              kEvalFailure);
    EXPECT_EQ(c, 0u);
}

// A tolerance that is not a number or below zero gives no step count to walk by: refused before
// the curve is evaluated, where it made a curve of points that are not numbers and reported success.
TEST_F(G1ApproximationTest, TolerancesThatAreNotNumbersOrNegativeAreRefused) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        double tol, ptol;
    } cases[] = {{"tolerance not a number", nan, 1e-7},
                 {"negative tolerance", -1e-3, 1e-7},
                 {"point tolerance not a number", 1e-3, nan},
                 {"negative point tolerance", 1e-3, -1e-7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Count(Helix);
        const Sampled s(Counted, 0, 6, 3, c.tol, c.ptol, 1);
        EXPECT_EQ(s.rc, GDX_BADDATA);
        EXPECT_EQ(s.pts, nullptr);
        EXPECT_EQ(s.count, 0);
        EXPECT_EQ(g_calls, 0);
        MDA_PTR h = 0;
        EXPECT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Helix, 0, 6, 3, c.tol, c.ptol, 1, &h),
                  GDX_BADDATA);
        EXPECT_EQ(h, 0u);
    }
}

// A failure at any call of the evaluator, in the sampling, the refinement of spans with too few
// samples or the closure, ends the work with the evaluator's code and enters nothing.
TEST_F(G1ApproximationTest, AnEvaluatorFailingAtAnyCallEntersNothing) {
    struct Case {
        const char* name;
        GDX_CURVE_EVALUATOR eval;
        double t1;
        int p, mode;
        double tol;
    };
    const Case cases[] = {{"corner", Bend, 1, 4, 2, 1e-5}, {"closed", Circle, 2 * std::numbers::pi, 3, 1, 1e-3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Count(c.eval);
        const Sampled sampled(Counted, 0, c.t1, c.p, c.tol, 1e-7, c.mode);
        ASSERT_EQ(sampled.rc, 0);
        const int sampler_calls = g_calls;
        MDA_PTR h = 0;
        Count(c.eval);
        ASSERT_EQ(
            gdx_ApproxG1CurveWithG1Nurb(0, model_, Counted, 0, c.t1, c.p, c.tol, 1e-7, c.mode, &h),
            0);
        Lock(h);
        const int calls = g_calls;
        EXPECT_GT(calls, sampler_calls);  // the refinement or the closure evaluates too
        // Survey, first and a middle walk step, the last sampling call, then every later call.
        std::vector<int> at = {1, 8, 16, 17, sampler_calls / 2, sampler_calls};
        for (int f = sampler_calls + 1; f <= calls; ++f) at.push_back(f);
        for (int f : at) {
            Count(c.eval, f);
            MDA_PTR none = 0;
            ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Counted, 0, c.t1, c.p, c.tol,
                                                  1e-7, c.mode, &none),
                      kEvalFailure)
                << "call " << f;
            EXPECT_EQ(none, 0u);
        }
        // Points that are not finite where a span is refined are refused as well.
        if (c.mode == 2) {
            Count(c.eval, 0, sampler_calls);
            MDA_PTR none = 0;
            EXPECT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Counted, 0, c.t1, c.p, c.tol,
                                                  1e-7, c.mode, &none),
                      GDX_BADDATA);
            EXPECT_EQ(none, 0u);
        }
    }
}

// Samples on one spot have one chord length: refused by chord length, approximated by parameter.
TEST_F(G1ApproximationTest, ACurveStandingStillIsRefusedByChordLength) {
    for (int p : {2, 3, 5}) {
        SCOPED_TRACE("degree " + std::to_string(p));
        MDA_PTR h = 0;
        EXPECT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Pause, 0, 2 * std::numbers::pi + 1, p, 1e-4, 1e-7, 2, &h),
                  GDX_BADDATA);
        EXPECT_EQ(h, 0u);
        ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Pause, 0, 2 * std::numbers::pi + 1, p, 1e-4, 1e-7, 1, &h),
                  0);
        Lock(h);
    }
}

TEST_F(G1ApproximationTest, PointsAndLinesBecomeTheirSimpleCurves) {
    MDA_PTR p = 0, l = 0, m = 0;
    ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Still, 0, 1, 3, 1e-3, 1e-4, 1, &p), 0);
    const gdx_nurb_curve* point = Lock(p);
    EXPECT_EQ(point->type, GDX_NURB_POINT);
    ExpectNear3(point->ctrl_pts, {1, 2, 3}, 0.0);
    ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, FlatSegment, 0, 1, 3, 1e-3, 1e-4, 1, &l), 0);
    const gdx_nurb_curve* line = Lock(l);
    EXPECT_EQ(line->type, GDX_NURB_LINE);
    EXPECT_EQ(line->degree, 1);
    ExpectNear3(line->ctrl_pts, {1, 0, 0}, 0.0);
    ExpectNear3(line->ctrl_pts + 4, {3, -1, 0}, 0.0);
    // No longer than the point tolerance: a line between the ends as well.
    ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, LateStep, 0, 1, 3, 1e-3, 1e-4, 1, &m), 0);
    const gdx_nurb_curve* tiny = Lock(m);
    EXPECT_EQ(tiny->type, GDX_NURB_LINE);
    ExpectNear3(tiny->ctrl_pts, {0, 0, 0}, 0.0);
    ExpectNear3(tiny->ctrl_pts + 4, {0.005, 0, 0}, 0.0);
    // The same with a point tolerance of zero: its two samples apart are a line too, not a point.
    MDA_PTR z = 0;
    ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, LateStep, 0, 1, 3, 1e-3, 0.0, 1, &z), 0);
    const gdx_nurb_curve* step = Lock(z);
    EXPECT_EQ(step->type, GDX_NURB_LINE);
    ASSERT_EQ(step->num_of_ctrl_pts, 2);
    ExpectNear3(step->ctrl_pts, {0, 0, 0}, 0.0);
    ExpectNear3(step->ctrl_pts + 4, {0.005, 0, 0}, 0.0);
}

TEST_F(G1ApproximationTest, ShortCurvesGetOneSegmentOrOneInteriorKnot) {
    struct Case {
        int p;
        std::vector<double> knots;
    };
    const Case cases[] = {
        {3, {0, 0, 0, 0, 1, 1, 1, 1}},            // p + 1 samples: one Bezier segment
        {2, {0, 0, 0, 15.0 / 28, 1, 1, 1}},       // p + 2: the inner parameters' average
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("degree " + std::to_string(c.p));
        MDA_PTR h = 0;
        ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, Steps, 0, 1, c.p, 1e-2, 1e-4, 1, &h), 0);
        const gdx_nurb_curve* r = Lock(h);
        EXPECT_EQ(r->degree, c.p);
        EXPECT_EQ(std::vector<double>(r->knots, r->knots + r->num_of_knots), c.knots);
        const double at[4] = {0, 5.0 / 14, 10.0 / 14, 1};
        for (int i = 0; i < 4; ++i) {
            double q[3], s[6];
            gdx__EvalNurbCurveDerivs(0, r, at[i], 0, q);
            Steps(at[i], 0, s);
            ExpectNear3(q, {s[0], s[1], s[2]}, 1e-15);
        }
    }
}

// Every interior knot joins with one tangent direction; the curve and the evaluator's curve lie
// within the tolerance of each other.
struct General {
    const char* name;
    GDX_CURVE_EVALUATOR eval;
    double t0, t1;
    int p, mode;
    double tol;
    double seam;  // closed: the bound on 1 - cosine of the end tangents; 0 when open
    bool corner;  // the turn is kept as a joint of multiplicity p
};

TEST_F(G1ApproximationTest, CurvesAreApproximatedWithinTheToleranceAndG1) {
    const General cases[] = {
        {"circle", Circle, 0, 2 * std::numbers::pi, 3, 1, 1e-3, 1e-13, false},
        {"circle, chord length", Circle, 0, 2 * std::numbers::pi, 2, 2, 1e-4, 1e-9, false},
        {"limacon from an unremarkable point", Limacon, 0.3, 0.3 + 2 * std::numbers::pi, 3, 1, 1e-4, 1e-13, false},
        {"helix", Helix, 0, 3 * std::numbers::pi, 2, 1, 1e-4, 0, false},
        {"helix, degree 5", Helix, 0, 3 * std::numbers::pi, 5, 2, 1e-5, 0, false},
        {"ellipse arc", Ellipse, 2, 5, 3, 1, 1e-5, 0, false},
        {"straight runs with a turn", Bend, 0, 1, 3, 1, 1e-5, 0, false},
        {"the turn by chord length", Bend, 0, 1, 4, 2, 1e-5, 0, true},
    };
    for (const General& c : cases) {
        SCOPED_TRACE(c.name);
        MDA_PTR h = 0;
        ASSERT_EQ(gdx_ApproxG1CurveWithG1Nurb(0, model_, c.eval, c.t0, c.t1, c.p, c.tol, 1e-7,
                                              c.mode, &h),
                  0);
        const gdx_nurb_curve* r = Lock(h);
        EXPECT_EQ(r->degree, c.p);
        EXPECT_EQ(r->rational, 0);
        EXPECT_EQ(r->bounds[0], 0.0);
        EXPECT_EQ(r->bounds[1], 1.0);

        const SampledCurve fit([r](double t, double* q) { gdx__EvalNurbCurveDerivs(0, r, t, 0, q); },
                               {{0.0, 1.0}}, 1500);
        const SampledCurve orig(
            [&c](double t, double* q) {
                double d[6];
                c.eval(t, 0, d);
                q[0] = d[0], q[1] = d[1], q[2] = d[2];
            },
            {{c.t0, c.t1}}, 1500);
        double worst = 0.0;
        for (const auto& q : orig.points()) worst = std::max(worst, fit.Distance(q.data()));
        for (const auto& q : fit.points()) worst = std::max(worst, orig.Distance(q.data()));
        EXPECT_LE(worst, c.tol);

        int interior = 0, corners = 0;
        for (int j = r->degree + 1; j < r->num_of_ctrl_pts; ++j) {
            if (r->knots[j] == r->knots[j - 1]) continue;
            ++interior;
            int mult = 1;
            while (r->knots[j + mult] == r->knots[j]) ++mult;
            corners += mult == r->degree;
            double left[6], right[6];
            gdx__EvalNurbCurveDerivs(GDX_EVAL_LEFT, r, r->knots[j], 1, left);
            gdx__EvalNurbCurveDerivs(0, r, r->knots[j], 1, right);
            EXPECT_GE(mth_CosineTwoVectors(left + 3, right + 3, 3), 1.0 - 1e-12)
                << "knot " << r->knots[j];
        }
        EXPECT_GT(interior, 0);
        if (c.corner) {
            EXPECT_GT(corners, 0) << "a joint of full multiplicity";
        }
        // Start and end meet with one tangent direction (the last reduction may move the legs at
        // the ends a little; without the seam's repair they stay 1e-11 apart).
        if (c.seam > 0.0) {
            double a[6], b[6];
            gdx__EvalNurbCurveDerivs(0, r, 0.0, 1, a);
            gdx__EvalNurbCurveDerivs(0, r, 1.0, 1, b);
            EXPECT_EQ(mth_GetDistance(3, a, b), 0.0);
            EXPECT_GE(mth_CosineTwoVectors(a + 3, b + 3, 3), 1.0 - c.seam);
        }
    }
}

}  // namespace
