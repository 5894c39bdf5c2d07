// Pieces of power-series splines and of conics walked into points: by the chord tolerance from a
// degree's share of the piece, or by a count per segment (an ellipse by quarter turns).
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

class CoefficientWalkTest : public TessellationTest {
  protected:
    // Walks the piece after writing its start point as the caller does; returns the points added.
    static int Walk(const double* coefs, int degree, double t0, double t1, int kind) {
        gdx_approx_data* ws = gdx__ApproxData;
        double P[3];
        gdx__EvalCoef(coefs, degree, t0, P, kind);
        EXPECT_EQ(gdx__AddApproxPointCurvParm(P, 0.0, t0, t0, t1), 0);
        const int before = ws->num_of_pnts;
        const double range[2] = {t0, t1};
        EXPECT_EQ(gdx__ApproxParmCoef(coefs, degree, t0, t1, 0.0, range, kind), 0);
        return ws->num_of_pnts - before;
    }
};

TEST_F(CoefficientWalkTest, ChordWalkKeepsEveryChordAndItsEnds) {
    const double line[] = {0, 2, 1, 0, 0, 0};  // x = 2t, y = 1
    const double cubic[] = {0, 1, 0, 0, 0, 0, 3, -2, 0, 0, 0, 0};
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        EXPECT_EQ(Walk(line, 1, 0.0, 1.0, 0), 1);  // the start rewritten, then the end
        EXPECT_EQ(ws->num_of_pnts, 2);
        EXPECT_EQ(ws->point(1)[0], 2.0);
        gdx__FreeApprox();
    }
    for (const double tol : {1e-2, 1e-5}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
        Walk(cubic, 3, 0.0, 1.0, 0);
        EXPECT_EQ(ws->parm(ws->num_of_pnts - 1)[0], 1.0);
        double worst = 0.0;
        for (int i = 0; i + 1 < ws->num_of_pnts; ++i)
            for (int m = 1; m < 32; ++m) {
                const double t = ws->parm(i)[0] + (ws->parm(i + 1)[0] - ws->parm(i)[0]) * m / 32.0;
                double q[3];
                gdx__EvalCoef(cubic, 3, t, q, 0);
                worst = std::max(worst, SegmentDistance(ws->point(i), ws->point(i + 1), q));
            }
        EXPECT_LE(worst, tol) << tol;
        gdx__FreeApprox();
    }
    Push(GDX_APPROX_CHORD, 1e-3);
    const double range[2] = {0.0, 1.0};
    EXPECT_EQ(gdx__ApproxParmCoef(cubic, 3, 0.5, 0.5 + 1e-14, 0.0, range, 0), 0);
}

TEST_F(CoefficientWalkTest, StepsBelowTheParameterPrecisionEndTheWalk) {
    // A cubic's third of one unit in the last place of 1e17 adds nothing to the parameter.
    const double line[] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double t0 = 1e17, t1 = std::nextafter(t0, 2e17);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    Walk(line, 3, t0, t1, 0);
    EXPECT_EQ(ws->point(ws->num_of_pnts - 1)[0], t1);
    const double N[3] = {0, 0, 1}, range[2] = {t0, t1};
    // The offset walk ends too: where its chord test cannot be decided at this size, it says so.
    for (const double end : {t1, std::nan("")}) {
        const KXX_CODE rc = gdx__ApproxOffParmCoef(line, 3, N, 1.0, t0, end, 0.0, range, 0);
        EXPECT_TRUE(rc == 0 || rc == GDX_NOCONVERGE) << rc;
    }
}

TEST_F(CoefficientWalkTest, CountWalkGivesAnEllipseItsQuarterTurns) {
    const double ellipse[] = {2, 1, 0, 0, 0};
    struct Case {
        double sweep;
        int added;
    };
    const double a = gdx_Tol(ANGLE_TOL);
    for (const Case c : {Case{2.0 * std::numbers::pi, 36}, Case{std::numbers::pi / 2, 9}, Case{std::numbers::pi / 2 + 2 * a, 18}, Case{std::numbers::pi, 18}}) {
        gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 1e-3, 10);
        EXPECT_EQ(Walk(ellipse, 2, 0.0, c.sweep, GDX_ELLIPSE), c.added) << c.sweep;
        double end[3];
        gdx__EvalCoef(ellipse, 2, c.sweep, end, GDX_ELLIPSE);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(ws->point(ws->num_of_pnts - 1)[k], end[k]);
        gdx__FreeApprox();
    }
}
}  // namespace
