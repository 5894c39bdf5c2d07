// Queries of the object dictionary: the component tables of an environment or of a complex object,
// the root table of a complex object and the identifiers of one table.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdqryobj/descriptors.h"
#include "pdstream/pdstream.h"
#include "pdstream/statement_run.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"

namespace {

using pdstream::Traced;

// The qualified width of 27 is the sum of its parts: 8 for the owner, 1 for the point and 18 for
// the table. A change to kOwner or kTableDictionaryQueries has to be carried into it by hand.
constexpr int kNoRowDictionaryQueries = 16520, kDescribedLenDictionaryQueries = 1644, kEntriesDictionaryQueries = 5;
constexpr std::size_t kList = 100, kQualifiedDictionaryQueries = 27, kOwner = 8, kTableDictionaryQueries = 18, kIdDictionaryQueries = 8;
using pdstream::dbchhx;
const host::Bound<int(char*, char*, std::size_t, std::size_t)> dmcsta{"PDSQLCOR", "DMCSTA"};

// What the front end reads and writes through addresses: host storage. The descriptor area has
// the room its label is registered with, its five entries first.
struct WorkDictionaryQueries {
    // Refilled by each run() of a query, so the text of an earlier statement does not stay here.
    char statement[pdsql::kStatementLen];
    alignas(8) unsigned char described[kDescribedLenDictionaryQueries];
    // Receives a varchar: a two-byte length, then up to 18 characters, with two bytes to spare.
    // fetched_table() turns it into a plain name.
    char obj[2 + kTableDictionaryQueries + 2];
    char creator[kOwner];
    char coid[kIdDictionaryQueries], compid[kIdDictionaryQueries];
    // One indicator serves all columns of a row; query_dictionary_queries() clears it before each
    // fetch.
    host::be_i16 indicator;
};
// Allocated on the first call and kept for later ones. All queries share this one area, so results
// must be copied out before the next query starts.
WorkDictionaryQueries& work_dictionary_queries() {
    static WorkDictionaryQueries* w = host::arena_new<WorkDictionaryQueries>("pdstream: no host storage for the dictionary queries");
    return *w;
}

// Posts the value with its code, puts the resulting number in ier and returns 1, so that a caller
// can report and leave in one expression.
int bad_value(std::string_view value, int code, int* ier) {
    *ier = host::post_error(pdstream::kBadName, {value}, {code});
    return 1;
}

// The value with every blank removed, or false with ier set.
bool compact(std::string_view value, std::string& out, int* ier) {
    char buf[kQualifiedDictionaryQueries];
    // At most 27 characters are handed over, the size of buf: of a value of 30 the last 3 are not
    // looked at.
    const int mode = 1, in = int(std::min(value.size(), sizeof buf));
    int n = int(sizeof buf), err = 0;
    if (crksup(&mode, value.data(), &in, buf, &n, &err, value.size(), sizeof buf) != 0 || err != 0)
        return bad_value(value, err ? err : 1, ier), false;
    // The length that comes back is held within 0 to 27 before it is used to read buf.
    out.assign(buf, std::size_t(std::clamp(n, 0, int(sizeof buf))));
    out = std::string(host::rtrim(out));
    return true;
}

// The value blank-removed as a literal of the statement: its apostrophes doubled, so that a value
// never changes the statement.
bool literal(std::string_view value, std::string& out, int* ier) {
    std::string v;
    if (!compact(value, v, ier)) return false;
    out = "'";
    // Example: O'X is copied as O''X and, with the outer quotes, becomes 'O''X'. The result can
    // therefore be longer than the 27 characters compact() yields.
    for (const char c : v) {
        out += c;
        if (c == '\'') out += c;
    }
    out += "'";
    return true;
}

// The dictionary table as one qualified name without blanks.
bool dictionary(std::string& out, int* ier) {
    char env[kOwner], table[kTableDictionaryQueries];
    dmcsta(env, table, sizeof env, sizeof table);
    const std::string o(host::rtrim(std::string_view(env, kOwner))), t(host::rtrim(std::string_view(table, kTableDictionaryQueries)));
    std::string q = o + "." + t;
    int len = int(q.size()), err = 0;
    // Both parts must be present and no blank may stand within the first len characters. With AB.T
    // 1 and a length of 6 the blank at position 4 refuses the name; when there is no blank, find()
    // gives npos, which is never below len.
    if (crktas(q.data(), &len, &err, q.size()) != 0 || err != 0 || o.empty() || t.empty() ||
        q.find(' ') < std::size_t(len))
        return bad_value(o + "." + t, err ? err : 1, ier), false;
    out = q.substr(0, std::size_t(len));
    return true;
}

// One expected result column: its type code, its length and the buffer that a fetch fills. The
// order must be that of the SELECT list, because entries are matched by position.
struct Column {
    const char* name;  // nullptr: the described name stays
    int type, length;
    void* data;
};

// The common frame: the statement declared over the dictionary, described into "DBDA2", its
// columns pointed at the buffers, each row handed to row (false to stop), the cursor closed and
// purged and the label dropped on every end. 0, or 1 with ier set.
int query_dictionary_queries(const Traced& t, std::string_view before, std::string_view after, std::initializer_list<Column> columns,
          const std::function<bool()>& row, int* ier) {
    std::string dict;
    if (!dictionary(dict, ier)) return 1;
    WorkDictionaryQueries& w = work_dictionary_queries();
    // Statements of the normal path report into this pair, and failed() turns it into ier.
    pdsql::ErrorPair& p = pdstream::module_pair();
    const auto run = [&](std::string_view s) {
        pdqry::Buffer b(w.statement, sizeof w.statement);
        b.put(1, s);
        return b.run(p);
    };
    // Cleanup reports into a pair of its own, so a CLOSE of a cursor that was never opened does
    // not replace the error that led here. Its results are ignored.
    const auto close = [&] {
        pdsql::ErrorPair scratch{};
        pdqry::Buffer(w.statement, sizeof w.statement).put(1, "CLOSE CURS1").run(scratch);
        pdqry::Buffer(w.statement, sizeof w.statement).put(1, "PURGE CURS1").run(scratch);
        pdqry::drop("DBDA2", scratch);
    };
    // The error is translated into ier before close() runs further statements.
    const auto failed = [&] {
        dmbver(&p, ier);
        close();
        return 1;
    };
    const std::string text = std::string(before) + dict + std::string(after);
    // Checked before the first statement runs: no cursor or label exists yet, so this return needs
    // no close(). The message carries only the first 27 characters of the text.
    if (text.size() > sizeof w.statement) return bad_value(text.substr(0, kQualifiedDictionaryQueries), 1, ier);
    if (t.level() >= 3) {
        t.comment("<LOC: BEGIN SELECT ORDER .... >");
        t.text("<LOC: SELECT ORDER>", text);
        t.comment("<LOC: ....  END SELECT ORDER  >");
    }
    if (run(text) == 1) return failed();
    // The area still holds the entries of the previous query, so it is cleared before the header
    // is set up and the label registered for DESCRIBE.
    std::memset(w.described, 0, sizeof w.described);
    qdb::Sqlda& d = pdqry::head(w.described, kEntriesDictionaryQueries, 0);
    if (pdqry::label("DBDA2", w.described, kDescribedLenDictionaryQueries, p)) return failed();
    if (run("DESCRIBE CURS1 INTO DESCRIPTOR :DBDA2") == 1) return failed();
    // The described column count must equal the list given by the caller, otherwise the loop below
    // would pair buffers with the wrong entries. A one-column list against two described columns
    // ends with kBadMode, after cleanup.
    if (int(d.sqld) != int(columns.size())) return *ier = pdstream::kBadMode, close(), 1;
    int i = 0;
    for (const Column& c : columns) {
        qdb::SqlVar& v = d.var[i++];
        // Copied out first, so that the name passed to entry() does not point into the very entry
        // being filled. The length is held to the size of the name field.
        const std::string described(v.name, std::size_t(std::clamp<int>(v.namelen, 0, int(sizeof v.name))));
        pdqry::entry(v, c.type, c.length, c.data, &w.indicator, c.name ? std::string_view(c.name) : described);
    }
    if (run("OPEN CURS1") == 1) return failed();
    // A result of 2 ends the rows normally and 1 is a failure. A row callback returning false also
    // leaves through the normal close, so the callback has to keep its own error flag.
    for (;;) {
        w.indicator = 0;
        const int r = run("FETCH CURS1 USING DESCRIPTOR :DBDA2");
        if (r == 2) break;
        if (r == 1) return failed();
        if (!row()) break;
    }
    // Here the results do count: a failing CLOSE or PURGE makes the whole query fail, even though
    // its rows were already delivered.
    if (run("CLOSE CURS1") == 1 || run("PURGE CURS1") == 1) return failed();
    pdqry::drop("DBDA2", p);
    return 0;
}

// The name of the varchar fetched into obj, blank-padded, or false after the host's report.
bool fetched_table(std::string& table) {
    char fixed[kTableDictionaryQueries];
    int code = 0;
    if (pdqry::dbc2fv(fixed, work_dictionary_queries().obj, &code, sizeof fixed, sizeof work_dictionary_queries().obj) != 0 || code != 0) {
        dberab();
        return false;
    }
    table = std::string(host::rtrim(std::string_view(fixed, sizeof fixed)));
    return true;
}

// Writes a field of exactly 27 bytes at the given place: owner AB and table T1 give AB.T1.
void put_name(char* at, const std::string& owner, const std::string& table) {
    host::copy_out(owner + "." + table, at, kQualifiedDictionaryQueries);
}

// The component tables of a list query: count and up to 100 names. Rows beyond the list's room
// are not taken.
int list_query(const Traced& t, std::string_view before, std::string_view after, bool with_creator,
               const std::string& owner, int* count, char* names, int* ier) {
    WorkDictionaryQueries& w = work_dictionary_queries();
    // Set when a row could not be converted. The query itself then still returns 0, so both
    // results are tested afterwards.
    bool bad = false;
    std::initializer_list<Column> one{{nullptr, 448, int(kTableDictionaryQueries), w.obj}};
    // The order follows the SELECT list of dmksoc(), table first and creator second. dmkroo()
    // selects them the other way round and has its own list.
    std::initializer_list<Column> two{{nullptr, 448, int(kTableDictionaryQueries), w.obj}, {nullptr, 452, int(kOwner), w.creator}};
    const int r = query_dictionary_queries(t, before, after, with_creator ? two : one, [&] {
        std::string table, o = owner;
        if (!fetched_table(table)) return bad = true, false;
        // Tested before storing: with 100 names present the next row ends the query without an
        // error, so 101 rows also give a count of 100 and a return of 0.
        if (std::size_t(*count) >= kList) return false;
        // Each row brings its own creator here; without with_creator the owner given by the caller
        // stands before every table.
        if (with_creator && !compact(std::string_view(w.creator, kOwner), o, ier)) return bad = true, false;
        put_name(names + kQualifiedDictionaryQueries * std::size_t(*count), o, table);
        ++*count;
        return true;
    }, ier);
    if (r || bad) return 1;
    if (t.items()) {
        t.value("<OUT: TABLE NUMBR >", *count);
        for (int i = 0; i < *count; ++i) t.text("<OUT: TABLE       >", names + kQualifiedDictionaryQueries * std::size_t(i), kQualifiedDictionaryQueries);
    }
    return 0;
}

}  // namespace

