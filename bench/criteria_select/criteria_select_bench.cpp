// A select by criteria over 100,000 object rows that gives 1,000 of them, pushed on the memory
// environment's stacks, against the same statement through the sqlite3 C API in its fastest form:
// prepared once, the criterion bound, the rows stepped and their columns copied out.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/translate.h"

namespace {

// i % kGroups spreads the rows evenly, so one group holds 100000 / 100 = 1000 of them; both
// benchmarks check their result against that quotient. kRows should stay a multiple of kGroups.
constexpr int kRows = 100000, kGroups = 100, kGroup = 42, kMemoryEnv = 4;
constexpr char kEnv[] = "CSBENCH";
// The schema name is spelled out here and in kSelect, and has to stay equal to kEnv, which the
// session connects with.
constexpr char kCreate[] = "CREATE TABLE CSBENCH.ITEMS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                           "S_NAME VARCHAR(20), N_GROUP INTEGER, X FLOAT)";
const char kBlank[512] = {};
constexpr char kSelect[] = "SELECT $COID,S_NAME,X FROM CSBENCH.ITEMS WHERE N_GROUP=?";

std::filesystem::path dir() {
    // The initializer runs at the first call and creates the folder with its lf subfolder; later
    // calls return the same path, which main removes at the end.
    static std::filesystem::path d = [] {
        std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
        auto p = tmp / ("criteria_select_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "lf");
        return p;
    }();
    return d;
}
std::filesystem::path db_file() { return dir() / "cs.sqlite"; }

// Gives the direct statements the table and column names that the driver's translation produces,
// so that they fit the table the session created.
std::string translated(const char* text) {
    return qdb::drv::translate(text, 1, {qdb::drv::Dialect::Sqlite, kEnv}).sql;
}

// Two areas of 720 bytes side by side; start marks each at its beginning, at 0 and at 720. exec
// and the timed select share this one buffer.
char pair[1440];
int exec(const std::string& s) {
    static const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
    return dmexec(s.data(), pair, s.size());
}

// The rows written straight into the session's database file: the setup is not what is timed.
bool fill(std::string& why) {
    // Opened without SQLITE_OPEN_CREATE, so the file must already be there. This is a second
    // connection beside the session's, which therefore has to have committed: a write transaction
    // still open there would lock this one out.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(db_file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return why = "open", false;
    // One transaction around all the rows; otherwise each of the 100,000 inserts would commit by
    // itself.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string ins =
        translated("INSERT INTO CSBENCH.ITEMS ($COID, $COMPID, S_NAME, N_GROUP, X) VALUES (?, ?, ?, ?, ?)");
    bool ok = sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr) == SQLITE_OK;
    char id[9], name[21];
    for (int i = 0; ok && i < kRows; ++i) {
        std::snprintf(id, sizeof id, "%08d", i);
        std::snprintf(name, sizeof name, "PART %08d", i);
        // SQLITE_STATIC means sqlite3 keeps the pointer and makes no copy. id and name may be
        // overwritten in the next round because the row has been stepped by then.
        sqlite3_bind_text(st, 1, id, 8, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "C0000001", 8, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, name, -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 4, i % kGroups);
        sqlite3_bind_double(st, 5, i * 0.25);
        // The reset has to come before the next binds, which sqlite3 refuses on a statement that
        // has been stepped and not reset.
        ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_reset(st) == SQLITE_OK;
    }
    // Finalized ahead of the close, since sqlite3_close refuses a connection with live statements.
    // If a row failed, the COMMIT is skipped and closing rolls the inserts back.
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok || (why = "fill: " + ins, false);
}

// A data-management session opened as the host opens it, on a new database with the schema, the
// bench's table and its rows.
bool start(std::string& why) {
    static const host::Bound<int(const char*, const int*, int*, std::size_t)> gdidba{"PDHOSTIF", "GDIDBA"};
    std::error_code ec;
    // The library may call a benchmark function several times while it looks for an iteration
    // count, so start has to rebuild everything from an empty state each time.
    std::filesystem::remove(db_file(), ec);
    ::setenv("VLK_DB", ("sqlite:" + db_file().string()).c_str(), 1);
    // The driver opens only a database that is there: an empty file is a new one.
    if (std::FILE* f = std::fopen((db_file().string()).c_str(), "a")) std::fclose(f);
    ::setenv("VLK_LF_DIR", (dir() / "lf").c_str(), 1);
    host::decl::reset();
    // The key is built from kEnv and comes out as VLKQLM.DBCONN.CSBENCH.RULESET. The declarations
    // are loaded before gdidba connects.
    host::decl::load_text(std::string("[VLKQLM]\nVLKQLM.DBCONN.") + kEnv + ".RULESET STRING R1\n[VLKQLMA]\n");
    host::dm::reset();
    host::dmdict::reset();
    const int roll = 1;
    int ier = 0;
    gdidba(kEnv, &roll, &ier, std::strlen(kEnv));
    if (ier) return why = "connect " + std::to_string(ier), false;
    std::memcpy(pair, "DBCA", 4);
    std::memcpy(pair + 720, "DBCA", 4);
    qdb::Dbca ca{};
    // kCreate carries no terminator of its own, so the semicolon is added here to make it one more
    // statement of the script.
    qdb::drv::run_script(std::string(qdb::drv::schema_script()) +
                             "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n" + kCreate + ";\n",
                         kEnv, &ca);
    if (ca.dbcod) return why = "schema", false;
    host::dmdict::set_environment("VELKA", kEnv);
    // The commit runs if the insert returned 0. It must be done before fill opens its own
    // connection to write.
    if (exec(std::string("INSERT INTO ") + kEnv + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + kEnv + ".')") ||
        exec("COMMIT WORK"))
        return why = "commit", false;
    return fill(why);
}

