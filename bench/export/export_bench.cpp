// A host drawing of 100,000 and of 1,000,000 drafting elements built from its description and
// exported to a DXF file through WG1WRI, the whole run: the model built, declarations,
// configuration, tables, start drawing, walk, mapping and the file written. Two drawings: lines
// alone (release 12), and lines, arcs, circles, line strings, curves and dittos of a detail mixed
// (release 2000, which has splines). Each run checks that the file holds an entity for every
// element.
// Counters: elements per second, bytes of file per element and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace {

using Wg1wri = int(const int*, const int*, const int*, char*, int*, std::size_t);
const host::Bound<Wg1wri> wg1wri{"DREXIM", "WG1WRI"};

constexpr const char* kHead = "model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                              "view 1 0 0 0 -50000 50000 -50000 50000\n";

// Element k of a grid of 1000 columns 10 apart, centred on the origin: a million elements stay
// within 5,000 units, well inside the model dimension and the view (as the import bench's files).
// Past a million the grid starts again over the first.
constexpr int kColumns = 1000;
double GridX(int k) { return (k % kColumns - kColumns / 2) * 10.0; }
double GridY(int k) { return (k / kColumns % kColumns - kColumns / 2) * 10.0; }

// Numbers appended in their shortest exact form: the description is made inside the timer, and
// printf's formatting of a million lines would outweigh much of what it times. The grid's
// coordinates are whole or half numbers below 1e5, whose shortest form is their integer digits
// and a ".5" (an exponent is never shorter there): written from the integer, which the library's
// shortest conversion of a double takes several times as long over.
void Put(std::string& text, double v) {
    char buf[32];
    const double halves = v * 2;
    if (v != 0 && v > -1e5 && v < 1e5 && halves == std::trunc(halves)) {
        const auto h = static_cast<long>(std::fabs(halves));
        char* at = buf;
        if (v < 0) *at++ = '-';
        at = std::to_chars(at, buf + sizeof buf, h / 2).ptr;
        if (h % 2 != 0) {
            *at++ = '.';
            *at++ = '5';
        }
        text.append(buf, at);
        return;
    }
    text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
void Put(std::string& text, int v) {
    char buf[16];
    text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
void Put(std::string& text, std::string_view word) { text += word; }
template <class... T>
void Words(std::string& text, const T&... v) {
    ((text += ' ', Put(text, v)), ...);
}
void Attributes(std::string& text, int k) {
    text += " colour=";
    Put(text, 1 + k % 15);
    text += " linetype=";
    Put(text, 1 + k % 8);
    text += " layer=";
    Put(text, k % 20);
    text += '\n';
}

// Lines of a grid on a few layers, colours and line types.
std::string Lines(int count) {
    std::string text = kHead;
    text.reserve(text.size() + 72 * std::size_t(count));
    for (int k = 0; k < count; ++k) {
        const double x = GridX(k), y = GridY(k);
        text += "dline";
        Words(text, x, y, x + 7.5, y + 2.5);
        Attributes(text, k);
    }
    return text;
}

// The same grid taken in turn by a line, an arc, a circle, a line string with four points, a curve
// of two arcs and a turned ditto of a detail of a line and a circle (element 2, before the head).
std::string Mixed(int count) {
    std::string text = std::string("model 100000 10\ndetail CELL\nbplane 0 0 0 1 0 0 0 1 0\n"
                                   "dline 0 0 2 1\ndcircle 1 1 0.5 0 360\nmaster\n") +
                       (kHead + std::strlen("model 100000 10\n"));
    text.reserve(text.size() + 120 * std::size_t(count));
    constexpr int kDetail = 2;
    for (int k = 0; k < count; ++k) {
        const double x = GridX(k), y = GridY(k);
        switch (k % 6) {
            case 0:
                text += "dline";
                Words(text, x, y, x + 7.5, y + 2.5);
                break;
            case 1:
                text += "dcircle";
                Words(text, x + 4, y + 4, 3, 20, 160);
                break;
            case 2:
                text += "dcircle";
                Words(text, x + 4, y + 4, 2.5, 0, 360);
                break;
            case 3:
                text += "linestring";
                Words(text, x, y, x + 6, y, x + 6, y + 4, x, y + 6);
                break;
            case 4:
                text += "dcurve 1 2 0 1 arc 0 0";
                Words(text, x, y, 4, 6, 0, -3, "vol 0 0 0 0 arc 0 0", x + 4, y + 3, 4, -2, 0, 1,
                      "vol 0 0 0 0");
                break;
            default: {
                const double turn = (15 * (k % 24)) * 3.14159265358979323846 / 180;
                text += "element 90:1 i:";
                Put(text, kDetail);
                text += ",0 1 1";
                Words(text, std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), x + 1, y + 1);
            }
        }
        Attributes(text, k);
    }
    return text;
}

// The entities of a text DXF file's ENTITIES section, the parts of a polyline not counted.
long EntitiesIn(const std::string& file) {
    std::ifstream in(file);
    std::string code, value;
    bool inside = false;
    long n = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        if (code.find_first_not_of(' ') == std::string::npos || std::stoi(code) != 0) {
            if (!inside && value == "ENTITIES") inside = true;
            continue;
        }
        if (inside && value == "ENDSEC") break;
        if (inside && value != "VERTEX" && value != "SEQEND" && value != "ATTRIB") ++n;
    }
    return n;
}

