// Coroutines: programs that the layer runs around a statement on a stored object, like triggers.
// Their definitions are rows of the coroutine table, selected through the describe service for
// the object (its base table when it is reached through a view), the operation and the moment;
// the rows of a statement's moment are loaded once, ordered by sequence, kept with its cursor slot
// and run one after the other until one fails or refuses.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/endian.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/coroutines.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

// The selection's calls go in this order: dbexcp prepares and opens, dbexcf fetches and closes at
// the end of the rows, and dbexcc closes after an interrupted load. The trailing size_t arguments
// are the lengths of the character arguments, in their order.
inline const host::Bound<int(Dbca*)> dbdsc4{"HM115", "DBDSC4"};
inline const host::Bound<int(const char*, const char*, const char*, const char*, const char*, const char*,
                             const char*, const char*, Dbca*, size_t, size_t, size_t, size_t, size_t, size_t,
                             size_t, size_t)>
    dbosc4{"HM115", "DBOSC4"};
inline const host::Bound<int(char*, char*, char*, char*, short*, Dbca*, size_t, size_t, size_t, size_t)> dbfsc4{
    "HM115", "DBFSC4"};
inline const host::Bound<int(Dbca*)> dbcsc4{"HM115", "DBCSC4"};

// One coroutine as the selection returns it, kept in the lists of the cursor slots.
struct CoroutineRow {
    host::be_i16 sequence;
    char name[8];
    char condition[256];  // VARCHAR
    char word[20];        // 18 characters, blank-padded to 20
    char text[256];
};
// 2 + 8 + 256 + 20 + 256 = 542, so there is no padding. append sizes the list's storage in units
// of this struct.
static_assert(sizeof(CoroutineRow) == 542);

// The coroutine context (one for the whole layer).
struct Context {
    char eyecatcher[8];
    char coidcr[8];
    // The statement's own descriptor, not a copy; null when the cursor slot has no descriptor
    // address.
    Sqlda* descriptor;
    int cursor;
    // Number of the row last delivered, counted from 1; dbexcp puts it back to 0 before a run.
    int index;
    // 0 while rows must still come from the selection, 1 once the slot's list is complete and
    // sorted.
    int loaded;
    int count;
    CoroutineRow* list;
    // Copy of the row being run; dbcrex hands its text and word to the program.
    CoroutineRow current;
    char owner[8];     // selection owner
    char table[20];    // selection table (VARCHAR)
    char coid[8];
    char compid[8];
    // The object as the statement names it, possibly a view, while owner and table hold the base
    // table once dbexcp has resolved it.
    char saved_owner[8];
    char saved_table[20];
    char optype;
    char moment;
};

Context& ctx() {
    static Context c = [] {
        Context x;
        // Blanks suit the character fields but would leave garbage in the pointers and counters,
        // so those are set afterwards.
        std::memset(static_cast<void*>(&x), ' ', sizeof x);
        std::memcpy(x.eyecatcher, "DBCCOR  ", 8);
        x.descriptor = nullptr;
        x.list = nullptr;
        x.cursor = x.index = x.loaded = x.count = 0;
        return x;
    }();
    return c;
}

CoroutineList& entry(CursorSlot& s, char moment) { return moment == 'A' ? s.cor_after : s.cor_before; }
CursorSlot& ctx_slot() { return sa().cursors.slot[ctx().cursor]; }

// The names a statement's selection was made for, kept beside its loaded list (per cursor slot
// and moment) so that later executions hand the programs the same table and view.
struct ResolvedNames {
    char owner[8];
    char table[20];
    char saved_owner[8];
    char saved_table[20];
};
// Index 0 is the moment before, 1 the moment after. The cursor number is not checked here; dbecor
// has already limited it to 0..kMaxCursor.
ResolvedNames& resolved(int cursor, char moment) {
    static ResolvedNames names[kMaxCursor + 1][2];
    return names[cursor][moment == 'A' ? 1 : 0];
}

