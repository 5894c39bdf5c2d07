// Conics and arcs recognised in NURBS form, their Bezier-arc parameters, and near misses refused.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class ConicRecognitionTest : public CurveGeometryTest {
  protected:
    // Every point of `made` lies on `nurbs` and both share their ends.
    void ExpectSameCurve(MDA_PTR made, MDA_PTR nurbs) {
        for (int i = 0; i <= 50; ++i) {
            double p[3], foot[3], parm;
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, made, i / 50.0, 0, p), 0);
            ASSERT_EQ(gdx_ProjectPointCurve(GDX_PROJ_COARSE, nurbs, p, 0, 20, foot, &parm), 0);
            EXPECT_LT(std::sqrt(mth_GetSquaredDistance(3, p, foot)), 1e-9) << i;
        }
        for (double e : {0.0, 1.0}) {
            double p[3], q[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, made, e, 0, p), 0);
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, nurbs, e, 0, q), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-9) << e;
        }
    }
};

TEST_F(ConicRecognitionTest, BezierArcParameters) {
    double C[3], X[3], Y[3], s1 = 0, s2 = 0, st = 0, en = 0;
    const double quarter[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    gdx__BezierConicToStep(quarter, 0.5, C, X, Y, &s1, &s2, &st, &en);
    EXPECT_NEAR(C[0], 0, 1e-15);
    EXPECT_NEAR(C[1], 0, 1e-15);
    EXPECT_NEAR(s1, 1, 1e-15);
    EXPECT_NEAR(s2, 1, 1e-15);
    EXPECT_NEAR(X[0], 1, 1e-15);
    EXPECT_NEAR(Y[1], 1, 1e-15);
    EXPECT_EQ(st, 0.0);
    EXPECT_NEAR(en, std::numbers::pi / 2, 1e-15);
    // Small arcs keep unit axes: the frame comes from directions, not from lengths that vanish
    // with the radius cubed.
    for (const double r : {1e-4, 2e-5, 1e-6}) {
        SCOPED_TRACE(r);
        const double small[9] = {r, 0, 0, r, r, 0, 0, r, 0};
        gdx__BezierConicToStep(small, 0.5, C, X, Y, &s1, &s2, &st, &en);
        EXPECT_NEAR(s1, r, 1e-15 * r);
        EXPECT_NEAR(X[0], 1, 1e-15);
        EXPECT_NEAR(Y[1], 1, 1e-15);
        EXPECT_NEAR(en, std::numbers::pi / 2, 1e-14);
    }
    // Parabola x = 1 + 0.25 t^2, y = 2 + 0.5 t from -1 to 2: its Bezier points.
    const double par[9] = {1.25, 1.5, 0, 1 + 0.25 * -2, 2 + 0.5 * 0.5, 0, 2, 3, 0};
    gdx__BezierConicToStep(par, 0.25, C, X, Y, &s1, &s2, &st, &en);
    EXPECT_NEAR(C[0], 1, 1e-14);
    EXPECT_NEAR(C[1], 2, 1e-14);
    EXPECT_NEAR(X[0], 1, 1e-14);
    EXPECT_NEAR(s1, 0.25, 1e-14);
    EXPECT_NEAR(st, -1, 1e-14);
    EXPECT_NEAR(en, 2, 1e-14);
}

TEST_F(ConicRecognitionTest, ArcsAreFoundInTheirNurbsForms) {
    const struct {
        double a0, a1;
    } cases[] = {{0, std::numbers::pi / 2}, {0.3, 0.3 + std::numbers::pi}, {1, 1 + 1.6 * std::numbers::pi}, {0.5, 0.5 + 2 * std::numbers::pi}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a1);
        const MDA_PTR nurbs = NurbsOf(Arc(2, -1, 0, 3, c.a0, c.a1));
        GDX_OUT out{};
        ASSERT_EQ(gdx__NurbCurveToArc(GDX_CONVERT_ENTER, model_, nurbs, &out), 0);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
        const auto* arc = static_cast<gdx_arc*>(e);
        EXPECT_NEAR(arc->radius, 3, 1e-12);
        EXPECT_NEAR(arc->center[0], 2, 1e-12);
        EXPECT_NEAR(arc->center[1], -1, 1e-12);
        EXPECT_NEAR(arc->end_angle - arc->start_angle, c.a1 - c.a0, 1e-9);
        mda_UnlockEntity(0, out.db_ptr);
        ExpectSameCurve(out.db_ptr, nurbs);
    }
}

