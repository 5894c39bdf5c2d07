// A report of n points (layers 1 to 16, colours 1 to 7) by layer, type and element:
//   - ours: the reporter's run from the command file (logon, libraries, model read, selection,
//     extraction, sort, grouping, layout, the member written into the text library);
//   - peer: the same model read, the same property values taken from its elements, sorted with
//     std::sort and written as the same lines through one buffered stream.
// Time per element at 10,000 and 100,000 shows how the cost grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/report/report.h"
#include "proprprt/areas.h"
#include "proprprt/proprprt.h"

namespace {

namespace fs = std::filesystem;

fs::path bench_root() {
    const fs::path shm("/dev/shm");
    const auto dir = fs::exists(shm) ? shm : fs::temp_directory_path();
    return dir / ("report_bench_" + std::to_string(::getpid()));
}

// The project, its libraries and a model of n points, made once per size.
void make_project(const fs::path& root, int n) {
    fs::remove_all(root);
    for (const char* d : {"models", "rpt", "txt"}) fs::create_directories(root / d);
    // The password "secret", hashed at the least cost: the logon is not what is measured.
    std::ofstream(root / "logons") << "DESIGN JDOE $argon2id$v=19$m=8,t=1,p=1$MgxbwlYha54gzLvzuC0VIg$ZEkwrQtNRbTmhLRhzEiGuVRYn4znGLChUFN9uELO/2A\n";
    host::report::set_logon_cost({1, 8192});
    std::ofstream(root / "libraries") << "MODEL MODLIB models\nREPORTER RPTLIB rpt\nTXTUSER TXTLIB txt\n";
    std::ofstream(root / "rpt" / "LAYERS.rpt")
        << "text \"POINTS BY LAYER\"\npage 80 60\nproperty LAYER 1 1\nproperty TYPE 2 5\n"
           "property /ID/ 3 5\nproperty COLOUR 4 5\n";
    auto m = host::model::make_model(100000.0, 1.0, true);
    for (int i = 0; i < n; ++i) {
        const double p[3] = {double(i % 1000), double(i / 1000), 0.0};
        int elem = 0;
        host::model::make_point(*m, p, &elem);
        host::model::Word* rec = host::model::record(*m, elem);
        host::model::set_layer(rec, 1 + (i * 7) % 16);
        host::model::set_colour(rec, 1 + i % 7);
    }
    host::model::allocate_library("BENCHLIB", (root / "models").string());
    host::model::put(1, std::move(m));
    const int slot = 1, one = 1;
    int ier = 0;
    const host::Fixed<80> name("PLAN");
    gimwri(&slot, "BENCHLIB", name.data(), &one, &one, &ier, 8, 80);
    host::model::clear_all();
}

const std::string kCommands =
    "*PRJ DEMO\n*GRP DESIGN\n*USR JDOE\n*PWD secret\n*REARPT RPTLIB\n*RPT LAYERS\n*REAMOD MODLIB\n"
    "*MOD PLAN\n*MSL *PT\n*WRI TXTLIB\n*REPORT LAYREP\n*REPLACE\n*RUN\n";

void Report_Ours(benchmark::State& state) {
    const int n = int(state.range(0));
    const fs::path root = bench_root();
    make_project(root, n);
    ::setenv("VELKA_PROJECTS", ("DEMO=" + root.string()).c_str(), 1);
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        std::FILE* in = ::fmemopen(const_cast<char*>(kCommands.data()), kCommands.size(), "r");
        proprprt::set_streams(in, out);
        const int len = 5;
        const int rc = crpmon("START", &len, 5);
        proprprt::set_streams(nullptr, nullptr);
        std::fclose(in);
        if (rc != 0) state.SkipWithError(("report failed, return code " + std::to_string(rc)).c_str());
    }
    std::fclose(out);
    fs::remove_all(root);
    state.counters["per_element_ns"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Report_Peer(benchmark::State& state) {
    const int n = int(state.range(0));
    const fs::path root = bench_root();
    make_project(root, n);
    host::model::allocate_library("BENCHLIB", (root / "models").string());
    const std::string path = (root / "txt" / "LAYREP").string();
    for (auto _ : state) {
        const int slot = 1, zero = 0;
        int ier = 0;
        const host::Fixed<80> name("PLAN");
        if (gimrea(&slot, "BENCHLIB", name.data(), &zero, &zero, &ier, 8, 80)) {
            state.SkipWithError("model not read");
            break;
        }
        const host::model::Model& m = *host::model::slot(1);
        std::vector<std::array<int, 4>> rows;
        rows.reserve(std::size_t(n));
        for (int e = 1; e <= m.elements(); ++e) {
            const auto* rec = host::model::record(m, e);
            if (!rec) continue;
            const host::model::Header h = host::model::header(rec);
            if (h.type == host::model::kind::kPoint) rows.push_back({h.layer, h.type, e, h.colour});
        }
        std::sort(rows.begin(), rows.end());
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f, "%-80s\n%-80s\n%-80s\n", "POINTS BY LAYER", "LAYER        TYPE         /ID/         COLOUR",
                     "------------ ------------ ------------ ------------");
        int layer = -1;
        for (const auto& r : rows) {
            if (r[0] != layer) std::fprintf(f, "LAYER : %-72d\n", layer = r[0]);
            std::fprintf(f, "%12d %12d %12d %12d%-28s\n", r[0], r[1], r[2], r[3], "");
        }
        std::fclose(f);
        gimdel(&slot, &ier);
    }
    fs::remove_all(root);
    state.counters["per_element_ns"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(Report_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Report_Peer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
