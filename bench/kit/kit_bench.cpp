// The kit reading and writing a text DXF of 100,000 LINE and 10,000 LWPOLYLINE entities (and
// saving the same drawing as DWG), and
// dxflib reading the same file; the kit reading block markers out of place at growing sizes; the
// kit building a drawing of many small blocks. The file is made once, at the path in
// KIT_BENCH_FILE.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/ad.h"

#ifdef KIT_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

namespace {

std::string benchFile() {
    const char* p = std::getenv("KIT_BENCH_FILE");
    return p ? p : (std::filesystem::temp_directory_path() / "kit_bench.dxf").string();
}

std::uintmax_t fileBytes() {
    return std::filesystem::file_size(benchFile());
}

// 100,000 lines and 10,000 closed five-vertex polylines with a bulge, release 2000.
void makeFile() {
    short status;
    adInitAd2(nullptr, 1, &status);
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdHandle ms;
    adGetBlockHandle(d, &ms, 1);
    AdEntityList l = adEntityList(d, &ms);
    AdEntHdr h;
    AdEnt e;
    for (int i = 0; i < 100000; ++i) {
        h.enttype = kEntLine;
        adSetEntityDefaults(d, &h, &e);
        h.color = short(i % 7 + 1);
        e.props.setPoint(10, {i * 0.25, i * 0.5, 0});
        e.props.setPoint(11, {i * 0.25 + 10.125, i * 0.5 - 3.75, 0});
        adAddEntityToList(d, l, &h, &e);
    }
    const short lw = adLwplineEnttype(d);
    for (int i = 0; i < 10000; ++i) {
        h.enttype = lw;
        adSetEntityDefaults(d, &h, &e);
        e.kitflags = kLwplClosed | kLwplBulges;
        e.count = 5;
        e.blob[0] = adCreateBlobEx(5 * 24);
        AdBlobCursor w = adStartBlobWrite(e.blob[0]);
        for (int k = 0; k < 5; ++k) {
            double v[3] = {i + k * 1.5, i * 0.75 + k, k == 2 ? 0.5 : 0.0};
            adWriteBlob2Double(w, v);
            adWriteBlobDouble(w, &v[2]);
        }
        adEndBlobWrite(w);
        adAddEntityToList(d, l, &h, &e);
    }
    adSaveFile(d, benchFile().c_str(), 1, 7, 0, 6, 1, 1);
    adCloseFile(d);
    adCloseAd2();
}

void BM_KitRead(benchmark::State& state) {
    short status;
    adInitAd2(nullptr, 1, &status);
    const std::string f = benchFile();
    for (auto _ : state) {
        AdDrawing d = adLoadFile(f.c_str(), 1, 0);
        if (!d) state.SkipWithError(adErrorStr(adError()));
        adCloseFile(d);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileBytes()));
    adCloseAd2();
}

void BM_KitWrite(benchmark::State& state) {
    short status;
    adInitAd2(nullptr, 1, &status);
    AdDrawing d = adLoadFile(benchFile().c_str(), 1, 0);
    const std::string out = benchFile() + ".out.dxf";
    for (auto _ : state)
        if (!adSaveFile(d, out.c_str(), 1, 7, 0, 6, 1, 1))
            state.SkipWithError(adErrorStr(adError()));
    state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(out)));
    adCloseFile(d);
    adCloseAd2();
    std::filesystem::remove(out);
}

// The same drawing saved as a DWG file of release 2000: a binary file should take no longer than
// its text (bench/kit/run prints the ratio to the DXF save above).
void BM_KitWriteDwg(benchmark::State& state) {
    short status;
    adInitAd2(nullptr, 1, &status);
    AdDrawing d = adLoadFile(benchFile().c_str(), 1, 0);
    const std::string out = benchFile() + ".out.dwg";
    for (auto _ : state)
        if (!adSaveFile(d, out.c_str(), 0, 7, 0, 6, 1, 1))
            state.SkipWithError(adErrorStr(adError()));
    state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(out)));
    adCloseFile(d);
    adCloseAd2();
    std::filesystem::remove(out);
}

