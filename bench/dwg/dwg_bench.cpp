// A DWG file imported through WG2REA against the DXF file of the same drawing (DWG_BENCH_DXF), or
// else the one the converter makes of it, and the converter run alone. The file is the one
// DWG_BENCH_FILE names, else the largest sample DWG of z88-data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace {

namespace fs = std::filesystem;
using Wg2rea = int(const int*, const int*, const char*, int*, std::size_t);
const host::Bound<Wg2rea> wg2rea{"DREXIM", "WG2REA"};

std::string Largest(const char* folder) {
    std::string best;
    std::uintmax_t size = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".dwg" && e.file_size() > size) best = e.path(), size = e.file_size();
    return best;
}

std::string Convert(const std::string& dwg, const std::string& dxf) {
    return std::string("node '") + VLK_DWG_SCRIPT + "' '" VLK_DWG_PACKAGE "' '" + dwg + "' '" + dxf +
           "' >/dev/null";
}

// One folder for the run, made current: the shipped declarations put models and logs there.
struct Setting {
    std::string dir, dwg, dxf;
    Setting() {
        const char* tmp = std::getenv("TMPDIR");
        dir = std::string(tmp ? tmp : "/tmp") + "/dwg_bench." + std::to_string(::getpid());
        fs::create_directories(dir);
        fs::current_path(dir);
        ::setenv("KXELIB_TMP", dir.c_str(), 1);
        ::setenv("VLKDXF_DATA", VLKDXF_DIR, 1);
        ::setenv("VELKA_DECL", VLKDXF_DIR "/vlkdxf.decl", 1);
        const char* given = std::getenv("DWG_BENCH_FILE");
        dwg = given ? given : Largest("/usr/share/z88");
        // The DXF file of the same drawing where one is given (bench/dwg/run), else the converter's.
        const char* same = std::getenv("DWG_BENCH_DXF");
        dxf = same ? same : dir + "/converted.dxf";
        if (!same && !dwg.empty() && std::system(Convert(dwg, dxf).c_str()) != 0) dxf.clear();
    }
    ~Setting() {
        std::error_code ec;
        fs::current_path("/", ec);
        fs::remove_all(dir, ec);
    }
};

Setting& setting() {
    static Setting s;
    return s;
}

int made_by[2] = {-1, -1};

void Import(benchmark::State& state, bool dwg) {
    const Setting& s = setting();
    const std::string file = dwg ? s.dwg : s.dxf;
    if (s.dwg.empty() || s.dxf.empty()) {
        state.SkipWithError("no DWG file, or the converter failed (scripts/deps installs both)");
        return;
    }
    std::array<char, 1024> name{};
    name.fill(' ');
    file.copy(name.data(), file.size());
    const int slot = 1, length = static_cast<int>(file.size());
    for (auto _ : state) {
        state.PauseTiming();
        host::model::clear_all();
        host::model::put(slot, host::model::make_model(100000.0, 1.0));
        const int before = host::model::slot(slot)->elements();
        state.ResumeTiming();
        int ier = 0;
        wg2rea(&slot, &length, name.data(), &ier, name.size());
        state.PauseTiming();
        const int made = host::model::slot(slot)->elements() - before;
        guerjo();
        state.ResumeTiming();
        if (ier != 0 || made <= 0) {
            state.SkipWithError(("WG2REA failed with " + std::to_string(ier)).c_str());
            break;
        }
        made_by[dwg ? 1 : 0] = made;
    }
    // Both roads must make the same elements, or the figures compare different work.
    if (made_by[0] >= 0 && made_by[1] >= 0 && made_by[0] != made_by[1])
        state.SkipWithError("the DWG and DXF imports made different numbers of elements");
    state.counters["elements_made"] = made_by[dwg ? 1 : 0];
    host::model::clear_all();
}

void BM_ImportConvertedDxf(benchmark::State& state) {
    Import(state, false);
}
void BM_ImportDwg(benchmark::State& state) {
    Import(state, true);
}
void BM_ConverterAlone(benchmark::State& state) {
    const Setting& s = setting();
    if (s.dwg.empty()) {
        state.SkipWithError("no DWG file");
        return;
    }
    const std::string command = Convert(s.dwg, s.dir + "/again.dxf");
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the converter failed");
            break;
        }
}

BENCHMARK(BM_ImportConvertedDxf)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_ImportDwg)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_ConverterAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
