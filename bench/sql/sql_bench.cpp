// 100,000 single-row inserts with host variables (PREPARE once, EXECUTE each row with a descriptor
// area lent through a label) and a 100,000-row cursor fetch, both through DBEXEC, against the same
// work through the sqlite3 C API (prepared statement, bind, step, reset); and one statement analysis.
// The driver's routines and the front end's token entries are linked in and registered with the
// binder under their modules' names, so that no module folder is needed.
#include <benchmark/benchmark.h>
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
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"
#include "bench/sql/row_area.h"

namespace {

// Runs the same inserts and the same fetch through the front end and through SQLite directly, then
// times three front-end routines alone. On the front-end side start must come first: it registers
// the routines, makes a new database file and connects. After that statements go as text to
// dbexec, rows travel through an Area lent by label, and stop ends the session. Results come back
// in shared global areas, so one session runs at a time. The direct side has its own file in the
// same folder, which main removes at the end.
constexpr int kRows = 100000;
constexpr char kCreate[] =
    "CREATE TABLE B.ROWS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(20), X FLOAT, N INTEGER)";

// Each entry point is stored as an untyped pointer under a module and routine name, so a wrong
// pairing here still compiles. start calls this for every session, which registers the same names
// again.
void register_all() {
#define REG(M, N, F) host::binder::register_routine(M, N, reinterpret_cast<void*>(&F))
    REG("HM070", "ORSINI", orsini); REG("HM070", "ORSEND", orsend); REG("HM070", "DBCOPT", dbcopt);
    REG("HM070", "DBCODB", dbcodb); REG("HM070", "DBDEDB", dbdedb); REG("HM070", "ORGNID", orgnid);
    REG("HM070", "DBQURM", dbqurm); REG("HM089", "ORGTCR", orgtcr); REG("HM089", "DRSTLN", drstln);
    REG("HM089", "DRSTID", drstid); REG("HM089", "DBLDPR", dbldpr); REG("HM089", "DBLDPP", dbldpp);
    REG("HM089", "DBLDDC", dblddc); REG("HM089", "DBLDDS", dbldds); REG("HM089", "DBLDOP", dbldop);
    REG("HM089", "DBLDUO", dblduo); REG("HM089", "DBLDFE", dbldfe); REG("HM089", "DBLDCL", dbldcl);
    REG("HM089", "DBLDEX", dbldex); REG("HM089", "DBLDUE", dbldue); REG("HM089", "DBLDEI", dbldei);
    REG("HM089", "DBLDCW", dbldcw); REG("HM089", "DBLDRW", dbldrw); REG("HM089", "DBQDB", dbqdb);
    REG("HM115", "DBDSC3", dbdsc3); REG("HM115", "DBOSC3", dbosc3); REG("HM115", "DBFSC3", dbfsc3);
    REG("HM115", "DBCSC3", dbcsc3); REG("HM287", "DBUSER", dbuser); REG("HM347", "ORBFIN", orbfin);
    REG("QDBFRONT", "DBTKNM", dbtknm); REG("QDBFRONT", "DBTKQR", dbtkqr); REG("QDBFRONT", "ORTKMJ", ortkmj);
#undef REG
}

// The folder is made once, on the first call. The process id keeps two runs at the same time
// apart, and /dev/shm, where there is one, keeps the files in memory.
std::filesystem::path dir() {
    static std::filesystem::path d = [] {
        std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
        auto p = tmp / ("qdbsql_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

using benchrows::Area;

// ca serves connecting and the direct driver calls, summary and detail serve dbexec. Success is
// read as detail.dbcod == 0, which has to be tested before the next statement reuses the area.
qdb::Dbca ca{}, summary{}, detail{};
int run(const std::string& s) {
    dbexec(s.data(), &summary, &detail, s.size());
    return detail.dbcod;
}

// A connected front end with an empty table.
bool start(std::string& why) {
    register_all();
    std::error_code ec;
    std::filesystem::remove(dir() / "bench.sqlite", ec);
    ::setenv("VLK_DB", ("sqlite:" + (dir() / "bench.sqlite").string()).c_str(), 1);
    // The driver opens only a database that is there: an empty file is a new one.
    if (std::FILE* f = std::fopen(((dir() / "bench.sqlite").string()).c_str(), "a")) std::fclose(f);
    host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN.BENCH.RULESET STRING R1\n");
    dbconn("BENCH   ", &ca, 8);
    if (ca.dbcod) return why = "connect", false;
    qdb::drv::run_script(qdb::drv::schema_script(), "B", &ca);
    qdb::drv::exec_text(kCreate, &ca);
    if (ca.dbcod) return why = "create", false;
    return run("COMMIT WORK;") == 0 || (why = "commit", false);
}
void stop() {
    // Drops whatever a failed run left uncommitted before the connection goes.
    run("ROLLBACK WORK;");
    dbdisc(&ca);
}

// The name goes over as 18 characters padded with blanks and without a terminator, so it may be at
// most 18 long. The label refers to the Area's own storage: put can change the row later without a
// new label, and the Area has to outlive its use.
void label(const char* name, Area& a) {
    char n[18];
    std::memset(n, ' ', 18);
    std::memcpy(n, name, std::strlen(name));
    const int len = int(qdb::sqlda_size(5));
    dblabw(n, a.da, &len, &ca, 18);
}

bool frontend_inserts(Area& a) {
    if (run("PREPARE INS FROM INSERT INTO B.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES (?, ?, ?, ?, ?);")) return false;
    label("IN", a);
    const std::string exec = "EXECUTE INS USING DESCRIPTOR :IN;";
    for (int i = 0; i < kRows; ++i) {
        a.put(i);
        dbexec(exec.data(), &summary, &detail, exec.size());
        if (detail.dbcod) return false;
    }
    return run("PURGE INS;") == 0 && run("COMMIT WORK;") == 0;
}

void Insert_Frontend(benchmark::State& state) {
    Area a;
    for (auto _ : state) {
        state.PauseTiming();
        std::string why;
        if (!start(why)) return state.SkipWithError(why.c_str());
        state.ResumeTiming();
        const bool ok = frontend_inserts(a);
        state.PauseTiming();
        stop();
        if (!ok) return state.SkipWithError("insert failed");
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// Filling the table happens once before the loop and is not timed. Each pass then declares, opens,
// reads, closes and purges C1, as the next pass declares the same name again.
void Fetch_Frontend(benchmark::State& state) {
    Area a, out;
    std::string why;
    if (!start(why)) return state.SkipWithError(why.c_str());
    if (!frontend_inserts(a)) return state.SkipWithError("insert failed");
    label("OUT", out);
    double sum = 0;
    const std::string fetch = "FETCH C1 USING DESCRIPTOR :OUT;";
    for (auto _ : state) {
        int rows = 0;
        if (run("DECLARE C1 CURSOR FOR SELECT $COID, $COMPID, S_NAME, X, N FROM B.ROWS;") || run("OPEN C1;"))
            return state.SkipWithError("declare failed");
        for (;;) {
            dbexec(fetch.data(), &summary, &detail, fetch.size());
            // Any nonzero code ends the loop, the end of the rows as well as an error; the row
            // count checked after the loop tells them apart.
            if (detail.dbcod) break;
            // X lies big-endian in the lent area. With X = i * 0.5 one full pass adds
            // 2,499,975,000 to sum.
            sum += host::load_be_f64(out.data[3]);
            ++rows;
        }
        run("CLOSE C1;");
        run("PURGE C1;");
        run("COMMIT WORK;");
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    benchmark::DoNotOptimize(sum);
    stop();
    state.counters["rows"] = kRows;
}

// ---- The same work through the sqlite3 C API ------------------------------------------------------
// In its fastest form: a connection without locks (as the driver opens it), the table the driver's
// DDL makes, statements prepared once, bound, stepped and reset.
std::string translated(const char* text) { return benchrows::translated(text, "BENCH"); }

sqlite3* sqlite_start() { return benchrows::open_direct(dir() / "direct.sqlite", kCreate, "BENCH"); }

void sqlite_inserts(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db, translated("INSERT INTO B.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES (?, ?, ?, ?, ?)").c_str(),
                       -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    // One transaction around all rows, like the single COMMIT WORK on the front-end side; without
    // it SQLite would commit each insert.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
        // The row's values made as the front-end side makes them in its area.
        char id[16], name[20];
        // bind hands id and name over as SQLITE_STATIC, without a copy. They live in this loop
        // body, so step and reset have to stay inside it.
        benchrows::bind(st, i, id, name);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void Insert_SqliteApi(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = sqlite_start();
        state.ResumeTiming();
        sqlite_inserts(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// The statement is prepared once before the loop and then just stepped and reset, while the front
// end declares and opens its cursor inside the timed part.
void Fetch_SqliteApi(benchmark::State& state) {
    sqlite3* db = sqlite_start();
    sqlite_inserts(db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db, translated("SELECT $COID, $COMPID, S_NAME, X, N FROM B.ROWS").c_str(), -1,
                       SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    double sum = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        int rows = 0;
        char buf[48];
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                // The three text columns hold at most 20 bytes, so each fits buf. The byte count
                // is asked for after the text, so that it belongs to the text form.
                std::memcpy(buf, t, std::size_t(sqlite3_column_bytes(st, c)));
            }
            sum += sqlite3_column_double(st, 3);
            rows += sqlite3_column_int(st, 4) >= 0;
        }
        // Takes the statement back to its start for the next pass and ends its read before the
        // COMMIT.
        sqlite3_reset(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(buf);
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
    state.counters["rows"] = kRows;
}

// One analysis of a typical statement into the token table.
void Analyse_Statement(benchmark::State& state) {
    const std::string text =
        "DECLARE C1 CURSOR FOR SELECT $COID, $COMPID, S_NAME, X, N FROM VLKCON  .PART_LIST          "
        "WHERE $COID = X'0123456789ABCDEF' AND N > 12 ORDER BY $COID";
    // The input is a two-byte big-endian length followed by the text. The text thus starts at
    // position 3 counted from 1, the value given to pos below.
    std::vector<char> v(2 + text.size());
    host::store_be16(v.data(), std::uint16_t(text.size()));
    std::memcpy(v.data() + 2, text.data(), text.size());
    static int s[2000], l[2000], k[2000];
    qdb::Dbca d{};
    for (auto _ : state) {
        int pos = 3, stop = -1, n = 2000, ier = 0;
        dbanle(v.data(), &pos, &stop, s, l, k, &n, &ier, &d, v.size(), 4);
        benchmark::DoNotOptimize(n);
    }
}

// The communication-area routines that every statement runs: one initialisation with a statement
// text, and the summary for the caller at its end.
void Dberin_Statement(benchmark::State& state) {
    const std::string text = "FETCH C1 USING DESCRIPTOR :OUT;";
    qdb::Dbca d{};
    for (auto _ : state) {
        dberin(&d, text.data(), text.size());
        benchmark::DoNotOptimize(d);
    }
}

// op starts zeroed, so its dbcod is 0, the code taken as success elsewhere here.
void Dbgerr_Statement(benchmark::State& state) {
    const std::string text = "FETCH C1 USING DESCRIPTOR :OUT;";
    qdb::Dbca op{}, mine{}, save{};
    for (auto _ : state) {
        dbgerr(&op, text.data(), &mine, &save, text.size());
        benchmark::DoNotOptimize(mine);
    }
}

}  // namespace

BENCHMARK(Insert_Frontend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Insert_SqliteApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Fetch_Frontend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Fetch_SqliteApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Analyse_Statement);
BENCHMARK(Dberin_Statement);
BENCHMARK(Dbgerr_Statement);

// A main of its own rather than BENCHMARK_MAIN lets the folder be removed after the last run; the
// error_code overload keeps a failed removal from throwing.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir(), ec);
    return 0;
}
