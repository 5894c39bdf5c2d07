// Runs of NURBS evaluations on one knot span are served from the span's polynomial: they agree
// with the basis-function form, and a curve changed in place is never answered from stale data.
#include <cfloat>
#include <cstring>
#include <optional>
#include <random>
#include <thread>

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

// Inside a run of one curve its checked spans are served without the key: the points are those
// of the same evaluations without the run, bit for bit, also where another curve's evaluations
// refill the cache in between; once the run ends a change in place is seen again.
TEST_F(NurbsSpanCacheTest, ARunGivesWhatLoneEvaluationsGiveAndEndsItsTrust) {
    gdx_nurb_curve* c = RandomCurve(3, 12, true);
    gdx_nurb_curve* d = RandomCurve(4, 12, false);
    gdx_nurb_curve* other = RandomCurve(2, 5, false);
    std::vector<std::pair<const gdx_nurb_curve*, double>> calls;
    for (int i = 0; i <= 400; ++i) {
        calls.push_back({c, c->bounds[0] + (c->bounds[1] - c->bounds[0]) * i / 400});
        if (i % 37 == 0) calls.push_back({d, d->bounds[0] + (d->bounds[1] - d->bounds[0]) * i / 400});
        if (i % 53 == 0) calls.push_back({c, c->knots[c->degree + i % 7]});  // on a knot
    }
    // Marked 0: no run; 1: one run of c; 2: that run with runs of c and of d opened and closed
    // inside it every few calls.
    const auto run = [&](int marked) {
        double scratch[3];
        for (double t : {0.1, 0.2}) gdx__EvalNurbCurveDerivs(0, other, t, 0, scratch);
        std::optional<GdxNurbCurveRun> mark, inner;
        if (marked > 0) mark.emplace(c);
        std::vector<double> out(3 * calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (marked == 2 && i % 5 == 0) {
                inner.reset();
                inner.emplace(i % 15 == 0 ? d : c);
            }
            EXPECT_EQ(gdx__EvalNurbCurveDerivs(i % 2 ? GDX_EVAL_LEFT : 0, calls[i].first,
                                               calls[i].second, 0, &out[3 * i]),
                      0);
        }
        return out;
    };
    const std::vector<double> lone = run(0), in_run = run(1), nested = run(2);
    ASSERT_EQ(std::memcmp(lone.data(), in_run.data(), sizeof(double) * lone.size()), 0);
    ASSERT_EQ(std::memcmp(lone.data(), nested.data(), sizeof(double) * lone.size()), 0);

    double der[3], want[3];
    {
        const GdxNurbCurveRun mark(c);
        {
            const GdxNurbCurveRun again(c);  // a run of the same curve inside ends nothing
            for (double t : {2.1, 2.2}) ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, der), 0);
        }
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, 2.3, 0, der), 0);
    }
    // A run of another curve on the same knots, checked on the same span inside the run of c:
    // once it ends, c is not served that curve's span.
    gdx_nurb_curve* twin = RandomCurve(3, 12, true);
    for (int i = 0; i < 12; ++i) twin->ctrl_pts[4 * i] += twin->ctrl_pts[4 * i + 3];
    {
        const GdxNurbCurveRun mark(c);
        for (double t : {2.1, 2.2}) ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, der), 0);
        {
            const GdxNurbCurveRun inner(twin);
            for (double t : {2.1, 2.2}) ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, twin, t, 0, der), 0);
        }
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, 2.15, 0, der), 0);
        ByBasis(c, 2.15, 0, want);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(der[i], want[i], 1e-11);
    }
    mda_FreeEntity(0, twin);
    const int s = gdx__FindKnot(0, c->knots, c->num_of_knots, c->order, 2.4);
    c->ctrl_pts[4 * (s - 1)] += 0.5;
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, 2.4, 0, der), 0);
    ByBasis(c, 2.4, 0, want);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(der[i], want[i], 1e-11);
    for (gdx_nurb_curve* e : {c, d, other}) mda_FreeEntity(0, e);
}

TEST_F(NurbsSpanCacheTest, ThreadsEvaluatingTheirOwnCurvesDoNotShareACache) {
    // Each thread runs sequential evaluations on its own curve; a cache shared between them would
    // be filled by one thread while another reads it.
    constexpr int kThreads = 4, kSteps = 20000;
    std::vector<gdx_nurb_curve*> curves;
    std::vector<std::vector<double>> want(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        curves.push_back(RandomCurve(3 + i % 2, 30 + i, i % 2 == 1));
        gdx_nurb_curve* c = curves.back();
        for (int j = 0; j <= kSteps; ++j) {
            double w[3];
            ByBasis(c, c->bounds[0] + (c->bounds[1] - c->bounds[0]) * j / kSteps, 0, w);
            want[i].insert(want[i].end(), w, w + 3);
        }
    }
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> pool;
    for (int i = 0; i < kThreads; ++i)
        pool.emplace_back([&, i] {
            const gdx_nurb_curve* c = curves[i];
            for (int j = 0; j <= kSteps; ++j) {
                double got[3];
                const double t = c->bounds[0] + (c->bounds[1] - c->bounds[0]) * j / kSteps;
                if (gdx__EvalNurbCurveDerivs(0, c, t, 0, got) != 0) ++wrong[i];
                for (int q = 0; q < 3; ++q)
                    if (!(std::fabs(got[q] - want[i][3 * j + q]) <= 1e-11)) ++wrong[i];
            }
        });
    for (std::thread& t : pool) t.join();
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(wrong[i], 0) << "thread " << i;
    for (gdx_nurb_curve* c : curves) mda_FreeEntity(0, c);
}

