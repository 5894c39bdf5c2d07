// Cursors: the numbered table of cursors and prepared statements, the routine calls that work on a
// known number, and the handlers of the DECLARE, DESCRIBE, OPEN, FETCH and CLOSE statements.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/endian.h"
#include "host/strings/strings.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/coroutines.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {

// A blank name is what marks a slot as free. The storage address and handle are overwritten
// without releasing the storage, so a caller that still needs them must read them first.
void reset_slot(CursorSlot& s) noexcept {
    std::memset(s.name, ' ', 18);
    std::memset(s.module, ' ', 8);
    std::memset(s.owner, ' ', 8);
    std::memset(s.table, ' ', 18);
    s.cedbso = s.optype = s.state = ' ';
    for (IdColumn* c : {&s.coid, &s.compid}) {
        c->type = ' ';
        c->pos = 0;
        std::memset(c->value, ' ', 8);
    }
    s.stmt_addr = 0;
    s.stmt_handle = 0;
    s.da_addr = 0;
    s.da_handle = 0;
    s.cor_before = s.cor_after = CoroutineList{};
}

// Slot 7 gives DBS07, padded to 18 characters without a terminating zero. Numbers outside 0 to 99
// do not fit the two-digit form and go through snprintf.
void slot_name(int n, char out[18]) {
    char b[8] = {'D', 'B', 'S', char('0' + n / 10), char('0' + n % 10), 0};
    if (n < 0 || n > 99) std::snprintf(b, sizeof b, "DBS%02d", n);
    put_fixed(out, 18, b);
}

// Searches slots 0 to ncur for the name within the current module, so two modules may use the same
// cursor name. A blank state also means not found. A number of 0 is no such sign, because slot 0
// is a real slot.
int find_cursor(const char name[18], int* number, char* state, char* optype) {
    const auto& t = sa().cursors;
    const char* module = areas().module_name;
    for (int n = 0; n <= t.ncur; ++n) {
        const CursorSlot& s = t.slot[n];
        if (std::memcmp(s.name, name, 18) == 0 && std::memcmp(s.module, module, 8) == 0) {
            *number = n;
            *state = s.state;
            *optype = s.optype;
            return 1;
        }
    }
    *number = 0;
    *state = *optype = ' ';
    return 0;
}

