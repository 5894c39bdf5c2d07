// The DWG save against the DXF save of the same drawing, two ways:
//  - BM_ExportThroughWG1WRI/<release>/<dwg>/<lines>: a host drawing of that many lines exported
//    through WG1WRI as a DWG (1) or a DXF (0) file of release 12 or 2000. The model is built
//    before the timer; inside it is the whole export (declarations, walk, mapping, the file
//    written), the same on both sides but for the file's kind. Counter: the process's peak.
//  - BM_KitSave/<release>/<dwg>/<lines>: the kit alone saving a drawing of that many lines (added
//    through the kit's routine, as the exchange adds them). Counter: the peak memory of the save
//    above what the drawing held before it (the peak is set back before the save).
// One iteration a process: bench/dwg/save_run starts the program afresh for each run, the two
// kinds in turn, so that each peak is that run's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "kit/ad.h"

namespace {

namespace fs = std::filesystem;
using Wg1wri = int(const int*, const int*, const int*, char*, int*, std::size_t);
const host::Bound<Wg1wri> wg1wri{"DREXIM", "WG1WRI"};

std::string Folder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp ? tmp : "/tmp") + "/dwg_save_bench." + std::to_string(::getpid());
    fs::create_directories(dir);
    return dir;
}

// Resident memory of the process, in MB: now (VmRSS) or at its peak (VmHWM).
double Resident(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
    return -1;
}
// The peak set back to what the process holds now (Linux: 5 written to clear_refs).
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

void Put(std::string& text, double v) {
    char buf[32];
    text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The lines of the export bench: a grid of 1000 columns 10 apart on 20 layers, 15 colours and 8
// line types.
std::string Lines(int count) {
    std::string text = "model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                       "view 1 0 0 0 -50000 50000 -50000 50000\n";
    text.reserve(text.size() + 72 * std::size_t(count));
    for (int k = 0; k < count; ++k) {
        const double x = (k % 1000 - 500) * 10.0, y = (k / 1000 - 500) * 10.0;
        text += "dline";
        for (double v : {x, y, x + 7.5, y + 2.5}) text += ' ', Put(text, v);
        text += " colour=" + std::to_string(1 + k % 15) + " linetype=" + std::to_string(1 + k % 8) +
                " layer=" + std::to_string(k % 20) + "\n";
    }
    return text;
}

void Export(benchmark::State& state) {
    const int release = int(state.range(0)), count = int(state.range(2));
    const bool dwg = state.range(1) != 0;
    const std::string dir = Folder();
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            host::model::clear_all();
            host::decl::reset();
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};
    ::setenv("KXELIB_TMP", dir.c_str(), 1);
    if (!std::getenv("VELKA_DECL")) ::setenv("VLKDXF_DATA", VLKDXF_DIR, 1);
    host::decl::reset();
    host::decl::load_files();
    host::decl::load_text("[VLKDXF]\nVLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " + std::to_string(release) + "\n");
    const std::string file = dir + (dwg ? "/drawing.dwg" : "/drawing.dxf");
    std::array<char, 1024> name{};
    const int slot = 1, overwrite = 1, length = int(file.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::string why;
        auto model = host::model::build(Lines(count), &why);
        if (!model) {
            state.SkipWithError(why.c_str());
            return;
        }
        host::model::clear_all();
        host::model::put(1, std::move(model));
        name.fill(' ');
        file.copy(name.data(), file.size());
        state.ResumeTiming();
        int ier = 0;
        wg1wri(&slot, &overwrite, &length, name.data(), &ier, name.size());
        if (ier != 0) {
            state.SkipWithError(("WG1WRI failed with " + std::to_string(ier)).c_str());
            return;
        }
        guerjo();
    }
    state.counters["file_mb"] = double(fs::file_size(file)) / 1e6;
    state.counters["peak_rss_mb"] = Resident("VmHWM:");
}

void Save(benchmark::State& state) {
    const int version = state.range(0) == 12 ? 4 : 7, count = int(state.range(2));
    const bool dwg = state.range(1) != 0;
    const std::string dir = Folder();
    const std::string file = dir + (dwg ? "/drawing.dwg" : "/drawing.dxf");
    short status;
    adInitAd2(nullptr, 1, &status);
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdHandle ms;
    adGetBlockHandle(d, &ms, 1);
    AdEntityList l = adEntityList(d, &ms);
    AdEntHdr h;
    AdEnt e;
    for (int i = 0; i < count; ++i) {
        h.enttype = kEntLine;
        adSetEntityDefaults(d, &h, &e);
        h.color = short(i % 7 + 1);
        e.props.setPoint(10, {i * 0.25, i * 0.5, 0});
        e.props.setPoint(11, {i * 0.25 + 10.125, i * 0.5 - 3.75, 0});
        adAddEntityToList(d, l, &h, &e);
    }
    const double before = Resident("VmRSS:");
    if (!ResetPeak()) state.SkipWithError("the peak cannot be set back (/proc/self/clear_refs)");
    for (auto _ : state)
        if (!adSaveFile(d, file.c_str(), dwg ? 0 : 1, version, 0, 6, 1, 1))
            state.SkipWithError(adErrorStr(adError()));
    state.counters["file_mb"] = double(fs::file_size(file)) / 1e6;
    state.counters["save_peak_mb"] = Resident("VmHWM:") - before;
    adCloseFile(d);
    adCloseAd2();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void Args(benchmark::internal::Benchmark* b) {
    for (int release : {12, 2000})
        for (int dwg : {0, 1})
            for (int lines : {100000, 1000000}) b->Args({release, dwg, lines});
}

BENCHMARK(Export)->Name("BM_ExportThroughWG1WRI")->Apply(Args)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Save)->Name("BM_KitSave")->Apply(Args)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
