// The volume update of a part whose model changed, placed by N instances of one assembly: the part's
// reference and assembly volumes are recomputed and every instance row gets its placed volume, each
// committed on its own. Against it, the same rows read (one prepared select) and updated (one prepared
// update, bound and stepped per row, each in its own transaction) through the sqlite3 C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/dm/dm_session.h"
#include "bench/sql/row_area.h"
#include "host/binder/binder.h"
#include "spaceops/spaceops.h"

namespace {

// Times one refresh of the placed boxes of n instance rows, once through CSBUBB in a session and
// once with prepared SQL on a separate file. Both sides take their rows from instance_insert and
// use the same part box, 0..10, 0..20, 0..5. A pass builds its fixture with the clock paused, runs
// the refresh with it running and closes the database with it paused again. The session's fixture
// statements go through exec, which needs the buffer that start sets up first.
constexpr char kEnv[] = "SPBENCH";
constexpr char kCreateExt[] =
    "CREATE TABLE SPBENCH.$EXT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $COID_REF CHAR(8), "
    "$CONAME VARCHAR(27), $TYPE CHAR(8), C_VERSION INTEGER, C_MAT01 FLOAT, C_MAT02 FLOAT, C_MAT03 FLOAT, "
    "C_MAT04 FLOAT, C_MAT05 FLOAT, C_MAT06 FLOAT, C_MAT07 FLOAT, C_MAT08 FLOAT, C_MAT09 FLOAT, C_MAT10 FLOAT, "
    "C_MAT11 FLOAT, C_MAT12 FLOAT, XMIN FLOAT, YMIN FLOAT, ZMIN FLOAT, XMAX FLOAT, YMAX FLOAT, ZMAX FLOAT)";

const std::filesystem::path& dir() { return dmbench::folder("space_bench"); }

// Two areas of 720 bytes back to back. start writes the tag DBCA at offsets 0 and 720 before the
// first statement, and exec hands over the whole buffer.
char pair[1440];
const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
const host::Bound<decltype(csbubb)> ubb{"SPACEOPS", "CSBUBB"};
int exec(const std::string& s) { return dmexec(s.data(), pair, s.size()); }

std::string instance_id(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "I%07d", i);
    return b;
}

// The instance rows of the assembly ASM that place LEAF, moved by i along X.
std::string instance_insert(int i) {
    // C_MAT01 to C_MAT09 hold the identity, three values per output axis, and C_MAT10 to C_MAT12
    // the shift (i, 0, 0). For i = 7 the box of LEAF lands at X 7..17, Y 0..20, Z 0..5.
    char b[512];
    std::snprintf(b, sizeof b,
                  "INSERT INTO SPBENCH.$EXT ($COID, $COMPID, $COID_REF, $CONAME, $TYPE, C_VERSION, C_MAT01, C_MAT02, "
                  "C_MAT03, C_MAT04, C_MAT05, C_MAT06, C_MAT07, C_MAT08, C_MAT09, C_MAT10, C_MAT11, C_MAT12) VALUES "
                  "('ASM     ', '%s', 'LEAF    ', 'SPBENCH .PART_LIST', 'VLKASS', 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, %d, 0, 0)",
                  instance_id(i).c_str(), i);
    return b;
}

// A session with the part LEAF, its model M1 whose volume columns changed, and n instances.
bool start(int n, std::string& why) {
    std::memcpy(pair, "DBCA", 4);
    std::memcpy(pair + 720, "DBCA", 4);
    if (!dmbench::start(dir(), "space.sqlite", kEnv, "[VLKQLMA]\nVLKQLMA.NEW_MATRIX STRING YES\n",
                        std::string(qdb::drv::schema_script()), exec, why))
        return false;
    bool ok = exec("INSERT INTO SPBENCH.PART_LIST ($COID, $COMPID) VALUES ('LEAF    ', '00000000')") == 0 &&
              exec("INSERT INTO SPBENCH.VELKA_MODEL ($COID, $COMPID, C_XMIN, C_XMAX, C_YMIN, C_YMAX, C_ZMIN, C_ZMAX) "
                   "VALUES ('LEAF    ', 'M1      ', 0, 10, 0, 20, 0, 5)") == 0;
    for (int i = 0; ok && i < n; ++i) ok = exec(instance_insert(i)) == 0;
    if (!ok || exec("COMMIT WORK")) return why = "fixture", false;
    return true;
}