namespace {

// The statement handlers' walk over the token table.
struct Walk {
    // The handlers read the tokens already in the shared table and do not cut stmt themselves, so
    // stmt must be the text those tokens came from. k is 1-based and reaches count() + 1 when all
    // are used.
    const char* stmt;
    const char* routine;
    int k = 1;  // token at hand
    int count() const { return sa().tokens.count; }
    bool more() const { return k <= count(); }
    int kind() const { return sa().tokens.kind[k - 1]; }
    std::string_view text() const { return token_text(stmt, k); }
    // Error 311 at the token at hand, or 310 when the tokens ran out.
    bool fail() const {
        if (!more()) {
            dbe106(routine, std::strlen(routine));
        } else {
            const int kk = k;
            dbe105(sa().tokens.start, sa().tokens.len, &kk, stmt, routine, 2 + kWorkCap, std::strlen(routine));
        }
        return false;
    }
    // k moves on only after a match, so an error points at the offending token.
    bool expect(int want) {
        if (!more() || kind() != want) return fail();
        ++k;
        return true;
    }
    // A name (or quoted name when quoted is true) into out, at most max characters.
    bool name(char* out, std::size_t max, bool quoted = false) {
        // Cursor names must be plain; owner and table names are read with quoted set. The limit
        // applies after the quotes are removed, and k stays put on failure.
        if (!more() || !(kind() == kName || (quoted && kind() == kQuoted))) return fail();
        std::string_view t = text();
        if (kind() == kQuoted) t = t.substr(1, t.size() >= 2 ? t.size() - 2 : 0);
        if (!take_name(routine, t, max, out, &main_dbca())) return false;
        ++k;
        return true;
    }
    // The first character of a label token is skipped, so out holds the name without its marker.
    bool label(char* out) {
        if (!more() || kind() != kLabel) return fail();
        if (!take_name(routine, text().substr(1), 18, out, &main_dbca())) return false;
        ++k;
        return true;
    }
    // The tokens must end here.
    bool end() const { return more() ? fail() : true; }
};

void cursor_lookup(const char* routine, const char name[18], int* n, char* state) {
    char op = ' ', r[8];
    int found = 0;
    put_fixed(r, 8, routine);
    dbgetc(r, name, n, &found, state, &op, 8, 18);
}

// Copies the statement with its two-byte prefix into storage of its own, for example 32 bytes for
// a text of 30, and keeps address and handle in the slot. If that fails, the name is blanked
// again, which frees the slot that declare has just filled.
void keep_statement(CursorSlot& s, const char* stmt, std::size_t stmt_len, int* irc, Dbca* dbca) {
    int len = 0;
    dbc2rl(stmt, &len, stmt_len);
    if (len < 0) {
        std::memset(s.name, ' ', 18);
        *irc = -14;
        int code = -1;
        dbc2rr("DBDECC", "DBC2RL  ", &code, dbca, 6, 8);
        return;
    }
    void* p = nullptr;
    std::int32_t h = 0;
    if (!take_storage(len + 2, &p, &h, &main_dbca())) {
        std::memset(s.name, ' ', 18);
        *irc = -8;
        copy_dbca(dbca, &main_dbca());
        return;
    }
    std::memcpy(p, stmt, std::size_t(len) + 2);
    s.stmt_addr = host::a32(p);
    s.stmt_handle = h;
}

// Returns 0 in all cases; irc tells the outcome: -2 for the driver, -4 for the translation, and -8
// or -14 when the statement could not be kept. The slot is filled after the driver calls, so a
// failure in them leaves it as it was.
int declare(const int* numcur, const char* curnom, const char* ownnom, const char* tabnom, const int* l4edbs,
            const char* stmt, int* irc, Dbca* dbca, std::size_t stmt_len, bool translated) {
    if (err_level() > 1) {
        const int u = err_unit();
        if (!translated) write_list(u, "DBDECC: ENTREE PAR L'ENTRY DBDECT");
        write_list(u, "DBDECC: ARG ENTREE");
        write_list(u, "DBDECC: NUMCUR: " + std::to_string(*numcur) + " CURNOM: " + std::string(curnom, 18));
        write_list(u, "DBDECC: OWNNOM: " + std::string(ownnom, 8) + " TABNOM: " + std::string(tabnom, 18));
        write_list(u, "DBDECC: L4EDBS: " + std::string(*l4edbs ? "T" : "F"));
    }
    *irc = 0;
    Dbca& m = main_dbca();
    if (translated) {
        int ier = 0;
        char* text = translate(&sa().base_word, stmt, stmt_len, &ier, &m);
        if (!text) return *irc = -4, 0;
        // The driver translates the texts it prepares itself (its translation is not idempotent on
        // every backend): it receives the statement as analysed.
        drv::dbldpr(numcur, stmt, hand(&m));
        if (m.dbcod != 0) {
            copy_dbca(dbca, &m);
            *irc = -2;
        }
        // The release runs even after a driver error, which is why that error is noted above
        // without returning. A release error counts when nothing went wrong before, so the first
        // error is the one reported.
        if (release_translation(&sa().secondary) && *irc == 0) {
            copy_dbca(dbca, &sa().secondary);
            *irc = -4;
        }
        if (*irc != 0) return 0;
    } else {
        drv::dbldpr(numcur, stmt, hand(&m));
        if (m.dbcod == 410) {
            copy_dbca(dbca, &m);
            return *irc = -2, 0;
        }
    }
    drv::dblddc(numcur, hand(&m));
    if (m.dbcod != 0) {
        copy_dbca(dbca, &m);
        return *irc = -2, 0;
    }
    CursorSlot& s = sa().cursors.slot[*numcur];
    std::memcpy(s.name, curnom, 18);
    std::memcpy(s.module, areas().module_name, 8);
    std::memcpy(s.owner, ownnom, 8);
    std::memcpy(s.table, tabnom, 18);
    s.cedbso = *l4edbs ? 'Y' : 'N';
    s.optype = 'S';
    s.state = 'D';
    // The text is kept when L4EDBS is set and no module name is in force.
    if (*l4edbs && blank(areas().module_name, 8)) keep_statement(s, stmt, stmt_len, irc, dbca);
    return 0;
}

bool valid_number(int n) { return n >= 0 && n <= sa().cursors.ncur; }

}  // namespace

}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;
using qdb::Sqlda;

