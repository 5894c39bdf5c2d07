// Data reduction of a cubic NURBS curve of 5,000, 10,000 and 20,000 poles: the time should grow
// about in proportion to the pole count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/geom/kxe_session.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

namespace {

// A uniform cubic whose poles lie on a helix at their Greville parameters, with a small ripple, so
// that most knots can go under the tolerance and some cannot.
MDA_PTR HelixCurve(int model, int poles) {
    void* e = nullptr;
    mda_MallocEntity2(0, model, GDX_NURB_CURVE_TF, &e);
    auto* c = static_cast<gdx_nurb_curve*>(e);
    c->degree = 3, c->order = 4;
    c->num_of_ctrl_pts = poles;
    c->num_of_knots = poles + 4;
    mda_Malloc(0, c, sizeof(double) * c->num_of_knots, &c->knots);
    mda_Malloc(0, c, sizeof(double) * 4 * poles, &c->ctrl_pts);
    const double spans = poles - 3.0;
    for (int i = 0; i < c->num_of_knots; ++i)
        c->knots[i] = std::min(std::max(i - 3.0, 0.0), spans);
    for (int i = 0; i < poles; ++i) {
        const double g = (c->knots[i + 1] + c->knots[i + 2] + c->knots[i + 3]) / 3.0;
        const double a = 0.01 * g;
        double* P = c->ctrl_pts + 4 * i;
        P[0] = 10 * std::cos(a) + 1e-3 * std::sin(0.37 * g);
        P[1] = 10 * std::sin(a);
        P[2] = 0.02 * g;
        P[3] = 1.0;
    }
    c->bounds[0] = 0.0, c->bounds[1] = spans;
    MDA_PTR ptr = 0;
    mda_CreateEntity(0, c, &ptr);
    return ptr;
}

void BM_DataReduce(benchmark::State& state) {
    const KxeSession session;
    if (session.model() == 0) {
        state.SkipWithError("the library could not be started");
        return;
    }
    const MDA_PTR curve = HelixCurve(session.model(), static_cast<int>(state.range(0)));
    int poles = 0;
    for (auto _ : state) {
        MDA_PTR reduced = 0;
        if (gdx_DataReduceNurbCurve(0, session.model(), curve, 1e-4, &reduced) != 0) {
            state.SkipWithError("reduction failed");
            break;
        }
        state.PauseTiming();
        void* r = nullptr;
        if (reduced != 0 && mda_LockEntity(0, reduced, &r) == 0) {
            poles = static_cast<gdx_nurb_curve*>(r)->num_of_ctrl_pts;
            mda_UnlockEntity(0, reduced);
            gdx_DeleteEntity(0, reduced);
        }
        state.ResumeTiming();
    }
    state.counters["poles_left"] = poles;
    gdx_DeleteEntity(0, curve);
}
BENCHMARK(BM_DataReduce)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
