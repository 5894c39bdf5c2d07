// Point and first two derivatives of a cubic NURBS curve with 1,000 control points at 100,000
// parameters, against the reference library's B-spline curve on the same data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/kxx/kxx.h"

#ifdef VLK_BENCH_REFERENCE
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#endif

namespace {
// MakeData produces a random clamped cubic and a list of parameters, from which both benchmarks
// build their curve outside the timed loop. Each then evaluates the point and two derivatives at
// every parameter and adds one component of each to a sum that is handed to DoNotOptimize, so the
// work cannot be dropped. The flags passed at registration choose weights, parameter order and,
// for the reference, evaluation through the adaptor.
constexpr int kPoints = 1000;
constexpr int kParams = 100000;

struct Data {
    std::vector<double> knots;     // clamped, uniform interior
    // Four doubles per control point; the reference has to divide the weight out again.
    std::vector<double> weighted;  // w x, w y, w z, w
    std::vector<double> params;    // sorted or shuffled
    bool rational;
};

// The seed is fixed, so equal flags give both libraries identical data. The knots are 4 zeros, 1
// to 996 and 4 times 997, which makes 1,004.
Data MakeData(bool rational, bool shuffled) {
    Data d{{}, {}, {}, rational};
    d.knots.assign(4, 0.0);
    for (int i = 1; i < kPoints - 3; ++i) d.knots.push_back(i);
    d.knots.insert(d.knots.end(), 4, kPoints - 3.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-10, 10), weight(0.5, 2.0);
    for (int i = 0; i < kPoints; ++i) {
        // A weight is drawn only for the rational case, so its coordinates are not those of the
        // plain case either.
        const double w = rational ? weight(rng) : 1.0;
        for (int c = 0; c < 3; ++c) d.weighted.push_back(w * coord(rng));
        d.weighted.push_back(w);
    }
    // Covers [0, 997] with both ends, in steps of about 0.00997, so around 100 successive
    // parameters share a knot span when sorted.
    for (int i = 0; i < kParams; ++i) d.params.push_back((kPoints - 3.0) * i / (kParams - 1));
    // Same parameters in another order: successive calls now mostly land in different spans, which
    // takes away any gain from remembering the last one.
    if (shuffled) std::shuffle(d.params.begin(), d.params.end(), rng);
    return d;
}

void Ours(benchmark::State& state, bool rational, bool shuffled) {
    kxx_Initialize();
    gdx_Initialize();
    Data d = MakeData(rational, shuffled);
    // The record lives on the stack and borrows the arrays of d, so d must stay alive and
    // unresized while the curve is evaluated.
    gdx_nurb_curve curve{};
    curve.hdr.TF = GDX_NURB_CURVE_TF;
    curve.degree = 3;
    curve.order = 4;
    curve.num_of_knots = static_cast<int>(d.knots.size());
    curve.num_of_ctrl_pts = kPoints;
    curve.rational = rational;
    curve.knots = d.knots.data();
    curve.ctrl_pts = d.weighted.data();
    curve.bounds[0] = 0;
    curve.bounds[1] = kPoints - 3.0;
    // Three vectors of three: the point, the first and the second derivative.
    double der[9];
    for (auto _ : state) {
        double sum = 0;
        for (double t : d.params) {
            gdx__EvalNurbCurveDerivs(0, &curve, t, 2, der);
            // Takes x of the point, y of the first and z of the second derivative, the same
            // components that Reference adds.
            sum += der[0] + der[4] + der[8];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kParams);
}

#ifdef VLK_BENCH_REFERENCE
// cached: through the adaptor, which keeps the polynomial of the last span evaluated.
void Reference(benchmark::State& state, bool rational, bool shuffled, bool cached) {
    Data d = MakeData(rational, shuffled);
    TColgp_Array1OfPnt poles(1, kPoints);
    TColStd_Array1OfReal weights(1, kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double* P = &d.weighted[4 * i];
        // The reference wants plain coordinates with the weight apart: a stored (4, 6, 2, 2)
        // becomes the pole (2, 3, 1) with weight 2.
        poles.SetValue(i + 1, gp_Pnt(P[0] / P[3], P[1] / P[3], P[2] / P[3]));
        weights.SetValue(i + 1, P[3]);
    }
    // 998 distinct knots; 4 + 996 + 4 gives the same 1,004 as above.
    const int distinct = kPoints - 2;
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger mults(1, distinct);
    for (int i = 0; i < distinct; ++i) {
        knots.SetValue(i + 1, i);
        mults.SetValue(i + 1, (i == 0 || i == distinct - 1) ? 4 : 1);
    }
    // Plain curves are built without weights, so that the reference does not get a rational curve
    // in the cubic cases.
    Handle(Geom_BSplineCurve) curve = rational
                                          ? new Geom_BSplineCurve(poles, weights, knots, mults, 3)
                                          : new Geom_BSplineCurve(poles, knots, mults, 3);
    GeomAdaptor_Curve adaptor(curve);
    gp_Pnt p;
    gp_Vec v1, v2;
    for (auto _ : state) {
        double sum = 0;
        for (double t : d.params) {
            // The flag is fixed for a whole run, so this test costs about the same in each case.
            if (cached)
                adaptor.D2(t, p, v1, v2);
            else
                curve->D2(t, p, v1, v2);
            sum += p.X() + v1.Y() + v2.Z();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kParams);
}
#endif
}  // namespace

// The flags are rational, then shuffled; Reference takes cached as a third one.
BENCHMARK_CAPTURE(Ours, cubic_sorted, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, cubic_shuffled, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, rational_sorted, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, rational_shuffled, true, true)->Unit(benchmark::kMillisecond);
#ifdef VLK_BENCH_REFERENCE
BENCHMARK_CAPTURE(Reference, cubic_sorted, false, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, cubic_shuffled, false, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, rational_sorted, true, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, rational_shuffled, true, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, cached_cubic_sorted, false, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, cached_cubic_shuffled, false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, cached_rational_sorted, true, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, cached_rational_shuffled, true, true, true)
    ->Unit(benchmark::kMillisecond);
#endif