// A point is a function of the curve and the parameter: the same curve, copied to another address,
// evaluated fresh, after a run on one span, or after other curves, gives the same bits.
TEST_F(NurbsSpanCacheTest, AnEvaluationDependsOnTheCurveAndTheParameterOnly) {
    gdx_nurb_curve* c = RandomCurve(3, 12, true);
    gdx_nurb_curve* other = RandomCurve(3, 12, false);
    const double a = c->bounds[0], b = c->bounds[1];
    std::vector<double> ts;
    for (int i = 0; i <= 200; ++i) ts.push_back(a + (b - a) * i / 200);
    const auto lone = [&](const gdx_nurb_curve* e, double t) {  // each after another curve's point
        std::vector<double> der(9), scratch(3);
        EXPECT_EQ(gdx__EvalNurbCurveDerivs(0, other, other->bounds[0], 0, scratch.data()), 0);
        EXPECT_EQ(gdx__EvalNurbCurveDerivs(0, e, t, 2, der.data()), 0);
        return der;
    };
    std::vector<std::vector<double>> want;
    for (double t : ts) want.push_back(lone(c, t));
    // The same curve (made from the same numbers) at another address, in a row of evaluations on
    // each span in turn.
    gdx_nurb_curve* copy = RandomCurve(3, 12, true);
    ASSERT_NE(copy, c);
    for (std::size_t i = 0; i < ts.size(); ++i) {
        std::vector<double> got(9);
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, copy, ts[i], 2, got.data()), 0);
        EXPECT_EQ(std::memcmp(got.data(), want[i].data(), sizeof(double) * 9), 0) << "t " << ts[i];
    }
    // The same points taken scattered over the spans, each evaluation on another span than the one
    // before.
    for (std::size_t j = 0; j < ts.size(); ++j) {
        const std::size_t i = (j * 67) % ts.size();
        std::vector<double> got(9);
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, copy, ts[i], 2, got.data()), 0);
        EXPECT_EQ(std::memcmp(got.data(), want[i].data(), sizeof(double) * 9), 0) << "scattered, t " << ts[i];
    }
    // A curve freed and another made, possibly at its address: served its own span.
    mda_FreeEntity(0, copy);
    gdx_nurb_curve* next = RandomCurve(3, 12, false);
    for (std::size_t i = 0; i < ts.size(); ++i) {
        std::vector<double> got(9), basis(9);
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, next, ts[i], 0, got.data()), 0);
        ByBasis(next, ts[i], 0, basis.data());
        for (int q = 0; q < 3; ++q) EXPECT_NEAR(got[q], basis[q], 1e-11);
    }
    for (gdx_nurb_curve* e : {c, other, next}) mda_FreeEntity(0, e);
}

// Far from the origin and on short spans the span's sums keep the basis form's relative accuracy.
TEST_F(NurbsSpanCacheTest, FarFromTheOriginAndOnShortSpansTheCacheKeepsRelativeAccuracy) {
    struct Case {
        int degree;
        double offset, span, amplitude;
        bool rational;
    };
    for (const Case& k :
         {Case{3, 1e4, 1e-3, 1.0, false}, Case{5, 1e6, 1.0, 1e-3, false},
          Case{7, 0.0, 1e-4, 1.0, true}, Case{9, 1e3, 1.0, 1.0, false}, Case{9, 0.0, 1e3, 1.0, true}}) {
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> coord(-1, 1), weight(0.5, 2.0);
        const int p = k.degree, n = 3 * p;
        std::vector<double> knots(p + 1, 0.0);
        for (int i = 1; i < n - p; ++i) knots.push_back(i * k.span);
        knots.insert(knots.end(), p + 1, (n - p) * k.span);
        std::vector<double> cw;
        for (int i = 0; i < n; ++i)
            cw.insert(cw.end(), {k.offset + k.amplitude * coord(rng), k.amplitude * coord(rng),
                                 k.amplitude * coord(rng), k.rational ? weight(rng) : 1.0});
        gdx_nurb_curve* c = NurbsInMemory(p, knots, cw);
        constexpr int kSteps = 3000, nder = 2;
        std::vector<double> want(9 * (kSteps + 1));
        const auto at = [&](int i) {
            return c->bounds[0] + (c->bounds[1] - c->bounds[0]) * i / kSteps;
        };
        for (int i = 0; i <= kSteps; ++i) ByBasis(c, at(i), nder, &want[9 * i]);
        for (int i = 0; i <= kSteps; ++i) {
            double got[9];
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, at(i), nder, got), 0);
            const double* w = &want[9 * i];
            for (int e = 0; e < 3 * (nder + 1); ++e) {
                const int kk = e / 3;
                // A k-th derivative is differences of points of the curve's size over spans to the
                // k: neither form holds it closer than the points' rounding over span^k.
                const double size = std::fabs(k.offset) + k.amplitude;
                const double scale =
                    std::max({std::fabs(w[3 * kk]), std::fabs(w[3 * kk + 1]), std::fabs(w[3 * kk + 2])});
                const double tol = std::max(1e-12 * scale, 4 * DBL_EPSILON * size * std::pow(p / k.span, kk));
                ASSERT_NEAR(got[e], w[e], tol)
                    << "degree " << p << " offset " << k.offset << " span " << k.span << " t "
                    << at(i) << " entry " << e;
            }
        }
        mda_FreeEntity(0, c);
    }
}
