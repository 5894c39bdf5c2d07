// 100,000 single-row inserts and a 100,000-row fetch through the driver (prepared statement,
// descriptor areas in the host arena), against the same rows through the database's own C API
// with prepared statements. PostgreSQL runs when QDB_TEST_PGCONN names a server (bench/db/run
// starts one).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"
#include "bench/sql/row_area.h"

namespace {

constexpr int kRows = 100000;
constexpr char kCreate[] =
    "CREATE TABLE B.ROWS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(20), X FLOAT, N INTEGER)";
constexpr char kInsert[] = "INSERT INTO B.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES (?, ?, ?, ?, ?)";
constexpr char kSelect[] = "SELECT $COID, $COMPID, S_NAME, X, N FROM B.ROWS";

// The row i as both sides write it.
struct Row {
    char coid[8], compid[8], name[20];
    double x;
    int n;
};
Row row(int i) {
    Row r;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08d", i);
    std::memcpy(r.coid, digits, 8);
    std::memcpy(r.compid, "00000000", 8);
    std::memset(r.name, ' ', sizeof r.name);
    std::memcpy(r.name, "PART", 4);
    std::memcpy(r.name + 4, r.coid, 8);
    r.x = i * 0.5;
    r.n = i;
    return r;
}

const char* pg_conn() {
    const char* c = std::getenv("QDB_TEST_PGCONN");
    return c && *c ? c : nullptr;
}

using benchrows::Area;

// The row's values into the area.
void put(Area& a, const Row& r) {
    std::memcpy(a.data[0], r.coid, 8);
    std::memcpy(a.data[1], r.compid, 8);
    std::memcpy(a.data[2], r.name, 20);
    host::store_be_f64(a.data[3], r.x);
    host::store_be32(a.data[4], std::uint32_t(r.n));
}

struct Target {
    bool pg;
    std::string vlk_db;
    std::filesystem::path dir;
};
std::filesystem::path bench_dir;  // removed at the end
Target target(bool pg) {
    // In memory where the system has it: the disk's flushes are the same work for both sides and
    // would only add their noise.
    std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                          : std::filesystem::temp_directory_path();
    Target t{pg, {}, tmp / ("qdbdrv_bench_" + std::to_string(::getpid()))};
    std::filesystem::create_directories(t.dir);
    bench_dir = t.dir;
    t.vlk_db = pg ? std::string("postgresql:") + pg_conn() : "sqlite:" + (t.dir / "bench.sqlite").string();
    return t;
}

// A fresh connected driver with an empty table.
bool driver_start(const Target& t, qdb::Dbca& ca, std::string& why) {
    ::setenv("VLK_DB", t.vlk_db.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove(t.dir / "bench.sqlite", ec);
    // The driver opens only a database that is there: an empty file is a new one.
    if (std::FILE* f = std::fopen((t.dir / "bench.sqlite").c_str(), "w")) std::fclose(f);
    dbcodb(&ca);
    if (ca.dbcod) return why = "connect", false;
    auto& d = qdb::drv::driver();
    qdb::drv::DbError e;
    if (t.pg) d.be->execImmediate("DROP SCHEMA IF EXISTS \"B\" CASCADE", e);
    qdb::drv::exec_text(kCreate, &ca);
    if (ca.dbcod) return why = "create", false;
    dbldcw(&ca);
    return true;
}
void driver_stop(const Target& t) {
    qdb::Dbca ca{};
    dbldrw(&ca);
    if (t.pg) {
        qdb::drv::DbError e;
        qdb::drv::driver().be->execImmediate("DROP SCHEMA IF EXISTS \"B\" CASCADE", e);
        qdb::drv::driver().be->commit(e);
    }
    int code = 0;
    dbdedb(&code);
}

std::vector<char> varchar(std::string_view s) {
    std::vector<char> v(2 + s.size());
    host::store_be16(v.data(), std::uint16_t(s.size()));
    std::memcpy(v.data() + 2, s.data(), s.size());
    return v;
}

[[gnu::noinline]] void driver_inserts(qdb::Dbca& ca, Area& a) {
    int n = 1;
    auto text = varchar(kInsert);
    dbldpr(&n, text.data(), &ca);
    for (int i = 0; i < kRows; ++i) {
        put(a, row(i));
        dbldex(&n, a.da, &ca);
        if (ca.dbcod) break;
    }
    dbldcw(&ca);
}

// Through the driver: prepare once, execute 100,000 times with the SQLDA, commit.
void Insert_Driver(benchmark::State& state, bool pg) {
    if (pg && !pg_conn()) return state.SkipWithError("PostgreSQL skipped: no server (bench/db/run starts one)");
    Target t = target(pg);
    qdb::Dbca ca{};
    Area a;
    for (auto _ : state) {
        state.PauseTiming();
        std::string why;
        if (!driver_start(t, ca, why)) return state.SkipWithError(why.c_str());
        state.ResumeTiming();
        driver_inserts(ca, a);
        state.PauseTiming();
        if (ca.dbcod) state.SkipWithError("insert failed");
        driver_stop(t);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// Every row of the table through an open cursor into the SQLDA. Each side's timed work is a
// function of its own, so that an instruction count can be taken of it alone.
[[gnu::noinline]] int driver_fetch(qdb::Dbca& ca, Area& a, int n, double& sum) {
    int rows = 0;
    dblduo(&n, &ca);
    for (;;) {
        dbldfe(&n, a.da);
        if (ca.dbcod) break;
        sum += host::load_be_f64(a.data[3]);
        ++rows;
    }
    dbldcl(&n, &ca);
    dbldcw(&ca);
    return rows;
}

void Fetch_Driver(benchmark::State& state, bool pg) {
    if (pg && !pg_conn()) return state.SkipWithError("PostgreSQL skipped: no server (bench/db/run starts one)");
    Target t = target(pg);
    qdb::Dbca ca{};
    Area a;
    std::string why;
    if (!driver_start(t, ca, why)) return state.SkipWithError(why.c_str());
    driver_inserts(ca, a);
    double sum = 0;
    int n = 2;
    auto text = varchar(kSelect);
    dbldpr(&n, text.data(), &ca);
    for (auto _ : state)
        if (driver_fetch(ca, a, n, sum) != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(sum);
    driver_stop(t);
}

// sqlite3 directly, in its fastest form: a connection without locks (as the driver opens it), the
// same table (the driver's DDL), statements prepared once, stepped and reset, one transaction.
sqlite3* sqlite_start(const Target& t) {
    std::error_code ec;
    std::filesystem::remove(t.dir / "bench.sqlite", ec);
    sqlite3* db = nullptr;
    sqlite3_open_v2((t.dir / "bench.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    auto tr = qdb::drv::translate(kCreate, 1, {qdb::drv::Dialect::Sqlite, "BENCH"});
    sqlite3_exec(db, tr.sql.c_str(), nullptr, nullptr, nullptr);
    return db;
}
[[gnu::noinline]] void sqlite_inserts(sqlite3* db) {
    auto tr = qdb::drv::translate(kInsert, 1, {qdb::drv::Dialect::Sqlite, "BENCH"});
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db, tr.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
        Row r = row(i);
        sqlite3_bind_text(s, 1, r.coid, 8, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, r.compid, 8, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, r.name, 20, SQLITE_STATIC);
        sqlite3_bind_double(s, 4, r.x);
        sqlite3_bind_int(s, 5, r.n);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(s);
}
void Insert_Sqlite3(benchmark::State& state) {
    Target t = target(false);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = sqlite_start(t);
        state.ResumeTiming();
        sqlite_inserts(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
// A text column into a field as a CHAR entry takes it: the text and its length from one look-up of
// the value (the cheapest calls that give both), blank-padded; null or too long is refused.
template <std::size_t N>
[[gnu::always_inline]] inline bool text_into(sqlite3_stmt* s, int i, char (&to)[N]) {
    sqlite3_value* v = sqlite3_column_value(s, i);
    const unsigned char* p = sqlite3_value_text(v);
    std::size_t n = std::size_t(sqlite3_value_bytes(v));
    if (!p || n > N) return false;
    if (n == N) {  // a full field: moves of a known size, in line
        std::memcpy(to, p, N);
        return true;
    }
    std::memcpy(to, p, n);
    std::memset(to + n, ' ', N - n);
    return true;
}
// A number column, told from null (the columns may hold null, as the driver's entries say).
template <class T, int Type>
[[gnu::always_inline]] inline bool number_into(sqlite3_stmt* s, int i, T& to) {
    sqlite3_value* v = sqlite3_column_value(s, i);
    if (sqlite3_value_type(v) != Type) return false;
    if constexpr (Type == SQLITE_FLOAT) to = sqlite3_value_double(v);
    else to = sqlite3_value_int(v);
    return true;
}

[[gnu::noinline]] int sqlite_fetch(sqlite3* db, sqlite3_stmt* s, Row& out, double& sum) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        bool ok = text_into(s, 0, out.coid) & text_into(s, 1, out.compid) & text_into(s, 2, out.name) &
                  number_into<double, SQLITE_FLOAT>(s, 3, out.x) & number_into<int, SQLITE_INTEGER>(s, 4, out.n);
        if (!ok) break;
        sum += out.x;
        ++rows;
    }
    sqlite3_reset(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rows;
}

void Fetch_Sqlite3(benchmark::State& state) {
    Target t = target(false);
    sqlite3* db = sqlite_start(t);
    sqlite_inserts(db);
    auto tr = qdb::drv::translate(kSelect, 1, {qdb::drv::Dialect::Sqlite, "BENCH"});
    double sum = 0;
    Row out;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db, tr.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    for (auto _ : state)
        if (sqlite_fetch(db, s, out, sum) != kRows) state.SkipWithError("wrong row count");
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
}

// libpq directly: the same table, a prepared INSERT executed 100,000 times in one transaction,
// a SELECT prepared once and read in one result each time.
PGconn* pg_start() {
    PGconn* c = PQconnectdb(pg_conn());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // as the driver: notices are no outcome
    PQclear(PQexec(c, "DROP SCHEMA IF EXISTS \"B\" CASCADE"));
    PQclear(PQexec(c, "CREATE SCHEMA \"B\""));
    auto tr = qdb::drv::translate(kCreate, 1, {qdb::drv::Dialect::Postgres, "BENCH"});
    PQclear(PQexec(c, tr.sql.c_str()));
    return c;
}
void pg_inserts(PGconn* c) {
    auto tr = qdb::drv::translate(kInsert, 1, {qdb::drv::Dialect::Postgres, "BENCH"});
    PQclear(PQprepare(c, "ins", tr.sql.c_str(), 5, nullptr));
    PQclear(PQexec(c, "BEGIN"));
    for (int i = 0; i < kRows; ++i) {
        Row r = row(i);
        std::string a(r.coid, 8), b(r.compid, 8), n(r.name, 20), x = std::to_string(r.x), k = std::to_string(r.n);
        const char* v[5] = {a.c_str(), b.c_str(), n.c_str(), x.c_str(), k.c_str()};
        PQclear(PQexecPrepared(c, "ins", 5, v, nullptr, nullptr, 0));
    }
    PQclear(PQexec(c, "COMMIT"));
    PQclear(PQexec(c, "DEALLOCATE ins"));
}
void Insert_Libpq(benchmark::State& state) {
    if (!pg_conn()) return state.SkipWithError("PostgreSQL skipped: no server (bench/db/run starts one)");
    for (auto _ : state) {
        state.PauseTiming();
        PGconn* c = pg_start();
        state.ResumeTiming();
        pg_inserts(c);
        state.PauseTiming();
        PQclear(PQexec(c, "DROP SCHEMA \"B\" CASCADE"));
        PQfinish(c);
        state.ResumeTiming();
    }
}
void Fetch_Libpq(benchmark::State& state) {
    if (!pg_conn()) return state.SkipWithError("PostgreSQL skipped: no server (bench/db/run starts one)");
    PGconn* c = pg_start();
    pg_inserts(c);
    auto tr = qdb::drv::translate(kSelect, 1, {qdb::drv::Dialect::Postgres, "BENCH"});
    double sum = 0;
    Row out;
    PQclear(PQprepare(c, "sel", tr.sql.c_str(), 0, nullptr));
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(c, "sel", 0, nullptr, nullptr, nullptr, 0);
        int rows = PQntuples(r);
        for (int i = 0; i < rows; ++i) {
            std::memcpy(out.coid, PQgetvalue(r, i, 0), 8);
            std::memcpy(out.compid, PQgetvalue(r, i, 1), 8);
            std::memcpy(out.name, PQgetvalue(r, i, 2), std::size_t(PQgetlength(r, i, 2)));
            out.x = std::strtod(PQgetvalue(r, i, 3), nullptr);
            out.n = int(std::strtol(PQgetvalue(r, i, 4), nullptr, 10));
            sum += out.x;
        }
        PQclear(r);
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    PQclear(PQexec(c, "DEALLOCATE sel"));
    benchmark::DoNotOptimize(sum);
    PQclear(PQexec(c, "DROP SCHEMA \"B\" CASCADE"));
    PQfinish(c);
}

// Statement texts, one per row, in one transaction: each side makes the row's text (the driver's
// in the front end's dialect, libpq's as the server reads it) and runs it; the driver through
// EXECUTE IMMEDIATE, libpq through PQexec.
constexpr int kTextRows = 20000;
constexpr char kTextInsert[] = "INSERT INTO B.ROWS ($COID, $COMPID, S_NAME, X, N) VALUES (";
// The row's values as a text ends them: the same for both sides.
int row_values(char* out, std::size_t cap, int i) {
    return std::snprintf(out, cap, "'%08d', '00000000', 'PART%08d', %d.%d, %d)", i, i, i / 2, i % 2 ? 5 : 0, i);
}
[[gnu::noinline]] int driver_texts(qdb::Dbca& ca) {
    std::string text = kTextInsert;
    const std::size_t head = text.size();
    char values[96];
    for (int i = 0; i < kTextRows; ++i) {
        text.resize(head);
        text.append(values, std::size_t(row_values(values, sizeof values, i)));
        qdb::drv::exec_text(text, &ca);
        if (ca.dbcod) return i;
    }
    dbldcw(&ca);
    return ca.dbcod ? -1 : kTextRows;
}
void InsertText_Driver(benchmark::State& state) {
    if (!pg_conn()) return state.SkipWithError("PostgreSQL skipped: no server (bench/db/run starts one)");
    Target t = target(true);
    qdb::Dbca ca{};
    for (auto _ : state) {
        state.PauseTiming();
        std::string why;
        if (!driver_start(t, ca, why)) return state.SkipWithError(why.c_str());
        const std::uint64_t made = qdb::drv::driver().be->statements_made();
        state.ResumeTiming();
        const int done = driver_texts(ca);
        state.PauseTiming();
        const bool kept = qdb::drv::driver().be->statements_made() - made <= 1;
        driver_stop(t);
        if (done != kTextRows || !kept)
            return state.SkipWithError(done != kTextRows ? "a text failed" : "the texts were parsed one by one");
        state.ResumeTiming();
    }
    state.counters["rows"] = kTextRows;
}
[[gnu::noinline]] int pg_texts(PGconn* c, const std::string& head_text) {
    std::string text = head_text;
    const std::size_t head = text.size();
    char values[96];
    int done = 0;
    PQclear(PQexec(c, "BEGIN"));
    for (int i = 0; i < kTextRows; ++i) {
        text.resize(head);
        text.append(values, std::size_t(row_values(values, sizeof values, i)));
        PGresult* r = PQexec(c, text.c_str());
        done += PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    PQclear(PQexec(c, "COMMIT"));
    return done;
}
void InsertText_PQexec(benchmark::State& state) {
    if (!pg_conn()) return state.SkipWithError("PostgreSQL skipped: no server (bench/db/run starts one)");
    // The server's form of the text up to its values, as the driver's translation gives it.
    std::string head = qdb::drv::translate(std::string(kTextInsert) + "'', '', '', 0, 0)", 1,
                                           {qdb::drv::Dialect::Postgres, "BENCH"})
                           .sql;
    head.resize(head.rfind("VALUES") + 6);
    head += " (";
    for (auto _ : state) {
        state.PauseTiming();
        PGconn* c = pg_start();
        state.ResumeTiming();
        const int done = pg_texts(c, head);
        state.PauseTiming();
        PQclear(PQexec(c, "DROP SCHEMA \"B\" CASCADE"));
        PQfinish(c);
        if (done != kTextRows) return state.SkipWithError("a text failed");
        state.ResumeTiming();
    }
    state.counters["rows"] = kTextRows;
}

}  // namespace

BENCHMARK_CAPTURE(Insert_Driver, sqlite, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Insert_Sqlite3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fetch_Driver, sqlite, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch_Sqlite3)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Insert_Driver, postgresql, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Insert_Libpq)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fetch_Driver, postgresql, true)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch_Libpq)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertText_Driver)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertText_PQexec)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!bench_dir.empty()) std::filesystem::remove_all(bench_dir, ec);
}
