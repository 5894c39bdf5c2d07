// SELECT3 of 100,000 stored instances (one component each) into a file stream, against the same rows
// read with the sqlite3 C API (one prepared statement, bound and stepped per component) and written
// with fwrite in the same framing (length, record, length: the header, the two descriptions and the
// descriptor area of each instance, and its data record in the same slots). The driver's routines
// are linked in and registered with the binder under their modules' names.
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
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/select.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace {

// 100,000 stored components: one per complex-object instance, or 100 per instance (the cursor of a
// table then serves every component of an instance).
constexpr int kRows = 100000;
// Components per instance. Each benchmark sets it before start(), since the stored rows and the
// force list both divide by it and must agree.
int per_instance = 1;

void register_all() {
// The cast drops the signature, so a name tied to the wrong routine would still compile.
#define REG(M, N, F) host::binder::register_routine(M, N, reinterpret_cast<void*>(&F))
    REG("HM070", "ORSINI", orsini); REG("HM070", "ORSEND", orsend); REG("HM070", "DBCOPT", dbcopt);
    REG("HM070", "DBCODB", dbcodb); REG("HM070", "DBDEDB", dbdedb); REG("HM070", "ORGNID", orgnid);
    REG("HM070", "DBQURM", dbqurm); REG("HM070", "DBCMCO", dbcmco); REG("HM070", "DBXSTR", dbxstr);
    REG("HM070", "DBXCMP", dbxcmp); REG("HM089", "ORGTCR", orgtcr); REG("HM089", "DRSTLN", drstln);
    REG("HM089", "DRSTID", drstid); REG("HM089", "DBLDPR", dbldpr); REG("HM089", "DBLDPP", dbldpp);
    REG("HM089", "DBLDDC", dblddc); REG("HM089", "DBLDDS", dbldds); REG("HM089", "DBLDOP", dbldop);
    REG("HM089", "DBLDUO", dblduo); REG("HM089", "DBLDFE", dbldfe); REG("HM089", "DBLDCL", dbldcl);
    REG("HM089", "DBLDEX", dbldex); REG("HM089", "DBLDUE", dbldue); REG("HM089", "DBLDEI", dbldei);
    REG("HM089", "DBLDCW", dbldcw); REG("HM089", "DBLDRW", dbldrw); REG("HM089", "DBQDB", dbqdb);
    REG("HM115", "DBDSC1", dbdsc1); REG("HM115", "DBOSC1", dbosc1); REG("HM115", "DBFSC1", dbfsc1);
    REG("HM115", "DBCSC1", dbcsc1); REG("HM115", "DBDSC2", dbdsc2); REG("HM115", "DBOSC2", dbosc2);
    REG("HM115", "DBFSC2", dbfsc2); REG("HM115", "DBCSC2", dbcsc2); REG("HM115", "DBDSC3", dbdsc3);
    REG("HM115", "DBOSC3", dbosc3); REG("HM115", "DBFSC3", dbfsc3); REG("HM115", "DBCSC3", dbcsc3);
    REG("HM287", "DBUSER", dbuser); REG("HM347", "ORBFIN", orbfin);
    REG("QDBFRONT", "DBTKNM", dbtknm); REG("QDBFRONT", "DBTKQR", dbtkqr); REG("QDBFRONT", "ORTKMJ", ortkmj);
#undef REG
}

// The directory is made on the first call and the same path is returned afterwards. The process
// number keeps simultaneous runs apart, and main removes the directory at the end.
std::filesystem::path dir() {
    static std::filesystem::path d = [] {
        std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
        auto p = tmp / ("qdbselect_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

// One letter and seven digits, eight characters in all: id('P', 42) is "P0000042". The SQL that
// fills B.PARTS formats its identifiers the same way, which is what lets the descriptions find
// their rows.
std::string id(char c, int i) {
    char b[16];
    std::snprintf(b, sizeof b, "%c%07d", c, i);
    return b;
}

std::string be32(std::uint32_t v) {
    std::string s(4, '\0');
    host::store_be32(s.data(), v);
    return s;
}

// Builds the description of component i, or of the instance it belongs to when self is true. Both
// forms are 83 bytes, the value in the length field: 24 common bytes, then 8 + 35 + 8 + 8 for the
// instance or 8 + 27 + 8 + 8 + 8 for a component. Changing the width of a part means changing that
// number too.
std::string desc(int i, bool self) {
    std::string r = "DESC" + be32(83) + "TYPEPART" + id('I', i / per_instance);
    if (self) return r + "!0000000" + std::string(35, ' ') + "LOC_SELF" + "RESERVED";
    return r + id('P', i) + qdb::fixed("B.PARTS", 27) + "SIDPART1" + "APPLICAT" + "RESERVED";
}

qdb::Dbca ca{}, summary{}, detail{};

// Each text goes with its length twice: by address among the arguments, and by value at the end of
// the call.
void pool_var(const std::string& name, const std::string& value) {
    const std::string p = qdb::fixed("$LOCAL", 27);
    const int ln = int(name.size()), lv = int(value.size());
    int rc = 0;
    dbswwr(p.data(), name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
}

// Appends at nopt, so the order of calls is the order of the options.
void option(const std::string& name, const std::string& value) {
    qdb::cmd::Gsccxt& c = qdb::cmd::rec().cxt;
    qdb::put_fixed(c.name[c.nopt], 36, name);
    qdb::put_fixed(c.value[c.nopt], 14, value);
    ++c.nopt;
}

// A connected front end with the stored instances, the force list written, and a command whose
// options and variables ask for them to be extracted.
bool start(std::string& why) {
    register_all();
    std::error_code ec;
    // The benchmarks in a run share this path, and the tables must be created in an empty
    // database. With the error code, a file that is not there does not throw.
    std::filesystem::remove(dir() / "bench.sqlite", ec);
    ::setenv("VLK_DB", ("sqlite:" + (dir() / "bench.sqlite").string()).c_str(), 1);
    // The driver opens only a database that is there: an empty file is a new one.
    if (std::FILE* f = std::fopen(((dir() / "bench.sqlite").string()).c_str(), "a")) std::fclose(f);
    // D_STREAM names the directory in which Select3_Frontend later looks for OUT.STR.
    host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN.BENCH.RULESET STRING R1\nVLKQLM.D_STREAM STRING \"" +
                          dir().string() + "\"\n");
    dbconn("BENCH   ", &ca, 8);
    // The comma sets the reason and then returns false; the failures below use the same form.
    if (ca.dbcod) return why = "connect", false;
    // The first two inserts describe component SIDPART1 of TYPEPART as held in B.PARTS. The unique
    // index covers the pair of identifiers by which a component is looked up.
    const std::string row =
        "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
        "VALUES ('TYPEPART', 'TYPEPART', 'SIDPART1', 'B', 'PARTS', 'CO_COMPONENT', NULL, 1);\n"
        "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
        "VALUES ('B', 'PARTS', 'TYPEPART', 'SIDPART1', 'PARTS', NULL, 1);\n"
        "CREATE TABLE B.PARTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(20), X FLOAT, "
        "N INTEGER);\n"
        "CREATE UNIQUE INDEX B.PARTSX ON B.PARTS ($COID, $COMPID);\n";
    qdb::drv::run_script(std::string(qdb::drv::schema_script()) + row, "B", &ca);
    if (ca.dbcod) return why = "schema", false;
    qdb::drv::DbError e;
    auto& be = *qdb::drv::driver().be;
    // The recursion yields 0 to kRows - 1, and the division is an integer one: with 100 per
    // instance, n = 250 becomes I0000002, P0000250, X 125.0 and N 250. S_NAME is 4 + 16
    // characters, its full width. The quotes make B.PARTS a single table name with a dot in it.
    if (be.execImmediate("WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < " +
                             std::to_string(kRows - 1) + ") INSERT INTO \"B.PARTS\" SELECT printf('I%07d', n / " +
                             std::to_string(per_instance) + "), printf('P%07d', n), "
                             "printf('PART%-16d', n), n * 0.5, n FROM c",
                         e) != qdb::drv::Rc::Ok)
        return why = "rows: " + e.message, false;
    // Select3_SqliteApi reads through a connection of its own, which sees only committed rows.
    const std::string commit = "COMMIT WORK;";
    dbexec(commit.data(), &summary, &detail, commit.size());
    // The force list.
    const std::string f = qdb::fixed("FORCE.STR", 19);
    const int append = 0, write = 2;
    qdb::Dbca d{};
    oopen2(f.data(), &append, &write, &d, 19);
    // Stops at the first write that reports an error, which the check after the close turns into a
    // failed start.
    for (int i = 0; i < kRows && d.dbcod == 0; ++i) {
        int n = 0;
        for (bool self : {true, false}) {
            // The instance is described once, ahead of its first component. That makes 200,000
            // descriptions with one component per instance and 101,000 with 100.
            if (self && i % per_instance != 0) continue;
            const std::string r = desc(i, self);
            wdesc(f.data(), r.data(), &n, &d, 19, r.size());
        }
    }
    int len = 0;
    oclos(f.data(), &len, &d, 19);
    if (d.dbcod) return why = "force list", false;
    // The command.
    dbsvpi();
    int ier = 0, rc = 0;
    gspltc(&ier);
    const std::string g = qdb::fixed("$GLOBAL", 27);
    dbswcr(g.data(), &rc, 27);
    dbswdc("GL__", g.data(), &rc, 4, 27);
    gscxtz();
    for (auto [o, v] : {std::pair{"FORCE_LIST", "COMP"}, {"EXTRACT_COMPONENTS", "YES"}, {"PROCESS_LF_RELATIONS", "NO"},
                        {"PROCESS_LONG_FIELDS", "NO"}, {"IDENTIFICATION", "LOCAL"}, {"SYMB_VAR", "NONE"},
                        {"IF_SELECT_FAILS", "NEXT_COI"}, {"CUROUTSTREAM_CURSOR", "NEW"}})
        option(o, v);
    // These names must match the force list written above and the file whose size Select3_Frontend
    // reports.
    pool_var("$FORCE_LIST_STREAM", "FORCE.STR");
    pool_var("$CUROUTSTREAM", "OUT.STR");
    pool_var("$VS_B.PARTS", "B.PARTS");
    // Copies exactly eight characters, blank included, and no terminator.
    std::memcpy(qdb::cmd::rec().apio.proc, "SELECT3 ", 8);
    return true;
}

void Select3_Frontend(benchmark::State& state) {
    per_instance = int(state.range(0));
    std::string why;
    // The set-up runs before the timed loop and is not measured.
    if (!start(why)) return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        int rc = 0;
        if (gspse3(&rc) || rc != 0) return state.SkipWithError(("SELECT3 failed " + std::to_string(rc)).c_str());
    }
    state.counters["bytes"] = double(std::filesystem::file_size(dir() / "OUT.STR"));
    const std::string rollback = "ROLLBACK WORK;";
    dbexec(rollback.data(), &summary, &detail, rollback.size());
    dbdisc(&ca);
}

// ---- The same rows through the sqlite3 C API, written with fwrite --------------------------------
struct Framed {
    // The caller opens and closes the file; put only writes to it.
    std::FILE* f;
    // The length is big-endian and does not count itself or its repeat: a body of 96 bytes takes
    // 104 in the file.
    void put(const std::string& body) {
        char n[4];
        host::store_be32(n, std::uint32_t(body.size()));
        std::fwrite(n, 1, 4, f);
        std::fwrite(body.data(), 1, body.size(), f);
        std::fwrite(n, 1, 4, f);
    }
};

// The descriptor area of the five columns, with their slots as positions in the row.
std::string descriptor_area() {
    static const struct {
        int type, len;
        const char* name;
    } cols[5] = {{453, 8, "$COID"}, {453, 8, "$COMPID"}, {453, 20, "S_NAME"}, {481, 8, "X"}, {497, 4, "N"}};
    // The lengths nest: 16 bytes of SQLDA header and five entries of 44 make 236, and the 16 bytes
    // in front make 252. The 68 is the sum of the five slots, 12 + 12 + 24 + 12 + 8.
    std::string r = "DBDA" + be32(44 * 5 + 32) + be32(68) + be32(0) + "SQLDA   " + be32(44 * 5 + 16);
    // The explicit length is needed because the text contains zero bytes, at which the constructor
    // would otherwise stop. Both halfwords hold 5, the number of columns.
    r += std::string("\0\x05\0\x05", 4);
    int at = 1;
    for (const auto& c : cols) {
        std::string v(44, ' ');
        host::store_be16(v.data(), std::uint16_t(c.type));
        host::store_be16(v.data() + 2, std::uint16_t(c.len));
        // The value and four more bytes, rounded up to a multiple of four: length 8 gives 12,
        // length 20 gives 24.
        const int slot = (c.len + 4 + 3) / 4 * 4;
        // Positions count from 1, so the columns start at 1, 13, 25, 49 and 61. The second
        // position is that of the last two bytes of the slot, 11 for $COID.
        host::store_be32(v.data() + 4, std::uint32_t(at));
        host::store_be32(v.data() + 8, std::uint32_t(at + slot - 2));
        host::store_be16(v.data() + 12, std::uint16_t(std::strlen(c.name)));
        std::memcpy(v.data() + 14, c.name, std::strlen(c.name));
        r += v;
        at += slot;
    }
    return r;
}

void Select3_SqliteApi(benchmark::State& state) {
    per_instance = int(state.range(0));
    std::string why;
    if (!start(why)) return state.SkipWithError(why.c_str());
    // The front end was needed only to build the database; it is disconnected before the file is
    // opened again for reading.
    dbdisc(&ca);
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir() / "bench.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string da = descriptor_area();
    const std::string head = "HIXF    QLMAPIV01R02" + std::string("20261217120000    0N  ");
    const std::string app = "AQLMAPIV01R02";
    for (auto _ : state) {
        Framed out{std::fopen((dir() / "DIRECT.STR").c_str(), "wb")};
        out.put(head);
        sqlite3_stmt* st = nullptr;
        // SELECT * relies on the column order of the CREATE TABLE, as the columns are fetched by
        // number below. The quotes are required, since SQLite takes a bare $COID for a parameter.
        sqlite3_prepare_v2(db, "SELECT * FROM \"B.PARTS\" WHERE \"$COID\" = ? AND \"$COMPID\" = ?", -1, &st, nullptr);
        // The records of an instance and its component, their identifiers patched in place.
        std::string self = app + desc(0, true), comp = app + desc(0, false), row = "D    " + std::string(68, '\0');
        const std::string dbda = app + da;
        char coid[9], compid[9];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(coid, 9, "I%07d", i / per_instance);
            std::snprintf(compid, 9, "P%07d", i);
            // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The two buffers may
            // change only after the reset at the end of the loop body.
            sqlite3_bind_text(st, 1, coid, 8, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, compid, 8, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const bool first = i % per_instance == 0;
                // 13 bytes of prefix, then 16 up to the instance identifier and 24 up to the
                // component identifier, as desc() lays them out.
                std::memcpy(self.data() + 13 + 16, coid, 8);
                std::memcpy(comp.data() + 13 + 16, coid, 8);
                std::memcpy(comp.data() + 13 + 24, compid, 8);
                // The descriptor area is written once per instance, before its first data record;
                // later components add only a description and a row.
                if (first) out.put(self);
                out.put(comp);
                if (first) out.put(dbda);
                char* r = row.data() + 5;
                // Clears what the previous row left; the bytes of each slot behind its value stay
                // zero. The offsets below are the positions in descriptor_area() less one.
                std::memset(r, 0, 68);
                std::memcpy(r, sqlite3_column_text(st, 0), 8);
                std::memcpy(r + 12, sqlite3_column_text(st, 1), 8);
                // Blanks go in first, so a name shorter than 20 bytes ends padded, and a longer
                // one is cut.
                std::memset(r + 24, ' ', 20);
                std::memcpy(r + 24, sqlite3_column_text(st, 2),
                            std::min<std::size_t>(20, std::size_t(sqlite3_column_bytes(st, 2))));
                host::store_be_f64(r + 48, sqlite3_column_double(st, 3));
                host::store_be32(r + 60, std::uint32_t(sqlite3_column_int(st, 4)));
                out.put(row);
            }
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        std::fclose(out.f);
    }
    // Size of the last pass alone, as each iteration opens the file afresh. With one component per
    // instance, each takes 104 + 104 + 273 + 81 = 562 bytes.
    state.counters["bytes"] = double(std::filesystem::file_size(dir() / "DIRECT.STR"));
    sqlite3_close(db);
}

}  // namespace

// The argument is the number of components per instance: 100,000 instances of one, or 1,000 of
// 100.
BENCHMARK(Select3_Frontend)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Select3_SqliteApi)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// Written out instead of using BENCHMARK_MAIN because the directory has to be removed after the
// last benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    std::filesystem::remove_all(dir(), ec);
    return 0;
}
