// EXECUTE IMMEDIATE: the statement is rewritten into a PREPARE of a reserved name, and the
// preparation analysis decides whether the driver runs its text at once or whether it is
// prepared into a free cursor, executed (under DBEXEC with coroutines) and purged again. Under
// DBEXEC, an insert into a table with long-field relations in DDCS mode inserts the relation row.
#include <cstring>
#include <string>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/executor.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

using Immediate = ImmediateResults;

// The driver runs the statement's text at once.
int direct(char* stmt) {
    Dbca& m = main_dbca();
    int ier = 0;
    char* text = translate(&sa().base_word, stmt, 2 + kWorkCap, &ier, &m);
    if (!text) return -4;
    // The driver translates what it runs itself: it receives the statement as analysed.
    drv::dbldei(stmt, hand(&m));
    oraucm(&m);
    int answer = m.dbcod != 0 ? -4 : 0;
    if (release_translation(&sa().secondary) && answer == 0) {
        answer = -4;
        copy_dbca(&m, &sa().secondary);
    }
    return answer;
}

// The statement is prepared into its cursor, executed and purged.
int prepared(char* stmt, Immediate& r, bool coroutines) {
    Dbca& m = main_dbca();
    int irc = 0;
    const int immediate = sa().context[8];
    dbprex(stmt, &r.optype, &r.number, r.name, r.owner, r.table, &immediate, &r.prepared, &sa().idrec, sa().sqld_work,
           &irc, &m, 2 + kWorkCap);
    if (irc != 0 || m.dbcod != 0) return -2;
    char label[18];
    std::memset(label, ' ', 18);
    execute_step(r.number, false, label, coroutines);
    int answer = 0;
    Dbca saved;
    const bool failed = m.dbcod != 0;
    if (failed) {
        answer = -4;
        copy_dbca(&saved, &m);
    }
    Dbca& s2 = sa().secondary;
    int pirc = 0;
    dbpuge(&r.number, &pirc, &s2);
    if (failed) {
        copy_dbca(&m, &saved);
    } else if (pirc != 0) {
        answer = -4;
        copy_dbca(&m, &s2);
    }
    return answer;
}

// The relation row of a DDCS insert takes the place of the statement; -1 when the object has no
// long-field relations.
int relation(char* stmt, Immediate& r) {
    int built = 0, rc = 0, flag = 0;
    RelationArea& area = relation_area();
    orpstr(&r.number, "B", area.da, &flag, stmt, r.owner, r.table, &built, &rc, 1, 2 + kWorkCap, 8, 18);
    if (built == 0) return -1;
    Dbca& m = main_dbca();
    Dbca& s2 = sa().secondary;
    char label[18];
    put_fixed(label, 18, "PSD_TRG01_EXEI");
    const int size = int(sizeof area.da);
    Dbca d{};
    dblabw(label, area.da, &size, &d, 18);
    if (d.dbcod != 0) {
        copy_dbca(&m, &d);
        return 1;
    }
    const std::string prep = "PREPARE  PSD_TRI01 FROM INSERT INTO " + std::string(r.owner, 8) + "." +
                             std::string(r.table, 18) +
                             "($COID,$COMPID,$TYPE,$COMPID_FATHER,$CUR_ACC_MET,$CUR_ACC_MET_DATA)  VALUES (?,?,?,?,?,?) ; ";
    std::string text(512, ' ');
    text.replace(0, prep.size(), prep);
    dbexc(text.data(), &m, &s2, text.size());
    bool ok = m.dbcod == 0;
    if (ok) {
        text.assign(512, ' ');
        const std::string exec = "EXECUTE  PSD_TRI01 USING DESCRIPTOR :" + std::string(label, 18) + " ;";
        text.replace(0, exec.size(), exec);
        dbexc(text.data(), &m, &s2, text.size());
        ok = m.dbcod == 0;
    }
    Dbca l{};
    dblabd(label, &l, 18);
    return ok && l.dbcod == 0 ? 0 : 1;
}

// The results of each entry's analysis: an EXECUTE IMMEDIATE of DBEXC inside one of DBEXEC
// leaves the outer one's alone.
Immediate& results(bool outer) {
    static Immediate outer_results, inner_results;
    return outer ? outer_results : inner_results;
}

}  // namespace
}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::areas;
using qdb::vc_prefix;
using qdb::vc_set_prefix;

extern "C" {

// Analysis and rewrite: the statement becomes a PREPARE of the reserved name, analysed and given
// a free cursor; an error stays in the main area.
int dbeian(char* stmt, ImmediateResults* r) {
    Dbca& m = main_dbca();
    auto& t = sa().tokens;
    for (int k = 1; k <= 2; ++k) {
        const int want = k == 1 ? kwExecute : kwImmediate;
        if (t.count < k) return dbe106("DBEIAN", 6), 0;
        if (t.kind[k - 1] != want) return dbe105(t.start, t.len, &k, stmt, "DBEIAN", 2 + kWorkCap, 6), 0;
    }
    if (t.count >= kMaxTokens) return report(&m, "DBEIAN", 2070, {"1200", "DBEIAN", "DETECTED BY DBERAL"}), 0;
    const int third = t.count >= 3 ? t.start[2] : vc_prefix(stmt) + 1;
    for (int k = t.count; k >= 3; --k) {
        t.kind[k] = t.kind[k - 1];
        t.start[k] = t.start[k - 1];
        t.len[k] = t.len[k - 1];
    }
    t.count += 1;
    t.kind[0] = kwPrepare;
    t.kind[1] = kName;
    t.start[1] = 1;
    t.len[1] = 13;
    t.kind[2] = kwFrom;
    const bool coroutine = !blank(areas().module_name, 8);
    const char* reserved = coroutine ? "$QLM_DBECEI_S" : "$QLM_DBEXEI_S";
    if (third - 2 > 0) std::memset(stmt + 2, ' ', std::size_t(third - 2));
    std::memcpy(stmt + 2, reserved, 13);
    if (vc_prefix(stmt) < 13) vc_set_prefix(stmt, 13);
    dbpran(stmt, r->name, &r->optype, r->owner, r->table, &r->prepared);
    if (m.dbcod != 0) return 0;
    int irc = 0;
    char dbs[18];
    dbgcur(&r->number, dbs, &irc, &m, 18);
    return 0;
}

// Execution under DBEXEC: directly, as the relation row of a DDCS insert, or prepared.
int dbeiex(char* stmt, ImmediateResults* r, int* answer) {
    *answer = 0;
    if (main_error() != 0) return 0;
    if (!r->prepared) return *answer = direct(stmt), 0;
    if (sa().ddcs && r->optype == 'I') {
        const int a = relation(stmt, *r);
        if (a >= 0) return *answer = a, 0;
    }
    *answer = prepared(stmt, *r, true);
    return 0;
}

// Execution under DBEXC: directly or prepared, without coroutines.
int dbeiec(char* stmt, ImmediateResults* r, int* answer) {
    *answer = 0;
    if (main_error() != 0) return 0;
    *answer = r->prepared ? prepared(stmt, *r, false) : direct(stmt);
    return 0;
}

int dbexei(char* stmt) {
    int answer = 0;
    dbeian(stmt, &results(true));
    dbeiex(stmt, &results(true), &answer);
    return 0;
}

int dbecei(char* stmt) {
    int answer = 0;
    dbeian(stmt, &results(false));
    dbeiec(stmt, &results(false), &answer);
    return 0;
}

}  // extern "C"
