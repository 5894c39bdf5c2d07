// HM115: the describe service: four fixed cursors over the catalogue tables of owner QLMSYS.
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/sql/driver/driver.h"
#include "qdbfront/sql/driver/state.h"

namespace qdb::drv {
namespace {

// Serves catalogue lookups through four cursors, each taken through prepare, open, fetch and close
// by its own set of entry points. Those entry points only pass a zero-based cursor index and their
// arguments to shared helpers, which work on the slot of that index in the driver state. A slot
// holds the prepared statement and whether it is open, so prepare must come before open, and open
// before fetch. The outcome goes into the caller's Dbca; a fetch returns 0 whether or not it
// delivered a row.
constexpr std::string_view kServiceOwner = "QLMSYS";
constexpr std::string_view kServiceTable = "$OBJECTS";

// The position in this array is the cursor index, and the fetch routines read columns by number,
// so the order of texts, select lists and markers must stay in step with the routines below.
constexpr std::string_view kCursorText[kSystemCursors] = {
    "SELECT $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM FROM QLMSYS.$STRUCTURE "
    "WHERE $CXNMID = ? ORDER BY $SEQNO",
    "SELECT $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM FROM QLMSYS.$STRUCTURE "
    "WHERE $CXNMID = ? AND $QUALIFIER = ? AND $TABLE = ? ORDER BY $SEQNO",
    "SELECT $COID, $COMPID, $OBJ, $PARAM FROM QLMSYS.$OBJECTS WHERE $CREATOR = ? AND $TABLE = ? ORDER BY $SEQNO",
    "SELECT $CONDITION, $NAME, $TEXT, $WORD, $SEQNO FROM QLMSYS.$COROUTINES WHERE $COID = ? AND $TABLE IN (?, ?) "
    "AND $CREATOR IN (?, ?) AND $OPER IN (?, ?) AND $MOMENT = ? ORDER BY $SEQNO",
};

// Leaves the slot with a prepared, closed statement. A repeated call reuses the statement and only
// closes a cursor still open on it.
int sys_prepare(int c, Dbca* dbca) {
    Driver& d = driver();
    if (!d.connected()) return not_connected(dbca);
    Slot& s = d.sys[std::size_t(c)];
    if (s.stmt) {  // prepared once per connection
        if (s.open) s.stmt->close();
        s.open = false;
        report_ok(dbca, d.product);
        return 0;
    }
    // The text is passed through the translation for the current context first; the number of
    // parameters given to the backend comes from that result, not from the text above.
    Translation tr = translate(kCursorText[c], 1, d.context());
    DbError err;
    s.stmt = d.be->prepare(tr.sql, tr.nparams, err);
    // After a failure the slot still has no statement, so the next call tries the preparation
    // again.
    if (!s.stmt) return refuse(dbca, err);
    report_ok(dbca, d.product);
    return 0;
}

// Values are bound by position, in the order of the question marks in the cursor's text. Messages
// count cursors from 1: index 2 is reported as SYSTEM CURSOR 3.
int sys_open(int c, std::initializer_list<std::string_view> values, Dbca* dbca) {
    Driver& d = driver();
    Slot& s = d.sys[std::size_t(c)];
    DbError err;
    if (!s.stmt) {
        err = {-514, "26501", "SYSTEM CURSOR " + std::to_string(c + 1), "not prepared"};
        return refuse(dbca, err);
    }
    // Opening an open cursor again drops the rest of its old result and starts over with the new
    // values.
    if (s.open) s.stmt->close();
    std::vector<Value> v;
    // Callers pass fixed-length fields, so trailing blanks are removed before the values are
    // compared with the catalogue.
    for (auto x : values) v.push_back(Value::text(host::rtrim(x)));
    if (s.stmt->execute(v, err) != Rc::Ok) return refuse(dbca, err);
    s.open = true;
    report_ok(dbca, d.product);
    return 0;
}

// Fetches the next row of a system cursor; false when there is none or it failed (reported).
bool sys_fetch(int c, Dbca* dbca) {
    Driver& d = driver();
    Slot& s = d.sys[std::size_t(c)];
    DbError err;
    if (!s.stmt || !s.open) {
        err = {-501, "24501", "SYSTEM CURSOR " + std::to_string(c + 1), "cursor not open"};
        refuse(dbca, err);
        return false;
    }
    Rc rc = s.stmt->fetch(err);
    // The end of the rows is reported as kNoMoreRows, not refused as an error, and the cursor
    // stays open until it is closed or reopened.
    if (rc == Rc::NoRow) report(dbca, kNoMoreRows, nullptr, d.product);
    else if (rc == Rc::Error) refuse(dbca, err);
    else report_ok(dbca, d.product);
    return rc == Rc::Ok;
}

// A column that is neither text nor bytes yields an empty view, so the fixed fields filled from it
// are assigned empty text.
std::string_view text_of(Stmt& st, int i) {
    Value v = st.column(i);
    return v.k == Kind::Text || v.k == Kind::Bytes ? v.s : std::string_view();
}
void put(char* dst, std::size_t n, Stmt& st, int i) { host::CharOut(dst, n).assign(text_of(st, i)); }
// Writes a two-byte big-endian length followed by the text without trailing blanks. With n = 256
// at most 254 characters are kept, and bytes behind the text are left as they were. The field
// needs at least two bytes, since the length is written even for empty text.
void put_varchar(char* dst, std::size_t n, Stmt& st, int i) {
    std::string_view s = host::rtrim(text_of(st, i));
    std::size_t cap = n > 2 ? n - 2 : 0;
    s = s.substr(0, cap);
    host::store_be16(dst, std::uint16_t(s.size()));
    if (!s.empty()) std::memcpy(dst + 2, s.data(), s.size());
}

// Closing a cursor that is not open also reports success. The statement stays prepared, so the
// cursor can be opened again without another prepare.
int sys_close(int c, Dbca* dbca) {
    Driver& d = driver();
    Slot& s = d.sys[std::size_t(c)];
    if (s.stmt && s.open) s.stmt->close();
    s.open = false;
    report_ok(dbca, d.product);
    return 0;
}

int fetch_structure(int c, char* id1, char* id2, char* q, char* t, char* r, char* p, Dbca* dbca, std::size_t l1,
                    std::size_t l2, std::size_t lq, std::size_t lt, std::size_t lr, std::size_t lp) {
    // Without a row the output fields keep their old contents; the caller has to look at the Dbca
    // before using them.
    if (!sys_fetch(c, dbca)) return 0;
    Stmt& st = *driver().sys[std::size_t(c)].stmt;
    put(id1, l1, st, 0);
    put(id2, l2, st, 1);
    put(q, lq, st, 2);
    put(t, lt, st, 3);
    put(r, lr, st, 4);
    put(p, lp, st, 5);
    return 0;
}

}  // namespace
}  // namespace qdb::drv

