// An object of n component rows (n = 1,000 and 10,000), on SQLite files in one folder:
//   - ours: the object extracted into a stream file (DMDSXS), and the stream inserted again under
//     new identifiers (DMDSXI) and committed;
//   - direct: the same rows read with one prepared SELECT and written to a file, and inserted again
//     under a new identifier with one prepared INSERT in one transaction, through the sqlite3 C API.
// The counter per_row is the time of one row.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/dm/dm_session.h"
#include "bench/sql/row_area.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdstream/pdstream.h"
#include "host/dbdriver/driver.h"

namespace {

constexpr char kEnv[] = "DSBENCH";
constexpr char kCreate[] =
    "CREATE TABLE DSBENCH.PIECE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, N INTEGER NOT NULL, "
    "TXT VARCHAR(20))";
// Both sides keep the same index up to date as they insert.
constexpr char kIndex[] = "CREATE UNIQUE INDEX DSBENCH.PIECE_X ON DSBENCH.PIECE ($COID, $COMPID)";

// The signatures come from the headers' own declarations, so a changed parameter list shows up
// when this is compiled.
const host::Bound<decltype(dmexec)> dmexec_{"PDSQLCOR", "DMEXEC"};
const host::Bound<decltype(dmdsxs)> dmdsxs_{"PDSTREAM", "DMDSXS"};
const host::Bound<decltype(dmdsxi)> dmdsxi_{"PDSTREAM", "DMDSXI"};
const host::Bound<decltype(dmlbde)> dmlbde_{"PDSTREAM", "DMLBDE"};

const std::filesystem::path& dir() { return dmbench::folder("datastream_bench"); }
// The name is passed with its length of 19, blanks included; on disk the file is OBJ.STR, as start
// and verified name it.
const std::string kStream = "OBJ.STR            ";

pdsql::ErrorPair pair{};
int exec(const std::string& s) { return dmexec_(s.data(), &pair, s.size()); }

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// The component table, its structure and dictionary rows, and the object's n rows.
std::string schema(int n) {
    // &ENV stands for the environment given to run_script. The dictionary rows tie the table to
    // the type: $STRUCTURE lists PIECE as a CO_COMPONENT of TYPEPIEC, and $OBJECTS repeats the
    // same two identifiers. The index repeats kIndex and must be kept equal to it.
    std::string s = std::string(qdb::drv::schema_script()) + kCreate +
                    ";\n"
                    "CREATE UNIQUE INDEX &ENV.PIECE_X ON &ENV.PIECE ($COID, $COMPID);\n"
                    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, "
                    "$SEQNO) VALUES ('TYPEPIEC', 'TYPEPIEC', 'PIECE001', '&ENV', 'PIECE', 'CO_COMPONENT', NULL, 1);\n"
                    "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES "
                    "('&ENV', 'PIECE', 'TYPEPIEC', 'PIECE001', 'PIECE', NULL, 1);\n";
    // The longest row text, for i = 9999, is 76 characters, well within the buffer. All rows share
    // COI00001 and differ in $COMPID, which the unique index requires.
    char row[160];
    for (int i = 0; i < n; ++i) {
        std::snprintf(row, sizeof row, "INSERT INTO &ENV.PIECE VALUES ('COI00001', '%08d', %d, 'piece %d');\n", i, i, i);
        s += row;
    }
    return s;
}

// A data-management session opened as the host opens it, on a new database with the schema.
bool start(int n, std::string& why) {
    using Open = int(const char*, const int*, int*, std::size_t);
    static const host::Bound<Open> gdidba{"PDHOSTIF", "GDIDBA"};
    std::error_code ec;
    // Both files go, so that a later start meets neither the rows of an earlier insertion nor an
    // earlier stream.
    std::filesystem::remove(dir() / "ds.sqlite", ec);
    std::filesystem::remove(dir() / "OBJ.STR", ec);
    ::setenv("VLK_DB", ("sqlite:" + (dir() / "ds.sqlite").string()).c_str(), 1);
    // The driver opens only a database that is there: an empty file is a new one.
    if (std::FILE* f = std::fopen(((dir() / "ds.sqlite").string()).c_str(), "a")) std::fclose(f);
    ::setenv("VLK_LF_DIR", (dir() / "lf").c_str(), 1);
    host::decl::reset();
    // Both stream folders are set to the bench's folder, which is where the stream file is removed
    // above and measured in verified.
    host::decl::load_text(std::string("[VLKQLM]\nVLKQLM.DBCONN.") + kEnv + ".RULESET STRING R1\nVLKQLM.D_STREAM STRING \"" +
                          dir().string() + "\"\nVLKQLM.C_STREAM STRING \"" + dir().string() + "\"\n[VLKQLMA]\n");
    const int roll = 1;
    int ier = 0;
    gdidba(kEnv, &roll, &ier, std::strlen(kEnv));
    if (ier != 0) return why = "connect", false;
    qdb::Dbca ca{};
    qdb::drv::run_script(schema(n), kEnv, &ca);
    if (ca.dbcod != 0) return why = "schema", false;
    // The setup is committed here, so the rollback in stop cannot take the object's rows away.
    return exec("COMMIT WORK") == 0 || (why = "commit", false);
}
void stop() {
    using Close = int(char*, int*, std::size_t);
    static const host::Bound<Close> gdedba{"PDHOSTIF", "GDEDBA"};
    int ier = 0;
    // The stream is dealt with while the session is still connected; the rollback follows, and the
    // connection is closed last.
    dmlbde_(kStream.data(), &ier, 19);
    exec("ROLLBACK WORK");
    char db[8];
    gdedba(db, &ier, 8);
}

bool extract() {
    // The clause limits the extraction to the object COI00001, whose n rows are the ones schema
    // wrote. The lengths 19, 27 and 40 in the call are the padded sizes of stream name, table and
    // clause.
    const std::string table = pad(std::string(kEnv) + ".PIECE", 27), clause = pad("$COID = 'COI00001'", 40);
    const int one = 1;
    int ier = 0;
    return dmdsxs_(kStream.data(), &one, &one, &one, &one, &one, table.data(), clause.data(), &ier, 19, 27, 40) == 0;
}
// The rows go in beside the originals, so they need new identifiers: under the old ones the unique
// index would refuse them. The commit is part of the work, as it is in direct_insert.
bool insert() {
    const int newids = 1, longfields = 1;
    int ier = 0;
    return dmdsxi_(kStream.data(), &newids, &longfields, &ier, 19) == 0 && exec("COMMIT WORK") == 0;
}

// Gives seconds per row: 10,000 rows in an iteration of 50 ms come out as 5e-6. With the two sizes
// side by side, a cost that grows faster than the rows becomes visible.
void per_row(benchmark::State& state) {
    state.counters["rows"] = double(state.range(0));
    state.counters["per_row"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void Extract_Stream(benchmark::State& state) {
    const int n = int(state.range(0));
    dmbench::timed(state, [n](std::string& why) { return start(n, why); }, stop, extract);
    per_row(state);
}

void Insert_Stream(benchmark::State& state) {
    const int n = int(state.range(0));
    // The stream to insert has to exist beforehand, and start removes the last one, so the
    // extraction belongs to the setup. Its failure is put into why and reported like a failed
    // start.
    dmbench::timed(
        state, [n](std::string& why) { return start(n, why) && (extract() || (why = "extract", false)); }, stop,
        insert);
    per_row(state);
}

// ---- The same rows through the sqlite3 C API ------------------------------------------------------

sqlite3* direct_start(int n) {
    sqlite3* db = benchrows::open_direct(dir() / "direct.sqlite", kCreate, kEnv);
    // The index is made before the rows, so it is in place for the timed insertion too. Without it
    // the direct side would have less work than the stream; hence a failure gives null and no
    // timing.
    if (sqlite3_exec(db, benchrows::translated(kIndex, kEnv).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, benchrows::translated("INSERT INTO DSBENCH.PIECE VALUES (?, ?, ?, ?)", kEnv).c_str(), -1,
                       &st, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    char id[16], txt[24];
    for (int i = 0; i < n; ++i) {
        std::snprintf(id, sizeof id, "%08d", i);
        // snprintf returns the length of the text, which is handed to the bind below so that
        // sqlite3 need not measure it.
        const int l = std::snprintf(txt, sizeof txt, "piece %d", i);
        sqlite3_bind_text(st, 1, "COI00001", 8, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, id, 8, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, i);
        sqlite3_bind_text(st, 4, txt, l, SQLITE_STATIC);
        // id and txt are bound without a copy, so each row must be stepped before the next round
        // rewrites them.
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The connection stays open and passes to the caller, which closes it in direct.
    sqlite3_finalize(st);
    return db;
}

// $COID is left out: the rows read all have the same one, and the insertion gives them another.
struct Row {
    char compid[8];
    int n;
    std::string txt;
};

// The object's rows read and written to a file, kept for the insertion.
bool direct_extract(sqlite3* db, std::vector<Row>& rows) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       benchrows::translated("SELECT $COMPID, N, TXT FROM DSBENCH.PIECE WHERE $COID = ?", kEnv).c_str(),
                       -1, &st, nullptr);
    std::FILE* f = std::fopen((dir() / "direct.str").c_str(), "wb");
    if (!st || !f) return false;
    sqlite3_bind_text(st, 1, "COI00001", 8, SQLITE_STATIC);
    // The vector is reused from one iteration to the next; without this the rows would add up and
    // the count check in direct would fail.
    rows.clear();
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        // Copies a fixed 8 bytes, which relies on the identifiers having been written with "%08d"
        // and so being exactly that long.
        std::memcpy(r.compid, sqlite3_column_text(st, 0), 8);
        r.n = sqlite3_column_int(st, 1);
        r.txt.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), std::size_t(sqlite3_column_bytes(st, 2)));
        std::fwrite(r.compid, 1, 8, f);
        // The number goes out in the machine's own byte order. That is enough here, because the
        // insertion takes its rows from the vector and not from the file.
        std::fwrite(&r.n, sizeof r.n, 1, f);
        std::fwrite(r.txt.data(), 1, r.txt.size(), f);
        // Moved last, after the writes, since the move takes the text out of r.
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    // stdio holds data back until the close, so a full disk may show up first here; the result of
    // the close therefore decides.
    return std::fclose(f) == 0;
}

bool direct_insert(sqlite3* db, const std::vector<Row>& rows) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, benchrows::translated("INSERT INTO DSBENCH.PIECE VALUES (?, ?, ?, ?)", kEnv).c_str(), -1,
                       &st, nullptr);
    if (!st) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    for (const Row& r : rows) {
        // A second object identifier, so that the same $COMPID values do not collide with the
        // COI00001 rows in the unique index.
        sqlite3_bind_text(st, 1, "COI00002", 8, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.compid, 8, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, r.n);
        sqlite3_bind_text(st, 4, r.txt.data(), int(r.txt.size()), SQLITE_STATIC);
        // After a first failure the remaining rows are bound but no longer stepped, and ok stays
        // false.
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // COMMIT is evaluated before ok, so the transaction is ended even when a row failed; the
    // failure is still reported.
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

template <class Work>
void direct(benchmark::State& state, bool extract_first, Work work) {
    // Shared frame for both direct benchmarks. Each iteration gets a new database, built with the
    // clock stopped: an insertion repeated on the same one would break the unique index.
    const int n = int(state.range(0));
    std::vector<Row> rows;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = direct_start(n);
        if (!db) return state.SkipWithError("no index");
        // For the insertion, this untimed read fills rows; for the extraction, the timed work
        // fills them itself.
        if (extract_first) direct_extract(db, rows);
        state.ResumeTiming();
        const bool ok = work(db, rows);
        state.PauseTiming();
        sqlite3_close(db);
        // For the extraction this shows that n rows were read, and for the insertion that the
        // setup had supplied n.
        if (!ok || int(rows.size()) != n) return state.SkipWithError("failed");
        state.ResumeTiming();
    }
    per_row(state);
}

void Extract_SqliteApi(benchmark::State& state) { direct(state, false, direct_extract); }
void Insert_SqliteApi(benchmark::State& state) { direct(state, true, direct_insert); }

}  // namespace

