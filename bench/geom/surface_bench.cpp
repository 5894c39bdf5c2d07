// A bicubic NURBS surface of 50 x 50 control points: point and first derivatives at 100,000
// parameters, and the closest points of 10,000 points, against the reference library's B-spline
// surface (its adaptor keeps the polynomial of the last patch) and its point projection.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/kxx/kxx.h"

#ifdef VLK_BENCH_REFERENCE
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#endif

namespace {
// Times surface evaluation and closest-point projection on one generated net, seeded so that every
// run sees the same data. Surface owns the net and the library structure pointing into it, Params
// and Points make the inputs, and the benchmark functions build all of that before their timed
// loops. With VLK_BENCH_REFERENCE defined, the same net is converted for the reference library and
// put through matching loops. Agreement then compares the distances themselves rather than the
// speed.
constexpr int kNet = 50, kDeg = 3, kParams = 100000, kPoints = 10000;
constexpr double kSpan = kNet - kDeg;  // parameter range [0, 47] each way

// The structure s holds bare pointers into knots, block and rows, so a Surface must outlive each
// use of s. A member-wise copy would still point at the storage of the object it was copied from.
struct Surface {
    std::vector<double> knots, block;
    std::vector<double*> rows;
    gdx_nurb_surf s{};
    explicit Surface(bool rational) {
        kxx_Initialize();
        gdx_Initialize();
        // Clamped knot vector shared by both directions: four zeros, 1 to 46 once each, four 47s.
        // That is 54 knots, which matches 50 control points + degree 3 + 1.
        knots.assign(kDeg + 1, 0.0);
        for (int i = 1; i < kNet - kDeg; ++i) knots.push_back(i);
        knots.insert(knots.end(), kDeg + 1, kSpan);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> jitter(-0.2, 0.2), weight(0.7, 1.5);
        for (int j = 0; j < kNet; ++j)
            for (int i = 0; i < kNet; ++i) {
                // A weight is drawn only for the rational net, which shifts the random sequence,
                // so the rational and polynomial nets differ in their jitter as well as in their
                // weights.
                const double w = rational ? weight(rng) : 1.0;
                // The jitter of at most 0.2 is under half the unit spacing, so neighbouring points
                // keep their order in x and y.
                const double P[3] = {i + jitter(rng), j + jitter(rng),
                                     2.0 * std::sin(0.3 * i) * std::cos(0.25 * j) + jitter(rng)};
                // Coordinates are stored already multiplied by the weight, as (wx, wy, wz, w);
                // ReferenceSurface divides them out again.
                for (double c : P) block.push_back(w * c);
                block.push_back(w);
            }
        // Row pointers are taken only once block is complete, because a later push_back could
        // reallocate it and leave them dangling. Row j starts at 200 * j doubles and holds the
        // points of one v index.
        for (int j = 0; j < kNet; ++j) rows.push_back(&block[4 * kNet * j]);
        s.hdr.TF = GDX_NURB_SURF_TF;
        s.u_degree = s.v_degree = kDeg;
        s.u_order = s.v_order = kDeg + 1;
        s.num_of_u_knots = s.num_of_v_knots = static_cast<int>(knots.size());
        s.num_of_u_ctrl_pts = s.num_of_v_ctrl_pts = kNet;
        s.u_coords = 4 * kNet;
        s.rational = rational;
        s.u_knots = s.v_knots = knots.data();
        s.ctrl_pts = rows.data();
        s.u_bounds[0] = s.v_bounds[0] = 0.0;
        s.u_bounds[1] = s.v_bounds[1] = kSpan;
    }
};

std::vector<double> Params(bool shuffled) {
    // Rows of parameters, as a tessellation asks; shuffled, every pair anywhere.
    std::vector<double> uv;
    // The root is cut to 316, so the grid holds 316 * 316 = 99,856 pairs; callers count items from
    // the vector's size, not from kParams.
    const int side = static_cast<int>(std::sqrt(double(kParams)));
    // Multiplying before dividing makes the last step exact: 47 * 315 / 315 gives 47, the end of
    // the range and not a value just past it.
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            uv.insert(uv.end(), {kSpan * i / (side - 1), kSpan * j / (side - 1)});
    if (shuffled) {
        std::mt19937 rng(3);
        std::vector<int> order(uv.size() / 2);
        // Pair indices are shuffled rather than the doubles, so each u stays with its v and both
        // variants evaluate the same set of parameters, only in another order.
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<double> out;
        for (int k : order) out.insert(out.end(), {uv[2 * k], uv[2 * k + 1]});
        uv.swap(out);
    }
    return uv;
}

// Points off the surface along its normals, within a third of the control spacing.
std::vector<double> Points(const gdx_nurb_surf& s) {
    std::mt19937 rng(5);
    // Half a knot span is kept clear of each border, so the foot of each offset point lies inside
    // the surface rather than on its edge.
    std::uniform_real_distribution<double> par(0.5, kSpan - 0.5), off(-0.3, 0.3);
    std::vector<double> pts;
    double d[3 * (kGdxSurfDerivRow + 2)];
    for (int k = 0; k < kPoints; ++k) {
        gdx__EvalSurfaceDerivs(0, &s, par(rng), par(rng), 1, d);
        double n[3];
        const double *a = gdx_SurfDeriv(d, 1, 0), *b = gdx_SurfDeriv(d, 0, 1);
        // The cross product of the u and v derivatives gives the normal; it is divided by its
        // length below, so h is a true distance along it.
        n[0] = a[1] * b[2] - a[2] * b[1], n[1] = a[2] * b[0] - a[0] * b[2],
        n[2] = a[0] * b[1] - a[1] * b[0];
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), h = off(rng);
        for (int c = 0; c < 3; ++c) pts.push_back(d[c] + h * n[c] / len);
    }
    return pts;
}

