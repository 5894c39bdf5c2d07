// 100,000 compatibility look-ups: is a pair (piping class and standard of each side) allowed
// under a key of the project's compatibility table, in either order?
//   - area: each look-up reads the table back from the named area "RF0_CMPT" through ptbdata (the
//     counts, the key index and the rows, as the check of a joint does), finds the key and scans
//     its rows;
//   - plain: the same key search and row scan over rows held in plain memory.
// 8 keys of 16 rows; the pairs cycle through hits in both orders and misses.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"

namespace {

constexpr int kKeys = 8, kRowsPerKey = 16, kRows = kKeys * kRowsPerKey, kLookups = 100000;

using Text = host::Fixed<40>;
struct Row {
    Text spec1, standard1, spec2, standard2;
};
struct Query {
    host::Fixed<8> key;
    Text spec1, standard1, spec2, standard2;
};

// Joins prefix and number, so text("SPEC-", 12) is "SPEC-12" in a 40-byte field.
Text text(const char* prefix, int i) { return Text(std::string(prefix) + std::to_string(i)); }

std::vector<Row> make_rows() {
    std::vector<Row> rows;
    // Side 2 of row r has the same texts as side 1 of row r + 1, but no two rows hold the same
    // pair: row 3 joins SPEC-3/STD-0 to SPEC-4/STD-1. A query built from a row can therefore match
    // that row alone.
    for (int r = 0; r < kRows; ++r)
        rows.push_back({text("SPEC-", r), text("STD-", r % 3), text("SPEC-", r + 1), text("STD-", (r + 1) % 3)});
    return rows;
}
host::Fixed<8> key_name(int k) { return host::Fixed<8>("KEY" + std::to_string(k)); }

std::vector<Query> make_queries(const std::vector<Row>& rows) {
    std::vector<Query> q;
    for (int i = 0; i < 64; ++i) {
        // 37 is odd and kRows is 128, so the 64 queries take 64 different rows, spread over the
        // keys. For i = 5 the row is 185 % 128 = 57, which belongs to KEY3.
        const int r = (i * 37) % kRows;
        const Row& row = rows[std::size_t(r)];
        Query one{key_name(r / kRowsPerKey), row.spec1, row.standard1, row.spec2, row.standard2};
        if (i % 3 == 1) one = {one.key, row.spec2, row.standard2, row.spec1, row.standard1};  // the other order
        if (i % 3 == 2) one.spec2 = Text("NO-SUCH-SPEC");                                    // a miss
        q.push_back(one);
    }
    return q;
}

// A class is matched together with the standard of its own side, so swapping the sides is accepted
// but mixing them is not. The comparison covers all 40 bytes, so both texts must be padded alike.
bool row_allows(const char* s1, const char* t1, const char* s2, const char* t2, const Query& q) {
    const auto eq = [](const char* a, const Text& b) { return std::memcmp(a, b.data(), 40) == 0; };
    return (eq(s1, q.spec1) && eq(t1, q.standard1) && eq(s2, q.spec2) && eq(t2, q.standard2)) ||
           (eq(s1, q.spec2) && eq(t1, q.standard2) && eq(s2, q.spec1) && eq(t2, q.standard1));
}

// Passes the scalars by address and drops ier; callers see the return value alone, where nonzero
// counts as failure.
int call(int mode, int section, int rows, int keys, void* buffer) {
    int ier = 0;
    return ptbdata(&mode, &section, &rows, &keys, buffer, &ier);
}

// Lays the table out in the sections that lookup_through_area reads: 1 and 2 the counts, 3 the
// texts, 4 to 6 the key names, first rows and row counts.
void fill_area(const std::vector<Row>& rows) {
    host::piping::reset();
    call(1, 1, kRows, kKeys, nullptr);
    host::be_i32 n(kRows), k(kKeys);
    call(3, 1, kRows, kKeys, &n);
    call(3, 2, kRows, kKeys, &k);
    std::vector<char> texts(std::size_t(kRows) * 160);
    for (int r = 0; r < kRows; ++r) {
        const Row& row = rows[std::size_t(r)];
        const Text* cols[4] = {&row.spec1, &row.standard1, &row.spec2, &row.standard2};
        // The texts are stored column by column, not row by row: column 2 of row 5 starts at (2 *
        // 128 + 5) * 40 = 10440. The look-up steps over whole columns and depends on this.
        for (int c = 0; c < 4; ++c) std::memcpy(&texts[(std::size_t(c) * kRows + std::size_t(r)) * 40], cols[c]->data(), 40);
    }
    call(3, 3, kRows, kKeys, texts.data());
    std::vector<char> names(std::size_t(kKeys) * 8);
    std::vector<host::be_i32> offsets(kKeys), counts(kKeys);
    for (int i = 0; i < kKeys; ++i) {
        std::memcpy(&names[std::size_t(i) * 8], key_name(i).data(), 8);
        // First rows count from zero: KEY3 starts at row 48.
        offsets[std::size_t(i)] = i * kRowsPerKey;
        counts[std::size_t(i)] = kRowsPerKey;
    }
    call(3, 4, kRows, kKeys, names.data());
    call(3, 5, kRows, kKeys, offsets.data());
    call(3, 6, kRows, kKeys, counts.data());
}

// Scratch that a look-up through the area fills each time, allocated once.
struct AreaScratch {
    // The sizes are fixed here while the look-up passes on the counts it reads, so the area must
    // not hold more than kRows rows or kKeys keys.
    std::vector<char> texts = std::vector<char>(std::size_t(kRows) * 160), names = std::vector<char>(kKeys * 8);
    std::vector<host::be_i32> offsets = std::vector<host::be_i32>(kKeys), counts = std::vector<host::be_i32>(kKeys);
};

bool lookup_through_area(const Query& q, AreaScratch& s) {
    host::be_i32 rows, keys;
    // The counts come first because the sizes passed for the other sections depend on them.
    if (call(2, 1, 1, 1, &rows) || call(2, 2, 1, 1, &keys)) return false;
    const int r = rows, k = keys;
    if (r < 1 || k < 1) return false;
    if (call(2, 3, r, k, s.texts.data()) || call(2, 4, r, k, s.names.data()) || call(2, 5, r, k, s.offsets.data()) ||
        call(2, 6, r, k, s.counts.data()))
        return false;
    for (int i = 0; i < k; ++i) {
        if (std::memcmp(&s.names[std::size_t(i) * 8], q.key.data(), 8) != 0) continue;
        const int first = s.offsets[std::size_t(i)], n = s.counts[std::size_t(i)];
        const char* t = s.texts.data();
        // Distance between the same row in neighbouring columns, 5120 bytes for 128 rows.
        const std::size_t col = std::size_t(r) * 40;
        // The second condition keeps the scan inside the table even if a key's range runs past its
        // end.
        for (int row = first; row < first + n && row < r; ++row) {
            const std::size_t at = std::size_t(row) * 40;
            if (row_allows(t + at, t + col + at, t + 2 * col + at, t + 3 * col + at, q)) return true;
        }
        // The first key that matches decides; later keys are not tried.
        return false;
    }
    return false;
}

bool lookup_plain(const Query& q, const std::vector<Row>& rows) {
    for (int i = 0; i < kKeys; ++i) {
        // The name is built anew for each key tried, so finding KEY7 includes making eight names.
        if (!(key_name(i) == q.key)) continue;
        for (int row = i * kRowsPerKey; row < (i + 1) * kRowsPerKey; ++row) {
            const Row& x = rows[std::size_t(row)];
            if (row_allows(x.spec1.data(), x.standard1.data(), x.spec2.data(), x.standard2.data(), q)) return true;
        }
        return false;
    }
    return false;
}

void Compatibility_ThroughArea(benchmark::State& state) {
    const std::vector<Row> rows = make_rows();
    const std::vector<Query> queries = make_queries(rows);
    fill_area(rows);
    AreaScratch scratch;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) hits += lookup_through_area(queries[std::size_t(i) % queries.size()], scratch);
        benchmark::DoNotOptimize(hits);
    }
    // One pass gives 67188 hits when each look-up answers correctly: 43 of every 64 queries hit,
    // over 1562 full rounds, plus 22 in the last 32. Both benchmarks should show the same figure.
    state.counters["hits"] = double(hits) / double(state.iterations());
    // The inverted rate is the time for one look-up.
    state.counters["per_lookup"] =
        benchmark::Counter(double(kLookups), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    host::piping::reset();
}

void Compatibility_Plain(benchmark::State& state) {
    const std::vector<Row> rows = make_rows();
    const std::vector<Query> queries = make_queries(rows);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) hits += lookup_plain(queries[std::size_t(i) % queries.size()], rows);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits) / double(state.iterations());
    state.counters["per_lookup"] =
        benchmark::Counter(double(kLookups), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// The time shown is for the whole batch, so 5 ms means 50 ns per look-up.
BENCHMARK(Compatibility_ThroughArea)->Unit(benchmark::kMillisecond);
BENCHMARK(Compatibility_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