extern "C" {

// Must run before the other cursor calls, since it sets ncur, the highest slot number and the
// bound of their searches: 40 means the 41 slots 0 to 40. The slots are then purged one by one,
// with the outcome ignored.
int dbluin() {
    auto& t = sa().cursors;
    std::memcpy(t.mark, "DBCCUR  ", 8);
    // The operating system answers kind 2 here: the connection module tells the table's size.
    int answer = 0;
    qdb::sql::drv::dbqurm(&answer);
    t.ncur = answer == 1 ? 50 : 40;
    for (int n = 0; n <= t.ncur; ++n) {
        int irc = 0;
        dbpuge(&n, &irc, &sa().secondary);
    }
    std::memcpy(sa().lf_mark, "DBCLFC  ", 8);
    for (int n = 1; n <= 11; ++n) dblfpn(&n);
    return 0;
}

// Serves slots 0 to ncur - 10, that is 0 to 30 with 40 and 0 to 40 with 50; the last ten belong to
// dblcur. The slot is cleared but not reserved: it stays free until declare writes the name, so a
// second call before that can return the same number.
int dbgcur(int* numcur, char* name, int* irc, Dbca* dbca, std::size_t name_len) {
    *irc = 0;
    auto& t = sa().cursors;
    for (int n = 0; n <= t.ncur - 10; ++n) {
        if (!blank(t.slot[n].name, 18)) continue;
        int answer = 0;
        qdb::sql::drv::orgtcr(&n, &answer);
        // A slot that is free in the table is passed over unless orgtcr answers 1 for it.
        if (answer != 1) continue;
        *numcur = n;
        char nm[18];
        slot_name(n, nm);
        qdb::put_fixed(name, name_len, std::string_view(nm, 18));
        reset_slot(t.slot[n]);
        return 0;
    }
    dberin(dbca, "GET A CURSOR AVAILABLE   ", 25);
    report(dbca, "DBGCUR", 942);
    *numcur = 0;
    host::pad(name, name_len);
    *irc = -8;
    return 0;
}

// Serves the last ten slots and, unlike dbgcur, does not call orgtcr.
int dblcur(int* numcur, char* name, int* irc, Dbca* dbca, std::size_t name_len) {
    *irc = 0;
    auto& t = sa().cursors;
    for (int n = t.ncur - 9; n <= t.ncur; ++n) {
        if (!blank(t.slot[n].name, 18)) continue;
        *numcur = n;
        char nm[18];
        // With ncur 40 the slots 31 to 40 are named one lower, DBS30 to DBS39: 31 gives 29 + 1 =
        // 30. With ncur 50 the slots 41 to 50 keep their own number.
        slot_name(n - 30 <= 10 ? 29 + (n - 30) : n, nm);
        qdb::put_fixed(name, name_len, std::string_view(nm, 18));
        reset_slot(t.slot[n]);
        return 0;
    }
    dberin(dbca, "GET A CURSOR AVAILABLE   ", 25);
    report(dbca, "DBLCUR", 942);
    *numcur = 0;
    host::pad(name, name_len);
    *irc = -8;
    return 0;
}

int dbgetc(const char* caller, const char* name, int* numcur, int* found, char* state, char* optype, std::size_t,
           std::size_t) {
    if (err_level() > 2) {
        const int u = err_unit();
        qdb::write_unit(u, "");
        qdb::write_list(u, "DBGETC APPELE PAR " + std::string(caller, 8));
        qdb::write_list(u, "DBGETC: CONTXT=" + std::string(qdb::areas().module_name, 8));
        qdb::write_list(u, "DBGETC: CURSOR=" + std::string(name, 18) + "+");
    }
    *found = find_cursor(name, numcur, state, optype);
    return 0;
}

// A number out of range is ignored without an error.
int dbweta(const int* numcur, const char* state, std::size_t) {
    if (valid_number(*numcur)) sa().cursors.slot[*numcur].state = *state;
    return 0;
}

int dbdecc(const int* numcur, const char* curnom, const char* ownnom, const char* tabnom, const int* l4edbs,
           const char* stmt, int* irc, Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t stmt_len) {
    // declare indexes the table with this number unchecked, so the range is tested here first.
    // dbca is not filled on this exit.
    if (!valid_number(*numcur)) return *irc = -8, 0;
    return declare(numcur, curnom, ownnom, tabnom, l4edbs, stmt, irc, dbca, stmt_len, true);
}

int dbdect(const int* numcur, const char* curnom, const char* ownnom, const char* tabnom, const int* l4edbs,
           const char* stmt, int* irc, Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t stmt_len) {
    if (!valid_number(*numcur)) return *irc = -8, 0;
    return declare(numcur, curnom, ownnom, tabnom, l4edbs, stmt, irc, dbca, stmt_len, false);
}

// The descriptor area is found from the label and passed to the driver. take_outcome then brings
// the result into dbca, so it must come before the test of dbcod.
int dbdscr(const int* numcur, const char* label, int* irc, Dbca* dbca, std::size_t) {
    *irc = 0;
    void* area = read_label(label, dbca);
    if (!area) return *irc = -8, 0;
    qdb::sql::drv::dbldds(numcur, static_cast<Sqlda*>(area));
    take_outcome(dbca);
    if (dbca->dbcod != 0) *irc = -2;
    return 0;
}

}  // extern "C"