void trace_line(int above, const std::string& s) {
    if (err_level() >= above) write_list(err_unit(), s);
}

// Builds a two-byte big-endian length followed by the text, blank-padded to 20. "ORDERS" padded to
// 18 characters gives length 6; a name over 18 characters is cut.
void make_varchar(char out[20], std::string_view name) {
    std::memset(out, ' ', 20);
    const std::string_view t = host::rtrim(name.substr(0, 18));
    host::store_be16(out, std::uint16_t(t.size()));
    std::memcpy(out + 2, t.data(), t.size());
}
void set_object(Context& c, const CursorSlot& s) {
    std::memcpy(c.owner, s.owner, 8);
    make_varchar(c.table, std::string_view(s.table, 18));
}
std::string varchar_text(const char* v, int cap) {
    // The length prefix is clamped to 0..cap, so a wrong prefix cannot make the copy run past the
    // field.
    return std::string(v + 2, std::size_t(std::clamp(vc_prefix(v), 0, cap)));
}

// The names of the statement's descriptor variables, each as ",NAME," for the condition search.
bool condition_retains(std::string_view cond, const Sqlda* da, int* status) {
    // An empty condition is an error, not a match: it sets status 5, which ends the load in
    // dbexcf.
    if (host::rtrim(cond).empty()) {
        report(&main_dbca(), "DBEXCF", 934);
        *status = 5;
        return false;
    }
    // "$ANY$ EXCEPT A, B" becomes ",A,B,": a statement that sets just A does not retain the row,
    // one that sets A and C does. "$ANY$" in any other form retains the row for every statement.
    const bool except = cond.starts_with("$ANY$ EXCEPT ");
    if (!except && cond.find("$ANY$") != std::string_view::npos) return true;
    std::string list = ",";
    for (char c : except ? cond.substr(13) : cond)
        if (c != ' ') list += c;
    list += ',';
    // Without a descriptor no name can be compared: an EXCEPT condition retains the row, a plain
    // list does not.
    if (!da) return except;
    // sqld may exceed the entries that the area has room for, so sqln limits the reading.
    const int n = std::min<int>(da->sqld, da->sqln);
    for (int i = 0; i < n; ++i) {
        const SqlVar& v = da->var[i];
        const std::string name(v.name, std::size_t(std::clamp<int>(v.namelen, 0, int(kSqlNameLen))));
        // The commas on both sides make the match exact: ",QTY," is not found in ",QTYMAX,".
        const bool found = list.find("," + std::string(host::rtrim(name)) + ",") != std::string::npos;
        if (!except && found) return true;
        if (except && !found) return true;
    }
    return false;
}

// Appends a row to the list of the current moment, growing its storage by one row.
bool append(const CoroutineRow& row) {
    Context& c = ctx();
    CoroutineList& e = entry(ctx_slot(), c.moment);
    // Asks for the whole list plus one row, under the handle the slot already has: the third row
    // asks for 3 * 542 = 1626 bytes.
    int size = (c.count + 1) * int(sizeof(CoroutineRow)), offset = 0, handle = e.handle;
    const int kind = 0;
    dbalte(&sa().base_word, &kind, &size, &offset, &handle, &sa().secondary);
    if (sa().secondary.dbcod != 0) return false;
    // The storage may have moved as it grew, so the list's address is worked out again from the
    // new offset and written back to both the context and the slot.
    auto* list = static_cast<CoroutineRow*>(storage_at(offset));
    std::memcpy(&list[c.count], &row, sizeof row);
    ++c.count;
    c.list = list;
    e.address = std::int32_t(host::a32(list));
    e.handle = handle;
    return true;
}