// EXPORT_BENCH_KEEP names a folder to keep the file written, as <kept>-<count>.dxf, for a peer to
// check.
// A release other than the shipped 12 is declared over the files read.
void Export(benchmark::State& state, std::string (*make)(int), const std::string& kept,
            int release = 12) {
    const int count = static_cast<int>(state.range(0));
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/export_bench." +
                            std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // What the run set up goes when it ends, however it ends.
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            host::model::clear_all();
            host::decl::reset();
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    ::setenv("KXELIB_TMP", dir.c_str(), 1);
    if (!std::getenv("VELKA_DECL")) ::setenv("VLKDXF_DATA", VLKDXF_DIR, 1);
    host::decl::reset();
    host::decl::load_files();
    if (release != 12)
        host::decl::load_text("[VLKDXF]\nVLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " +
                              std::to_string(release) + "\n");
    // Inside the timer, as the peer builds its document inside its own: the drawing's description,
    // the model built from it and the export.
    const std::string file = dir + "/drawing.dxf";
    std::array<char, 1024> name{};
    const int slot = 1, overwrite = 1, length = static_cast<int>(file.size());
    std::string why;
    int drawn = 0;
    for (auto _ : state) {
        auto model = host::model::build(make(count), &why);
        if (!model) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.PauseTiming();
        // The drawing's elements: the drafting elements of the master workspace, not the detail's.
        drawn = 0;
        const int master = static_cast<int>(model->g(host::model::ges::kMaster));
        for (int e = host::model::next_element(*model, 0, 0); e != 0; e = host::model::next_element(*model, e, 0)) {
            const host::model::Header h = host::model::header(host::model::record(*model, e));
            if (host::model::is_drafting(h.type) && h.workspace == master) ++drawn;
        }
        state.ResumeTiming();
        host::model::clear_all();
        host::model::put(1, std::move(model));
        name.fill(' ');
        file.copy(name.data(), file.size());
        int ier = 0;
        wg1wri(&slot, &overwrite, &length, name.data(), &ier, name.size());
        if (ier != 0) {
            state.SkipWithError(("WG1WRI failed with " + std::to_string(ier)).c_str());
            return;
        }
        guerjo();
    }
    if (drawn != count) {
        state.SkipWithError(("the model holds " + std::to_string(drawn) + " of the elements").c_str());
        return;
    }
    if (const long written = EntitiesIn(file); written != count) {
        state.SkipWithError(("the file holds " + std::to_string(written) + " entities").c_str());
        return;
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(file));
    state.counters["elements_per_s"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_element"] = bytes / count;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (const char* keep = std::getenv("EXPORT_BENCH_KEEP"))
        std::filesystem::copy_file(file, std::string(keep) + "/" + kept + "-" + std::to_string(count) + ".dxf",
                                   std::filesystem::copy_options::overwrite_existing);
}

void BM_ExportThroughWG1WRI(benchmark::State& state) { Export(state, Lines, "lines"); }
void BM_ExportMixedThroughWG1WRI(benchmark::State& state) { Export(state, Mixed, "mixed", 2000); }
// One export a process: bench/export/run starts the program afresh for each repetition, as it
// starts the peer, and takes the first.
// bench/export/run takes the first two sizes unless given others; the model files of the larger
// ones pass 2 GB.
BENCHMARK(BM_ExportThroughWG1WRI)->Arg(100000)->Arg(1000000)->Arg(3000000)->Arg(10000000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportMixedThroughWG1WRI)->Arg(100000)->Arg(1000000)->Arg(3000000)->Arg(10000000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
