// A projection view of a model of N lines, beside a view of its XY plane:
//   - dialogue: the monitor calls the creation step with the indicated point and quadrant; the
//     standard asks for the view to be computed at once;
//   - direct: the view computation alone draws that projection view, already made, on the same
//     model.
// One line in fifty falls inside the new view's frame (the drawing a view holds is bounded); the
// others are projected and clipped away. Items are the model's lines.
#include <benchmark/benchmark.h>

#include <string>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

const int kModel = 1;

// The draft, its XY view and n lines; false when the model cannot be made.
bool make(int n) {
    host::model::clear_all();
    host::dialogue::reset();
    guerjo();
    std::string why;
    auto m = host::model::build("frame -50 50 -50 50\ndraft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", &why);
    if (!m) return false;
    for (int i = 0; i < n; ++i) {
        // Seen along X the new view shows (z, y): inside its frame for one line in fifty.
        const double y = i % 50 == 0 ? -40.0 + double(i % 4000) / 50.0 : 1000.0 + double(i % 997);
        const double z = double(i % 37);
        const double p1[3] = {double(i % 101), y, z}, p2[3] = {double(i % 101) + 1.0, y + 1.0, z + 1.0};
        int e = 0;
        if (host::model::make_line(*m, p1, 1, p2, 1, &e)) return false;
    }
    host::model::put(kModel, std::move(m));
    int ier = 0;
    if (host::dialogue::register_module("VIEWGEN", &ier)) return false;
    const host::dialogue::Program* p = host::dialogue::program("VIEWGEN");
    host::dialogue::open_segment(*p, 0);
    host::dialogue::open_segment(*p, p->segment_named("VIEW"));
    int draft = 0, view = 0, end = 0;
    const int any = 0, first = 0, one = 1;
    gircdr(&kModel, &draft, &ier);
    gisvi1(&kModel, &any, &draft, &first, &view, &end, &ier);
    auto& f = host::dialogue::fields();
    auto put = [&f](const char* key, int v) {
        f.by_key(key)->values.assign(1, host::dialogue::Value{host::dialogue::kInteger, v, 0, ""});
    };
    put("VAR_VIEW", view);
    put("IND_NEC", 1);
    put("DAT_NEC", 20261228);
    put("QUA_INDI", 1);
    f.by_key("IDENT_ST")->values.assign(1, host::dialogue::Value{host::dialogue::kText, 0, 0, "A"});
    f.by_key("PTD_INDI")->point[0] = 100.0;
    return a10mst(&kModel, "IAUTOUP ", &one, &ier, 8, 4) == 0;
}

// Creates the projection view through the monitor; its number, 0 when none was made.
int create() {
    int answer = 0, ier = 0;
    host::dialogue::fields().by_key("VUE_CREE")->values.clear();
    if (host::dialogue::call_step("VIEWGEN", "A1TCVP", &answer, &ier)) return 0;
    const auto& v = host::dialogue::fields().by_key("VUE_CREE")->values;
    return v.empty() ? 0 : v[0].integer;
}

// Each iteration starts from the same fresh model: what a view's computation erases stays in the
// model's index and would slow the walks of the iterations after it.
void ThroughTheDialogue(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!make(n)) return state.SkipWithError("model");
        state.ResumeTiming();
        if (!create()) return state.SkipWithError("no view made");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * n);
}

void ComputationAlone(benchmark::State& state) {
    const int n = int(state.range(0));
    const int one = 1, two = 2, date = 20261228;
    for (auto _ : state) {
        state.PauseTiming();
        int view = 0;
        if (!make(n) || !(view = create())) return state.SkipWithError("no view made");
        int ier = 0, status = 0;
        a10mvi(&kModel, &view, &one, &date, &ier);
        state.ResumeTiming();
        a10msg(&status);
        if (a10com(&kModel, &two, &status, &ier)) return state.SkipWithError("computation");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * n);
}

BENCHMARK(ThroughTheDialogue)->Arg(50000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ComputationAlone)->Arg(50000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The creation messages the step reports are not the bench's output.
    host::set_message_sink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host::model::clear_all();
    return 0;
}
