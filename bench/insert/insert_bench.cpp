// INSERT of 100,000 components (one per complex-object instance, or 100 per instance) from a data
// stream, against the same rows inserted with the sqlite3 C API (one prepared statement, bound and
// stepped per row, in one transaction). Each run is rolled back outside the timing. The driver's
// routines are linked in and registered with the binder under their modules' names.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace {

// INSERT_BENCH_ROWS gives a smaller count for profiling runs.
const int kRows = [] {
    // Unset, zero, negative or non-numeric text all give the full 100000, because atoi() returns 0
    // for text that does not start with a number.
    const char* v = std::getenv("INSERT_BENCH_ROWS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 100000;
}();
// Set by each benchmark from its argument before start() runs, since desc(), row() and the stream
// loop divide by it: it must not be zero. With 100, rows 0 to 99 belong to I0000000 and row 100
// opens I0000001.
int per_instance = 1;

// The binder gets a bare address, so the cast drops the signature and the compiler cannot check a
// caller against the routine. The module and name strings are what a lookup has to match.
void register_all() {
#define REG(M, N, F) host::binder::register_routine(M, N, reinterpret_cast<void*>(&F))
    REG("HM070", "ORSINI", orsini); REG("HM070", "ORSEND", orsend); REG("HM070", "DBCOPT", dbcopt);
    REG("HM070", "DBCODB", dbcodb); REG("HM070", "DBDEDB", dbdedb); REG("HM070", "ORGNID", orgnid);
    REG("HM070", "DBQURM", dbqurm); REG("HM070", "DBCMCO", dbcmco); REG("HM070", "DBXSTR", dbxstr);
    REG("HM070", "DBXCMP", dbxcmp); REG("HM070", "DBXLFM", dbxlfm); REG("HM089", "ORGTCR", orgtcr);
    REG("HM089", "DRSTLN", drstln); REG("HM089", "DRSTID", drstid); REG("HM089", "DBLDPR", dbldpr);
    REG("HM089", "DBLDPP", dbldpp); REG("HM089", "DBLDDC", dblddc); REG("HM089", "DBLDDS", dbldds);
    REG("HM089", "DBLDOP", dbldop); REG("HM089", "DBLDUO", dblduo); REG("HM089", "DBLDFE", dbldfe);
    REG("HM089", "DBLDCL", dbldcl); REG("HM089", "DBLDEX", dbldex); REG("HM089", "DBLDUE", dbldue);
    REG("HM089", "DBLDEI", dbldei); REG("HM089", "DBLDCW", dbldcw); REG("HM089", "DBLDRW", dbldrw);
    REG("HM089", "DBQDB", dbqdb); REG("HM115", "DBDSC1", dbdsc1); REG("HM115", "DBOSC1", dbosc1);
    REG("HM115", "DBFSC1", dbfsc1); REG("HM115", "DBCSC1", dbcsc1); REG("HM115", "DBDSC2", dbdsc2);
    REG("HM115", "DBOSC2", dbosc2); REG("HM115", "DBFSC2", dbfsc2); REG("HM115", "DBCSC2", dbcsc2);
    REG("HM115", "DBDSC3", dbdsc3); REG("HM115", "DBOSC3", dbosc3); REG("HM115", "DBFSC3", dbfsc3);
    REG("HM115", "DBCSC3", dbcsc3); REG("HM287", "DBUSER", dbuser); REG("HM347", "ORBFIN", orbfin);
    REG("QDBFRONT", "DBTKNM", dbtknm); REG("QDBFRONT", "DBTKQR", dbtkqr); REG("QDBFRONT", "ORTKMJ", ortkmj);
#undef REG
}

// The static is filled on the first call, so later calls return the same folder. The process id in
// its name keeps two runs at the same time apart, and /dev/shm, where present, keeps disk speed
// out of the figures.
std::filesystem::path dir() {
    static std::filesystem::path d = [] {
        std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
        auto p = tmp / ("qdbinsert_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

// One letter and seven digits fill a CHAR(8) column exactly: id('P', 42) is P0000042. From
// 10,000,000 on the text grows to nine characters and no longer fits the fixed records.
std::string id(char c, int i) {
    char b[16];
    std::snprintf(b, sizeof b, "%c%07d", c, i);
    return b;
}

// The result may hold zero bytes, so it must be handled by its size and never as a C string: 83
// becomes 00 00 00 53 in hex.
std::string be32(std::uint32_t v) {
    std::string s(4, '\0');
    host::store_be32(s.data(), v);
    return s;
}
std::string be16(std::uint16_t v) {
    std::string s(2, '\0');
    host::store_be16(s.data(), v);
    return s;
}

// Both kinds of record are 83 bytes, the number stored after "DESC". The common head takes 4 + 4 +
// 8 + 8 = 24; the rest takes 59, as 8 + 35 + 8 + 8 for the self record or 8 + 27 + 8 + 8 + 8 for a
// component. A change to one part has to keep that sum or change the stored length.
std::string desc(int i, bool self) {
    std::string r = "DESC" + be32(83) + "TYPEPART" + id('I', i / per_instance);
    if (self) return r + "!0000000" + std::string(35, ' ') + "LOC_SELF" + "RESERVED";
    return r + id('P', i) + qdb::fixed("B.PARTS", 27) + "SIDPART1" + "APPLICAT" + "RESERVED";
}

// The descriptor record of the five columns and a row in their slots.
struct Column {
    // Both at and ind are positions in the row counted from 1, while row() writes at offsets
    // counted from 0.
    int type, len, at, ind;
    const char* name;
};
// Each ind is at + len, and the next column starts two bytes later: S_NAME is at 21, 21 + 20 = 41,
// and X follows at 43. The last pair ends at 58, which is kRowLen. Moving a column means changing
// row() as well.
constexpr Column kCols[5] = {{453, 8, 1, 9, "$COID"},
                             {453, 8, 11, 19, "$COMPID"},
                             {453, 20, 21, 41, "S_NAME"},
                             {481, 8, 43, 51, "X"},
                             {497, 4, 53, 57, "N"}};
constexpr int kRowLen = 58;

std::string descriptor_area() {
    // The outer length counts the whole record, 16 + 16 + 220 = 252 bytes; the inner one counts
    // from "SQLDA" on, 16 + 220 = 236. Both, and the two counts of 5, must follow the size of
    // kCols.
    std::string r = "DBDA" + be32(16 + 16 + 44 * 5) + std::string(8, ' ') + "SQLDA   " + be32(16 + 44 * 5) + be16(5) +
                    be16(5);
    for (const Column& c : kCols) {
        // An entry is 2 + 2 + 4 + 4 + 2 bytes of numbers and then 30 for the name, 44 together.
        // The blank fill pads the name, whose real length stands just before it.
        std::string v(44, ' ');
        host::store_be16(v.data(), std::uint16_t(c.type));
        host::store_be16(v.data() + 2, std::uint16_t(c.len));
        host::store_be32(v.data() + 4, std::uint32_t(c.at));
        host::store_be32(v.data() + 8, std::uint32_t(c.ind));
        host::store_be16(v.data() + 12, std::uint16_t(std::strlen(c.name)));
        std::memcpy(v.data() + 14, c.name, std::strlen(c.name));
        r += v;
    }
    return r;
}

std::string row(int i) {
    // The zero fill also sets the two bytes at each column's ind, which nothing below writes.
    std::string r(kRowLen, '\0');
    std::memcpy(r.data(), id('I', i / per_instance).data(), 8);
    std::memcpy(r.data() + 10, id('P', i).data(), 8);
    char name[21];
    // "PART" and a left-justified number of 16 places make 20 characters; the 21st byte of the
    // buffer is the terminator, which the copy leaves out.
    std::snprintf(name, sizeof name, "PART%-16d", i);
    std::memcpy(r.data() + 20, name, 20);
    // The offsets are the at values of kCols less one: 43 becomes 42 here. With 100 per instance,
    // row 250 holds I0000002, P0000250, X = 125.0 and N = 250.
    host::store_be_f64(r.data() + 42, i * 0.5);
    host::store_be32(r.data() + 52, std::uint32_t(i));
    return r;
}

// ca carries the connection from dbconn() to dbdisc(), and start() tests its dbcod after each
// setup step; the other two receive the results of statement().
qdb::Dbca ca{}, summary{}, detail{};

// Lengths go twice: name and value by pointer in the argument list, then the sizes of the three
// character arguments, in their order, at the end.
void pool_var(const std::string& name, const std::string& value) {
    const std::string p = qdb::fixed("$LOCAL", 27);
    const int ln = int(name.size()), lv = int(value.size());
    int rc = 0;
    dbswwr(p.data(), name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
}

// Appends at index nopt, so the order of calls is the order of the entries. Names go into slots of
// 36 bytes and values into slots of 14.
void option(const std::string& name, const std::string& value) {
    qdb::cmd::Gsccxt& c = qdb::cmd::rec().cxt;
    qdb::put_fixed(c.name[c.nopt], 36, name);
    qdb::put_fixed(c.value[c.nopt], 14, value);
    ++c.nopt;
}

void statement(const std::string& s) { dbexec(s.data(), &summary, &detail, s.size()); }

// A connected front end with an empty table, the input stream written, and an INSERT command.
bool start(std::string& why) {
    register_all();
    std::error_code ec;
    // Each benchmark run calls start() again, so the database of the run before must go first.
    // With the error code overload a missing file raises no exception.
    std::filesystem::remove(dir() / "bench.sqlite", ec);
    ::setenv("VLK_DB", ("sqlite:" + (dir() / "bench.sqlite").string()).c_str(), 1);
    // The driver opens only a database that is there: an empty file is a new one.
    if (std::FILE* f = std::fopen(((dir() / "bench.sqlite").string()).c_str(), "a")) std::fclose(f);
    // The text is put together at run time because the stream setting carries dir(), whose name
    // depends on the process id.
    host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN.BENCH.RULESET STRING R1\nVLKQLM.D_STREAM STRING \"" +
                          dir().string() + "\"\n");
    dbconn("BENCH   ", &ca, 8);
    if (ca.dbcod) return why = "connect", false;
    // The driver's own script runs before this text, as the first INSERT needs its $STRUCTURE
    // table. That row links TYPEPART and SIDPART1 to B.PARTS, the same names desc() writes into
    // the stream.
    const std::string schema =
        "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
        "VALUES ('TYPEPART', 'TYPEPART', 'SIDPART1', 'B', 'PARTS', 'CO_COMPONENT', NULL, 1);\n"
        "CREATE TABLE B.PARTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(20), X FLOAT, "
        "N INTEGER);\n"
        "CREATE UNIQUE INDEX B.PARTSX ON B.PARTS ($COID, $COMPID);\n";
    qdb::drv::run_script(std::string(qdb::drv::schema_script()) + schema, "B", &ca);
    if (ca.dbcod) return why = "schema", false;
    // Without this commit the ROLLBACK after the first timed insert would take the new table away
    // together with its rows.
    statement("COMMIT WORK;");
    const std::string f = qdb::fixed("IN.STR", 19);
    const int append = 0, write = 2;
    qdb::Dbca d{};
    oopen2(f.data(), &append, &write, &d, 19);
    const std::string da = descriptor_area();
    // The first write of an instance is its self record, then come component record, descriptor
    // area and data; its other components bring just their record and data. With 100 per instance,
    // rows 1 to 99 skip the self record and the area. A nonzero dbcod ends the loop early.
    for (int i = 0; i < kRows && d.dbcod == 0; ++i) {
        int n = 0;
        if (i % per_instance == 0) {
            const std::string r = desc(i, true);
            wdesc(f.data(), r.data(), &n, &d, 19, r.size());
        }
        const std::string c = desc(i, false);
        wdesc(f.data(), c.data(), &n, &d, 19, c.size());
        if (i % per_instance == 0) wdbda(f.data(), da.data(), &d, 19, da.size());
        const std::string r = row(i);
        const int len = int(r.size());
        wdata(f.data(), &len, r.data(), &d, 19, r.size());
    }
    int len = 0;
    oclos(f.data(), &len, &d, 19);
    if (d.dbcod) return why = "input stream", false;
    dbsvpi();
    int ier = 0, rc = 0;
    gspltc(&ier);
    const std::string g = qdb::fixed("$GLOBAL", 27);
    dbswcr(g.data(), &rc, 27);
    dbswdc("GL__", g.data(), &rc, 4, 27);
    gscxtz();
    for (auto [o, v] : {std::pair{"IDENTIFICATION", "LOCAL"}, {"IF_STRUCTURE_NOT_FOUND", "NEXT_COI"},
                        {"IF_INSERT_FAILS", "NEXT_COI"}, {"PROCESS_LONG_FIELDS", "NO"}, {"GEN_NEW_COID", "NO"}})
        option(o, v);
    // This must be the name the stream was written under above, or the INSERT would not find the
    // rows.
    pool_var("$CURINSTREAM", "IN.STR");
    pool_var("$VI_B.PARTS", "B.PARTS");
    return true;
}

// Any failure gives -1, which never equals kRows, so the benchmark reports it as "rows -1". The
// query goes through the driver's own connection and so sees rows not yet committed.
int count_rows() {
    qdb::drv::DbError e;
    auto st = qdb::drv::driver().be->prepare("SELECT COUNT(*) FROM \"B.PARTS\"", 0, e);
    if (!st || st->execute({}, e) != qdb::drv::Rc::Ok || st->fetch(e) != qdb::drv::Rc::Ok) return -1;
    const int n = int(st->column(0).i);
    st->close();
    return n;
}

void Insert_Frontend(benchmark::State& state) {
    per_instance = int(state.range(0));
    std::string why;
    if (!start(why)) return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        int rc = 0;
        gspins(&rc);
        if (rc != 0) return state.SkipWithError(("INSERT failed " + std::to_string(rc)).c_str());
        state.PauseTiming();
        // The count has to come before the rollback, which removes the rows it checks. Both stay
        // outside the timing, and the next iteration again finds an empty table.
        const int n = count_rows();
        statement("ROLLBACK WORK;");
        state.ResumeTiming();
        if (n != kRows) return state.SkipWithError(("rows " + std::to_string(n)).c_str());
    }
    dbdisc(&ca);
}

void Insert_SqliteApi(benchmark::State& state) {
    per_instance = int(state.range(0));
    std::string why;
    if (!start(why)) return state.SkipWithError(why.c_str());
    // start() serves here to make the same table and unique index. The front end then lets go of
    // the file, so that its connection cannot hold a lock against the one opened below.
    dbdisc(&ca);
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir() / "bench.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        // Without an open transaction SQLite would commit each row by itself, and the ROLLBACK
        // below would have nothing to undo.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"B.PARTS\" (\"$COID\", \"$COMPID\", \"S_NAME\", \"X\", \"N\") VALUES (?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        char coid[16], compid[16], name[21];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(coid, sizeof coid, "I%07d", i / per_instance);
            std::snprintf(compid, sizeof compid, "P%07d", i);
            std::snprintf(name, sizeof name, "PART%-16d", i);
            // SQLITE_STATIC makes SQLite use these buffers without a copy, so they must stay
            // unchanged until the step is done. They are refilled only in the next pass, after the
            // reset.
            sqlite3_bind_text(st, 1, coid, 8, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, compid, 8, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, name, 20, SQLITE_STATIC);
            sqlite3_bind_double(st, 4, i * 0.5);
            sqlite3_bind_int(st, 5, i);
            if (sqlite3_step(st) != SQLITE_DONE) return state.SkipWithError(sqlite3_errmsg(db));
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        state.PauseTiming();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(db);
}

}  // namespace

// The argument is the number of components per instance: at the full row count, 1 means 100,000
// instances and 100 means 1,000, with the same number of rows.
BENCHMARK(Insert_Frontend)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Insert_SqliteApi)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    // The folder goes after the last benchmark. With the error code overload a failed removal
    // neither throws nor changes the exit code.
    std::filesystem::remove_all(dir(), ec);
    return 0;
}
