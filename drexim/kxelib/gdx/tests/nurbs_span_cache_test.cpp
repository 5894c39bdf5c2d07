// Runs of NURBS evaluations on one knot span are served from the span's polynomial: they agree
// with the basis-function form, and a curve changed in place is never answered from stale data.
#include <random>

#include "curve_fixture.h"

namespace {

// Point and derivatives from the basis functions and the quotient rule, without the evaluator.
void ByBasis(const gdx_nurb_curve* c, double t, int nder, double* der) {
    const int p = c->degree;
    const int s = gdx__FindKnot(0, c->knots, c->num_of_knots, c->order, t);
    double rows[4 * GDX_MAX_ORDER];
    ASSERT_EQ(gdx__DifferentiateBsplineFuncts(c->knots, s, p, t, nder, rows), 0);
    double w[4] = {};
    for (int k = 0; k <= nder; ++k)
        for (int c3 = 0; c3 < 4; ++c3) {
            double sum = 0.0;
            for (int r = 0; r <= p; ++r)
                sum += rows[k * (p + 1) + r] * c->ctrl_pts[4 * (s - p + r) + c3];
            if (c3 < 3)
                der[3 * k + c3] = sum;
            else
                w[k] = sum;
        }
    gdx__NurbCurvRatDerivs(der, w, nder, 0, der);
}

}  // namespace

class NurbsSpanCacheTest : public CurveTest {
  protected:
    gdx_nurb_curve* RandomCurve(int degree, int points, bool rational) {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> coord(-10, 10), weight(0.5, 2.0);
        std::vector<double> knots(degree + 1, 0.0);
        for (int i = 1; i < points - degree; ++i) knots.push_back(i + 0.25 * (i % 3));
        knots.insert(knots.end(), degree + 1, knots.back() + 1.0);
        std::vector<double> cw;
        for (int i = 0; i < points; ++i)
            cw.insert(cw.end(), {coord(rng), coord(rng), coord(rng), rational ? weight(rng) : 1.0});
        return NurbsInMemory(degree, knots, cw);
    }
};

TEST_F(NurbsSpanCacheTest, SequentialAndScatteredEvaluationsAgreeWithTheBasisForm) {
    struct Case {
        int degree;
        bool rational;
    };
    for (const Case& k : {Case{1, false}, Case{2, true}, Case{3, false}, Case{3, true},
                          Case{5, true}, Case{9, false}, Case{11, true}}) {
        gdx_nurb_curve* c = RandomCurve(k.degree, 40, k.rational);
        const double a = c->bounds[0], b = c->bounds[1];
        std::vector<double> ts;
        for (int i = 0; i <= 4000; ++i) ts.push_back(a + (b - a) * i / 4000);
        std::vector<double> shuffled(ts);
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
        ts.insert(ts.end(), shuffled.begin(), shuffled.end());
        const int nder = std::min(k.degree, 2);
        for (double t : ts) {
            double got[9], want[9];
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, nder, got), 0);
            ByBasis(c, t, nder, want);
            for (int i = 0; i < 3 * (nder + 1); ++i) {
                const int kk = i / 3;
                const double scale =
                    std::max({1.0, std::fabs(want[3 * kk]), std::fabs(want[3 * kk + 1]),
                              std::fabs(want[3 * kk + 2])});
                ASSERT_NEAR(got[i], want[i], 1e-12 * scale)
                    << "degree " << k.degree << " t " << t << " entry " << i;
            }
        }
        mda_FreeEntity(0, c);
    }
}

TEST_F(NurbsSpanCacheTest, ACurveChangedInPlaceIsEvaluatedAnew) {
    gdx_nurb_curve* c = RandomCurve(3, 12, true);
    double der[3];
    for (double t : {2.1, 2.2, 2.3}) ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, der), 0);
    // The span of 2.4 is now cached; move one of its control points and one of its knots.
    const int s = gdx__FindKnot(0, c->knots, c->num_of_knots, c->order, 2.4);
    for (int change = 0; change < 2; ++change) {
        if (change == 0)
            c->ctrl_pts[4 * (s - 1)] += 0.5;
        else
            c->knots[s + 2] += 0.125;
        double want[3];
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, 2.4, 0, der), 0);
        ByBasis(c, 2.4, 0, want);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(der[i], want[i], 1e-12 * 10) << change;
    }
    // Evaluations of another curve in between do not disturb either.
    gdx_nurb_curve* d = RandomCurve(3, 12, false);
    for (double t : {2.4, 2.45, 2.5}) {
        double want[3];
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, d, t, 0, der), 0);
        ByBasis(d, t, 0, want);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(der[i], want[i], 1e-11);
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, der), 0);
        ByBasis(c, t, 0, want);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(der[i], want[i], 1e-11);
    }
    mda_FreeEntity(0, c);
    mda_FreeEntity(0, d);
}