namespace {
// Shared by dbopec, which fires the coroutines, and dbopcc, which does not. flag tells whether
// label is to be read. dbca is written on failure, so after success the caller should go by irc.
int open_cursor(const int* numcur, const int* flag, const char* label, int* irc, Dbca* dbca, bool cor = false) {
    if (err_level() > 0) qdb::write_list(err_unit(), "DBOPEC: ENTREE ");
    *irc = 0;
    Dbca& m = main_dbca();
    void* area = nullptr;
    if (*flag != 0) {
        int len = 0, status = 0;
        dblabo(label, &area, &len, &status, &m, 18);
        if (status != 0) {
            copy_dbca(dbca, &m);
            return *irc = -8, 0;
        }
    }
    if (cor) {
        // The coroutines get the descriptor area before the driver does, and a nonzero answer
        // becomes irc and prevents the open.
        dbecor(numcur, "B", flag, area, irc, 1);
        if (*irc != 0) {
            copy_dbca(dbca, &m);
            return 0;
        }
    }
    if (area) {
        dbchck(area);
        qdb::sql::drv::dbldop(numcur, static_cast<const Sqlda*>(area), hand(&m));
    } else {
        qdb::sql::drv::dblduo(numcur, hand(&m));
    }
    // The state O is what lets dbfetc and dbclos accept the cursor, so it is set after the driver
    // has reported success.
    if (m.dbcod == 0) {
        if (valid_number(*numcur)) sa().cursors.slot[*numcur].state = 'O';
    } else {
        copy_dbca(dbca, &m);
        *irc = -2;
    }
    return 0;
}
}  // namespace

