// A host drawing of 100,000 drafting lines exported to a DXF file through WG1WRI, the whole run:
// declarations, configuration, tables, start drawing, walk, mapping and the file written.
// Counters: elements per second, bytes of file per element and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace {

constexpr int kLines = 100000;
using Wg1wri = int(const int*, const int*, const int*, char*, int*, std::size_t);
const host::Bound<Wg1wri> wg1wri{"DREXIM", "WG1WRI"};

// Lines of a grid on a few layers, colours and line types.
std::string Drawing() {
    std::string text = "model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                       "view 1 0 0 0 -50000 50000 -50000 50000\n";
    char line[160];
    for (int k = 0; k < kLines; ++k) {
        const double x = (k % 300) * 10.0, y = (k / 300) * 10.0;
        std::snprintf(line, sizeof line, "dline %g %g %g %g colour=%d linetype=%d layer=%d\n", x, y,
                      x + 7.5, y + 2.5, 1 + k % 15, 1 + k % 8, k % 20);
        text += line;
    }
    return text;
}

void BM_ExportThroughWG1WRI(benchmark::State& state) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/export_bench." +
                            std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    ::setenv("KXELIB_TMP", dir.c_str(), 1);
    if (!std::getenv("VELKA_DECL")) ::setenv("VLKDXF_DATA", VLKDXF_DIR, 1);
    std::string why;
    auto model = host::model::build(Drawing(), &why);
    if (!model) {
        state.SkipWithError(why.c_str());
        return;
    }
    host::model::clear_all();
    host::model::put(1, std::move(model));
    const std::string file = dir + "/lines.dxf";
    std::array<char, 1024> name{};
    const int slot = 1, overwrite = 1, length = static_cast<int>(file.size());
    for (auto _ : state) {
        name.fill(' ');
        file.copy(name.data(), file.size());
        int ier = 0;
        wg1wri(&slot, &overwrite, &length, name.data(), &ier, name.size());
        if (ier != 0) {
            state.SkipWithError(("WG1WRI failed with " + std::to_string(ier)).c_str());
            break;
        }
        guerjo();
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(file));
    state.counters["elements_per_s"] =
        benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_element"] = bytes / kLines;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    host::model::clear_all();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExportThroughWG1WRI)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