// Our closest distances; the sample grid is built by the first point and kept.
std::vector<double> OurDistances(const gdx_nurb_surf& s, const std::vector<double>& pts) {
    std::vector<double> dist;
    const double range[4] = {0, kSpan, 0, kSpan};
    double*** grid = nullptr;
    int upts = 0, vpts = 0, status = 0;
    for (int k = 0; k < kPoints; ++k) {
        double u = 0, v = 0, q[3];
        const double* P = &pts[3 * k];
        // The flag is 0 for the first point and 1 afterwards, so grid, upts and vpts must carry
        // over from call to call and belong to this surface and range alone. Each call of
        // OurDistances therefore pays for one grid, spread over 10,000 points.
        gdx__ProjectPtSurfaceGlobal(0, &s, P, -1, -1, k == 0 ? 0 : 1, &upts, &vpts, &grid, range,
                                    30, gdx_Tol(PNT_PROJ_TOL), gdx_Tol(ANGLE_TOL), 0, &u, &v, q,
                                    &status);
        dist.push_back(std::hypot(q[0] - P[0], q[1] - P[1], q[2] - P[2]));
    }
    gdx__FreeArray3D(grid);
    return dist;
}

// Net and parameters are built before the loop, so only evaluation is timed.
void EvalD1(benchmark::State& state, bool rational, bool shuffled) {
    Surface surf(rational);
    const std::vector<double> uv = Params(shuffled);
    double d[3 * (kGdxSurfDerivRow + 2)];
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t k = 0; k < uv.size(); k += 2) {
            gdx__EvalSurfaceDerivs(0, &surf.s, uv[k], uv[k + 1], 1, d);
            // One component of the point and of each first derivative enters the sum, so that all
            // three results are used. ReferenceEvalD1 adds the same components to keep the loops
            // alike.
            sum += d[0] + gdx_SurfDeriv(d, 1, 0)[1] + gdx_SurfDeriv(d, 0, 1)[2];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(uv.size() / 2));
}

