// 100 MB of data records written and read back through a file stream, against fwrite and fread
// of the same bytes with the same framing (length, record, length; the same header, description
// and data pieces).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "qdbfront/streams/streams.h"

namespace {

// Writes about 100 MB of rows and reads them back in each pass, once with the stream routines and
// once with stdio, and checks the number of rows that return. Both sides take the row text and the
// folder from one Place, built on first use. The stream side is given its folder through the
// VLKQLM.D_STREAM declaration, which Place loads before the first oopen2.
constexpr int kRow = 19451;                           // one data piece per row
// 5141 whole rows stay below 100,000,000 bytes, so one is added: 5142 rows, 100,017,042 bytes.
constexpr int kRows = (100 * 1000 * 1000) / kRow + 1;  // 100 MB of rows

struct Place {
    Place() {
        char tmpl[] = "/tmp/bench_streamsXXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        host::decl::load_text("[VLKQLM]\nVLKQLM.D_STREAM STRING \"" + dir + "\"\n");
        base = static_cast<char*>(host::ptr(host::arena_alloc(8)));
        row.resize(kRow);
        for (int i = 0; i < kRow; ++i) row[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
    }
    ~Place() { std::filesystem::remove_all(dir); }
    std::string dir;
    char* base;
    std::string row;
};

Place& place() {
    static Place p;
    return p;
}

// The explicit length 4 keeps the NUL bytes, and cols is a literal of its own because a c right
// after \x0C would be read as part of the hex escape.
const std::string kDesc = std::string("DESC") + std::string("\0\0\0\x0C", 4) + "cols";

void stream_round_trip(benchmark::State& state) {
    Place& p = place();
    const std::string name = "BENCH.STR          ";
    for (auto _ : state) {
        qdb::Dbca d;
        int mode = 2, append = 0, nocorl = 0, ildstr = 0;
        oopen2(name.data(), &append, &mode, &d, 19);
        wdesc(name.data(), kDesc.data(), &nocorl, &d, 19, kDesc.size());
        for (int k = 0; k < kRows && d.dbcod == 0; ++k) wdata(name.data(), &kRow, p.row.data(), &d, 19, kRow);
        oclos(name.data(), &ildstr, &d, 19);
        if (d.dbcod != 0) state.SkipWithError("write failed");
        mode = 1;
        oopen2(name.data(), &append, &mode, &d, 19);
        int unused = 0, ix = 0, len = 0, no = 0, zero = 0, rows = 0;
        char type = ' ';
        long long sum = 0;
        for (;;) {
            rxxxx(name.data(), &zero, &unused, &zero, p.base, &ix, &len, &no, &type, &d, 19, 1, 1);
            if (d.dbcod != 0) break;
            if (type == 'D') ++rows;
            // ix counts from 1 relative to base, hence the - 1; base itself is just an 8-byte
            // arena block.
            sum += p.base[ix - 1];
        }
        benchmark::DoNotOptimize(sum);
        oclos(name.data(), &ildstr, &d, 19);
        if (rows != kRows) state.SkipWithError("read back fewer rows");
    }
    state.SetBytesProcessed(state.iterations() * 2LL * kRows * kRow);
}

// The length covers head and data but not the two length fields: a row has 5 + 19451 = 19456 and
// takes 19464 bytes in the file.
void put_framed(std::FILE* f, const char* head, int head_len, const char* data, int n) {
    unsigned char l[4];
    host::store_be32(l, static_cast<std::uint32_t>(head_len + n));
    std::fwrite(l, 1, 4, f);
    std::fwrite(head, 1, static_cast<std::size_t>(head_len), f);
    std::fwrite(data, 1, static_cast<std::size_t>(n), f);
    std::fwrite(l, 1, 4, f);
}

void stdio_round_trip(benchmark::State& state) {
    Place& p = place();
    const std::string path = p.dir + "/BENCH.RAW";
    std::vector<char> buffer(32768);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string header = "HIXF    QLMAPIV01R0220261217120000    0N  ";
        put_framed(f, header.data(), 42, "", 0);
        put_framed(f, "AQLMAPIV01R02", 13, kDesc.data(), static_cast<int>(kDesc.size()));
        for (int k = 0; k < kRows; ++k) put_framed(f, "D    ", 5, p.row.data(), kRow);
        std::fclose(f);
        f = std::fopen(path.c_str(), "rb");
        unsigned char l[4];
        long long sum = 0;
        int rows = 0;
        while (std::fread(l, 1, 4, f) == 4) {
            const auto n = host::load_be32(l);
            // The largest record written here, 19456 bytes, fits the 32768 of buffer; a greater
            // length ends the loop before anything is read into it.
            if (n > buffer.size() || std::fread(buffer.data(), 1, n, f) != n || std::fread(l, 1, 4, f) != 4) break;
            if (buffer[0] == 'D') ++rows;
            // Byte 5 is the first data byte of a row, after its five-byte head.
            sum += buffer[5];
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(f);
        if (rows != kRows) state.SkipWithError("read back fewer rows");
    }
    state.SetBytesProcessed(state.iterations() * 2LL * kRows * kRow);
}

// UseRealTime bases the rate on wall-clock time, so waiting for the disk counts.
BENCHMARK(stream_round_trip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(stdio_round_trip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
