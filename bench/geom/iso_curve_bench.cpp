// Iso-parameter curves of a bicubic NURBS surface of 50 x 50 control points: 100 curves at fixed
// u and 100 at fixed v per iteration, each made and freed, against the reference library's
// UIso and VIso on the same surface; one agreement check of the curves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"

#ifdef VLK_BENCH_REFERENCE
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {
// Surface builds one wavy control net with jitter, either with random weights or with all weights
// 1, as a plain record over its own vectors plus a model that receives the curves. Iso extracts
// and frees curves from that record; ReferenceIso does the same on a surface that Reference
// converts from it, at the same held values. Agreement runs both on the rational surface and
// reports the largest distance between matching points. Since all of them start from Surface, a
// change to its net or knots reaches both sides.
constexpr int kNet = 50, kDeg = 3, kCurves = 100;
constexpr double kSpan = kNet - kDeg;

// The surface record in memory beside a model for the curves.
struct Surface {
    int model = 0;
    // s points into knots, block and rows, so these vectors must not be resized once s is filled,
    // and a copied Surface would still point into the original's storage.
    std::vector<double> knots, block;
    std::vector<double*> rows;
    gdx_nurb_surf s{};
    explicit Surface(bool rational) {
        kxx_Initialize();
        gdx_Initialize();
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        gdx_InitModelInfo(0, &info);
        mda_AllocateModel(0, &info, &model);
        gdx_InitTolerances(0, model);
        knots.assign(kDeg + 1, 0.0);
        // Yields 4 zeros, 1 to 46 and 4 times 47: 54 knots, which is kNet + 4.
        for (int i = 1; i < kNet - kDeg; ++i) knots.push_back(i);
        knots.insert(knots.end(), kDeg + 1, kSpan);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> jitter(-0.2, 0.2), weight(0.7, 1.5);
        for (int j = 0; j < kNet; ++j)
            for (int i = 0; i < kNet; ++i) {
                // The plain surface draws no weight, which shifts the later draws, so its jitter
                // differs from that of the rational one. Compare times within one kind of surface.
                const double w = rational ? weight(rng) : 1.0;
                const double P[3] = {i + jitter(rng), j + jitter(rng),
                                     2.0 * std::sin(0.3 * i) * std::cos(0.25 * j) + jitter(rng)};
                // Coordinates are stored already multiplied by the weight, followed by the weight
                // itself.
                for (double c : P) block.push_back(w * c);
                block.push_back(w);
            }
        // Taken only after block is complete, because its growth moves the data. Row j holds fixed
        // v with u running fastest: the point i = 3, j = 2 starts at block[412].
        for (int j = 0; j < kNet; ++j) rows.push_back(&block[4 * kNet * j]);
        s.hdr.TF = GDX_NURB_SURF_TF;
        s.u_degree = s.v_degree = kDeg;
        s.u_order = s.v_order = kDeg + 1;
        s.num_of_u_knots = s.num_of_v_knots = static_cast<int>(knots.size());
        s.num_of_u_ctrl_pts = s.num_of_v_ctrl_pts = kNet;
        // Counts doubles in a row, not points: 4 * 50 = 200.
        s.u_coords = 4 * kNet;
        s.rational = rational;
        // Both directions share one knot array, which works because degree, point count and range
        // are the same in u and v.
        s.u_knots = s.v_knots = knots.data();
        s.ctrl_pts = rows.data();
        s.u_bounds[0] = s.v_bounds[0] = 0.0;
        s.u_bounds[1] = s.v_bounds[1] = kSpan;
    }
};

// Held values off the knots, spread over the range.
double Held(int k) { return kSpan * (k + 0.37) / kCurves; }

void Iso(benchmark::State& state, bool rational) {
    Surface surf(rational);
    for (auto _ : state) {
        // Held(k) runs from 0.1739 to 46.7039 and never equals a whole number, so no extraction
        // meets a knot. Each k gives one curve at fixed u and one at fixed v.
        for (int k = 0; k < kCurves; ++k)
            for (const int dir : {GDX_ISO_U_FIXED, 0}) {
                GDX_OUT out{};
                gdx__ExtractIsoCurve(dir, &surf.s, surf.model, Held(k), 0.0, 0, &out);
                benchmark::DoNotOptimize(out.entity);
                // Freed inside the timed loop, as the reference's handles also release their
                // curves within theirs.
                gdx_FreeEntity(0, out.entity);
            }
    }
    state.SetItemsProcessed(state.iterations() * 2 * kCurves);
}

#ifdef VLK_BENCH_REFERENCE
Handle(Geom_BSplineSurface) Reference(const Surface& surf) {
    TColgp_Array2OfPnt poles(1, kNet, 1, kNet);
    TColStd_Array2OfReal weights(1, kNet, 1, kNet);
    for (int j = 0; j < kNet; ++j)
        for (int i = 0; i < kNet; ++i) {
            // Undoes the weighting, since the reference takes plain poles and separate weights.
            // Its first index is u, while ctrl_pts is indexed by v first.
            const double* P = surf.s.ctrl_pts[j] + 4 * i;
            poles.SetValue(i + 1, j + 1, gp_Pnt(P[0] / P[3], P[1] / P[3], P[2] / P[3]));
            weights.SetValue(i + 1, j + 1, P[3]);
        }
    const int distinct = kNet - kDeg + 1;
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger mults(1, distinct);
    for (int i = 0; i < distinct; ++i) {
        knots.SetValue(i + 1, i);
        mults.SetValue(i + 1, (i == 0 || i == distinct - 1) ? kDeg + 1 : 1);
    }
    // Without weights the reference is given a polynomial surface, so the bicubic case does not
    // hand it a rational one.
    if (surf.s.rational)
        return new Geom_BSplineSurface(poles, weights, knots, knots, mults, mults, kDeg, kDeg);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, kDeg, kDeg);
}

