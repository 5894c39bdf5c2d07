// Commit and rollback: the COMMIT WORK and ROLLBACK WORK statements, the work they do (the
// transaction exits, the driver's commit or rollback, the long-field files of the transaction,
// the cursor table emptied), the automatic commit after each execution, and three small driver
// services (ORSETB, ORCMPR and ORRETM, the database's time and user).
#include <cstring>
#include <string>

#include "host/binder/binder.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/executor.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/commit_log.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

std::int32_t auto_commit = 0;

const host::Bound<int(const void*)> orstbf{"HM089", "ORSTBF"};
const host::Bound<int(const void*, const void*, const char*, const char*, const void*, const void*, size_t, size_t)>
    orcomp{"HM070", "ORCOMP"};

void commit_line(const std::string& s) {
    if (sa().commit_trace) write_list(6, s);
}

// A transaction exit of HMQ04 called by name with the area; the binder's code.
int call_exit(const char* entry, Dbca* dbca) {
    int code = 0;
    void* fn = host::binder::resolve("HMQ04", entry, &code);
    if (!fn) return code != 0 ? code : 1;
    reinterpret_cast<int (*)(Dbca*)>(fn)(dbca);
    return 0;
}

bool exits_pending() {
    const TransactionFiles& f = transaction_files();
    return f.exits_pending && f.exits_pending();
}
void clear_exits() {
    if (transaction_files().clear_exits) transaction_files().clear_exits();
}

constexpr int kwCommit = 523, kwRollback = 627, kwWork = 665;

// The statement is the verb, WORK and its end.
void check_statement(const char* stmt, int verb, const char* routine) {
    const auto& t = sa().tokens;
    const int want[2] = {verb, kwWork};
    for (int k = 1; k <= 3; ++k) {
        if (k == 3) {
            if (t.count >= 3) dbe105(t.start, t.len, &k, stmt, routine, 2 + kWorkCap, 6);
            return;
        }
        if (t.count < k) return void(dbe106(routine, 6));
        if (t.kind[k - 1] != want[k - 1]) return void(dbe105(t.start, t.len, &k, stmt, routine, 2 + kWorkCap, 6));
    }
}

}  // namespace

TransactionFiles& transaction_files() noexcept {
    static TransactionFiles f;
    return f;
}

void end_of_transaction(const char* w) {
    Dbca& m = main_dbca();
    if (m.dbcod != 0) {
        const int e = m.dbcod, sc = m.sqlca.sqlcode;
        holblabe(&e, &sc, w, 8);
    }
    holbler(w, 8);
    if (sa().release_mode) {
        const int mode = 0;
        int code = 0;
        drv::orsend(&mode, &code);
    }
}

}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;

