// Run: bench/dxf/run (one run: this, the kit alone and ezdxf on the same file).
// The kit benchmark's file (100,000 LINE and 10,000 LWPOLYLINE, release 2000 text) read into a
// neutral DXF model and written back through the kit, against the kit's own load and save of
// the same file. The file is named by DXF_BENCH_FILE. Argument: the model options (2 memory
// only, 0 paged).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dxf/dxfi.h"
#include "kit/ad.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

namespace {

std::string File() {
    const char* p = std::getenv("DXF_BENCH_FILE");
    return p ? p : "/tmp/kit_bench.dxf";
}
std::string Out() {
    return (std::filesystem::temp_directory_path() / "dxf_rw_bench_out.dxf").string();
}

void Start() {
    static bool started = false;
    if (started) return;
    started = true;
    kxx_Initialize();
    mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    dxfi_Initialize();
}

int NewModel(int options, int page_size = 0) {
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    if (page_size > 0) info.page_size = page_size;
    std::snprintf(info.name, sizeof info.name, "DXF");
    info.backptrs = 1;
    dxfi_InitModelInfo(0, &info);
    int model = 0;
    if (mda_AllocateModel(options, &info, &model) != 0) std::abort();
    return model;
}

void BM_KitLoadSave(benchmark::State& state) {
    short status;
    for (auto _ : state) {
        adInitAd2(nullptr, 1, &status);
        AdDrawing d = adLoadFile(File().c_str(), 1, 0);
        if (!d || !adSaveFile(d, Out().c_str(), 1, 7, 0, 6, 1, 1)) state.SkipWithError("kit");
        adCloseFile(d);
        adCloseAd2();
    }
}
BENCHMARK(BM_KitLoadSave)->Unit(benchmark::kMillisecond)->MinTime(2);

void ReadWrite(benchmark::State& state, int options, int page_size) {
    Start();
    for (auto _ : state) {
        const int model = NewModel(options, page_size);
        if (dxfi_ParseFile(0, model, File().c_str(), nullptr) != 0 ||
            dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, Out().c_str(), nullptr) != 0)
            state.SkipWithError("model");
        mda_FreeModel(0, model);
        mpm_ClearStack(0);
    }
}

void BM_ModelReadWrite(benchmark::State& state) {
    ReadWrite(state, int(state.range(0)), 0);
}
BENCHMARK(BM_ModelReadWrite)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

// The paged model with pages of 64 KB instead of the default 4 KB: the same entity traffic in a
// sixteenth of the paging file's page transfers, which shows what those transfers cost.
void BM_ModelReadWriteLargePages(benchmark::State& state) {
    ReadWrite(state, 0, 65536);
}
BENCHMARK(BM_ModelReadWriteLargePages)->Unit(benchmark::kMillisecond)->MinTime(2);

// The reading half alone (argument: the model options, as above).
void BM_ModelRead(benchmark::State& state) {
    Start();
    for (auto _ : state) {
        const int model = NewModel(int(state.range(0)));
        if (dxfi_ParseFile(0, model, File().c_str(), nullptr) != 0) state.SkipWithError("read");
        state.PauseTiming();
        mda_FreeModel(0, model);
        mpm_ClearStack(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelRead)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
