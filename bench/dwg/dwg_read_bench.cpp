// The kit's own reading of a DWG file of release 2000 against its reading of the DXF file of the
// same drawing, and against LibreDWG's reading of the DWG file (its WebAssembly build in node:
// the read alone, and the read with the DXF the converter writes).
//   dwg_read_bench --make IN.dxf OUT.dwg OUT.dxf [RELEASE]
//                                                  writes the drawing of IN as DWG and as DXF,
//                                                  both of release 2000 (or the kit's release
//                                                  code given: 4 for release 12), and ends
//   dwg_read_bench [benchmark options]             reads DWG_BENCH_FILE and DWG_BENCH_DXF, and
//                                                  DWG_BENCH_FILE12 and DWG_BENCH_DXF12 of release 12
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/ad.h"

namespace {

const char* env(const char* name) {
    const char* p = std::getenv(name);
    return p && *p ? p : nullptr;
}

// Loads a file with the kit, and checks that it gave entities.
void Load(benchmark::State& state, const char* var) {
    const char* file = env(var);
    if (!file) {
        state.SkipWithError((std::string(var) + " names no file (bench/dwg/run makes it)").c_str());
        return;
    }
    long entities = 0;
    for (auto _ : state) {
        AdDrawing d = adLoadFile(file, 1, 0);
        if (!d) {
            state.SkipWithError(adErrorStr(adError()));
            break;
        }
        state.PauseTiming();
        entities = 0;
        AdHandle model;
        adGetBlockHandle(d, &model, 1);
        AdEntityList l = adEntityList(d, &model);
        AdEntHdr hdr;
        AdEnt ent;
        for (adStartEntityGet(l); adGetEntity(l, &hdr, &ent);) ++entities;
        adCloseFile(d);
        state.ResumeTiming();
    }
    state.counters["entities"] = double(entities);
}

void BM_KitReadDxf(benchmark::State& state) {
    Load(state, "DWG_BENCH_DXF");
}
void BM_KitReadDwg(benchmark::State& state) {
    Load(state, "DWG_BENCH_FILE");
}
void BM_KitReadDxf12(benchmark::State& state) {
    Load(state, "DWG_BENCH_DXF12");
}
void BM_KitReadDwg12(benchmark::State& state) {
    Load(state, "DWG_BENCH_FILE12");
}

// LibreDWG in node: the read alone, then the read and its DXF.
void Node(benchmark::State& state, bool dxf) {
    const char* file = env("DWG_BENCH_FILE");
    if (!file) {
        state.SkipWithError("DWG_BENCH_FILE names no file");
        return;
    }
    const std::string pkg = VLK_DWG_PACKAGE;
    std::string command;
    if (dxf) {
        command = std::string("node '") + VLK_DWG_SCRIPT + "' '" + pkg + "' '" + file + "' /dev/null >/dev/null 2>&1";
    } else {
        command = "node --input-type=module -e \"import { readFileSync } from 'node:fs';"
                  "const m = (await import('" + pkg + "/wasm/libredwg-web.js')).default;"
                  "const lib = await m({ print: () => {}, printErr: () => {} });"
                  "lib.FS.writeFile('/in.dwg', readFileSync(process.argv[1]));"
                  "const r = lib.dwg_read_file('/in.dwg');"
                  "process.exit(r && r.error >= 128 ? 1 : 0);\" '" + std::string(file) + "' >/dev/null 2>&1";
    }
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("LibreDWG did not read the file (scripts/deps installs it)");
            break;
        }
}
void BM_LibreDwgRead(benchmark::State& state) {
    Node(state, false);
}
void BM_LibreDwgConvert(benchmark::State& state) {
    Node(state, true);
}

BENCHMARK(BM_KitReadDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KitReadDwg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KitReadDxf12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KitReadDwg12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibreDwgRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibreDwgConvert)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    short status = 0;
    adInitAd2(nullptr, 1, &status);
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--make") == 0) {
        const int release = argc == 6 ? std::atoi(argv[5]) : 7;
        AdDrawing d = adLoadFile(argv[2], 1, 0);
        const bool ok = d && adSaveFile(d, argv[3], 0, release, 0, 6, 1, 1) &&
                        adSaveFile(d, argv[4], 1, release, 0, 6, 1, 1);
        if (!ok) std::fprintf(stderr, "%s\n", adErrorStr(adError()));
        if (d) adCloseFile(d);
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