TEST_F(ConicRecognitionTest, ShortArcsKeepTheirEnds) {
    // A few thousandths of a radian: the angles must not lose half their digits.
    for (double a0 : {0.0, 1.0, -2.5}) {
        for (double sweep : {3e-3, 1e-3}) {
            SCOPED_TRACE(a0 + sweep);
            const MDA_PTR nurbs = NurbsOf(Arc(1, -2, 0, 3, a0, a0 + sweep));
            GDX_OUT out{};
            ASSERT_EQ(gdx__NurbCurveToArc(GDX_CONVERT_ENTER, model_, nurbs, &out), 0);
            for (double e : {0.0, 0.5, 1.0}) {
                double p[3], q[3];
                ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, out.db_ptr, e, 0, p), 0);
                ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, nurbs, e, 0, q), 0);
                EXPECT_LT(std::sqrt(mth_GetSquaredDistance(3, p, q)), 1e-4) << e;
            }
        }
    }
}

TEST_F(ConicRecognitionTest, ConicsAreFoundInTheirNurbsForms) {
    const struct {
        char kind;
        std::vector<double> k;
        double t0, t1, angle;
    } cases[] = {{GDX_ELLIPSE, {3, 1, 0.5, -1, 0}, 0.2, 1.0, 0},
                 {GDX_ELLIPSE, {3, 1, 0.5, -1, 0}, 0.2, 0.2 + 1.5 * std::numbers::pi, 0.4},
                 {GDX_PARABOLA, {1, 2, 0.5, 0, 0}, -1, 2, 0},
                 {GDX_HYPERBOLA, {2, 1.5, 0.5, -1, 0}, -1.0, 0.6, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const MDA_PTR nurbs = NurbsOf(Conic(c.kind, c.k, c.t0, c.t1, c.angle));
        GDX_OUT out{};
        int cls = -1;
        ASSERT_EQ(gdx__NurbCurveToConic(GDX_CONVERT_ENTER, model_, nurbs, &cls, &out), 0);
        EXPECT_EQ(cls, c.kind);
        ExpectSameCurve(out.db_ptr, nurbs);
    }
}

TEST_F(ConicRecognitionTest, NearMissesAndOtherClassesAreRefused) {
    GDX_OUT out{};
    int cls = -1;
    // A circle with one middle point moved by 0.01 is no arc.
    const MDA_PTR circle = NurbsOf(Arc(0, 0, 0, 1, 0, std::numbers::pi));
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, circle, &e), 0);
    static_cast<gdx_nurb_curve*>(e)->ctrl_pts[4] += 0.01;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, circle);
    EXPECT_EQ(gdx__NurbCurveToArc(0, model_, circle, &out), GDX_NURBNOTARC);
    // Two spans on different parabolas; a line; a point; a cubic; a circle asked as a conic.
    const struct {
        MDA_PTR curve;
        int cls;
    } cases[] = {
        {Nurbs(2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 3, 0, 1}), 0},
        {Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 1}), 5},
        {Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1e-4, 0, 0, 1, 2e-4, 0, 0, 1}), 6},
        {Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1, 2, -1, 0, 1, 3, 0, 0, 1}), 0},
        {NurbsOf(Arc(0, 0, 0, 1, 0, 1)), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(gdx__NurbCurveToConic(0, model_, c.curve, &cls, &out), GDX_INVALIDNURBCONIC);
        EXPECT_EQ(cls, c.cls);
    }
}

}  // namespace

namespace {
// A conic segment whose parameter runs unevenly along it (a middle weight away from one) is
// recognised, whatever the jitter of its samples: each sample's foot on the fitted segment is
// searched from the sample's share of the chord lengths, which the few Newton steps allowed
// then reach.
TEST_F(ConicRecognitionTest, UnevenlyParameterisedSegmentsAreFitted) {
    for (const double w : {0.5, 0.7, 1.5}) {
        SCOPED_TRACE(w);
        const MDA_PTR c = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, w, w, 0, w, 2, 0, 0, 1});
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
            std::srand(seed);
            int flag = -1;
            double cps[9], weight = 0;
            ASSERT_EQ(
                gdx__CurveSegmentToBezierConic(0, c, 0.0, 1.0, 1e-9, 1e-7, &flag, cps, &weight), 0);
            EXPECT_EQ(flag, 1) << "seed " << seed;
            EXPECT_NEAR(weight, w, 1e-9 * w) << "seed " << seed;
        }
    }
}
}  // namespace
