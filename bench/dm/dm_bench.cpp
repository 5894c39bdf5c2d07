// The data-management core against the sqlite3 C API, on SQLite files in one folder:
//   - 10,000 single-row inserts in one transaction through DMEXEC: prepared once and executed with
//     a descriptor area lent through a label, and as one statement text per row; the direct side
//     prepares once, binds, steps and resets against the first, and runs one statement text a row
//     through sqlite3_exec against the second (each side parsing every row's text);
//   - a 10 MB long field written in records of 64 KiB with its access row (DMBILF, DMBIWF, DMBWLF,
//     DMBPLF), committed and read back (DMBIRF, DMBRLF, DMBPLF); the direct side writes the same
//     records into one blob of a row and reads them back, in one transaction each.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/sqlda.h"
#include "host/dbdriver/state.h"
#include "bench/dm/dm_session.h"
#include "bench/sql/row_area.h"

namespace {

constexpr int kRows = 10000;
constexpr std::size_t kFieldBytes = 10u << 20;
constexpr int kRecord = 64 << 10;
constexpr char kEnv[] = "DMBENCH";
constexpr char kCreate[] = "CREATE TABLE DMBENCH.ROWS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                           "S_NAME CHAR(20), X FLOAT, N INTEGER)";

const std::filesystem::path& dir() { return dmbench::folder("dm_bench"); }

pdsql::ErrorPair pair{};
int exec(const std::string& s) { return dmexec(s.data(), &pair, s.size()); }

// A connected session on a new database with the schema and the bench's table.
bool start(std::string& why) {
    return dmbench::start(dir(), "dm.sqlite", kEnv, "", std::string(qdb::drv::schema_script()) + kCreate + ";\n",
                          exec, why);
}
void stop() { dmbench::stop(exec); }

using benchrows::Area;

bool prepared_inserts(Area& a) {
    if (exec("PREPARE INS FROM INSERT INTO DMBENCH.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES (?, ?, ?, ?, ?)")) return false;
    const int len = int(qdb::sqlda_size(5));
    if (dmlabw("DESCRIPTOR", "BENCH_IN", a.da, &len, &pair, 10, 8, std::size_t(len))) return false;
    const std::string text = "EXECUTE INS USING DESCRIPTOR :BENCH_IN";
    for (int i = 0; i < kRows; ++i) {
        a.put(i);
        if (dmexec(text.data(), &pair, text.size())) return false;
    }
    return exec("PURGE INS") == 0 && exec("COMMIT WORK") == 0;
}

bool text_inserts() {
    char text[160];
    for (int i = 0; i < kRows; ++i) {
        const int n = std::snprintf(text, sizeof text,
                                    "INSERT INTO DMBENCH.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES ('%08d', "
                                    "'00000000', 'PART%08d', %.1f, %d)",
                                    i, i, i * 0.5, i);
        if (dmexec(text, &pair, std::size_t(n))) return false;
    }
    return exec("COMMIT WORK") == 0;
}

// Each iteration on a new database; only the work is timed.
template <class Work>
void timed(benchmark::State& state, Work work) {
    dmbench::timed(state, start, stop, work);
}

void Insert_Dmexec(benchmark::State& state) {
    Area a;
    timed(state, [&] { return prepared_inserts(a); });
    state.counters["rows"] = kRows;
}
void InsertText_Dmexec(benchmark::State& state) {
    timed(state, text_inserts);
    state.counters["rows"] = kRows;
}

// The long field's bytes in host storage, and a buffer of one record to read into.
struct Field {
    host::A32 bytes = host::arena_alloc(kFieldBytes), buffer = host::arena_alloc(kRecord);
    Field() {
        auto* p = host::ptr_as<unsigned char>(bytes);
        for (std::size_t i = 0; i < kFieldBytes; ++i) p[i] = static_cast<unsigned char>(i * 131 + (i >> 12));
    }
    ~Field() {
        host::arena_free(bytes);
        host::arena_free(buffer);
    }
};

bool long_field(Field& f) {
    std::string name = std::string(kEnv) + ".$EXT_LF";
    name.resize(27, ' ');
    int ier = 0;
    const int dl = 11;
    dmbilf("DBLFAIX ", &dl, "BIN PATH LF", "FATHER01", &ier, 8, 11, 8);
    if (dmbiwf("BENCHCO1", "BENCHLF1", name.data(), &ier, 8, 8, 27)) return false;
    for (std::size_t at = 0; at < kFieldBytes; at += kRecord) {
        const int address = int(f.bytes + at), len = kRecord;
        if (dmbwlf(&address, &len, &ier)) return false;
    }
    if (dmbplf(&ier) || exec("COMMIT WORK")) return false;
    if (dmbirf("BENCHCO1", "BENCHLF1", name.data(), &ier, 8, 8, 27)) return false;
    const auto* want = host::ptr_as<unsigned char>(f.bytes);
    std::size_t got = 0;
    for (;;) {
        const int address = int(f.buffer), room = kRecord;
        int len = 0;
        if (dmbrlf(&address, &room, &len, &ier)) break;
        // Read back as written: the bytes are compared where they land.
        if (std::memcmp(host::ptr(f.buffer), want + got, std::size_t(len)) != 0) return false;
        got += std::size_t(len);
    }
    return ier == 16554 && got == kFieldBytes && dmbplf(&ier) == 0 && exec("COMMIT WORK") == 0;
}