using namespace qdb::drv;
using qdb::Dbca;

extern "C" {

// Needs neither a connection nor a Dbca, as both names are constants.
int dbcsti(char* owner, char* table, std::size_t owner_len, std::size_t table_len) {
    host::CharOut(owner, owner_len).assign(kServiceOwner);
    host::CharOut(table, table_len).assign(kServiceTable);
    return 0;
}

int dbdsc1(Dbca* dbca) { return sys_prepare(0, dbca); }
int dbdsc2(Dbca* dbca) { return sys_prepare(1, dbca); }
int dbdsc3(Dbca* dbca) { return sys_prepare(2, dbca); }
int dbdsc4(Dbca* dbca) { return sys_prepare(3, dbca); }

// The text arguments carry no terminator: their lengths follow as extra arguments after the Dbca,
// in the order of the texts.
int dbosc1(const char* cxnmid, Dbca* dbca, std::size_t l) { return sys_open(0, {{cxnmid, l}}, dbca); }
int dbosc2(const char* cxnmid, const char* qualifier, const char* name, Dbca* dbca, std::size_t l1, std::size_t l2,
           std::size_t l3) {
    return sys_open(1, {{cxnmid, l1}, {qualifier, l2}, {name, l3}}, dbca);
}
int dbosc3(const char* owner, const char* table, Dbca* dbca, std::size_t l1, std::size_t l2) {
    return sys_open(2, {{owner, l1}, {table, l2}}, dbca);
}
int dbosc4(const char* coid, const char* table, const char* all_tables, const char* owner, const char* all_owners,
           const char* oper, const char* any_oper, const char* moment, Dbca* dbca, std::size_t l1, std::size_t l2,
           std::size_t l3, std::size_t l4, std::size_t l5, std::size_t l6, std::size_t l7, std::size_t l8) {
    // Eight values for eight markers: one for $COID, two each for the IN lists of $TABLE, $CREATOR
    // and $OPER, and one for $MOMENT. Swapping two of them would still execute but select other
    // rows.
    return sys_open(3,
                    {{coid, l1}, {table, l2}, {all_tables, l3}, {owner, l4}, {all_owners, l5}, {oper, l6},
                     {any_oper, l7}, {moment, l8}},
                    dbca);
}

int dbfsc1(char* id1, char* id2, char* q, char* t, char* r, char* p, Dbca* dbca, std::size_t l1, std::size_t l2,
           std::size_t lq, std::size_t lt, std::size_t lr, std::size_t lp) {
    return fetch_structure(0, id1, id2, q, t, r, p, dbca, l1, l2, lq, lt, lr, lp);
}
int dbfsc2(char* id1, char* id2, char* q, char* t, char* r, char* p, Dbca* dbca, std::size_t l1, std::size_t l2,
           std::size_t lq, std::size_t lt, std::size_t lr, std::size_t lp) {
    return fetch_structure(1, id1, id2, q, t, r, p, dbca, l1, l2, lq, lt, lr, lp);
}
int dbfsc3(char* name1, char* name2, char* object, char* param, Dbca* dbca, std::size_t l1, std::size_t l2,
           std::size_t lo, std::size_t lp) {
    if (!sys_fetch(2, dbca)) return 0;
    Stmt& st = *driver().sys[2].stmt;
    put(name1, l1, st, 0);
    put(name2, l2, st, 1);
    put(object, lo, st, 2);
    // Only this field has a length prefix; the three before it are plain fixed-length fields.
    put_varchar(param, lp, st, 3);
    return 0;
}
int dbfsc4(char* condition, char* name, char* text, char* word, short* sequence, Dbca* dbca, std::size_t lc,
           std::size_t ln, std::size_t lt, std::size_t lw) {
    if (!sys_fetch(3, dbca)) return 0;
    Stmt& st = *driver().sys[3].stmt;
    put_varchar(condition, lc, st, 0);
    put(name, ln, st, 1);
    put(text, lt, st, 2);
    put(word, lw, st, 3);
    // The sequence number may arrive as an integer or as text, depending on the column: text "12"
    // becomes 12, and any other kind gives 0. The result is narrowed to a short.
    Value seq = st.column(4);
    *sequence = short(seq.k == Kind::Int ? seq.i : seq.k == Kind::Text ? std::atoi(std::string(seq.s).c_str()) : 0);
    return 0;
}

int dbcsc1(Dbca* dbca) { return sys_close(0, dbca); }
int dbcsc2(Dbca* dbca) { return sys_close(1, dbca); }
int dbcsc3(Dbca* dbca) { return sys_close(2, dbca); }
int dbcsc4(Dbca* dbca) { return sys_close(3, dbca); }

int hm115go(int* ier) { return host::succeed(ier); }

}  // extern "C"