extern "C" {

// Lists the component tables of one environment. The owner is known from the argument, so only the
// table is selected. Finding no row is no error: count stays 0 and names stays blank.
int dmksod(const char* environment, int* count, char* names, int* ier, std::size_t environment_len,
           std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMKSOD");
    const Traced t(block);
    *ier = 0;
    *count = 0;
    // The caller's area must hold 100 fields of 27 bytes, 2700 in all, whatever number of names is
    // found.
    std::memset(names, ' ', kList * kQualifiedDictionaryQueries);
    const std::string_view env(environment, std::min(environment_len, kOwner));
    std::string owner, value;
    if (!compact(env, owner, ier) || !literal(env, value, ier)) return t.exit(1, ier);
    const int r = list_query(t, "DECLARE CURS1 CURSOR FOR SELECT DISTINCT $OBJ FROM ",
                             " WHERE $COR_NAME='CO_COMPONENT' AND              $EDBS_FLAG='Y' AND  $CREATOR = " +
                                 value,
                             false, owner, count, names, ier);
    return t.exit(r, ier);
}

// Lists the component tables of one complex object. They may belong to different owners, so the
// creator is fetched with each row and the owner argument stays empty.
int dmksoc(const char* coid, int* count, char* names, int* ier, std::size_t coid_len, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMKSOC");
    const Traced t(block);
    *ier = 0;
    *count = 0;
    std::memset(names, ' ', kList * kQualifiedDictionaryQueries);
    std::string value;
    if (!literal(std::string_view(coid, std::min(coid_len, kIdDictionaryQueries)), value, ier)) return t.exit(1, ier);
    const int r = list_query(t, "DECLARE CURS1 CURSOR FOR SELECT DISTINCT $OBJ, $CREATOR        FROM ",
                             " WHERE $COR_NAME='CO_COMPONENT' AND        $EDBS_FLAG='Y' AND  $COID = " + value, true,
                             "", count, names, ier);
    return t.exit(r, ier);
}

int dmkroo(const char* coid, char* root, int* ier, std::size_t, std::size_t root_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMKROO");
    const Traced t(block);
    *ier = 0;
    // Blanked before the query, so a failure leaves no old name in root.
    std::memset(root, ' ', std::min(root_len, kQualifiedDictionaryQueries));
    char hex[19];
    dbchhx(coid, hex, kIdDictionaryQueries, sizeof hex);
    // All 19 bytes go into the statement as they stand, without literal(), so they must already
    // form the complete value.
    const std::string_view value(hex, sizeof hex);
    WorkDictionaryQueries& w = work_dictionary_queries();
    bool found = false, bad = false;
    std::string owner, table;
    const int r = query_dictionary_queries(t, "DECLARE CURS1 CURSOR FOR SELECT DISTINCT $CREATOR, $OBJ FROM ",
                        " WHERE $COR_NAME='ROOT' AND $EDBS_FLAG='Y' AND  $COID = " + std::string(value),
                        {{nullptr, 452, int(kOwner), w.creator}, {nullptr, 448, int(kTableDictionaryQueries), w.obj}}, [&] {
                            if (!fetched_table(table)) return bad = true, false;
                            if (!compact(std::string_view(w.creator, kOwner), owner, ier)) return bad = true, false;
                            found = true;
                            // The first row is enough; stopping here still closes and purges the
                            // cursor.
                            return false;
                        }, ier);
    if (r || bad) return t.exit(1, ier);
    // Unlike the list queries, a lookup without a row is an error, posted with the value searched
    // for.
    if (!found) return *ier = host::post_error(kNoRowDictionaryQueries, {value}), t.exit(1, ier);
    char name[kQualifiedDictionaryQueries];
    put_name(name, owner, table);
    // The name is built at full width first, since root may be shorter than 27 bytes and then
    // takes only its beginning.
    std::memcpy(root, name, std::min(root_len, kQualifiedDictionaryQueries));
    if (t.items()) t.text("<OUT: TABLE ROOT  >", name, kQualifiedDictionaryQueries);
    return t.exit(0, ier);
}

int dmkccd(const char* table, char* coid, char* compid, int* ier, std::size_t table_len, std::size_t,
           std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMKCCD");
    const Traced t(block);
    *ier = 0;
    const std::string_view qualified(table, std::min(table_len, kQualifiedDictionaryQueries));
    char owner[kOwner], name[kTableDictionaryQueries];
    int err = 0;
    // Splits the qualified name into two fixed-width fields, which literal() then strips of blanks
    // and quotes for the WHERE clause.
    if (dbc2ex(qualified.data(), owner, name, &err, qualified.size(), sizeof owner, sizeof name) != 0 || err != 0)
        return t.exit(bad_value(qualified, err ? err : 1, ier), ier);
    std::string o, n;
    if (!literal(std::string_view(owner, kOwner), o, ier) || !literal(std::string_view(name, kTableDictionaryQueries), n, ier))
        return t.exit(1, ier);
    WorkDictionaryQueries& w = work_dictionary_queries();
    bool found = false;
    const int r = query_dictionary_queries(t, "DECLARE CURS1 CURSOR FOR SELECT DISTINCT $COID, $COMPID FROM ",
                        " WHERE $COR_NAME='CO_COMPONENT' AND $EDBS_FLAG='Y' AND  $CREATOR = " + o + " AND $OBJ = " + n,
                        {{"$COID", 452, int(kIdDictionaryQueries), w.coid}, {"$COMPID", 452, int(kIdDictionaryQueries), w.compid}}, [&] {
                            // Nothing is copied here: the identifiers stay in the work area, as no
                            // further fetch follows.
                            found = true;
                            return false;
                        }, ier);
    if (r) return t.exit(1, ier);
    if (!found) return *ier = host::post_error(kNoRowDictionaryQueries, {qualified}), t.exit(1, ier);
    // Reached only with a row found, so coid and compid keep their former contents on every
    // failure.
    std::memcpy(coid, w.coid, kIdDictionaryQueries);
    std::memcpy(compid, w.compid, kIdDictionaryQueries);
    if (t.items()) {
        t.text("<OUT: COID OBJECT >", coid, kIdDictionaryQueries);
        t.text("<OUT: COMP OBJECT >", compid, kIdDictionaryQueries);
    }
    return t.exit(0, ier);
}

}  // extern "C"