void LongField_Dm(benchmark::State& state) {
    Field f;
    timed(state, [&] { return long_field(f); });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kFieldBytes));
}

// ---- The same work through the sqlite3 C API ------------------------------------------------------

std::string translated(const char* text) { return benchrows::translated(text, kEnv); }

sqlite3* sqlite_start() {
    sqlite3* db = benchrows::open_direct(dir() / "direct.sqlite", kCreate, kEnv);
    sqlite3_exec(db, "CREATE TABLE LF (ID TEXT PRIMARY KEY, DATA BLOB)", nullptr, nullptr, nullptr);
    return db;
}

bool sqlite_inserts(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db,
                       translated("INSERT INTO DMBENCH.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES (?, ?, ?, ?, ?)").c_str(),
                       -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = st != nullptr;
    for (int i = 0; ok && i < kRows; ++i) {
        char id[16], name[20];
        benchrows::bind(st, i, id, name);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    return ok;
}

// The row texts of text_inserts in the direct side's dialect: the translated statement's head
// up to its values, filled in per row as ours are.
bool sqlite_text_inserts(sqlite3* db, const std::string& head) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::string text = head;
    char values[96];
    bool ok = true;
    for (int i = 0; ok && i < kRows; ++i) {
        std::snprintf(values, sizeof values, "'%08d', '00000000', 'PART%08d', %.1f, %d)", i, i, i * 0.5, i);
        text.resize(head.size());
        text += values;
        ok = sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

template <class Work>
void sqlite_timed(benchmark::State& state, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = sqlite_start();
        state.ResumeTiming();
        const bool ok = work(db);
        state.PauseTiming();
        sqlite3_close(db);
        if (!ok) return state.SkipWithError("insert failed");
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void Insert_SqliteApi(benchmark::State& state) { sqlite_timed(state, sqlite_inserts); }

void InsertText_SqliteExec(benchmark::State& state) {
    const std::string prepared =
        translated("INSERT INTO DMBENCH.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES (?, ?, ?, ?, ?)");
    const std::string::size_type open = prepared.rfind('(');
    if (open == std::string::npos || prepared.find_first_not_of("?, )", open + 1) != std::string::npos)
        return state.SkipWithError(("unexpected translation: " + prepared).c_str());
    const std::string head = prepared.substr(0, open + 1);
    sqlite_timed(state, [&](sqlite3* db) { return sqlite_text_inserts(db, head); });
}

bool sqlite_long_field(sqlite3* db, Field& f) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO LF (ID, DATA) VALUES ('BENCHLF1', ?)", -1, &st, nullptr);
    sqlite3_bind_zeroblob(st, 1, int(kFieldBytes));
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    const sqlite3_int64 row = sqlite3_last_insert_rowid(db);
    sqlite3_blob* b = nullptr;
    ok = ok && sqlite3_blob_open(db, "main", "LF", "DATA", row, 1, &b) == SQLITE_OK;
    const auto* bytes = host::ptr_as<unsigned char>(f.bytes);
    for (std::size_t at = 0; ok && at < kFieldBytes; at += kRecord)
        ok = sqlite3_blob_write(b, bytes + at, kRecord, int(at)) == SQLITE_OK;
    sqlite3_blob_close(b);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    b = nullptr;
    ok = ok && sqlite3_blob_open(db, "main", "LF", "DATA", row, 0, &b) == SQLITE_OK;
    for (std::size_t at = 0; ok && at < kFieldBytes; at += kRecord) {
        ok = sqlite3_blob_read(b, host::ptr(f.buffer), kRecord, int(at)) == SQLITE_OK &&
             std::memcmp(host::ptr(f.buffer), bytes + at, kRecord) == 0;
    }
    sqlite3_blob_close(b);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return ok;
}

void LongField_SqliteApi(benchmark::State& state) {
    Field f;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = sqlite_start();
        state.ResumeTiming();
        const bool ok = sqlite_long_field(db, f);
        state.PauseTiming();
        sqlite3_close(db);
        if (!ok) return state.SkipWithError("long field failed");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kFieldBytes));
}

}  // namespace

BENCHMARK(Insert_Dmexec)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertText_Dmexec)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Insert_SqliteApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertText_SqliteExec)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LongField_Dm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LongField_SqliteApi)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return dmbench::run(argc, argv, dir()); }