extern "C" {

int orauin(const int* flag) {
    auto_commit = *flag;
    if (*flag) qdb::write_list(6, "== AUTO COMMIT ==");
    return 0;
}

int oraucm(Dbca* dbca) {
    if (auto_commit && dbca->dbcod == 0) drv::dbldcw(hand(dbca));
    return 0;
}

int data_commit() { return 0; }

int dbcomw(const char* stmt) {
    check_statement(stmt, kwCommit, "DBCOMW");
    if (main_error() != 0) return 0;
    int ier = 0;
    dbcmwk(&ier, &main_dbca());
    return 0;
}

int dbrolw(const char* stmt) {
    check_statement(stmt, kwRollback, "DBROLW");
    if (main_error() != 0) return 0;
    int ier = 0;
    dbrlwk(&ier, &main_dbca());
    return 0;
}

int dbcmwk(int* ier, Dbca* dbca) {
    *ier = 0;
    dbca->dbcod = 0;
    const bool exits = exits_pending();
    if (exits) {
        const int code = call_exit("DBTRPRWK", dbca);
        commit_line("LMCALL DBTRPRWK IER=" + std::to_string(code));
    }
    if (dbca->dbcod == 0) {
        drv::dbldcw(hand(dbca));
        commit_line("DBLDCW dbcod=" + std::to_string(dbca->dbcod));
    }
    if (dbca->dbcod == 0 && exits) {
        call_exit("DBTRCMWK", dbca);
        clear_exits();
    }
    if (dbca->dbcod != 0) *ier = -2;
    const bool committed = *ier == 0;
    if (sa().exec_mode == 5 && transaction_files().at_commit) {
        // The files written in a failed transaction go; a good one removes the files deleted in
        // it and gives the written ones their own names. A deletion that failed leaves a file
        // nothing names, which the commit does not answer for; a file left under its new name
        // is the committed row's long field: that failure is the commit's to report.
        Dbca moved{};
        const int failed = transaction_files().at_commit(*ier == 0, &moved);
        if (*ier == 0 && failed > 0) std::memset(static_cast<void*>(dbca), 0, sizeof *dbca);
        if (*ier == 0 && moved.dbcod != 0) {
            std::memcpy(static_cast<void*>(dbca), &moved, sizeof *dbca);
            *ier = -2;
        }
    }
    if (transaction_files().at_end) transaction_files().at_end(committed);
    dbluin();
    return 0;
}

int dbrlwk(int* ier, Dbca* dbca) {
    *ier = 0;
    dbca->dbcod = 0;
    if (exits_pending()) {
        call_exit("DBTRRLWK", dbca);
        clear_exits();
    }
    drv::dbldrw(hand(dbca));
    if (dbca->dbcod != 0) *ier = -2;
    commit_line("DBRLWK dbcod=" + std::to_string(dbca->dbcod));
    if (sa().exec_mode == 5 && transaction_files().at_rollback) transaction_files().at_rollback();
    if (transaction_files().at_end) transaction_files().at_end(false);
    dbluin();
    return 0;
}

int orsetb(const void* x) {
    orstbf(x);
    return 0;
}

int orcmpr(const void* a, const void* b, const char* c, const char* d, const void* e, const void* f, std::size_t,
           std::size_t) {
    orcomp(a, b, c, d, e, f, 1, 1);
    return 0;
}

int orretm(char* timestamp, char* user, int* ier, std::size_t timestamp_len, std::size_t user_len) {
    auto& a = qdb::areas();
    auto trace_line = [&](const char* what, int e) {
        if (a.ortilf_level > 0) qdb::write_list(a.ortilf_unit, std::string(what) + std::to_string(e));
    };
    char owner[8], table[18];
    dbcsta(owner, table, 8, 18);
    const std::string declare = "DECLARE ORRETM CURSOR FOR SELECT CURRENT TIMESTAMP,USER FROM " +
                                std::string(owner, 8) + "." + std::string(table, 18) + " WHERE $OBJ='$COROUTINES';";
    char label[18];
    qdb::put_fixed(label, 18, "ORRETM_1");
    // A descriptor area of 255 entries in host storage, the two columns' data after it.
    struct Block {
        host::A32 a = host::arena_alloc(11236 + 64);
        ~Block() { host::arena_free(a); }
    } block;
    char* base = host::ptr_as<char>(block.a);
    auto* da = reinterpret_cast<qdb::Sqlda*>(base);
    std::memset(base, 0, 11236 + 64);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = 11236;
    da->sqln = 255;
    char* ts = base + 11236;
    char* usr = ts + 32;
    std::int16_t* ind = reinterpret_cast<std::int16_t*>(usr + 24);
    const int size = 11236;
    Dbca d{}, dd{};
    dblabw(label, da, &size, &d, 18);
    if (d.dbcod != 0) {
        *ier = d.dbcod;
        trace_line("-- ORRETM DBLABW ERREUR = ", d.dbcod);
        return 1;
    }
    int failed = 0;  // the first step that failed: the times were not read
    auto exc = [&](const std::string& s, const char* what) {
        dbexc(s.data(), &d, &dd, s.size());
        if (dd.dbcod != 0) trace_line(what, dd.dbcod);
        if (dd.dbcod != 0 && failed == 0) failed = dd.dbcod;
        return dd.dbcod == 0;
    };
    if (exc(declare, "-- ORRETM DBEXC DECLARE ERREUR = ") &&
        exc("DESCRIBE ORRETM INTO DESCRIPTOR :ORRETM_1          ;", "-- ORRETM DBEXC DESCRIBE ERREUR = ") &&
        exc("OPEN ORRETM  ; ", "-- ORRETM DBEXC OPEN ERREUR = ")) {
        qdb::SqlVar* v = da->var;  // the entries beyond the first follow the head
        // As 26 characters whatever the database describes the column as.
        v[0].sqltype = 452;
        v[0].sqldata = host::a32(ts);
        v[0].sqllen = 26;
        v[0].sqlind = host::a32(ind);
        v[1].sqltype = 452;
        v[1].sqllen = 14;
        v[1].sqldata = host::a32(usr);
        v[1].sqlind = host::a32(ind + 1);
        if (exc("FETCH ORRETM USING DESCRIPTOR :ORRETM_1           ;", "-- ORRETM DBEXC FETCH ERREUR = ")) {
            qdb::put_fixed(timestamp, timestamp_len, std::string_view(ts, 26));
            int code = 0;
            orc2vf(user, usr, &code, user_len, 14);
            if (code != 0) trace_line("-- ORRETM ORC2VF ERREUR = ", code);
            exc("CLOSE ORRETM ;", "-- ORRETM DBEXC CLOSE ERREUR = ");
        }
    }
    exc("PURGE ORRETM ;", "-- ORRETM DBEXC PURGE ERREUR = ");
    *ier = failed;
    Dbca l{};
    dblabd(label, &l, 18);
    if (l.dbcod != 0) trace_line("-- ORRETM DBLABD ERREUR = ", l.dbcod);
    return *ier != 0 ? 1 : 0;
}

}  // extern "C"