// The number of the caller's descriptor variable that an identifier's marker stands for: the
// markers of the statement counted up to it. The preparation records the WHERE identifiers at
// fixed places after the SET markers (the first m + 1, the second m + 2), which is that number only
// when both are markers; an insert records the value's place in its list, literals included.
int marker_number(const CursorSlot& s, int id) {
    const IdColumn& col = id == 0 ? s.coid : s.compid;
    const IdColumn& other = id == 0 ? s.compid : s.coid;
    const Sqlda* da = s.da_addr ? host::ptr_as<Sqlda>(s.da_addr) : nullptr;
    auto markers = [&](int upto) {  // markers among the first upto values of the statement's area
        int n = 0;
        // Entries with a positive sqltype are markers; literals are skipped. With marker, literal,
        // marker, a value at place 3 is marker 2.
        for (int i = 0; da && i < std::min<int>(upto, da->sqln); ++i) n += da->var[i].sqltype > 0;
        return n;
    };
    if (s.optype == 'I') return markers(col.pos);
    // An update's descriptor counts the SET markers; for a delete there are none, so its WHERE
    // markers start at 1.
    const int set_markers = s.optype == 'U' ? markers(kMaxTokens) : 0;
    // When the other identifier is a literal, this one is the first marker after SET. With two SET
    // markers and a literal $COID, $COMPID was recorded at 4 but is the caller's variable 3.
    return other.type == '?' ? col.pos : set_markers + 1;
}

}  // namespace

const Sqlda* coroutine_row() noexcept { return ctx().descriptor; }
char coroutine_operation() noexcept { return ctx().optype; }

}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;
using qdb::put_fixed;
using qdb::Sqlda;
using qdb::SqlVar;
using qdb::write_unit;