void Project(benchmark::State& state) {
    Surface surf(false);
    const std::vector<double> pts = Points(surf.s);
    for (auto _ : state) benchmark::DoNotOptimize(OurDistances(surf.s, pts));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

#ifdef VLK_BENCH_REFERENCE
// Rebuilds the net in the reference library's form: arrays count from 1 and take the u index
// first, whereas ctrl_pts is indexed by v row first.
Handle(Geom_BSplineSurface) ReferenceSurface(const Surface& surf) {
    TColgp_Array2OfPnt poles(1, kNet, 1, kNet);
    TColStd_Array2OfReal weights(1, kNet, 1, kNet);
    for (int j = 0; j < kNet; ++j)
        for (int i = 0; i < kNet; ++i) {
            const double* P = surf.s.ctrl_pts[j] + 4 * i;
            poles.SetValue(i + 1, j + 1, gp_Pnt(P[0] / P[3], P[1] / P[3], P[2] / P[3]));
            weights.SetValue(i + 1, j + 1, P[3]);
        }
    // Knots are given here as distinct values with multiplicities: 48 values, 0 to 47, with 4 at
    // both ends and 1 between, which add up to the same 54 knots.
    const int distinct = kNet - kDeg + 1;
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger mults(1, distinct);
    for (int i = 0; i < distinct; ++i) {
        knots.SetValue(i + 1, i);
        mults.SetValue(i + 1, (i == 0 || i == distinct - 1) ? kDeg + 1 : 1);
    }
    // The weights are passed only for a rational net; otherwise they are all 1 and the polynomial
    // constructor is used.
    if (surf.s.rational)
        return new Geom_BSplineSurface(poles, weights, knots, knots, mults, mults, kDeg, kDeg);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, kDeg, kDeg);
}

void ReferenceEvalD1(benchmark::State& state, bool rational, bool shuffled) {
    Surface surf(rational);
    GeomAdaptor_Surface adaptor(ReferenceSurface(surf));
    const std::vector<double> uv = Params(shuffled);
    gp_Pnt p;
    gp_Vec du, dv;
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t k = 0; k < uv.size(); k += 2) {
            adaptor.D1(uv[k], uv[k + 1], p, du, dv);
            sum += p.X() + du.Y() + dv.Z();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(uv.size() / 2));
}

std::vector<double> ReferenceDistances(const Handle(Geom_BSplineSurface) & s,
                                       const std::vector<double>& pts) {
    GeomAPI_ProjectPointOnSurf proj;
    proj.Init(s, 0, kSpan, 0, kSpan);
    std::vector<double> dist;
    for (int k = 0; k < kPoints; ++k) {
        proj.Perform(gp_Pnt(pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]));
        // A distance cannot be negative, so -1 marks a point without a projection; Agreement
        // relies on this. The count is tested first because LowerDistance raises an exception when
        // there is no solution.
        dist.push_back(proj.NbPoints() > 0 ? proj.LowerDistance() : -1.0);
    }
    return dist;
}

void ReferenceProject(benchmark::State& state) {
    Surface surf(false);
    const Handle(Geom_BSplineSurface) s = ReferenceSurface(surf);
    const std::vector<double> pts = Points(surf.s);
    for (auto _ : state) benchmark::DoNotOptimize(ReferenceDistances(s, pts));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The largest difference of the two libraries' closest distances, and the points where the
// reference found none (not counted in the difference).
void Agreement(benchmark::State& state) {
    Surface surf(false);
    const std::vector<double> pts = Points(surf.s);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        // Both vectors outlive the loop because the counters are worked out from them afterwards.
        // The reference surface is built inside the loop, so this benchmark's time is no measure
        // of projection alone.
        ours = OurDistances(surf.s, pts);
        theirs = ReferenceDistances(ReferenceSurface(surf), pts);
    }
    double worst = 0.0, closer = 0.0;
    int none = 0;
    for (int k = 0; k < kPoints; ++k) {
        if (theirs[k] < 0) {
            ++none;
            continue;
        }
        worst = std::max(worst, std::fabs(ours[k] - theirs[k]));
        // Unlike worst, this keeps the sign: ours 0.10 against theirs 0.25 raises both to 0.15,
        // while ours 0.25 against theirs 0.10 raises only worst.
        closer = std::max(closer, theirs[k] - ours[k]);
    }
    state.counters["max_diff"] = worst;
    state.counters["ours_closer_by"] = closer;
    state.counters["reference_none"] = none;
}
#endif
}  // namespace

// The two captured flags are rational, then shuffled.
BENCHMARK_CAPTURE(EvalD1, bicubic_rows, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvalD1, bicubic_shuffled, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvalD1, rational_rows, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK(Project)->Unit(benchmark::kMillisecond);
#ifdef VLK_BENCH_REFERENCE
BENCHMARK_CAPTURE(ReferenceEvalD1, bicubic_rows, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReferenceEvalD1, bicubic_shuffled, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReferenceEvalD1, rational_rows, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceProject)->Unit(benchmark::kMillisecond);
// One iteration is enough, since the seeded input is the same each time and the counters are the
// result of interest.
BENCHMARK(Agreement)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
