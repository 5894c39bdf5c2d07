// HM115: the describe service: four fixed cursors over the catalogue tables of owner QLMSYS.
#include <cstring>
#include <map>
#include <memory>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

namespace qdb::drv {
namespace {

// Answers catalogue questions by running four fixed queries and copying their columns into the
// caller's areas; outcomes go into the DBCA. A cursor goes through prepare, open, fetch and close;
// its statement and open flag live in the driver's sys slot, and the source of its rows in the
// reading entry of the same index. Rows read from the database are noted on the way, and a
// complete answer is kept under the values asked. A later open with the same values replays it
// without running the statement, so long as the catalogue epoch has not moved.
constexpr std::string_view kServiceOwner = "QLMSYS";
// The cursor texts spell these names out again, so a change here must be made there too.
constexpr std::string_view kServiceTable = "$OBJECTS";

// The markers must stay in the order in which dbosc1 to dbosc4 list their values, and the columns
// in the order the fetches read them by index. The last text, for example, has 1 + 2 + 2 + 2 + 1 =
// 8 markers for the eight values of dbosc4.
constexpr std::string_view kCursorText[kSystemCursors] = {
    "SELECT $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM FROM QLMSYS.$STRUCTURE "
    "WHERE $CXNMID = ? ORDER BY $SEQNO",
    "SELECT $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM FROM QLMSYS.$STRUCTURE "
    "WHERE $CXNMID = ? AND $QUALIFIER = ? AND $TABLE = ? ORDER BY $SEQNO",
    "SELECT $COID, $COMPID, $OBJ, $PARAM FROM QLMSYS.$OBJECTS WHERE $CREATOR = ? AND $TABLE = ? ORDER BY $SEQNO",
    "SELECT $CONDITION, $NAME, $TEXT, $WORD, $SEQNO FROM QLMSYS.$COROUTINES WHERE $COID = ? AND $TABLE IN (?, ?) "
    "AND $CREATOR IN (?, ?) AND $OPER IN (?, ?) AND $MOMENT = ? ORDER BY $SEQNO",
};

// The rows each cursor gave for its values, kept while the backend says what was read of the
// catalogue stands: the front end asks the same few questions for every instance it stores.
struct Cell {
    Kind k = Kind::Null;
    std::int64_t i = 0;
    double d = 0;
    // An owned copy, so that the cell outlives the statement's current row.
    std::string s;
    Value value() const {
        switch (k) {
        case Kind::Int: return Value::of(i);
        case Kind::Real: return Value::of(d);
        case Kind::Text: return Value::text(s);
        case Kind::Bytes: return Value::bytes(s);
        case Kind::Null: break;
        }
        return Value::null();
    }
};
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

// One epoch covers the answers of all four cursors: when it moves, they are dropped together.
struct Answers {
    std::uint64_t epoch = 0;
    // Shared, so that a cursor still replaying an answer holds it when the map is cleared under
    // it.
    std::map<std::string, std::shared_ptr<const Rows>> kept[kSystemCursors];
} answers;
// A full map is emptied rather than trimmed: with 256 answers kept, storing the next leaves just
// that one.
constexpr std::size_t kKeptPerCursor = 256;

// A cursor open on kept rows gives them; one open on the database notes what it gives so that
// its rows can be kept once it has given them all.
struct Reading {
    std::shared_ptr<const Rows> kept;
    std::size_t next = 0;
    // Points into the rows that kept holds, so it is valid only as long as kept is.
    const Row* row = nullptr;
    // Empty means that nothing is being noted. A key from key_of is not empty even for a blank
    // value, which gives "0:".
    std::string key;  // while noting
    std::uint64_t epoch = 0;
    Rows noted;
} reading[kSystemCursors];

// Zero, also the result without a backend, means that no answer may be kept or replayed.
std::uint64_t epoch_now() {
    Driver& d = driver();
    return d.be ? d.be->catalogue_epoch() : 0;
}

// Each value with its length before it: a value may hold any byte.
std::string key_of(std::initializer_list<std::string_view> values) {
    // The lengths keep neighbouring values apart: "AB", "C" give "2:AB1:C", while "A", "BC" give
    // "1:A2:BC".
    std::string k;
    for (auto x : values) {
        // Trimmed as sys_open trims the values it binds, so that padding does not make a second
        // question of the same one.
        x = host::rtrim(x);
        k.append(std::to_string(x.size())).push_back(':');
        k.append(x);
    }
    return k;
}

void note_row(Reading& r, Stmt& st) {
    const std::size_t n = st.columns().size();
    Row row(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Value v = st.column(int(i));
        row[i] = {v.k, v.i, v.d, std::string(v.s)};
    }
    r.noted.push_back(std::move(row));
}

void keep(int c, Reading& r) {
    // Rows read while the epoch moved may mix two states of the catalogue, so they are not kept.
    if (r.key.empty() || r.epoch == 0 || r.epoch != epoch_now()) return;
    if (answers.epoch != r.epoch) {
        for (auto& m : answers.kept) m.clear();
        answers.epoch = r.epoch;
    }
    auto& m = answers.kept[c];
    if (m.size() >= kKeptPerCursor) m.clear();
    // Key and rows are moved out of the reading, so the caller must reset it afterwards, as leave
    // and sys_fetch do.
    m[std::move(r.key)] = std::make_shared<const Rows>(std::move(r.noted));
}

// The cursor is left: rows it did not give yet are read so that its answer can be kept.
void leave(int c, Slot& s) {
    Reading& r = reading[c];
    // Must run before the statement is closed and the open flag cleared, since it steps the
    // statement itself. If two of five rows were fetched, the loop notes the other three and the
    // answer is kept whole; after an error the noted rows are dropped.
    if (!r.kept && !r.key.empty() && s.stmt && s.open) {
        DbError err;
        Rc rc;
        while ((rc = s.stmt->fetch(err)) == Rc::Ok) note_row(r, *s.stmt);
        if (rc == Rc::NoRow) keep(c, r);
    }
    r = Reading{};
}

int sys_prepare(int c, Dbca* dbca) {
    Driver& d = driver();
    if (!d.connected()) return not_connected(dbca);
    Slot& s = d.sys[std::size_t(c)];
    // Preparing again also closes the cursor, so an open must follow before the next fetch.
    if (s.stmt) {  // prepared once per connection
        leave(c, s);
        if (s.open) s.stmt->close();
        s.open = false;
        report_ok(dbca, d.product);
        return 0;
    }
    Translation tr = translate(kCursorText[c], 1, d.context(kCursorText[c]));
    DbError err;
    s.stmt = d.be->prepare(tr.sql, tr.nparams, err);
    if (!s.stmt) return refuse(dbca, err);
    report_ok(dbca, d.product);
    return 0;
}

int sys_open(int c, std::initializer_list<std::string_view> values, Dbca* dbca) {
    Driver& d = driver();
    Slot& s = d.sys[std::size_t(c)];
    DbError err;
    if (!s.stmt) {
        err = {-514, "26501", "SYSTEM CURSOR " + std::to_string(c + 1), "not prepared"};
        return refuse(dbca, err);
    }
    leave(c, s);
    if (s.open) s.stmt->close();
    // Until the new question runs, the cursor is closed: a failed open leaves it so, and a fetch
    // then says so rather than stepping the old question again.
    s.open = false;
    // Refused where the database would fail it: the earlier question is closed by then.
    if (refused_on_demand(Step::Run, kCursorText[c], err)) return refuse(dbca, err);
    Reading& r = reading[c];
    const std::uint64_t epoch = epoch_now();
    std::string key = key_of(values);
    // On a hit the cursor counts as open although its statement was not executed; sys_fetch and
    // cell must therefore look at kept before they touch the statement.
    if (epoch != 0 && answers.epoch == epoch) {
        auto& m = answers.kept[c];
        if (auto it = m.find(key); it != m.end()) {
            r.kept = it->second;
            s.open = true;
            report_ok(dbca, d.product);
            return 0;
        }
    }
    std::vector<Value> v;
    for (auto x : values) v.push_back(Value::text(host::rtrim(x)));
    if (s.stmt->execute(v, err) != Rc::Ok) return refuse(dbca, err);
    s.open = true;
    // The epoch read after the statement ran: running it may have begun the transaction.
    r.epoch = epoch_now();
    // Setting the key is what starts the noting, so a failed execute above leaves nothing half
    // noted.
    if (r.epoch != 0) r.key = std::move(key);
    report_ok(dbca, d.product);
    return 0;
}

// Column i of the row the cursor gave last.
Value cell(int c, int i) {
    const Reading& r = reading[c];
    // Before the first kept row, after the last one, or for a column beyond the row, the value is
    // null.
    if (r.kept) return r.row && std::size_t(i) < r.row->size() ? (*r.row)[std::size_t(i)].value() : Value::null();
    return driver().sys[std::size_t(c)].stmt->column(i);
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
    if (refused_on_demand(Step::Fetch, kCursorText[c], err)) {
        refuse(dbca, err);
        return false;
    }
    Reading& r = reading[c];
    Rc rc;
    if (r.kept) {
        // With two kept rows, next goes from 0 to 2 and the third fetch finds no row. A question
        // that had no rows is kept as well and ends at its first fetch.
        rc = r.next < r.kept->size() ? Rc::Ok : Rc::NoRow;
        r.row = rc == Rc::Ok ? &(*r.kept)[r.next++] : nullptr;
    } else {
        rc = s.stmt->fetch(err);
        if (!r.key.empty()) {
            if (rc == Rc::Ok) note_row(r, *s.stmt);
            else if (rc == Rc::NoRow) keep(c, r);
            // Clearing the key here keeps a later leave from stepping the finished statement and
            // storing an empty answer.
            if (rc != Rc::Ok) r = Reading{};
        }
    }
    if (rc == Rc::NoRow) report(dbca, kNoMoreRows, nullptr, d.product);
    else if (rc == Rc::Error) refuse(dbca, err);
    else report_ok(dbca, d.product);
    return rc == Rc::Ok;
}

// A null or a number comes out as empty text; a numeric column has to be read through cell, as
// dbfsc4 does.
std::string_view text_of(int c, int i) {
    Value v = cell(c, i);
    return v.k == Kind::Text || v.k == Kind::Bytes ? v.s : std::string_view();
}
void put(char* dst, std::size_t n, int c, int i) { host::CharOut(dst, n).assign(text_of(c, i)); }
// n includes the two length bytes: an area of 10 takes 8 bytes of text, and a longer text is cut
// without a warning. Bytes behind the text are left as they were.
void put_varchar(char* dst, std::size_t n, int c, int i) {
    std::string_view s = host::rtrim(text_of(c, i));
    std::size_t cap = n > 2 ? n - 2 : 0;
    s = s.substr(0, cap);
    host::store_be16(dst, std::uint16_t(s.size()));
    if (!s.empty()) std::memcpy(dst + 2, s.data(), s.size());
}

// Closing a cursor that is not open is reported as success, unlike dbldcl.
int sys_close(int c, Dbca* dbca) {
    Driver& d = driver();
    Slot& s = d.sys[std::size_t(c)];
    leave(c, s);
    if (s.stmt && s.open) s.stmt->close();
    s.open = false;
    report_ok(dbca, d.product);
    return 0;
}

// Serves cursors 0 and 1, whose select lists are the same. Without a row the areas stay untouched
// and the result is still 0, so the caller has to look at the DBCA.
int fetch_structure(int c, char* id1, char* id2, char* q, char* t, char* r, char* p, Dbca* dbca, std::size_t l1,
                    std::size_t l2, std::size_t lq, std::size_t lt, std::size_t lr, std::size_t lp) {
    if (!sys_fetch(c, dbca)) return 0;
    put(id1, l1, c, 0);
    put(id2, l2, c, 1);
    put(q, lq, c, 2);
    put(t, lt, c, 3);
    put(r, lr, c, 4);
    put(p, lp, c, 5);
    return 0;
}

}  // namespace
}  // namespace qdb::drv

