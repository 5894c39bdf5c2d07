// A DXF file imported into a host model through WG2REA, the whole run: declarations,
// configuration, tables, the file read, sorting, mapping and the host elements made. The file is
// the one IMPORT_BENCH_DXF names, of IMPORT_BENCH_ENTITIES entities that make
// IMPORT_BENCH_ELEMENTS host elements (bench/import/run writes files of lines and of mixed
// entities with ezdxf), else one of 100,000 lines this program exports itself through WG1WRI.
// A run that makes fewer or more elements than that fails: it measured another import.
// Counters: elements per second, elements made, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace {

constexpr int kOwnEntities = 100000;

// A count from the environment, or the default.
int Count(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atoi(v) : fallback;
}
using Wg2rea = int(const int*, const int*, const char*, int*, std::size_t);
using Wg1wri = int(const int*, const int*, const int*, char*, int*, std::size_t);
const host::Bound<Wg2rea> wg2rea{"DREXIM", "WG2REA"};
const host::Bound<Wg1wri> wg1wri{"DREXIM", "WG1WRI"};

void Declarations(const std::string& dir) {
    const std::string file = dir + "/import.decl";
    std::ofstream(file)
        << "# velka-decl v1\n[VLKDXF]\n"
        << "VLKDXF.INITIALIZE.DLNAME STRING \"" << dir << "\"\n"
        << "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" << dir << "\"\n"
        << "VLKDXF.GENERAL.MAX_ERROR INTEGER 50\n"
        << "VLKDXF.GENERAL.COLOR_TABLE STRING \"$VLKDXF_DATA/color.tab\"\n"
        << "VLKDXF.GENERAL.LINE_TYPE_TABLE STRING \"$VLKDXF_DATA/line_type.tab\"\n"
        << "VLKDXF.GENERAL.CHARACTER_FONT_TABLE STRING \"$VLKDXF_DATA/character_font.tab\"\n"
        << "VLKDXF.GENERAL.LAYER_TABLE STRING \"$VLKDXF_DATA/layer.tab\"\n"
        << "VLKDXF.GENERAL.PATTERN_TABLE STRING \"$VLKDXF_DATA/pattern.tab\"\n"
        << "VLKDXF.EXPORT.DXF_START_MODEL STRING \"$VLKDXF_DATA/start.dxf\"\n"
        << "VLKDXF.IMPORT.UNITS STRING \"mm\"\n"
        << "VLKDXF.IMPORT.CURVE_TOL REAL 0.1\n"
        << "VLKDXF.IMPORT.MODEL_SPACE STRING \"space\"\n";
    ::setenv("VELKA_DECL", file.c_str(), 1);
}

// A grid of lines as a host drawing, exported through WG1WRI.
std::string ExportOwnFile(const std::string& dir) {
    std::string text = "model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                       "view 1 0 0 0 -50000 50000 -50000 50000\n";
    char line[160];
    for (int k = 0; k < kOwnEntities; ++k) {
        // The grid of the run script's files: 1000 columns 10 apart, centred on the origin.
        const double x = (k % 1000 - 500) * 10.0, y = (k / 1000 - 500) * 10.0;
        std::snprintf(line, sizeof line, "dline %g %g %g %g colour=%d layer=%d\n", x, y, x + 7.5,
                      y + 2.5, 1 + k % 15, k % 20);
        text += line;
    }
    std::string why;
    auto model = host::model::build(text, &why);
    if (!model) return {};
    host::model::put(1, std::move(model));
    const std::string file = dir + "/lines.dxf";
    std::array<char, 1024> name{};
    name.fill(' ');
    file.copy(name.data(), file.size());
    const int slot = 1, overwrite = 1, length = static_cast<int>(file.size());
    int ier = 0;
    wg1wri(&slot, &overwrite, &length, name.data(), &ier, name.size());
    host::model::clear_all();
    return ier == 0 ? file : std::string();
}

void BM_ImportThroughWG2REA(benchmark::State& state) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/import_bench." +
                            std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    ::setenv("KXELIB_TMP", dir.c_str(), 1);
    ::setenv("VLKDXF_DATA", VLKDXF_DIR, 1);
    Declarations(dir);
    const char* given = std::getenv("IMPORT_BENCH_DXF");
    const std::string file = given != nullptr ? given : ExportOwnFile(dir);
    const int entities = given != nullptr ? Count("IMPORT_BENCH_ENTITIES", 0) : kOwnEntities;
    const int expected = given != nullptr ? Count("IMPORT_BENCH_ELEMENTS", entities) : kOwnEntities;
    if (file.empty()) {
        state.SkipWithError("no DXF file to import");
        std::filesystem::remove_all(dir);
        return;
    }
    std::array<char, 1024> name{};
    name.fill(' ');
    file.copy(name.data(), file.size());
    const int slot = 1, length = static_cast<int>(file.size());
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::model::clear_all();
        host::model::put(slot, host::model::make_model(100000.0, 1.0));
        const int before = host::model::slot(slot)->elements();
        state.ResumeTiming();
        int ier = 0;
        wg2rea(&slot, &length, name.data(), &ier, name.size());
        if (ier != 0) {
            state.SkipWithError(("WG2REA failed with " + std::to_string(ier)).c_str());
            break;
        }
        made = host::model::slot(slot)->elements() - before;
        guerjo();
        if (made != expected) {
            state.SkipWithError(("the import made " + std::to_string(made) + " elements of " +
                                 std::to_string(expected)).c_str());
            break;
        }
    }
    state.counters["elements_per_s"] =
        benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["elements_made"] = made;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    host::model::clear_all();
    std::filesystem::remove_all(dir);
}
// One import a process: bench/import/run starts the program afresh for each repetition, as it
// starts the peer, and takes the first.
BENCHMARK(BM_ImportThroughWG2REA)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
