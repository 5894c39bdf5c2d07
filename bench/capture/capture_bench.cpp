// Capture of n interactions of 44 cells each:
//   - ours: open, make the session record, its CONFIG group, each interaction through rdmwid2
//     (one whole frame handed to the system per interaction, so that a session that dies keeps
//     every interaction before it), the CONFIG rewrite, end and close;
//   - buffered: the same frames appended to a file through stdio's buffered writes, flushed once
//     at the end.
//   - replay: the same session read back, interaction by interaction, through rdmrid2 (the file
//     opened, its index of frames read, each interaction read from the file).
// Time per interaction at 10,000 and 100,000 shows how the cost grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/capture/capture.h"
#include "host/endian.h"

namespace {

constexpr int kCells = 44;

// The process id in the name keeps two runs at the same time off each other's files. The folder
// held in memory is preferred, so that disk speed weighs less on the timings.
std::filesystem::path file(const char* name) {
    const std::filesystem::path shm("/dev/shm");
    const auto dir = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    return dir / (std::string(name) + "_" + std::to_string(::getpid()));
}

// Blank-pads to the fixed width that the rdm calls are given as a trailing length: "BENCH SESSION"
// is 13 characters and gets 67 blanks to fill 80. A longer text would be cut to n.
std::string field(const char* s, std::size_t n) {
    std::string out(s);
    out.resize(n, ' ');
    return out;
}

// The offsets count cells of 8 bytes: the counter i goes into cell 24, and the text into the last
// one, at 43 * 8 = 344 up to 352 = 44 * 8. A smaller kCells would put these writes outside the
// buffer.
std::vector<char> buffer(int i) {
    std::vector<char> b(kCells * host::capture::kCellBytes, '\0');
    host::store_be32(b.data() + 4, 5);
    host::store_be32(b.data() + 24 * 8, std::uint32_t(i));
    std::memcpy(b.data() + 43 * 8, "SELECT  ", 8);
    return b;
}

void Capture_Ours(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto path = file("capture_ours");
    const std::string dd = field("FT12F001", 8), rec = field("BENCH SESSION", 80);
    const std::string ver = field("VER", 20), lvl = field("V2R1GA", 20), prod = field("VELKA", 16);
    std::vector<std::vector<char>> bufs;
    // The 64 buffers are made before the timed loop, which cycles through them by i % 64, so
    // building the data is not counted and successive interactions differ.
    for (int i = 0; i < 64; ++i) bufs.push_back(buffer(i));
    for (auto _ : state) {
        // Removing the old file and assigning the name again happen inside the timed loop, so
        // their cost is shared out over the n interactions.
        std::filesystem::remove(path);
        host::capture::reset();
        host::capture::assign("FT12F001", path.string());
        int ier = 0;
        const int mode = 2, zero = 0, op0 = 0, op1 = 1, cells = kCells, status = 0;
        int ints[3] = {0, 1, 2};
        // Each call runs on the success of the one before it, so after a failure ier still holds
        // the code of the call that failed, for the message below.
        bool ok = rdmope(dd.data(), &ier, 8) == 0 &&
                  rdmrea(dd.data(), rec.data(), &mode, &zero, &ier, 8, 80) == 0 &&
                  rdmwcd(dd.data(), rec.data(), &op0, ints, ver.data(), lvl.data(), prod.data(),
                         "N", &ier, 8, 80, 20, 20, 16, 1) == 0;
        for (int i = 0; ok && i < n; ++i)
            ok = rdmwid2(dd.data(), rec.data(), &cells, bufs[std::size_t(i) % 64].data(), &ier, 8,
                         80) == 0;
        // The first CONFIG call went out with a count of 0; now that the interactions are written,
        // the second one (op1) carries the real number.
        ints[0] = n;
        ok = ok &&
             rdmwcd(dd.data(), rec.data(), &op1, ints, ver.data(), lvl.data(), prod.data(), "N",
                    &ier, 8, 80, 20, 20, 16, 1) == 0 &&
             rdmwri(dd.data(), rec.data(), &status, &ier, 8, 80) == 0 && rdmclo(dd.data(), &ier, 8) == 0;
        if (!ok) state.SkipWithError(("capture failed, code " + std::to_string(ier)).c_str());
    }
    host::capture::reset();
    std::filesystem::remove(path);
    // The rate is n times the iterations over the elapsed seconds, and kInvert turns it into
    // seconds per interaction: 10,000 interactions in a 20 ms iteration give 2e-6, printed with an
    // SI prefix.
    state.counters["per_interaction_ns"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
}

void Replay_Ours(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto path = file("capture_replay");
    const std::string dd = field("FT12F001", 8), rec = field("BENCH SESSION", 80);
    std::filesystem::remove(path);
    host::capture::reset();
    host::capture::assign("FT12F001", path.string());
    int ier = 0;
    const int make = 2, open = 3, zero = 0, cells = kCells, status = 0, max = host::capture::kMaxCells;
    // The session is written once, ahead of the timed loop, with mode 2; each replay then opens it
    // with mode 3.
    bool ok = rdmope(dd.data(), &ier, 8) == 0 && rdmrea(dd.data(), rec.data(), &make, &zero, &ier, 8, 80) == 0;
    const std::vector<char> written = buffer(1);
    for (int i = 0; ok && i < n; ++i) ok = rdmwid2(dd.data(), rec.data(), &cells, written.data(), &ier, 8, 80) == 0;
    ok = ok && rdmwri(dd.data(), rec.data(), &status, &ier, 8, 80) == 0 && rdmclo(dd.data(), &ier, 8) == 0;
    if (!ok) state.SkipWithError(("capture failed, code " + std::to_string(ier)).c_str());
    // Sized for the max cells announced to rdmrid2, not for the 44 that were written, since max is
    // the room the call is told it has.
    std::vector<char> read(std::size_t(max) * host::capture::kCellBytes);
    for (auto _ : state) {
        int got = 0, len = 0;
        // The open is repeated in each iteration, so the time per interaction includes its share
        // of opening the session.
        ok = rdmope(dd.data(), &ier, 8) == 0 && rdmrea(dd.data(), rec.data(), &open, &zero, &ier, 8, 80) == 0;
        while (ok && rdmrid2(dd.data(), rec.data(), &max, &len, read.data(), &ier, 8, 80) == 0) ++got;
        // Any nonzero return ends the loop above, so kNoMore is what tells the normal end from a
        // failure, and got == n catches a short replay. The test of ier must come before rdmclo,
        // which is handed the same variable.
        ok = ok && ier == host::capture::kNoMore && got == n && rdmclo(dd.data(), &ier, 8) == 0;
        if (!ok) state.SkipWithError(("replay failed, code " + std::to_string(ier)).c_str());
    }
    host::capture::reset();
    std::filesystem::remove(path);
    state.counters["per_interaction_ns"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
}

// Writes length, tag, record name, body and the length again. The length counts the tag, the 80
// name bytes and the body but not the two length words: a 352-byte body gives 1 + 80 + 352 = 433,
// and takes 441 bytes in the file. rec must hold at least 80 bytes.
void put_frame(std::FILE* f, char tag, const std::string& rec, const char* body, std::size_t len) {
    unsigned char w[4];
    host::store_be32(w, std::uint32_t(1 + 80 + len));
    std::fwrite(w, 1, 4, f);
    std::fputc(tag, f);
    std::fwrite(rec.data(), 1, 80, f);
    std::fwrite(body, 1, len, f);
    std::fwrite(w, 1, 4, f);
}

void Capture_Buffered(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto path = file("capture_buffered");
    const std::string rec = field("BENCH SESSION", 80);
    std::vector<std::vector<char>> bufs;
    for (int i = 0; i < 64; ++i) bufs.push_back(buffer(i));
    const std::vector<char> head(84, ' '), config(73, ' '), end(4, '\0');
    for (auto _ : state) {
        // Mode "wb" empties the file, so each iteration starts from nothing without a separate
        // removal.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot open the file");
            break;
        }
        std::fwrite("VLKCAPT1", 1, 8, f);
        put_frame(f, 'C', rec, head.data(), head.size());
        put_frame(f, 'c', rec, config.data(), config.size());
        for (int i = 0; i < n; ++i) {
            const auto& b = bufs[std::size_t(i) % 64];
            put_frame(f, 'i', rec, b.data(), b.size());
        }
        // The closing CONFIG frame takes just the first 65 of the 73 bytes, so its length word is
        // 146 where the first one had 154.
        put_frame(f, 'c', rec, config.data(), 65);
        put_frame(f, 'E', rec, end.data(), end.size());
        // Closing flushes what stdio still holds, and does so inside the timed loop, so the
        // buffered writes are paid for here.
        std::fclose(f);
    }
    std::filesystem::remove(path);
    state.counters["per_interaction_ns"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
}

BENCHMARK(Capture_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Capture_Buffered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Replay_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
