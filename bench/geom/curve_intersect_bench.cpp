// Crossings of two planar cubic NURBS curves of 60 control points each (11 crossings),
// against the reference library's 2D curve intersector on the same data.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/geom/kxe_session.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

#ifdef VLK_BENCH_REFERENCE
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Pnt2d.hxx>
#endif

namespace {
// Both benchmarks build their two curves from the same Wave poles and the same clamped uniform
// cubic knots before the timed loop, so the loop holds only the intersection and its clean-up.
// Ours fills curve records in the model of a KxeSession, which has to outlive every use of the
// curves. Reference writes the same knot vector as distinct values with multiplicities. Each
// reports the count of its last iteration as the counter crossings, which shows whether the two
// solved the same problem.
constexpr int kCtrl = 60;

// Control points (x, y) of the two curves: waves of different periods across [0, 20].
std::vector<double> Wave(double frequency, double phase) {
    // The x values depend on i alone, so both curves share one increasing x(t) over the common
    // knots. A crossing therefore lies at the same parameter on both curves.
    std::vector<double> xy;
    for (int i = 0; i < kCtrl; ++i) {
        xy.push_back(20.0 * i / (kCtrl - 1));
        xy.push_back(std::sin(frequency * i + phase));
    }
    return xy;
}
std::vector<double> Knots() {
    std::vector<double> k(4, 0.0);
    // With the ends this gives 4 zeros, 1 to 56 and 4 times 57: 64 knots, the kCtrl + 4 that a
    // cubic needs, over the range [0, 57].
    for (int i = 1; i < kCtrl - 3; ++i) k.push_back(i);
    k.insert(k.end(), 4, kCtrl - 3.0);
    return k;
}

void Ours(benchmark::State& state) {
    const KxeSession session;
    const int model = session.model();
    if (model == 0) {
        state.SkipWithError("the library could not be started");
        return;
    }
    const std::vector<double> knots = Knots();
    MDA_PTR curves[2] = {};
    const std::vector<double> waves[2] = {Wave(0.55, 0.0), Wave(0.37, 1.0)};
    for (int c = 0; c < 2; ++c) {
        std::vector<double> pts;
        for (int i = 0; i < kCtrl; ++i)
            pts.insert(pts.end(), {waves[c][2 * i], waves[c][2 * i + 1], 0, 1});
        void* e = nullptr;
        mda_MallocEntity2(0, model, GDX_NURB_CURVE_TF, &e);
        auto* n = static_cast<gdx_nurb_curve*>(e);
        n->degree = 3, n->order = 4, n->num_of_ctrl_pts = kCtrl, n->num_of_knots = kCtrl + 4;
        n->planar = n->xy_planar = 1;
        // Only z is written; x and y of the normal keep what the allocation gave them.
        n->plane_normal[2] = 1.0;
        mda_Malloc(0, n, sizeof(double) * knots.size(), &n->knots);
        mda_Malloc(0, n, sizeof(double) * pts.size(), &n->ctrl_pts);
        std::copy(knots.begin(), knots.end(), n->knots);
        std::copy(pts.begin(), pts.end(), n->ctrl_pts);
        n->bounds[0] = knots.front(), n->bounds[1] = knots.back();
        mda_CreateEntity(0, n, &curves[c]);
    }
    int count = 0;
    for (auto _ : state) {
        double* parms = nullptr;
        double* points = nullptr;
        gdx_IntersectCurves(0, curves[0], curves[1], 1e-6, 1e-8, &count, &parms, &points);
        // Both arrays belong to the caller and are released on each pass. They start as null, so
        // freeing is harmless if nothing was returned.
        std::free(parms);
        std::free(points);
    }
    state.counters["crossings"] = count;
}

#ifdef VLK_BENCH_REFERENCE
void Reference(benchmark::State& state) {
    const std::vector<double> waves[2] = {Wave(0.55, 0.0), Wave(0.37, 1.0)};
    Handle(Geom2d_BSplineCurve) curves[2];
    // 58 distinct knots, 0 to 57. End multiplicities of 4 and 56 single knots add up to the same
    // 64 as in Knots().
    const int distinct = kCtrl - 2;
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger mults(1, distinct);
    for (int i = 0; i < distinct; ++i) {
        knots.SetValue(i + 1, i);
        mults.SetValue(i + 1, (i == 0 || i == distinct - 1) ? 4 : 1);
    }
    for (int c = 0; c < 2; ++c) {
        TColgp_Array1OfPnt2d poles(1, kCtrl);
        for (int i = 0; i < kCtrl; ++i)
            poles.SetValue(i + 1, gp_Pnt2d(waves[c][2 * i], waves[c][2 * i + 1]));
        curves[c] = new Geom2d_BSplineCurve(poles, knots, mults, 3);
    }
    int count = 0;
    for (auto _ : state) {
        Geom2dAPI_InterCurveCurve inter(curves[0], curves[1], 1e-6);
        count = inter.NbPoints();
    }
    state.counters["crossings"] = count;
}
#endif
}  // namespace

BENCHMARK(Ours)->Unit(benchmark::kMicrosecond);
#ifdef VLK_BENCH_REFERENCE
BENCHMARK(Reference)->Unit(benchmark::kMicrosecond);
#endif