// The rollback ends any transaction still open before the session is closed. The rows from fill
// are not touched, as they were committed on another connection.
void stop() {
    static const host::Bound<int(char*, int*, std::size_t)> gdedba{"PDHOSTIF", "GDEDBA"};
    exec("ROLLBACK WORK");
    char db[8];
    int ier = 0;
    gdedba(db, &ier, sizeof db);
}

std::string padded(const std::string& s, std::size_t n) {
    std::string p = s;
    p.resize(n, ' ');
    return p;
}

void CriteriaSelect_Dmsele(benchmark::State& state) {
    using Sele = int(const char*, const char*, const int*, const int*, const char*, const char*, const int*,
                     const char*, int*, void*, int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
    // The five trailing lengths belong to the character arguments in their order: environment 8,
    // table 18, criterion names 18, criterion values 512, and result names 3 * 18 = 54.
    static const host::Bound<Sele> dmsele{"PDQRYOBJ", "DMSELE"};
    std::string why;
    if (!start(why)) return state.SkipWithError(why.c_str());
    const std::string env = padded(kEnv, 8), table = padded("ITEMS", 18), cnames = padded("N_GROUP", 18),
                      cvalues = padded(std::to_string(kGroup), 512),
                      rnames = padded("$COID", 18) + padded("S_NAME", 18) + padded("X", 18);
    // n1 counts the criteria and n2 the result columns; they must agree with the number of
    // 18-character names packed into cnames and rnames.
    const int n1 = 1, n2 = 3;
    int rows = 0;
    for (auto _ : state) {
        int ier = 0;
        // A zero code is not enough: the select must also report 1000 rows, so that a wrong result
        // is not timed as a fast one.
        if (dmsele(env.data(), table.data(), &kMemoryEnv, &n1, cnames.data(), cvalues.data(), &n2, rnames.data(),
                   &rows, pair, &ier, 8, 18, 18, 512, 3 * 18) ||
            rows != kRows / kGroups) {
            state.SkipWithError(("select failed " + std::to_string(ier) + " rows " + std::to_string(rows)).c_str());
            break;
        }
        // The caller takes the rows off the stacks; emptied untimed, as the direct side keeps its copy.
        state.PauseTiming();
        // A variable of its own, so that the clean-up does not write over the code of the select.
        int e = 0;
        dmwxta(&kMemoryEnv, "NETTOIE CONTEXTE  ", kBlank, &e, 18, sizeof kBlank);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    stop();
}

void CriteriaSelect_SqliteApi(benchmark::State& state) {
    std::string why;
    if (!start(why)) return state.SkipWithError(why.c_str());
    // The session was needed just to build the database. It is closed here, so that the direct
    // connection has the file to itself.
    stop();
    sqlite3* db = nullptr;
    // NOMUTEX drops the connection's locking, which is allowed because a single thread uses it.
    sqlite3_open_v2(db_file().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string sql = translated(kSelect);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return state.SkipWithError(("prepare: " + sql).c_str());
    }
    struct Row {
        char coid[8], name[20];
        double x;
    };
    std::vector<Row> out;
    // Room for the expected rows is taken before the loop, and clear keeps it, so no reallocation
    // is timed.
    out.reserve(kRows / kGroups);
    for (auto _ : state) {
        out.clear();
        sqlite3_bind_int(st, 1, kGroup);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            // Blanks first, then at most the field's width is copied: "PART 00000042" has 13
            // characters and leaves 7 blanks in name.
            std::memset(&r, ' ', sizeof r);
            std::memcpy(r.coid, sqlite3_column_blob(st, 0), std::size_t(std::min(sqlite3_column_bytes(st, 0), 8)));
            std::memcpy(r.name, sqlite3_column_text(st, 1), std::size_t(std::min(sqlite3_column_bytes(st, 1), 20)));
            r.x = sqlite3_column_double(st, 2);
            out.push_back(r);
        }
        // Ends the read and makes the statement ready for the bind of the next iteration.
        sqlite3_reset(st);
        if (out.size() != std::size_t(kRows / kGroups)) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    state.counters["rows"] = double(out.size());
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

// At least one second of measuring for each side, so that a slow select still gets several
// iterations.
BENCHMARK(CriteriaSelect_Dmsele)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CriteriaSelect_SqliteApi)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Written out in place of BENCHMARK_MAIN so that the folder can be removed once the benchmarks are
// done; the error_code form keeps a failed removal from throwing.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir(), ec);
    return 0;
}
