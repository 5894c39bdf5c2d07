// A host drawing of 100,000 drafting elements exported to a DXF file through WG1WRI, the whole
// run: declarations, configuration, tables, start drawing, walk, mapping and the file written.
// Two drawings: lines alone (release 12), and lines, arcs, circles, line strings, curves and
// dittos of a detail mixed (release 2000, which has splines).
// Counters: elements per second, bytes of file per element and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace {

constexpr int kElements = 100000;
using Wg1wri = int(const int*, const int*, const int*, char*, int*, std::size_t);
const host::Bound<Wg1wri> wg1wri{"DREXIM", "WG1WRI"};

constexpr const char* kHead = "model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                              "view 1 0 0 0 -50000 50000 -50000 50000\n";

// Lines of a grid on a few layers, colours and line types.
std::string Lines() {
    std::string text = kHead;
    char line[160];
    for (int k = 0; k < kElements; ++k) {
        const double x = (k % 300) * 10.0, y = (k / 300) * 10.0;
        std::snprintf(line, sizeof line, "dline %g %g %g %g colour=%d linetype=%d layer=%d\n", x, y,
                      x + 7.5, y + 2.5, 1 + k % 15, 1 + k % 8, k % 20);
        text += line;
    }
    return text;
}

// The same grid taken in turn by a line, an arc, a circle, a line string with four points, a curve
// of two arcs and a turned ditto of a detail of a line and a circle (element 2, before the head).
std::string Mixed() {
    std::string text = std::string("model 100000 10\ndetail CELL\nbplane 0 0 0 1 0 0 0 1 0\n"
                                   "dline 0 0 2 1\ndcircle 1 1 0.5 0 360\nmaster\n") +
                       (kHead + std::strlen("model 100000 10\n"));
    constexpr int kDetail = 2;
    char line[240];
    for (int k = 0; k < kElements; ++k) {
        const double x = (k % 300) * 10.0, y = (k / 300) * 10.0;
        const int colour = 1 + k % 15, linetype = 1 + k % 8, layer = k % 20;
        switch (k % 6) {
            case 0:
                std::snprintf(line, sizeof line, "dline %g %g %g %g", x, y, x + 7.5, y + 2.5);
                break;
            case 1:
                std::snprintf(line, sizeof line, "dcircle %g %g 3 20 160", x + 4, y + 4);
                break;
            case 2:
                std::snprintf(line, sizeof line, "dcircle %g %g 2.5 0 360", x + 4, y + 4);
                break;
            case 3:
                std::snprintf(line, sizeof line, "linestring %g %g %g %g %g %g %g %g", x, y, x + 6, y,
                              x + 6, y + 4, x, y + 6);
                break;
            case 4:
                std::snprintf(line, sizeof line,
                              "dcurve 1 2 0 1 arc 0 0 %g %g 4 6 0 -3 vol 0 0 0 0 arc 0 0 %g %g 4 -2 0 1 vol 0 0 0 0",
                              x, y, x + 4, y + 3);
                break;
            default: {
                const double turn = (15 * (k % 24)) * 3.14159265358979323846 / 180;
                std::snprintf(line, sizeof line, "element 90:1 i:%d,0 1 1 %.17g %.17g %.17g %.17g %g %g",
                              kDetail, std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn),
                              x + 1, y + 1);
            }
        }
        text += line;
        std::snprintf(line, sizeof line, " colour=%d linetype=%d layer=%d\n", colour, linetype, layer);
        text += line;
    }
    return text;
}

// EXPORT_BENCH_KEEP names a folder to keep the file written, as <kept>.dxf, for a peer to check.
// A release other than the shipped 12 is declared over the files read.
void Export(benchmark::State& state, const std::string& drawing, const std::string& kept,
            int release = 12) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/export_bench." +
                            std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    ::setenv("KXELIB_TMP", dir.c_str(), 1);
    if (!std::getenv("VELKA_DECL")) ::setenv("VLKDXF_DATA", VLKDXF_DIR, 1);
    host::decl::reset();
    host::decl::load_files();
    if (release != 12)
        host::decl::load_text("[VLKDXF]\nVLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " +
                              std::to_string(release) + "\n");
    std::string why;
    auto model = host::model::build(drawing, &why);
    if (!model) {
        state.SkipWithError(why.c_str());
        return;
    }
    host::model::clear_all();
    host::model::put(1, std::move(model));
    const std::string file = dir + "/drawing.dxf";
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
        benchmark::Counter(kElements, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_element"] = bytes / kElements;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (const char* keep = std::getenv("EXPORT_BENCH_KEEP"))
        std::filesystem::copy_file(file, std::string(keep) + "/" + kept + ".dxf",
                                   std::filesystem::copy_options::overwrite_existing);
    host::model::clear_all();
    host::decl::reset();
    std::filesystem::remove_all(dir);
}

void BM_ExportThroughWG1WRI(benchmark::State& state) { Export(state, Lines(), "lines"); }
void BM_ExportMixedThroughWG1WRI(benchmark::State& state) { Export(state, Mixed(), "mixed", 2000); }
// Each export timed on its own, so that the run script can take the first and the best of three
// as it does for ezdxf.
BENCHMARK(BM_ExportThroughWG1WRI)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ExportMixedThroughWG1WRI)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