extern "C" {

int dbopec(const int* numcur, const int* flag, const char* label, int* irc, Dbca* dbca, std::size_t) {
    return open_cursor(numcur, flag, label, irc, dbca, true);
}

int dbopcc(const int* numcur, const int* flag, const char* label, int* irc, Dbca* dbca, std::size_t) {
    return open_cursor(numcur, flag, label, irc, dbca);
}

int dbftch(const int* numcur, const char* label, int* irc, Dbca* dbca, std::size_t) {
    *irc = 0;
    void* area = read_label(label, dbca);
    if (!area) return *irc = -8, 0;
    dbchck(area);
    qdb::sql::drv::dbldfe(numcur, static_cast<Sqlda*>(area));
    take_outcome(dbca);
    // 430 becomes 100, 440 becomes 150 and 410 becomes -2. Any other code gives 0, so the caller
    // sees it in dbca alone.
    const int e = dbca->dbcod;
    *irc = e == 430 ? 100 : e == 440 ? 150 : e == 410 ? -2 : 0;
    if ((*irc == 0 || *irc == 150) && sa().ddcs) {
        int result = 0, status = 0, flag = 1;
        orpstr(numcur, "A", area, &flag, "CORDRE", "NOMUSR", "NOMTAB", &result, &status, 1, 6, 6, 6);
    }
    return 0;
}

int dbfstr() { return 0; }

// Works in the secondary area and copies it to the caller in all cases. Just code 410 counts as
// failure; otherwise the state returns to D, so the cursor can be opened again without a new
// DECLARE.
int dbclse(const int* numcur, int* irc, Dbca* dbca) {
    *irc = 0;
    Dbca& s2 = sa().secondary;
    qdb::sql::drv::dbldcl(numcur, hand(&s2));
    copy_dbca(dbca, &s2);
    if (s2.dbcod == 410) {
        *irc = -2;
    } else if (valid_number(*numcur)) {
        sa().cursors.slot[*numcur].state = 'D';
    }
    return 0;
}

// Writes warnings to unit 6 and returns 0 whatever it finds, so the calling statement goes on.
// After a warning it also lists names supplied by incal, leaving out those that start with db or
// DB.
int dbchck(const void* area) {
    const auto* da = static_cast<const Sqlda*>(area);
    bool said = false;
    const int sqld = da->sqld;
    if (sqld == 0) {
        qdb::write_unit(6, " DBCHCK: SQLD = 0");
        said = true;
    } else {
        // The area holds SQLN entries: a larger SQLD does not make it longer.
        const int n = std::min<int>(sqld, da->sqln);
        for (int i = 0; i < n; ++i) {
            const auto& v = da->var[i];
            // An odd type accepts nulls and needs an indicator address: 497 is checked, 496 is
            // not. The first missing one ends the search, so the warning appears once.
            if ((std::int16_t(v.sqltype) & 1) && std::uint32_t(v.sqlind) == 0) {
                qdb::write_unit(6, " DBCHCK: SQLIND = 0");
                said = true;
                break;
            }
        }
    }
    if (!said) return 0;
    char names[10][8];
    const int max = 10;
    int count = 0;
    char nm[8];
    incal(nm, nullptr, &names[0][0], &max, &count, 8, sizeof names);
    for (int i = 0; i < count && i < 10; ++i) {
        const std::string_view n(names[i], 8);
        if (n.starts_with("db") || n.starts_with("DB")) continue;
        qdb::write_unit(6, " DBCHCK: TS = >" + std::string(n) + "<");
    }
    return 0;
}

// ---- Statement handlers -------------------------------------------------------------------------
int dbdcur(const char* stmt) {
    Walk w{stmt, "DBDCUR"};
    char name[18], owner[8], table[18];
    int n = 0;
    char state = ' ';
    if (!w.expect(kwDeclare) || !w.name(name, 18)) return 0;
    cursor_lookup("DBDCUR", name, &n, &state);
    if (state != ' ') return report(&main_dbca(), "DBDCUR", 940, {std::string_view(name, 18)}), 0;
    if (!w.expect(kwCursor) || !w.expect(kwFor) || !w.expect(kwSelect)) return 0;
    while (w.more() && w.kind() != kwFrom) ++w.k;
    // The tokens between SELECT and FROM have been skipped unread, and the table kept is the first
    // one named after FROM.
    if (!w.expect(kwFrom) || !w.name(owner, 8, true) || !w.expect(kPeriod) || !w.name(table, 18, true)) return 0;
    int number = 0, irc = 0;
    char dbs[18];
    Dbca& m = main_dbca();
    // The slot is taken after the parse, so a syntax error costs none. The DBSnn name returned in
    // dbs is not used: the slot is filled under the name from the statement.
    dbgcur(&number, dbs, &irc, &m, 18);
    if (irc != 0) return 0;
    char coid[8], compid[8];
    int found = 0;
    char own10[10], tab20[20];
    int code = 0;
    // The converted names have two bytes more than the plain ones: 2 + 8 = 10 and 2 + 18 = 20.
    orc2vf(own10, owner, &code, 10, 8);
    orc2vf(tab20, table, &code, 20, 18);
    dbtypo(own10, tab20, coid, compid, &found, &sa().secondary, 10, 20, 8, 8, 4);
    if (sa().secondary.dbcod != 0) return copy_dbca(&m, &sa().secondary), 0;
    // found is passed as L4EDBS, which sets cedbso and, when the module name is blank, makes
    // declare keep the text.
    dbdecc(&number, name, owner, table, &found, stmt, &irc, &m, 18, 8, 18, 2 + kWorkCap);
    return 0;
}

int dbdesc(const char* stmt) {
    Walk w{stmt, "DBDESC"};
    char name[18], label[18];
    if (!w.expect(kwDescribe) || !w.name(name, 18)) return 0;
    int n = 0;
    char state = ' ';
    cursor_lookup("DBDESC", name, &n, &state);
    // The syntax is checked to the end before the state, so a malformed statement for an unknown
    // cursor gets the syntax error, not 944.
    if (!w.expect(kwInto) || !w.expect(kwDescriptor) || !w.label(label) || !w.end()) return 0;
    if (state == ' ') {
        report(&main_dbca(), "DBDESC", 944, {std::string_view(name, 18)});
        if (err_level() > 1) {
            const int all = -1, brief = 1;
            dbpcur("DBDESC  ", &all, &brief, 8);
        }
        return 0;
    }
    int irc = 0;
    dbdscr(&n, label, &irc, &main_dbca(), 18);
    return 0;
}

// Parses and checks for dbopen and dbopnc. Returns 1 when an error has been reported and nothing
// may be opened, 0 when numcur, flag and label are ready; flag is 1 if the USING DESCRIPTOR part
// is present.
int dbopan(const char* stmt, int* numcur, int* flag, char* label, char* state) {
    Walk w{stmt, "DBOPAN"};
    char name[18];
    *flag = 0;
    std::memset(label, ' ', 18);
    if (!w.expect(kwOpen) || !w.name(name, 18)) return 1;
    if (w.more()) {
        if (!w.expect(kwUsing) || !w.expect(kwDescriptor) || !w.label(label) || !w.end()) return 1;
        *flag = 1;
    }
    int found = 0;
    char op = ' ';
    dbgetc("DBOPAN  ", name, numcur, &found, state, &op, 8, 18);
    // P is refused like an unknown name; the state D, set by declare and dbclse, passes both
    // tests.
    if (*state == ' ' || *state == 'P') {
        if (err_level() > 1) {
            qdb::write_list(err_unit(), "DBEXAN: STATEMENT NON DECLARE ");
            const int all = -1, full = -1;
            dbpcur("DBOPAN  ", &all, &full, 8);
        }
        report(&main_dbca(), "DBOPAN", 944, {std::string_view(name, 18)});
        return 1;
    }
    if (*state == 'O') return report(&main_dbca(), "DBOPAN", 946, {std::string_view(name, 18)}), 1;
    return 0;
}

int dbopen(const char* stmt) {
    int n = 0, flag = 0, irc = 0;
    char label[18], state;
    if (dbopan(stmt, &n, &flag, label, &state)) return 0;
    dbopec(&n, &flag, label, &irc, &main_dbca(), 18);
    return 0;
}

// Differs from dbopen in calling dbopcc, so no coroutines are fired.
int dbopnc(const char* stmt) {
    int n = 0, flag = 0, irc = 0;
    char label[18], state;
    if (dbopan(stmt, &n, &flag, label, &state)) return 0;
    dbopcc(&n, &flag, label, &irc, &main_dbca(), 18);
    return 0;
}

// With replay set the statement is not parsed: dbdjur supplies the label and cursor number for
// slot. On the parsed path dbdjuw is given both after a fetch with result 0, so a fetch ending in
// 100 records nothing.
int dbfetc(const char* stmt, const int* slot, const int* replay) {
    int irc = 0;
    if (*replay) {
        int found = 0, n = 0;
        char label[18];
        dbdjur(slot, "F", &found, label, &n, 1, 18);
        // The fetch's label read initialises the main area first: the executor leaves it to it.
        dbftch(&n, label, &irc, &main_dbca(), 18);
        return 0;
    }
    Walk w{stmt, "DBFETC"};
    char name[18], label[18];
    if (!w.expect(kwFetch) || !w.name(name, 18)) return 0;
    int n = 0;
    char state = ' ';
    cursor_lookup("DBFETC", name, &n, &state);
    if (!w.expect(kwUsing) || !w.expect(kwDescriptor) || !w.label(label) || !w.end()) return 0;
    if (state == ' ') return report(&main_dbca(), "DBFETC", 944, {std::string_view(name, 18)}), 0;
    // A cursor that exists but is not open gets 948, an unknown one 944.
    if (state != 'O') return report(&main_dbca(), "DBFETC", 948, {std::string_view(name, 18)}), 0;
    dbftch(&n, label, &irc, &main_dbca(), 18);
    if (irc == 0) dbdjuw(slot, "F", "Y", label, &n, 1, 1, 18);
    return 0;
}

int dbclos(const char* stmt) {
    Walk w{stmt, "DBCLOS"};
    char name[18];
    if (!w.expect(kwClose) || !w.name(name, 18) || !w.end()) return 0;
    int n = 0;
    char state = ' ';
    cursor_lookup("DBCLOS", name, &n, &state);
    // The tests come after end(), so a syntax error is reported first. A cursor that is declared
    // but not open cannot be closed.
    if (state == ' ') return report(&main_dbca(), "DBCLOS", 944, {std::string_view(name, 18)}), 0;
    if (state != 'O') return report(&main_dbca(), "DBCLOS", 948, {std::string_view(name, 18)}), 0;
    int irc = 0;
    dbclse(&n, &irc, &main_dbca());
    return 0;
}

}  // extern "C"