// A file whose ENTITIES section holds n BLOCK and ENDBLK pairs, each around a line: loading time
// grows linearly with n (the complexity fit reports N).
void BM_KitReadBlockMarkers(benchmark::State& state) {
    const std::string f = benchFile() + ".markers.dxf";
    {
        std::string body = "0\nSECTION\n2\nENTITIES\n";
        for (std::int64_t i = 0; i < state.range(0); ++i)
            body += "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n" +
                    std::to_string(i) + "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDBLK\n8\n0\n";
        body += "0\nENDSEC\n0\nEOF\n";
        std::ofstream(f, std::ios::binary) << body;
    }
    short status;
    adInitAd2(nullptr, 1, &status);
    for (auto _ : state) {
        AdDrawing d = adLoadFile(f.c_str(), 1, 0);
        if (!d) state.SkipWithError(adErrorStr(adError()));
        adCloseFile(d);
    }
    state.SetComplexityN(state.range(0));
    adCloseAd2();
    std::filesystem::remove(f);
}
BENCHMARK(BM_KitReadBlockMarkers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Memory in use, in MB, as the allocator counts it: what a drawing holds, whatever the allocator
// kept from before.
double inUseMb() {
    const struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1e6;
}

// A drawing of 60,000 blocks of three lines each (as many dimensions make), built through the
// kit's routines and closed: the time, and the memory the drawing holds (MB counter).
void BM_KitAddSmallBlocks(benchmark::State& state) {
    short status;
    adInitAd2(nullptr, 1, &status);
    double held = 0;
    for (auto _ : state) {
        const double before = inUseMb();
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        AdEntHdr h;
        AdEnt e;
        for (int b = 0; b < 60000; ++b) {
            AdTableRec blk;
            adSetDefaultBlockheader(&blk);
            blk.name = "*D" + std::to_string(b);
            adAddBlockheader(d, &blk);
            AdEntityList l = adEntityList(d, &blk.handle);
            for (int k = 0; k < 3; ++k) {
                h.enttype = kEntLine;
                adSetEntityDefaults(d, &h, &e);
                e.props.setPoint(10, {double(k), 0, 0});
                e.props.setPoint(11, {double(k), 1, 0});
                adAddEntityToList(d, l, &h, &e);
            }
        }
        held = inUseMb() - before;
        adCloseFile(d);
    }
    state.counters["MB"] = held;
    adCloseAd2();
}
BENCHMARK(BM_KitAddSmallBlocks)->Unit(benchmark::kMillisecond);

#ifdef KIT_BENCH_DXFLIB
// Keeps what a reader keeps: every line and every polyline vertex.
struct Keep : DL_CreationAdapter {
    std::vector<DL_LineData> lines;
    std::vector<DL_VertexData> vertices;
    void addLine(const DL_LineData& d) override { lines.push_back(d); }
    void addVertex(const DL_VertexData& d) override { vertices.push_back(d); }
};

void BM_DxflibRead(benchmark::State& state) {
    const std::string f = benchFile();
    for (auto _ : state) {
        Keep keep;
        DL_Dxf dxf;
        if (!dxf.in(f, &keep)) state.SkipWithError("dxflib cannot read the file");
        benchmark::DoNotOptimize(keep.lines.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileBytes()));
}
BENCHMARK(BM_DxflibRead)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// One read or write a process: bench/kit/run starts the program afresh for each, as it starts
// ezdxf, and takes the first.
BENCHMARK(BM_KitRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KitWrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KitWriteDwg)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // KIT_BENCH_MADE: the file is there from an earlier run of the program, which made it.
    if (std::getenv("KIT_BENCH_MADE") == nullptr) makeFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