extern "C" {

int dbecor(const int* numcur, const char* moment, const int* using_flag, void* label_data, int* answer,
           std::size_t) {
    *answer = 0;
    const int n = *numcur;
    // A cursor number out of range, like a slot that is exempt below, is no error: no coroutine
    // runs and the answer stays 0.
    if (n < 0 || n > kMaxCursor) return 0;
    CursorSlot& s = sa().cursors.slot[n];
    if (s.cedbso == 'N' || s.optype == 'X') return 0;
    Context& c = ctx();
    Dbca& m = main_dbca();
    c.optype = s.optype;
    const bool with_da = *using_flag != 0 && label_data != nullptr;
    // The call for 'B' sets the cursor, the descriptor and the identifiers; the call for 'A' goes
    // on using them. It must therefore follow the 'B' call of the same cursor, with no other
    // cursor's 'B' in between.
    if (*moment == 'B') {
        c.cursor = n;
        c.moment = 'B';
        c.descriptor = s.da_addr ? host::ptr_as<Sqlda>(s.da_addr) : nullptr;
        c.loaded = s.cor_before.loaded;
        c.count = s.cor_before.count;
        c.list = s.cor_before.address ? host::ptr_as<CoroutineRow>(host::A32(s.cor_before.address)) : nullptr;
        set_object(c, s);
        for (int id = 0; id < 2; ++id) {
            const IdColumn& col = id == 0 ? s.coid : s.compid;
            char* out = id == 0 ? c.coid : c.compid;
            const char* name = id == 0 ? "$COID" : "$COMPID";
            std::memset(out, ' ', 8);
            // A select passes blank identifiers to its programs.
            if (s.optype == 'S') continue;
            // A literal identifier was kept in the slot by value; that value also serves when the
            // caller gives no label data.
            if (!with_da || col.type != '?') {
                std::memcpy(out, col.value, 8);
                continue;
            }
            // The value is the descriptor variable that the statement's marker stands for.
            const int j = marker_number(s, id);
            int type = 0, len = 0, data = 0, ind = 0, ier = 0;
            char vname[32];
            dbsqrf(label_data, &j, label_data, &type, &len, &data, &ind, vname, &ier, sizeof vname);
            if (ier != 0) {
                *answer = -12;
                return report(&m, "DBECOR", 972, {name}), 0;
            }
            // The identifier field holds 8 characters, so a longer variable is refused with answer
            // -10. A shorter one keeps the blanks set above.
            if (len > 8) {
                *answer = -10;
                return report(&m, "DBECOR", 970, {name}), 0;
            }
            // data is a byte offset from label_data, not an address.
            const auto* field = host::ptr_as<char>(host::a32(label_data) + std::uint32_t(data));
            std::memcpy(out, field, std::size_t(std::max(len, 0)));
        }
    } else {
        c.moment = 'A';
        set_object(c, s);  // the selection starts again from the object as the statement names it
        c.loaded = s.cor_after.loaded;
        c.count = s.cor_after.count;
        c.list = s.cor_after.address ? host::ptr_as<CoroutineRow>(host::A32(s.cor_after.address)) : nullptr;
    }
    if (*moment == 'B' && (s.optype == 'I' || s.optype == 'U') && with_da && c.descriptor) {
        // The statement's markers take the caller's values, field after field.
        int fields = 0, ier = 0;
        dbsqrs(label_data, &fields, &ier);
        Sqlda& d = *c.descriptor;
        int j = 0;
        for (int i = 0; i < d.sqln; ++i) {
            SqlVar& v = d.var[i];
            // Literals keep their own value and use up no field: entries marker, literal, marker
            // take the caller's fields 1 and 2.
            if (v.sqltype <= 0) continue;
            // More markers than fields is an error, while surplus fields are ignored. Entries
            // filled before the error stay changed.
            if (++j > fields) {
                *answer = -10;
                return report(&m, "DBECOR", 362), 0;
            }
            int type = 0, len = 0, data = 0, ind = 0;
            char vname[32];
            dbsqrf(label_data, &j, label_data, &type, &len, &data, &ind, vname, &ier, sizeof vname);
            if (ier != 0) {
                *answer = -11;
                return report(&m, "DBECOR", 364), 0;
            }
            const host::A32 base = host::a32(label_data);
            v.sqltype = std::int16_t(type);
            v.sqllen = std::int16_t(len);
            // The descriptor now points into the caller's own storage, without a copy, so
            // label_data must stay in place while the programs run.
            v.sqldata = base + std::uint32_t(data);
            v.sqlind = base + std::uint32_t(ind);
        }
    }
    int run = 0;
    // Whatever code dbexcr gives, the caller sees -6. The function's return value stays 0, so the
    // outcome must be read from answer.
    dbexcr(&run);
    if (run != 0) {
        if (err_level() >= 2) {
            const int mode = 0;
            dbpcur("DBECOR  ", &n, &mode, 8);
        }
        *answer = -6;
    }
    return 0;
}

int dbexcr(int* answer) {
    trace_line(1, "DBEXCR: ENTREE ");
    *answer = 0;
    Dbca& m = main_dbca();
    char global[27];
    Dbca g{};
    // The name of the running coroutine is published in a session variable, which dbsvde removes
    // at the end. These calls report into areas of their own and so leave the main area's error
    // alone.
    dbsvgp("GLOBAL", global, &g, 6, 27);
    dbexcp(answer);
    if (*answer != 0) return 0;
    const std::string var = "$QLM_COROUTINE_NAME";
    const int lvar = int(var.size());
    for (;;) {
        char name[8];
        int status = 0;
        dbexcf(name, &status, 8);
        // -1 is the normal end of the list; any other status but 0 is a failed load and becomes
        // answer 3.
        if (status == -1) break;
        if (status != 0) {
            *answer = 3;
            break;
        }
        const int lname = 8;
        Dbca w{};
        dbsvwr(global, var.data(), &lvar, name, &lname, &w, 27, var.size(), 8);
        dbcrex(name, answer, 8);
        if (qdb::areas().ortilf_level > 0)
            write_unit(6, " DBEXCR :NOMCOR =" + std::string(name, 8) + " ,IRETCO =" + std::to_string(*answer));
        // The first program that fails or refuses stops the run, and the later ones in the
        // sequence are not called.
        if (*answer != 0) break;
    }
    int close = 0;
    // Called on success and failure alike; it closes the selection just when the load did not
    // finish.
    dbexcc(&close);
    if (close != 0) {
        // A failed close replaces the answer, but the main area keeps the earlier error if there
        // was one.
        if (*answer == 0) copy_dbca(&m, &sa().secondary);
        *answer = close;
    }
    Dbca w{};
    dbsvde(global, var.data(), &lvar, &w, 27, var.size());
    return 0;
}

int dbexcp(int* answer) {
    trace_line(1, "DBEXCP: ENTREE");
    Context& c = ctx();
    c.index = 0;
    *answer = 0;
    ResolvedNames& kept = resolved(c.cursor, c.moment);
    // dbecor has put the statement's own names back into the context, so the resolved ones must be
    // restored before the programs see them. Nothing is selected again.
    if (c.loaded) {
        std::memcpy(c.owner, kept.owner, 8);
        std::memcpy(c.table, kept.table, 20);
        std::memcpy(c.saved_owner, kept.saved_owner, 8);
        std::memcpy(c.saved_table, kept.saved_table, 20);
        return 0;
    }
    Dbca& m = main_dbca();
    char rowner[8], rtable[20];
    int ier = 0;
    dbtabv(c.owner, c.table, rowner, rtable, &ier, 8, 20, 8, 20);
    if (ier != 0) return *answer = 3, 0;
    // The names must be saved before the base table's names overwrite them; both pairs are then
    // kept for later executions.
    std::memcpy(c.saved_owner, c.owner, 8);
    std::memcpy(c.saved_table, c.table, 20);
    std::memcpy(c.owner, rowner, 8);
    std::memcpy(c.table, rtable, 20);
    std::memcpy(kept.owner, c.owner, 8);
    std::memcpy(kept.table, c.table, 20);
    std::memcpy(kept.saved_owner, c.saved_owner, 8);
    std::memcpy(kept.saved_table, c.saved_table, 20);
    char table18[18];
    int code = 0;
    dbc2fv(table18, rtable, &code, 18, 20);
    if (code != 0) {
        dbc2rr("DBEXCP", "DBC2FV  ", &code, &m, 6, 8);
        return *answer = 14, 0;
    }
    if (sa().release_mode) {
        int rc = 0;
        drv::orsini(&rc);
    }
    // A failed preparation does not stop here. The open is still tried, and if it fails too, the
    // preparation's error is reported, being the earlier cause.
    Dbca prep{};
    dbdsc4(&prep);
    const bool prep_failed = prep.dbcod != 0;
    if (err_level() >= 3) {
        trace_line(3, "DBEXCP: AV OPEN 4");
        trace_line(3, "DBEXCP: COIDCR = " + std::string(c.coidcr, 8) + "+");
        trace_line(3, "DBEXCP: OWNN   = " + std::string(c.owner, 8) + "+");
        trace_line(3, "DBEXCP: OBJET  = " + std::string(table18, 18) + "+");
        trace_line(3, "DBEXCP: CONDCR = $ALL$+");
        trace_line(3, "DBEXCP: WHENCR = " + std::string(1, c.moment) + "+");
        trace_line(3, "DBEXCP: CAALL  = $+");
        trace_line(3, "DBEXCP: CALLCO = " + std::string(1, c.optype) + "+");
    }
    Dbca& local = sa().local;
    dberin(&local, m.dbor.text, std::size_t(std::clamp<int>(m.dbor.len, 0, 254)));
    char all[18];
    put_fixed(all, 18, "$ALL$");
    // coidcr was filled by dbtabv from the row it read last, so the object must be resolved before
    // this open.
    dbosc4(c.coidcr, table18, all, c.owner, all, &c.optype, "$", &c.moment, &local, 8, 18, 18, 8, 18, 1, 1, 1);
    if (local.dbcod != 0) {
        copy_dbca(&m, prep_failed ? &prep : &local);
        *answer = 3;
    }
    if (*answer > 0) trace_line(1, "DBEXCP: END, CODE IS: " + std::to_string(*answer));
    return 0;
}

// The first call loads the whole selection, closes it, sorts it and delivers row 1; later calls
// just step through the list. Status -1 means no more rows.
int dbexcf(char* name, int* status, std::size_t name_len) {
    *status = 0;
    Context& c = ctx();
    Dbca& m = main_dbca();
    auto deliver = [&] {
        ++c.index;
        // An empty selection has count 0 and no list, so the very first delivery already answers
        // -1.
        if (c.index > c.count || !c.list) return void(*status = -1);
        std::memcpy(&c.current, &c.list[c.index - 1], sizeof(CoroutineRow));
        put_fixed(name, name_len, std::string_view(c.current.name, 8));
    };
    if (c.loaded) return deliver(), 0;
    Dbca& s2 = sa().secondary;
    for (;;) {
        CoroutineRow row;
        // The fetch fills 18 characters of word; the blanks set here pad it to the 20 that dbcrex
        // passes on.
        std::memset(static_cast<void*>(&row), ' ', sizeof row);
        short seq = 0;
        dbfsc4(row.condition, row.name, row.text, row.word, &seq, &s2, 256, 8, 256, 18);
        // 430 is the end of the rows, not an error.
        if (s2.dbcod == 430) break;
        if (s2.dbcod != 0) {
            copy_dbca(&m, &s2);
            return *status = 3, 0;
        }
        row.sequence = seq;
        // The condition is tested for updates alone; other operations keep all the rows selected.
        // As the list stays with the slot, the test is not repeated on later executions.
        if (c.optype == 'U') {
            const std::string cond = varchar_text(row.condition, 254);
            int st = 0;
            const bool keep = condition_retains(cond, c.descriptor, &st);
            if (st != 0) return *status = st, 0;
            if (!keep) continue;
        }
        if (!append(row)) {
            copy_dbca(&m, &s2);
            return *status = 1, 0;
        }
    }
    Dbca close{};
    dbcsc4(&close);
    if (close.dbcod != 0) {
        copy_dbca(&m, &close);
        return *status = 3, 0;
    }
    // The sort must precede the first delivery, because the programs run in list order.
    if (c.count > 1) dbstcr(c.list, &c.count);
    c.loaded = 1;
    CoroutineList& e = entry(ctx_slot(), c.moment);
    // The slot is marked as loaded only now, after a complete load and close. After a failure its
    // count is still 0, so the next execution selects again from row 1 into the same storage. An
    // empty result is marked as well and is not selected again.
    e.loaded = 1;
    e.count = c.count;
    deliver();
    return 0;
}

int dbexcc(int* answer) {
    // dbexcf closed the selection itself before it set loaded; a second close would be wrong.
    if (ctx().loaded) return 0;
    Dbca& local = sa().local;
    dbcsc4(&local);
    if (local.dbcod != 0) {
        // The error goes to the secondary area because dbexcr copies it from there, and only if
        // the main area holds no earlier error.
        copy_dbca(&sa().secondary, &local);
        *answer = 3;
    }
    return 0;
}

int dbstcr(void* list, const int* count) {
    // Stable: rows of equal sequence keep the order of the selection.
    auto* rows = static_cast<CoroutineRow*>(list);
    // A negative count is taken as an empty list, so the end cannot lie before the start.
    std::stable_sort(rows, rows + std::max(*count, 0),
                     [](const CoroutineRow& a, const CoroutineRow& b) { return a.sequence < b.sequence; });
    return 0;
}

int dbcrex(const char* name, int* answer, std::size_t name_len) {
    *answer = 0;
    Context& c = ctx();
    Dbca& m = main_dbca();
    const std::string nm(name, std::min<std::size_t>(name_len, 8));
    trace_line(2, "DBCREX NEXT COROUTINE: " + nm);
    char sym[18];
    put_fixed(sym, 18, nm);
    int number = 0, ier = 0;
    // Turns the program's name into the number that dbdaex needs; a name that cannot be resolved
    // gives answer -1 and error 930.
    if (dbpgad(sym, &number, &ier, 18) != 0) {
        *answer = -1;
        return report(&m, "DBCREX", 930, {host::rtrim(nm)}), 0;
    }
    Dbca reply{};
    // Preset to a code that the check below does not accept, so a program that leaves its answer
    // area untouched counts as failed.
    reply.dbcod = -1;
    const int l8 = 8;
    // Sets the program's name for the duration of the call; the blank set after dbpgex takes it
    // away again.
    dbsetm(nm.data(), &l8, 8);
    if (err_level() >= 2) {
        trace_line(2, "DBCREX - TABLE OWNER: " + std::string(c.owner, 8));
        trace_line(2, "DBCREX - VIEW  OWNER: " + std::string(c.saved_owner, 8));
        trace_line(2, "DBCREX - TABLE NAME : " + varchar_text(c.table, 18));
        trace_line(2, "DBCREX - VIEW  NAME : " + varchar_text(c.saved_table, 18));
    }
    // The program's arguments: the two owners, the two tables, the identifiers, the operation,
    // the moment, the row's text and word, the descriptor and the answer area; then the lengths
    // of the character arguments.
    char owners[16], tables[40];
    // Each pair holds the base table's value first and the statement's own second: the view's
    // owner starts at byte 8, its name at byte 20. For a plain table both halves are equal.
    std::memcpy(owners, c.owner, 8);
    std::memcpy(owners + 8, c.saved_owner, 8);
    std::memcpy(tables, c.table, 20);
    std::memcpy(tables + 20, c.saved_table, 20);
    // The lengths travel as plain numbers in pointer-sized arguments and must not be dereferenced.
    auto len = [](std::size_t n) { return reinterpret_cast<void*>(n); };
    // dbpgex has no argument for the program, so its number must be handed over first.
    dbdaex(&number);
    dbpgex(owners, tables, c.coid, c.compid, &c.optype, &c.moment, c.current.text, c.current.word, c.descriptor,
           &reply, len(16), len(40), len(8), len(8), len(1), len(1), len(256), len(20), nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr);
    const int blank = 0;
    dbsetm(" ", &blank, 1);
    const int e = reply.dbcod, modified = reply.dberrd[9];
    // Codes 105, 110 and 115 are refusals: answer 1, with the program's own area copied for the
    // caller. Any other code but 0 is a failure with answer -2, and so is a tenth dberrd value
    // outside 0 and 1: code 0 with value 2 gives -2.
    if ((e != 0 && e != 105 && e != 110 && e != 115) || (modified != 0 && modified != 1)) {
        *answer = -2;
        report(&m, "DBCREX", 130, {host::rtrim(nm)});
    } else if (e != 0) {
        *answer = 1;
        copy_dbca(&m, &reply);
    }
    trace_line(1, "DBCREX: END CODE: " + std::to_string(*answer));
    return 0;
}

// Reads the object's rows until one tells whether it is a table or a view. The base table comes
// back in rowner and rtable, which are blank after an error; ier is 0, 10 for a failed call or a
// bad parameter, or 14 for a failed string conversion.
int dbtabv(const char* owner, const char* table, char* rowner, char* rtable, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    trace_line(1, "DBTABV: ENTREE ");
    *ier = 0;
    std::memset(rowner, ' ', 8);
    std::memset(rtable, ' ', 20);
    Dbca& m = main_dbca();
    Dbca& s2 = sa().secondary;
    bool failed = false;
    char table18[18];
    int code = 0;
    dbc2fv(table18, table, &code, 18, 20);
    auto string_failure = [&](const char* tag, int rc) {
        dbc2rr("DBTABV", tag, &rc, &m, 6, 8);
        *ier = 14;
    };
    // The common exit of every path. A close error counts only when nothing failed before, and an
    // ier already set, such as 14, is not replaced by 10.
    auto close = [&] {
        Dbca cl{};
        drv::dbcsc3(&cl);
        if (cl.dbcod != 0 && !failed && *ier == 0) {
            copy_dbca(&m, &cl);
            failed = true;
        }
        if (failed && *ier <= 0) *ier = 10;
        return 0;
    };
    if (code != 0) return string_failure("DBC2FV 1", code), close();
    if (sa().release_mode) {
        int rc = 0;
        drv::orsini(&rc);
    }
    Dbca& local = sa().local;
    drv::dbdsc3(&local);
    Dbca prep;
    copy_dbca(&prep, &local);
    drv::dbosc3(owner, table18, &s2, 8, 18);
    if (s2.dbcod != 0) {
        if (err_level() >= 2)
            trace_line(2, "DBTABV: ERR OPEN " + std::to_string(int(s2.dbcod)) + " " + std::to_string(int(s2.sqlca.sqlcode)));
        // As in dbexcp, a preparation error takes precedence over the failed open that follows
        // from it.
        copy_dbca(&m, prep.dbcod != 0 ? &prep : &s2);
        failed = true;
        return close();
    }
    dberin(&local, m.dbor.text, std::size_t(std::clamp<int>(m.dbor.len, 0, 254)));
    for (;;) {
        char name1[8], name2[8], object[18], param[256];
        drv::dbfsc3(name1, name2, object, param, &s2, 8, 8, 18, 256);
        // The rows ended without a deciding one: the object counts as its own base table and its
        // names are returned unchanged.
        if (s2.dbcod == 430) {
            std::memcpy(rowner, owner, 8);
            std::memcpy(rtable, table, 20);
            return close();
        }
        if (s2.dbcod != 0) {
            copy_dbca(&m, &s2);
            failed = true;
            return close();
        }
        const std::string p = varchar_text(param, 254);
        if (err_level() >= 3) {
            trace_line(3, "DBTABV: CREATI = " + std::string(owner, 8));
            trace_line(3, "DBTABV: COIDLO = " + std::string(name1, 8));
            trace_line(3, "DBTABV: CMPIDL = " + std::string(name2, 8));
            trace_line(3, "DBTABV: CORNAM = " + std::string(object, 18));
            trace_line(3, "DBTABV: PARAM  = " + p.substr(0, 30));
        }
        // A side effect that dbexcp relies on: the context keeps this name from the last row read
        // as the key of the coroutine selection.
        std::memcpy(ctx().coidcr, name1, 8);
        const std::string_view obj(object, 18);
        if (obj == "CO_COMPONENT      ") {
            std::memcpy(rowner, owner, 8);
            std::memcpy(rtable, table, 20);
            return close();
        }
        // Rows for other objects decide nothing and are passed over.
        if (obj != "VCO_COMPONENT     " && obj != "VCO_ALL_COMPONENTS") continue;
        // A view: its parameter names the base table, owner.table.
        const std::size_t dot = p.find('.');
        // The owner may have 8 characters and the table 18. "PROD.ORDERS" has its dot at 4 and
        // leaves 6 for the table, so it passes; no dot gives 931, a dot beyond position 8 gives
        // 932, a longer table name 933.
        const int err = dot == std::string::npos ? 931 : dot + 1 > 9 ? 932 : p.size() - dot - 1 > 18 ? 933 : 0;
        if (err) {
            report(&m, "DBTABV", err, {p.substr(0, 80)});
            failed = true;
            return close();
        }
        // The owner is blank-padded to 8, while the table gets a length prefix like the name that
        // came in.
        put_fixed(rowner, 8, std::string_view(p).substr(0, dot));
        make_varchar(rtable, std::string_view(p).substr(dot + 1));
        return close();
    }
}

}  // extern "C"