void Propagation_Spaceops(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::string why;
        if (!start(n, why)) return state.SkipWithError(why.c_str());
        state.ResumeTiming();
        int ier = 0;
        // The trailing 8, 8, 8, 18 are the lengths of the four blank-padded texts, so a changed
        // literal needs its length changed too.
        const int r = ubb("LEAF    ", "00000000", "SPBENCH ", "PART_LIST         ", &ier, 8, 8, 8, 18);
        state.PauseTiming();
        dmbench::stop(exec);
        if (r) return state.SkipWithError("the volume update failed");
        state.ResumeTiming();
    }
    // The inverted rate gives seconds per instance: 1000 rows in 0.02 s show as 20 microseconds.
    state.counters["per_instance"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- The same rows through the sqlite3 C API --------------------------------------------------------

std::string translated(const char* text) { return benchrows::translated(text, kEnv); }

// The select is still running while the updates change the same table. That works because an
// update sets just the six box columns, none of which the select filters, sorts or reads.
bool sqlite_propagation(sqlite3* db) {
    sqlite3_stmt* sel = nullptr;
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v3(db,
                       translated("SELECT $COID, $COMPID, C_MAT01, C_MAT02, C_MAT03, C_MAT04, C_MAT05, C_MAT06, "
                                  "C_MAT07, C_MAT08, C_MAT09, C_MAT10, C_MAT11, C_MAT12 FROM SPBENCH.$EXT WHERE "
                                  "$COID_REF = 'LEAF    ' AND $TYPE = 'VLKASS' AND C_VERSION >= 0 ORDER BY $COID")
                           .c_str(),
                       -1, SQLITE_PREPARE_PERSISTENT, &sel, nullptr);
    sqlite3_prepare_v3(db,
                       translated("UPDATE SPBENCH.$EXT SET XMIN = ?, XMAX = ?, YMIN = ?, YMAX = ?, ZMIN = ?, ZMAX = ? "
                                  "WHERE $COID = ? AND $COMPID = ?")
                           .c_str(),
                       -1, SQLITE_PREPARE_PERSISTENT, &upd, nullptr);
    bool ok = sel && upd;
    const double box[6] = {0, 10, 0, 20, 0, 5};
    while (ok && sqlite3_step(sel) == SQLITE_ROW) {
        double t[12];
        for (int k = 0; k < 12; ++k) t[k] = sqlite3_column_double(sel, 2 + k);
        double v[6];
        for (int r = 0; r < 3; ++r) {
            double lo = 1e300, hi = -1e300;
            // The three low bits of c pick minimum or maximum per axis, so c = 0..7 visits all
            // eight corners; c = 5 is (10, 0, 5). With a rotated matrix an extreme may come from
            // any of them.
            for (int c = 0; c < 8; ++c) {
                const double p[3] = {box[(c & 1) ? 1 : 0], box[(c & 2) ? 3 : 2], box[(c & 4) ? 5 : 4]};
                const double q = t[3 * r] * p[0] + t[3 * r + 1] * p[1] + t[3 * r + 2] * p[2] + t[9 + r];
                lo = std::min(lo, q);
                hi = std::max(hi, q);
            }
            v[2 * r] = lo;
            v[2 * r + 1] = hi;
        }
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // v is ordered min, max per axis like the SET list. Parameters count from 1 and result
        // columns from 0, hence k + 1 here and 2 + k above.
        for (int k = 0; k < 6; ++k) sqlite3_bind_double(upd, k + 1, v[k]);
        // SQLITE_TRANSIENT makes SQLite copy the key, as the pointer belongs to sel and is not
        // valid past its next step.
        sqlite3_bind_text(upd, 7, reinterpret_cast<const char*>(sqlite3_column_text(sel, 0)), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(upd, 8, reinterpret_cast<const char*>(sqlite3_column_text(sel, 1)), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(upd) == SQLITE_DONE;
        sqlite3_reset(upd);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Both must be finalized before the caller's sqlite3_close, which otherwise refuses with
    // SQLITE_BUSY. A null statement from a failed prepare is accepted here.
    sqlite3_finalize(sel);
    sqlite3_finalize(upd);
    return ok;
}

void Propagation_SqliteApi(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = benchrows::open_direct(dir() / "direct.sqlite", kCreateExt, kEnv);
        sqlite3_exec(db, translated("CREATE UNIQUE INDEX SPBENCH.$EXT_X ON SPBENCH.$EXT ($COID, $COMPID)").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < n; ++i) sqlite3_exec(db, translated(instance_insert(i).c_str()).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const bool ok = sqlite_propagation(db);
        state.PauseTiming();
        sqlite3_close(db);
        if (!ok) return state.SkipWithError("update failed");
        state.ResumeTiming();
    }
    state.counters["per_instance"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// The two sizes show whether the cost per instance stays flat as n grows tenfold.
BENCHMARK(Propagation_Spaceops)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Propagation_SqliteApi)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return dmbench::run(argc, argv, dir()); }
