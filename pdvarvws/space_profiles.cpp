// Space-request profiles: a profile's statement compiled into a stack of tables and a stack of
// columns, and the routines that read the two stacks back.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdvarvws/pdvarvws.h"
#include "pdvarvws/profile_stacks.h"
#include "pdvarvws/routine_trace.h"

namespace {

using host::dmtrace::Block;
using pdvarvws::Trace;

// Used by csbprof when a pass has no table name and dmg106 has left no code of its own.
constexpr int kNoTableToken = 106;
// kGoesOn is the one dmanle_ code that is no failure: the token arrays are full and the text has
// more.
constexpr int kGlobalKindSpaceProfiles = 2, kBadStringSpaceProfiles = 16410, kNoTable = 196, kGoesOn = 20100;
using pdvarvws::kColumnEntry;
using pdvarvws::kTableEntry;
// kMaxTokens bounds one pass, not the profile; kTableKeyword is the token kind whose next token is
// taken as the table name.
constexpr int kMaxTokens = 300, kTableKeyword = 500;
using pdvarvws::kName;
using pdvarvws::kRef;
// kTextSpaceProfiles limits the profile's text as read and also each statement after its table
// name has been lengthened.
constexpr std::size_t kEnvSpaceProfiles = 8, kProfile = 30, kTextSpaceProfiles = 1000, kWorkSpaceProfiles = 4096;

using pdvarvws::ColumnEntry;
using pdvarvws::TableEntry;

using Exec = int(const char*, void*, std::size_t);
const host::Bound<Exec> dmexec__space_profiles{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw__space_profiles{"PDSQLCOR", "DMLABW"};
const host::Bound<int(const char*, const int*, const int*, const int*, int*, int*, int*, int*, int*, const char*,
                      std::size_t, std::size_t)>
    dmanle_{"PDSQLCOR", "DMANLE"};
const host::Bound<int(const char*, const char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmgrfc_{
    "PDSQLCOR", "DMGRFC"};
const host::Bound<int(const int*, const int*, int*, int*)> dmutsm_{"PDSQLCOR", "DMUTSM"};

// Gives 1 so that a caller can return it at once, or put it first in a comma expression: the code
// is then in *ier before the clean-up runs, and the last operand is what gets returned.
int bad_string_space_profiles(int* ier, int err, std::string_view text) {
    *ier = host::post_error(kBadStringSpaceProfiles, {text}, {err});
    return 1;
}

void blank(char* s, std::size_t n) { std::memset(s, ' ', n); }
// Cuts a longer text silently and ends nothing with a NUL, so callers that must not lose
// characters test the length first.
void put(char* dst, std::size_t n, std::string_view s) {
    blank(dst, n);
    std::memcpy(dst, s.data(), std::min(n, s.size()));
}
std::string_view rtrim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// The handle's own error goes to a local, so a clean-up cannot overwrite the code that the caller
// is about to report. A zero handle is skipped and a released one becomes zero, which makes a
// second call harmless.
void release(int* handle) {
    int e = 0;
    if (*handle) gusend(handle, &e);
    *handle = 0;
}

// A pool variable of the "GLOBAL" pool (length-prefixed name); false when it is absent or fails.
bool global_value(std::string_view name, char* value, std::size_t value_len, int* ier) {
    // The name carries a two-byte big-endian length before its characters: a name of 7 characters
    // takes 9 bytes and starts with 0, 7.
    std::string n(name.size() + 2, ' ');
    host::store_be16(n.data(), std::uint16_t(name.size()));
    std::memcpy(n.data() + 2, name.data(), name.size());
    return dmparr(&kGlobalKindSpaceProfiles, n.data(), value, ier, n.size(), value_len) == 0;
}

// The stored length is not taken at its word: a negative one counts as 0 and a large one is cut to
// the buffer. With n = 1002, a length of 1500 gives 1000 characters. The view points into the
// caller's buffer and lives no longer than it.
std::string_view lp_text(const char* v, std::size_t n) {
    const int len = std::int16_t(host::load_be16(v));
    return {v + 2, std::size_t(std::clamp<int>(len, 0, int(n) - 2))};
}

// Blanks removed (crksup) from a text into out of its capacity.
bool suppress(int mode, std::string_view in, char* out, std::size_t cap, int* len, int* err) {
    // len goes in as the capacity and comes back as the length of the result, so it has to be set
    // again before each call.
    const int n = int(in.size());
    *len = int(cap);
    return crksup(&mode, in.data(), &n, out, len, err, in.size(), cap) == 0 && *err == 0;
}

// The synonym of a table: its "$SYNONYM_" variable, else the name itself; blanks removed.
bool synonym_of(std::string_view table, char* synonym, int* ier) {
    // Two bytes more than a reference, for the length prefix. s may come to point into this
    // buffer, so both stay in the same scope until the blanks are removed.
    char value[kRef + 2];
    int pier = 0;
    std::string_view s = rtrim(table);
    // The pool's value is cut to a name of 18 characters, as the synonym look-up gives it.
    if (global_value("$SYNONYM_" + std::string(s), value, sizeof value, &pier))
        s = lp_text(value, sizeof value).substr(0, kName);
    int len = 0, err = 0;
    // Blanked first, so the bytes that the suppression leaves untouched are blanks and not old
    // contents.
    blank(synonym, kRef);
    if (!suppress(2, s, synonym, kRef, &len, &err)) return bad_string_space_profiles(ier, err, s), false;
    return true;
}

// Reads every table and its columns, calling f on each column with the table's number.
template <class F>
int each_column(const int* tables, const int* columns, int* ier, F f) {
    // Stack entries count from 1, and te.first is already such an index. Tables with 3 and 2
    // columns have first 1 and 4, so the second one reads entries 4 and 5. A non-zero result of f
    // ends the walk with 1, and f must have set *ier itself, as nothing here does.
    int size = 0, n = 0;
    if (gusinf(tables, &size, &n, ier)) return 1;
    for (int i = 1; i <= n; ++i) {
        TableEntry te;
        if (gusrea(tables, &i, &te, ier)) return 1;
        for (int j = 0; j < te.count; ++j) {
            const int c = te.first + j;
            ColumnEntry ce;
            if (gusrea(columns, &c, &ce, ier)) return 1;
            if (f(i, te, j, ce)) return 1;
        }
    }
    return 0;
}

// A bracketed routine's failure: the trace closed, then the host's verdict on it.
int ended(Trace& t, host::Bracket& b, int* ier) {
    t.fail(ier);
    return b.fail();
}

}  // namespace

extern "C" {

// Describes a statement without fetching from it and pushes one entry for each described column,
// in select-list order. On success the stack belongs to the caller. *stack is zeroed at the start
// without being released, so a caller must release an old handle first; a failure after the stack
// has been created releases it here.
int csbprds(const char* reference, const char* statement, char* synonym, int* stack, int* ier, std::size_t,
            std::size_t statement_len, std::size_t synonym_len) {
    static Block block = host::dmtrace::block("CSBPRDS");
    host::Bracket b("CSBPRDS", ier);
    Trace t(block, Trace::kRoutineEntry);
    *stack = 0;
    pdsql::Areas& a = pdsql::areas();
    qdb::Sqlda& da = *pdsql::sqlda(a.dmcda1);
    // The descriptor is told how many variables it may hold before DESCRIBE fills it; the loop
    // below is limited to the same 255.
    da.sqln = 255;
    // True means failure, so calls can be joined with || and the first one that fails stops the
    // rest. The text is padded with blanks to the full statement area, which later calls reuse.
    auto run = [&](std::string_view text) {
        put(a.dmcord, pdsql::kStatementLen, text);
        return dmexec__space_profiles(a.dmcord, &a.dmcerr, pdsql::kStatementLen) == 1;
    };
    // The error pair is passed to dmbver together with ier before the trace and the bracket are
    // closed, since ended reports from ier.
    auto sql_failed = [&] {
        dmbver(&a.dmcerr, ier);
        return ended(t, b, ier);
    };
    const std::string_view s = rtrim({statement, std::min(statement_len, kTextSpaceProfiles)});
    if (run("DECLARE CURS1 CURSOR FOR " + std::string(s) + " ;")) return sql_failed();
    const int room = 11236;
    // Ties the label SQDA1 to the descriptor's memory. It must come before the DESCRIBE, which
    // names its target only as :SQDA1.
    if (dmlabw__space_profiles("DESCRIPTOR", "SQDA1", a.dmcda1, &room, &a.dmcerr, 10, 5, sizeof a.dmcda1)) return sql_failed();
    // The cursor is purged as soon as it is described: everything read below comes from the
    // descriptor, not from the cursor.
    if (run("DESCRIBE CURS1 INTO DESCRIPTOR :SQDA1 ;") || run("PURGE CURS1 ;")) return sql_failed();

    // The table name of the reference: what follows its point.
    const std::string_view ref(reference, kRef);
    const std::size_t dot = ref.find('.');
    if (dot == std::string_view::npos) return bad_string_space_profiles(ier, 0, ref), ended(t, b, ier);
    char table[kName];
    put(table, kName, ref.substr(dot + 1));
    char table_lp[20];
    blank(table_lp, sizeof table_lp);
    // The 20 bytes are a two-byte length and a name of 18. The length leaves out trailing blanks
    // although all 18 characters are copied.
    host::store_be16(table_lp, std::uint16_t(rtrim({table, kName}).size()));
    std::memcpy(table_lp + 2, table, kName);
    char syn[kRef];
    if (!synonym_of({table, kName}, syn, ier)) return ended(t, b, ier);
    // Copied from a local only after the look-up succeeds, so a failed one leaves the caller's
    // synonym as it was.
    std::memcpy(synonym, syn, std::min(synonym_len, kRef));

    const int esize = kColumnEntry;
    if (gusini(&esize, stack, ier)) return ended(t, b, ier);
    // A negative count gives no columns, and one above 255 stops at the descriptor's room.
    const int n = std::clamp<int>(da.sqld, 0, 255);
    for (int i = 0; i < n; ++i) {
        const qdb::SqlVar& v = da.var[i];
        ColumnEntry e{};
        const std::string_view vname(v.name, std::size_t(std::clamp<int>(v.namelen, 0, int(qdb::kSqlNameLen))));
        // Tested before put, which would cut the name and leave an entry for a column that does
        // not exist.
        if (vname.size() > kName) return bad_string_space_profiles(ier, 0, vname), release(stack), ended(t, b, ier);
        put(e.name, kName, vname);
        blank(e.heading, kName);
        const int type = v.sqltype;
        int length = v.sqllen, name_length = int(vname.size());
        // 484 and 485 are the DECIMAL types, whose length holds the precision in the high byte and
        // the scale in the low one. DECIMAL(9,2) arrives as 0x0902: with the pool variable present
        // the length becomes 9 + 2 + 1 = 12, without it 17. Only the variable's presence counts;
        // its value is not looked at.
        if (type == 484 || type == 485) {
            char value[256];
            int pier = 0;
            length = global_value("$SPECIAL_DECIMAL_FORMAT", value, sizeof value, &pier)
                         ? ((length >> 8) & 0xff) + (length & 0xff) + 1
                         : 17;
        }
        char column[20];
        blank(column, sizeof column);
        host::store_be16(column, std::uint16_t(vname.size()));
        std::memcpy(column + 2, e.name, kName);
        char format[24];
        // The 24 bytes returned hold the heading in the first 18 and a big-endian width at offset
        // 20.
        if (dmgrfc_(table_lp, column, format, ier, 20, 20, sizeof format)) return release(stack), ended(t, b, ier);
        const std::string_view heading(format, kName);
        // A blank heading is no error: the entry keeps a blank heading and name_length stays the
        // length of the column name. Otherwise name_length becomes the heading's length after
        // suppression.
        if (!rtrim(heading).empty()) {
            int hl = 0, err = 0;
            char packed[kName];
            if (!suppress(3, heading, packed, kName, &hl, &err))
                return bad_string_space_profiles(ier, err, heading), release(stack), ended(t, b, ier);
            put(e.heading, kName, {packed, std::size_t(hl)});
            name_length = hl;
        }
        const int width = int(host::load_be32(format + 20));
        e.length = length;
        // A zero width means that none was given, so the column is as wide as its length.
        e.width = width ? width : length;
        e.type = type;
        e.name_length = name_length;
        int pos = 0;
        if (guspus(stack, &e, &pos, ier)) return release(stack), ended(t, b, ier);
    }
    t.ok(ier);
    return b.ok();
}

// Compiles a stored profile into the two stacks. Each table entry tells where its run of columns
// starts and how long it is, so the stacks must be kept and read as a pair. The caller owns both
// on success; on failure both are released and their handles are zero.
int csbprof(const char* environment, const char* profile, int* tables, int* columns, int* ier, std::size_t env_len,
            std::size_t profile_len) {
    static Block block = host::dmtrace::block("CSBPROF");
    Trace t(block, Trace::kRoutineEntry);
    host::gmacer().set_text(host::gm::kName, 8, "CSBPROF ");
    *ier = 0;
    *tables = *columns = 0;
    // Holds the columns of the current pass. It is zero between passes, so fail can release it at
    // any point.
    int temp = 0;
    auto fail = [&] {
        release(&temp);
        release(tables);
        release(columns);
        return t.fail(ier);
    };
    const int tsize = kTableEntry, csize = kColumnEntry;
    if (gusini(&tsize, tables, ier) || gusini(&csize, columns, ier)) return fail();
    // Index of the next table's first column in the shared column stack, counted from 1.
    int running = 1;

    char env[kEnvSpaceProfiles];
    put(env, kEnvSpaceProfiles, {environment, std::min(env_len, kEnvSpaceProfiles)});
    char owner[kEnvSpaceProfiles];
    if (dmcqow(owner, ier, kEnvSpaceProfiles)) return fail();
    if (std::memcmp(owner, env, kEnvSpaceProfiles) != 0) {
        // The environment keeps its padding, so the point falls at offset 8 whatever the name's
        // length, and NULs fill the rest.
        char field[kRef] = {};
        std::memcpy(field, env, kEnvSpaceProfiles);
        field[kEnvSpaceProfiles] = '.';
        const int one = 1;
        if (dmccev(&one, field, ier, kRef)) return fail();
    }

    char pname[kProfile];
    put(pname, kProfile, {profile, std::min(profile_len, kProfile)});
    char text[kTextSpaceProfiles + 2];
    if (!global_value(rtrim({pname, kProfile}), text, sizeof text, ier)) return fail();
    const std::string_view body = lp_text(text, sizeof text);
    // Only the first seven characters are compared, so a profile named $INSERT_PART is treated as
    // an insert too.
    const bool insert_or_update =
        std::memcmp(pname, "$INSERT", 7) == 0 || std::memcmp(pname, "$UPDATE", 7) == 0;

    // Each pass takes one table; a pass cut short goes on from its last, unused token.
    std::size_t from = 0;
    for (;;) {
        int kinds[kMaxTokens], starts[kMaxTokens], lengths[kMaxTokens], count = 0;
        const int mode = 3, len = int(body.size() - from), room = kMaxTokens;
        int aier = 0;
        const int r = dmanle_(body.data() + from, &mode, &len, &room, kinds, starts, lengths, &count, &aier, pname,
                              body.size() - from, kProfile);
        // A full token array is told apart from a real error by its code alone; any other code
        // ends the routine.
        const bool more = r != 0 && aier == kGoesOn;
        if (r != 0 && !more) return *ier = aier, fail();
        if (more) guerjo();  // the cut is expected: the next pass goes on from it
        // The last token of a cut pass may itself be incomplete, so it is left for the next one.
        // With 300 tokens read, 299 are used here and the next pass begins at the 300th.
        const int used = more ? count - 1 : count;
        int k = 0;
        while (k < used && kinds[k] != kTableKeyword) ++k;
        // Fails when the keyword is missing and also when it is the last token. With used = 5, a
        // keyword at 3 has its name at 4, but one at 4 has no name. Past this test used is at
        // least 2, so at(used - 1) is valid.
        if (k + 1 >= used) {
            *ier = 0;
            // *ier was cleared just before, so a code found after this call is its own and is
            // kept; otherwise the fallback is set.
            dmg106(pname, ier, kProfile);
            if (*ier == 0) *ier = kNoTableToken;
            return fail();
        }
        const std::string_view pass = body.substr(from);
        // Token starts count from 1 and are relative to this pass, not to the whole body.
        const auto at = [&](int i) { return std::size_t(starts[i] - 1); };
        const std::string_view tname = pass.substr(at(k + 1), std::size_t(lengths[k + 1]));
        // The end of the last used token, so text behind it is not carried into the statement.
        const std::size_t end = at(used - 1) + std::size_t(lengths[used - 1]);
        if (tname.size() > kName) return bad_string_space_profiles(ier, 0, tname), fail();
        // The name gets a prefix in place and the rest of the pass follows unchanged. With PARTS
        // as the name token, "SELECT A FROM PARTS" becomes "SELECT A FROM  &$VIEWS_PARTS", with
        // two blanks before the prefix.
        const std::string stmt = std::string(pass.substr(at(0), at(k + 1) - at(0))) + " &$VIEWS_" +
                                 std::string(pass.substr(at(k + 1), end - at(k + 1)));
        // Tested after the prefix is added, since the text can grow past the limit here and put
        // would then cut it without a word.
        if (stmt.size() > kTextSpaceProfiles) return bad_string_space_profiles(ier, 0, {pname, kProfile}), fail();

        char ref[kRef];
        // This form, environment, point and table, is what csbprds splits at the point and what
        // csbpror later compares byte for byte.
        const std::string r_text = std::string(rtrim({env, kEnvSpaceProfiles})) + "." + std::string(tname);
        if (r_text.size() > kRef) return bad_string_space_profiles(ier, 0, r_text), fail();
        put(ref, kRef, r_text);
        char table[kName];
        put(table, kName, tname);
        if (dmgcvu(env, table, "S", ier, kEnvSpaceProfiles, kName, 1) == 1) return fail();

        char s[kTextSpaceProfiles];
        put(s, kTextSpaceProfiles, stmt);
        char synonym[kRef];
        if (csbprds(ref, s, synonym, &temp, ier, kRef, kTextSpaceProfiles, kRef)) return fail();
        int size = 0, n = 0;
        if (gusinf(&temp, &size, &n, ier)) return fail();
        int kept = 0;
        for (int i = 1; i <= n; ++i) {
            ColumnEntry e;
            if (gusrea(&temp, &i, &e, ier)) return fail();
            const std::string_view name(e.name, kName);
            // In an insert or update profile, columns starting with "$" or "C_" are left out,
            // except two. $COID and C_DATE are dropped, C_NICKNAME and C_RESPONSIBLE stay. Other
            // profiles keep all their columns.
            if (insert_or_update &&
                (name[0] == '$' || (name.substr(0, 2) == "C_" && rtrim(name) != "C_NICKNAME" &&
                                    rtrim(name) != "C_RESPONSIBLE")))
                continue;
            int pos = 0;
            if (guspus(columns, &e, &pos, ier)) return fail();
            ++kept;
        }
        // The count is of the kept columns, not of the described ones, or first and count would
        // run into the next table's columns. With 5 described and 2 dropped, count is 3 and
        // running goes from 1 to 4. A table left with no columns still gets its entry, with count
        // 0.
        TableEntry te{};
        std::memcpy(te.reference, ref, kRef);
        std::memcpy(te.synonym, synonym, kRef);
        te.count = kept;
        te.first = running;
        int pos = 0;
        if (guspus(tables, &te, &pos, ier)) return fail();
        running += kept;
        // Must happen before the next pass, because csbprds overwrites the handle with zero.
        release(&temp);
        if (!more) break;
        // used is here the index of the token left over, and its start is added to the old offset
        // because it is relative to the pass.
        from += at(used);
    }
    const int one = 1;
    if (dmcrev(&one, ier)) return fail();
    return t.ok(ier);
}

// Reads one table entry back. An index of zero or less is no error: it gives blank names and zero
// counts with result 0. An index past the end is left to gusrea to refuse.
int csbprot(const int* tables, const int* index, char* reference, char* synonym, int* count, int* first, int* ier,
            std::size_t reference_len, std::size_t synonym_len) {
    static Block block = host::dmtrace::block("CSBPROT");
    Trace t(block, Trace::kRoutineEntry);
    *ier = 0;
    blank(reference, reference_len);
    blank(synonym, synonym_len);
    *count = *first = 0;
    if (*index <= 0) return t.ok(ier);
    TableEntry e;
    if (gusrea(tables, index, &e, ier)) return t.fail(ier);
    int len = 0, err = 0;
    // Both names are stored padded; blanks are removed again on the way out, within the shorter of
    // the caller's room and a reference.
    if (!suppress(2, {e.reference, kRef}, reference, std::min(reference_len, kRef), &len, &err) ||
        !suppress(2, {e.synonym, kRef}, synonym, std::min(synonym_len, kRef), &len, &err))
        return bad_string_space_profiles(ier, err, {e.reference, kRef}), t.fail(ier);
    *count = e.count;
    *first = e.first;
    return t.ok(ier);
}

// Reads one column of a table, where first is the value csbprot gave and index counts from 1
// within the table. With first 4 and index 2, entry 5 is read. Nothing here compares index with
// the table's count, so a larger one reads into the next table's columns.
int csbproc(const int* columns, const int* first, const int* index, char* name, char* heading, int* length,
            int* width, int* type, int* internal, int* ier, std::size_t name_len, std::size_t heading_len) {
    static Block block = host::dmtrace::block("CSBPROC");
    Trace t(block, Trace::kRoutineEntry);
    *ier = 0;
    blank(name, name_len);
    blank(heading, heading_len);
    *length = *width = *type = *internal = 0;
    if (*first <= 0 || *index <= 0) return t.ok(ier);
    // Past the largest index the read fails as past the stack's end.
    const int i = int(std::min<long long>(*first + (*index - 1LL), INT_MAX));
    ColumnEntry e;
    if (gusrea(columns, &i, &e, ier)) return t.fail(ier);
    put(name, name_len, {e.name, kName});
    put(heading, heading_len, {e.heading, kName});
    *length = e.length;
    *width = e.width;
    *type = e.type;
    // Takes type and length as its input, so it can run only after both have been filled in from
    // the entry.
    if (dmutsm_(type, length, internal, ier)) return t.fail(ier);
    return t.ok(ier);
}

int csbprln(const int* tables, const int* columns, int* total, int* ier) {
    static Block block = host::dmtrace::block("CSBPRLN");
    Trace t(block, Trace::kRoutineEntry);
    host::gmacer().set_text(host::gm::kName, 8, "CSBPRLN ");
    *ier = 0;
    // Sums the lengths over all tables. *total is written only when the whole walk succeeds.
    long sum = 0;
    if (each_column(tables, columns, ier, [&](int, const TableEntry&, int, const ColumnEntry& c) {
            // 448 and 449 are the VARCHAR types, which take two more bytes for their length. A
            // VARCHAR of 20 and a column of 17 give 22 + 17 = 39.
            sum += c.length + (c.type == 448 || c.type == 449 ? 2 : 0);
            return 0;
        }))
        return t.fail(ier);
    *total = int(sum);
    return t.ok(ier);
}

// Extends the caller's text in place: the opening of a select comes in, and the column list, FROM
// and the tables are added behind it. The text changes only at the end, so a failure leaves it as
// it came.
int csbprom(const int* tables, const int* columns, char* text, int* length, int* ier, std::size_t text_len) {
    static Block block = host::dmtrace::block("CSBPROM");
    Trace t(block, Trace::kRoutineEntry);
    host::gmacer().set_text(host::gm::kName, 8, "CSBPROM ");
    *ier = 0;
    // One buffer serves all calls; its contents count only up to wl, which starts afresh each
    // time.
    static char work[kWorkSpaceProfiles];
    int wl = 0, err = 0;
    if (!suppress(3, {text, text_len}, work, kWorkSpaceProfiles, &wl, &err))
        return bad_string_space_profiles(ier, err, {text, text_len}), t.fail(ier);
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Bounded by the caller's text: a select list cut short would be another statement.
    const std::size_t room = std::min(text_len, kWorkSpaceProfiles);
    // Appends to work in place: wl goes in as the current length and comes back as the new one. A
    // failure is reported here, inside the callback, because each_column sets no code for it.
    auto join = [&](std::string_view piece) {
        const int pl = int(piece.size());
        if (crkcct(work, &wl, piece.data(), &pl, work, &wl, &err, room, piece.size(), room) == 0 && err == 0)
            return true;
        int code = err;
        crkgeo(&code, ier);
        gueror(ier);
        return false;
    };
    bool first_column = true;
    int ntables = 0, size = 0;
    if (gusinf(tables, &size, &ntables, ier)) return t.fail(ier);
    // One letter names each table: more tables than letters have no alias.
    if (ntables > 26) return *ier = kBadStringSpaceProfiles, t.fail(ier);
    if (each_column(tables, columns, ier, [&](int i, const TableEntry&, int, const ColumnEntry& c) {
            // The first column is set off by a blank and later ones by a comma, across table
            // borders too, since first_column lives outside the walk. Table 1 gives " A." and then
            // ",A.", table 2 gives ",B.".
            const char head[3] = {first_column ? ' ' : ',', kLetters[i - 1], '.'};
            first_column = false;
            if (!join({head, 3}) || !join({c.name, kName})) return 1;
            return 0;
        }))
        return t.fail(ier);
    if (!join(" FROM ")) return t.fail(ier);
    // Walks the tables in the same order as the columns were walked, so each letter declared here
    // matches the prefix used above.
    for (int i = 1; i <= ntables; ++i) {
        TableEntry te;
        if (gusrea(tables, &i, &te, ier)) return t.fail(ier);
        const char tail[3] = {' ', kLetters[i - 1], i < ntables ? ',' : ' '};
        if (!join({te.reference, kRef}) || !join({tail, 3})) return t.fail(ier);
    }
    put(text, text_len, {work, std::size_t(wl)});
    *length = wl;
    return t.ok(ier);
}

// Appends the columns of one table, without aliases, to the caller's text. The reference is
// compared over its full length, so it must be padded exactly as csbprof stored it.
int csbpror(const int* tables, const int* columns, const char* reference, char* text, int* length, int* ier,
            std::size_t, std::size_t text_len) {
    static Block block = host::dmtrace::block("CSBPROR");
    host::Bracket b("CSBPROR", ier);
    Trace t(block, Trace::kRoutineEntry);
    int size = 0, n = 0;
    if (gusinf(tables, &size, &n, ier)) return ended(t, b, ier);
    TableEntry te{};
    int i = 1;
    for (; i <= n; ++i) {
        if (gusrea(tables, &i, &te, ier)) return ended(t, b, ier);
        if (std::memcmp(te.reference, reference, kRef) == 0) break;
    }
    // te holds the last entry read, which is the wanted one only if the loop broke off; i > n
    // tells that it ran out, as it does for an empty stack.
    if (i > n) return *ier = kNoTable, ended(t, b, ier);
    static char work[kWorkSpaceProfiles];
    int wl = 0, err = 0;
    if (!suppress(2, {text, text_len}, work, kWorkSpaceProfiles, &wl, &err))
        return bad_string_space_profiles(ier, err, {text, text_len}), ended(t, b, ier);
    // Unlike the join in csbprom, this one leaves its failure in err, and the code is posted once
    // after the loop.
    auto join = [&](std::string_view piece) {
        const int pl = int(piece.size());
        return crkcct(work, &wl, piece.data(), &pl, work, &wl, &err, std::min(text_len, kWorkSpaceProfiles), piece.size(),
                      std::min(text_len, kWorkSpaceProfiles)) == 0 &&
               err == 0;
    };
    bool ok = join(" ");
    for (int j = 0; ok && j < te.count; ++j) {
        const int c = te.first + j;
        ColumnEntry ce;
        if (gusrea(columns, &c, &ce, ier)) return ended(t, b, ier);
        // The separator goes before each column but the first, so none is left at the end. A table
        // with no columns adds just the blank.
        ok = (j == 0 || join(", ")) && join({ce.name, kName});
    }
    if (!ok) return bad_string_space_profiles(ier, err, {text, text_len}), ended(t, b, ier);
    put(text, text_len, {work, std::size_t(wl)});
    *length = wl;
    t.ok(ier);
    return b.ok();
}

}  // extern "C"