// Three fixed iterations keep the costly setup from being repeated many times. Real time is used
// so that waiting for files counts as well, in the per_row rate too.
BENCHMARK(Extract_Stream)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Insert_Stream)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Extract_SqliteApi)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Insert_SqliteApi)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Once before the timings: the stream holds the object's rows, and their insertion stores a copy of
// each under a new identifier.
bool verified() {
    constexpr int n = 1000;
    std::string why;
    // The order matters: the file size is looked at after the extraction made the file and before
    // the insertion reads it. The bound of 30 bytes a row, 30,000 in all, catches a stream that
    // was created but holds few or no rows.
    if (!start(n, why) || !extract() || std::filesystem::file_size(dir() / "OBJ.STR") < std::uintmax_t(n) * 30 ||
        !insert()) {
        std::fprintf(stderr, "datastream_bench: the round trip failed (%s)\n", why.c_str());
        return false;
    }
    // The session is closed before its database is read through a separate connection, so the
    // count sees what was really committed.
    stop();
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir() / "ds.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, benchrows::translated("SELECT COUNT(*) FROM DSBENCH.PIECE", kEnv).c_str(), -1, &st, nullptr);
    // -1 stands for a query that could not be prepared or gave no row; it can't equal the expected
    // 2 * 1000 = 2000, so it counts as a failure.
    const int rows = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rows != 2 * n) std::fprintf(stderr, "datastream_bench: %d rows after the insertion, not %d\n", rows, 2 * n);
    return rows == 2 * n;
}

// If the check fails, nothing is timed and the exit status is 1, so a broken round trip can't pass
// for a measurement.
int main(int argc, char** argv) { return verified() ? dmbench::run(argc, argv, dir()) : 1; }