void ReferenceIso(benchmark::State& state, bool rational) {
    Surface surf(rational);
    const Handle(Geom_BSplineSurface) ref = Reference(surf);
    for (auto _ : state) {
        for (int k = 0; k < kCurves; ++k) {
            Handle(Geom_Curve) a = ref->UIso(Held(k));
            Handle(Geom_Curve) b = ref->VIso(Held(k));
            benchmark::DoNotOptimize(a.get());
            benchmark::DoNotOptimize(b.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * kCurves);
}

// The largest distance between our curves and the reference's at 50 parameters each.
void Agreement(benchmark::State& state) {
    Surface surf(true);
    const Handle(Geom_BSplineSurface) ref = Reference(surf);
    double worst = 0.0;
    for (auto _ : state)
        for (int k = 0; k < kCurves; ++k)
            for (const int dir : {GDX_ISO_U_FIXED, 0}) {
                GDX_OUT out{};
                gdx__ExtractIsoCurve(dir, &surf.s, surf.model, Held(k), 0.0, 0, &out);
                // Relies on GDX_ISO_U_FIXED being nonzero; 0 selects the curve at fixed v.
                const Handle(Geom_Curve) c = dir ? ref->UIso(Held(k)) : ref->VIso(Held(k));
                for (int i = 0; i <= 50; ++i) {
                    // Runs from 0 to 47 in steps of 0.94, both ends included. Both curves are
                    // evaluated at the same t, so a difference in parameterisation shows up as
                    // distance as well as one in shape.
                    const double t = kSpan * i / 50;
                    double p[3];
                    gdx__EvalNurbCurveDerivs(0, static_cast<gdx_nurb_curve*>(out.entity), t, 0, p);
                    const gp_Pnt q = c->Value(t);
                    worst = std::max(worst, std::hypot(p[0] - q.X(), p[1] - q.Y(), p[2] - q.Z()));
                }
                gdx_FreeEntity(0, out.entity);
            }
    state.counters["max_distance"] = worst;
}
#endif
}  // namespace

BENCHMARK_CAPTURE(Iso, bicubic, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Iso, rational, true)->Unit(benchmark::kMicrosecond);
#ifdef VLK_BENCH_REFERENCE
BENCHMARK_CAPTURE(ReferenceIso, bicubic, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceIso, rational, true)->Unit(benchmark::kMicrosecond);
// One pass is enough, because the result is the counter and not the time.
BENCHMARK(Agreement)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