using namespace qdb::drv;
using qdb::Dbca;

extern "C" {

int dbcsti(char* owner, char* table, std::size_t owner_len, std::size_t table_len) {
    host::CharOut(owner, owner_len).assign(kServiceOwner);
    host::CharOut(table, table_len).assign(kServiceTable);
    return 0;
}

int dbdsc1(Dbca* dbca) { return sys_prepare(0, dbca); }
int dbdsc2(Dbca* dbca) { return sys_prepare(1, dbca); }
int dbdsc3(Dbca* dbca) { return sys_prepare(2, dbca); }
int dbdsc4(Dbca* dbca) { return sys_prepare(3, dbca); }

// The lengths of the character arguments come after all other arguments, in the order of the texts
// they belong to.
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
    // Table, owner and operation each come as a pair filling one IN list, so a row matches with
    // either value of the pair.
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
    put(name1, l1, 2, 0);
    put(name2, l2, 2, 1);
    put(object, lo, 2, 2);
    // Written with a length in front, whereas fetch_structure hands its parameter column over as
    // plain characters.
    put_varchar(param, lp, 2, 3);
    return 0;
}
int dbfsc4(char* condition, char* name, char* text, char* word, short* sequence, Dbca* dbca, std::size_t lc,
           std::size_t ln, std::size_t lt, std::size_t lw) {
    if (!sys_fetch(3, dbca)) return 0;
    put_varchar(condition, lc, 3, 0);
    put(name, ln, 3, 1);
    put(text, lt, 3, 2);
    put(word, lw, 3, 3);
    // The number may arrive as an integer or as text: "12" gives 12, while text without leading
    // digits, a null or another kind gives 0.
    Value seq = cell(3, 4);
    *sequence = short(seq.k == Kind::Int ? seq.i : seq.k == Kind::Text ? std::atoi(std::string(seq.s).c_str()) : 0);
    return 0;
}

int dbcsc1(Dbca* dbca) { return sys_close(0, dbca); }
int dbcsc2(Dbca* dbca) { return sys_close(1, dbca); }
int dbcsc3(Dbca* dbca) { return sys_close(2, dbca); }
int dbcsc4(Dbca* dbca) { return sys_close(3, dbca); }

int hm115go(int* ier) { return host::succeed(ier); }

}  // extern "C"
