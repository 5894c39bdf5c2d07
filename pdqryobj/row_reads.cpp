// Reads of one row named by its identifiers: a cursor declared, opened, fetched once, closed and
// purged, the table named through its view macro.
//
// The layer is handed the addresses of what it reads and fills, so those lie in host storage;
// the fetched values are moved into the caller's arguments once the row was found. Output
// entries keep the type and length of the argument they fill whatever a describe said, so that a
// wider column cannot write past it.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::Buffer, pdqry::drop, pdqry::head, pdqry::label, pdqry::run, pdqry::dmgcvu, pdqry::dmlabd;
using pdqry::gdienv;
using pdsql::dbc2fv;
using pdsql::dbchhx;
using pdsql::ErrorPair;
// Takes a 26-character timestamp and fills 14 characters, which dmbdat cuts as 6 of date followed
// by 8 of time.
const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmtim1{"PDSQLCOR", "DMTIM1"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};

// Posted when a fetch finds no row. Which one depends on the read: dmbrid, dmbrdt, dmbloc and
// dmbwmd have a code each, while dmbqna, dmbdat and dmbrmc share kNoRow. dmbbft posts none, since
// a missing row is an answer there.
constexpr int kNoRowRid = 16176, kNoType = 16285, kNoRow = 16278, kNoFile = 16166, kNoModel = 30380;
using pdsql::width::kBadString;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kName;
using pdsql::width::kQualified;

// What the layer reads and fills.
struct WorkRowReads {
    // Input descriptor of dmbrid, dmbloc and dmbwmd. They fill two entries and label 104 bytes of
    // it: a 16-byte SQLDA header and 44 bytes an entry, 16 + 2 * 44. By the same sum 60 is one
    // entry, 236 five and 11236 two hundred and fifty-five.
    alignas(8) unsigned char sqlda5[qdb::sqlda_size(5)];
    alignas(8) unsigned char dates_in[qdb::sqlda_size(2)];  // the date read's own input descriptor
    // Copies of the caller's identifiers, since the input entries must point into host storage and
    // not at the caller's arguments.
    char coid[kId], compid[kId];
    char nickname[80];
    // Kept in the layer's byte order; assigning it to an int converts it, while dmbqna copies its
    // four bytes as they stand.
    host::be_i32 version;
    char type[1];
    char compid_data[kId], compname_data[kName];
    char stamps[2][26];
    // A two-byte length, then the characters. dmbqna uses the first 82 bytes for a nickname,
    // dmbrmc all 256.
    char text[2 + 254];  // a fetched VARCHAR
    char file[8], member[80];
    char method[8];
    // One word serves every entry, so after a fetch it cannot tell which column was null. The
    // reads do not test it; they rely on fresh() having blanked the outputs.
    host::be_i16 indicator;
};
// One area for the whole module, allocated at the first call and kept. The reads overwrite each
// other's values in it, so a read must copy its results to the caller before another one starts.
WorkRowReads& workRowReads() {
    static WorkRowReads* w = [] {
        const host::A32 a = host::arena_alloc(sizeof(WorkRowReads));
        if (a == 0) host::trap("pdqryobj: no host storage for the row reads");
        return new (host::ptr(a)) WorkRowReads{};
    }();
    return *w;
}

// The outputs blanked (numbers 0) before a read: a column that is null then reads as blanks
// rather than as what the last read left.
WorkRowReads& fresh() {
    WorkRowReads& w = workRowReads();
    // The size given for stamps is that of both, so one fill of 52 bytes from the first blanks the
    // second too. The identifiers are left out because identifiers() overwrites them before an
    // OPEN needs them.
    for (auto [at, n] : {std::pair{w.nickname, sizeof w.nickname}, {w.type, sizeof w.type},
                         {w.compid_data, sizeof w.compid_data}, {w.compname_data, sizeof w.compname_data},
                         {w.stamps[0], sizeof w.stamps}, {w.text, sizeof w.text}, {w.file, sizeof w.file},
                         {w.member, sizeof w.member}, {w.method, sizeof w.method}})
        std::memset(at, ' ', n);
    // Must follow the fill: two blanks taken as a length would be 8224 in ASCII (0x2020), far
    // beyond the 254 characters there are.
    host::store_be16(w.text, 0);
    w.version = 0;
    return w;
}

// An entry whose null indicator is the reads' shared word.
void entry(qdb::SqlVar& v, int type, int len, void* data, std::string_view name = {}) {
    pdqry::entry(v, type, len, data, &workRowReads().indicator, name);
}
// The identifiers as the input descriptor's two entries.
void identifiers(void* area, const char* coid, const char* compid) {
    // The area must have room for two entries. Their order is that of the parameter markers in the
    // statements, $COID first and $COMPID second; swapping either side alone would look up the
    // wrong row. Both copies are 8 raw bytes, so the caller's identifiers need no terminator.
    WorkRowReads& w = workRowReads();
    std::memcpy(w.coid, coid, kId);
    std::memcpy(w.compid, compid, kId);
    qdb::Sqlda& d = head(area, 2, 2);
    entry(d.var[0], 452, 8, w.coid, "$COID");
    entry(d.var[1], 452, 8, w.compid, "$COMPID");
}

std::string_view rtrim(const char* s, std::size_t n) { return host::rtrim({s, n}); }

void fixed(char* out, std::size_t n, std::string_view s) { host::copy_out(s, out, n); }

// Returns 1 in every case, so that a caller can post and leave in one expression. A code of 0
// means there is none to show, and the message is posted without a number.
int refusedRowReads(int* ier, std::string_view text, int code = 0) {
    *ier = code ? host::post_error(kBadString, {text}, {code}) : host::post_error(kBadString, {text});
    return 1;
}

// A qualified name split at its first full stop: environment of 1 to 8 characters, table of 1
// to 18 that passes the name test (it goes into the statement).
bool split(const char* qname, std::size_t n, char* env, char* table) {
    char q[kQualified];
    fixed(q, kQualified, {qname, std::min(n, kQualified)});
    int err = 0;
    // A longer argument is accepted only when everything past the qualified name's room is blank;
    // otherwise cutting it would silently name another table.
    if (n > kQualified && !rtrim(qname + kQualified, n - kQualified).empty()) return false;
    return dbc2ex(q, env, table, &err, kQualified, kEnv, kName) == 0 && err == 0;
}

// The dictionary put back after a declaration, keeping the call's own code.
void restore(bool switched) {
    // Only a read that changed the dictionary may undo it, hence the flag. Here mode 1 of dmccev
    // (dmbrid, dmbwmd) is the one paired with dmcrev; dmbqna and dmbdat call it with mode 0 and do
    // not come here.
    if (!switched) return;
    const int one = 1;
    int ignored = 0;
    dmcrev(&one, &ignored);
}

// For the ways out after a failure, where the cursor may be neither open nor declared: both
// results are ignored, and the purge runs even if the close failed. The statements write to the
// pair given, so the caller must have reported that pair first or pass a different one.
void close_cursor(std::string_view close, std::string_view purge, ErrorPair& p) {
    run(close, p);
    run(purge, p);
}

}  // namespace

extern "C" {

// Reads nickname, version, type and the two component columns through CURS7. The table comes
// either as a ready view macro or as a qualified name, and only the second switches the
// dictionary. The caller's outputs are written after the cursor is closed and purged, so a failed
// call leaves them as they were. The identifiers are taken as 8 bytes, their lengths ignored.
int dmbrid(const char* coid, const char* compid, const char* nomtab, char* nickname, int* version, char* type,
           char* compid_data, char* compname_data, void* dbca, int* ier, std::size_t, std::size_t,
           std::size_t nomtab_len, std::size_t nickname_len, std::size_t, std::size_t, std::size_t compname_len) {
    static host::dmtrace::Block b = host::dmtrace::block("DMBRID");
    pdsql::Trace t(b);
    ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    *ier = 0;
    char nom[kQualified];
    fixed(nom, kQualified, {nomtab, std::min(nomtab_len, kQualified)});
    t.chars(3, "NOMTAB", nom, int(kQualified));
    // The identifiers are binary, so they are traced in hexadecimal, and the dump is skipped below
    // level 3.
    if (t.level() >= 3) {
        dmtwhx(coid, "COID", 8, 4);
        dmtwhx(compid, "COMPID", 8, 6);
    }
    char view[kQualified];
    bool switched = false;
    if (std::string_view(nom, 8) == "&$VIEWS_") {
        // Taken as the view, so what follows the macro's head must be a table's name.
        char table[kName];
        fixed(table, kName, rtrim(nom + 8, kQualified - 8));
        const int n = int(kName);
        int cls = 0, sig = 0, code = 0;
        // A full stop is looked for separately from the name test. When crktst gives no code of
        // its own, as may happen with a full stop, 3 is reported.
        if (crktst(table, &n, &cls, &sig, &code, kName) != 0 || code != 0 || std::memchr(table, '.', kName))
            return refusedRowReads(ier, rtrim(nom, kQualified), code ? code : 3), t.failed(*ier);
        std::memcpy(view, nom, kQualified);
    } else {
        char env[kEnv], table[kName];
        int err = 0;
        if (dbc2ex(nom, env, table, &err, kQualified, kEnv, kName) != 0 || err != 0) {
            *ier = err;
            dberab();
            return t.failed(*ier);
        }
        const int one = 1;
        // Once this succeeds, every way out has to pass through restore(), or the caller would be
        // left in another environment's dictionary.
        if (dmccev(&one, nom, ier, kQualified)) return t.failed(*ier);
        switched = true;
        if (dmgcvu(env, table, "S", ier, kEnv, kName, 1) == 1) return restore(true), t.failed(*ier);
        // The macro's head is 8 characters and the table 18 with its blanks, so the 26 fit the 27
        // of a qualified name with one blank left.
        fixed(view, kQualified, "&$VIEWS_" + std::string(table, kName));
    }
    // With report false the pair is not read: *ier already holds the no-row code, which dmbver
    // would replace. When it is read, that comes first, because the close, the purge and the drops
    // below reuse the same pair.
    const auto failed = [&](bool report) {
        if (report) dmbver(&p, ier);
        close_cursor("CLOSE CURS7", "PURGE CURS7", p);
        drop("LAB_IN_DMBRID", p);
        drop("LAB_OUT_DMBRID", p);
        restore(switched);
        return t.failed(*ier);
    };
    WorkRowReads& w = fresh();
    // The statements name the descriptors by these labels, so both must be known before the OPEN
    // and FETCH that mention them.
    if (label("LAB_IN_DMBRID", w.sqlda5, 104, p) || label("LAB_OUT_DMBRID", a.sqlda6, 236, p)) return failed(true);
    Buffer s(a.dmcord, pdsql::kStatementLen);
    // Positions count from 1 and the pieces must meet exactly: the first text is 102 characters,
    // so the view starts at 103, and its 27 characters end at 129, just before the WHERE at 130.
    // Changing a column name moves all the positions after it.
    s.put(1, "DECLARE CURS7 CURSOR FOR SELECT C_NICKNAME , C_VERSION, C_TYPE,  C_COMPID_DATA, C_COMPNAME_DATA  FROM ")
        .put(103, {view, kQualified})
        .put(130, " WHERE $COID= ? AND $COMPID= ? ;");
    if (s.run(p) == 1) return failed(true);
    identifiers(w.sqlda5, coid, compid);
    qdb::Sqlda& out = head(a.sqlda6, 5, 5);
    entry(out.var[0], 452, 80, w.nickname, "C_NICKNAME");
    entry(out.var[1], 496, 4, &w.version, "C_VERSION");
    entry(out.var[2], 452, 1, w.type, "C_TYPE");
    entry(out.var[3], 452, 8, w.compid_data, "C_COMPID_DATA");
    entry(out.var[4], 452, 18, w.compname_data, "C_COMPNAME_DATA");
    if (run("OPEN CURS7 USING DESCRIPTOR :LAB_IN_DMBRID     ", p) == 1) return failed(true);
    // The result is 0 for a row, 1 for a failure and 2 for no row; the other reads test it the
    // same way.
    const int r = run("FETCH CURS7 USING DESCRIPTOR :LAB_OUT_DMBRID", p);
    if (r == 1) return failed(true);
    if (r == 2) return *ier = host::post_error(kNoRowRid), failed(false);
    if (run("CLOSE CURS7", p) == 1 || run("PURGE CURS7", p) == 1) return failed(true);
    drop("LAB_IN_DMBRID", p);
    drop("LAB_OUT_DMBRID", p);
    fixed(nickname, std::min<std::size_t>(nickname_len, 80), {w.nickname, 80});
    *version = w.version;
    *type = w.type[0];
    std::memcpy(compid_data, w.compid_data, kId);
    fixed(compname_data, std::min(compname_len, kName), {w.compname_data, kName});
    restore(switched);
    return t.ok();
}

// Reads the type of one row. The identifiers go into the text as hexadecimal literals, so the OPEN
// needs no input descriptor.
int dmbrdt(const char* environment, const char* table, const char* coid, const char* compid, char* type, void* dbca,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMBRDT");
    static char buffer[200];
    pdsql::Trace t(b);
    ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    *ier = 0;
    char env[kEnv], tab[kName], coid_hex[kLiteral], compid_hex[kLiteral];
    fixed(env, kEnv, {environment, std::min(environment_len, kEnv)});
    fixed(tab, kName, {table, std::min(table_len, kName)});
    if (dmgcvu(env, tab, "S", ier, kEnv, kName, 1) == 1) return t.failed(*ier);
    dbchhx(coid, coid_hex, kId, kLiteral);
    dbchhx(compid, compid_hex, kId, kLiteral);
    Buffer s(buffer, sizeof buffer);
    // A literal is X, two apostrophes and 16 digits, 19 characters: the one at 84 ends at 102 and
    // the next text starts at 103. The 18 characters of the table fill 53 to 70 in the same way.
    s.put(1, "DECLARE CURS2 CURSOR FOR SELECT C_TYPE FROM &$VIEWS_")
        .put(53, {tab, kName})
        .put(71, " WHERE $COID=")
        .put(84, {coid_hex, kLiteral})
        .put(103, " AND $COMPID=")
        .put(116, {compid_hex, kLiteral})
        .put(135, ";");
    if (s.run(p) == 1) return dmbver(&p, ier), t.failed(*ier);
    // The text may not exceed 40 characters: the subtraction is unsigned and would wrap to a huge
    // count. The DESCRIBE below has 38.
    const auto fixed40 = [](std::string_view text) { return std::string(text) + std::string(40 - text.size(), ' '); };
    head(a.dmcda2, 1, 0);
    if (label("SQDA2", a.dmcda2, 60, p) || run(fixed40("DESCRIBE CURS2 INTO DESCRIPTOR :SQDA2;"), p) == 1) {
        dmbver(&p, ier);
        run("PURGE CURS2;   ", p);
        return t.failed(*ier);
    }
    WorkRowReads& w = fresh();
    // Has to come after the describe, which writes into this same area: heading it again and
    // rewriting the entry is what sends the fetch to w.type with length 1.
    qdb::Sqlda& out = head(a.dmcda2, 1, 1);
    entry(out.var[0], 452, 1, w.type, "C_TYPE");
    if (run("OPEN CURS2;    ", p) == 1) return dmbver(&p, ier), t.failed(*ier);
    const int r = run(fixed40("FETCH CURS2 USING DESCRIPTOR :SQDA2;"), p);
    if (r == 1) return dmbver(&p, ier), t.failed(*ier);
    // Only noted here, so that the cursor is still closed and purged; the code is returned after
    // that and *type stays untouched.
    if (r == 2) *ier = host::post_error(kNoType);
    if (run("CLOSE CURS2;   ", p) == 1 || run("PURGE CURS2;   ", p) == 1) {
        dmbver(&p, ier);
        return t.failed(*ier);
    }
    drop("SQDA2", p);
    if (*ier) return t.failed(*ier);
    *type = w.type[0];
    return t.ok();
}

// Reads nickname and version, and also stores the version in the variable $VAR_SYMB_VERS. The
// nickname is blanked over its full length at the start, so it reads as blanks when the call fails
// before the fetch or finds no row.
int dmbqna(const char* qname, const char* coid, const char* compid, char* nickname, int* ier, std::size_t qname_len,
           std::size_t, std::size_t, std::size_t nickname_len) {
    static char buffer[255];
    pdsql::Areas& a = pdsql::areas();
    ErrorPair& p = a.dmcerr;
    *ier = 0;
    std::memset(nickname, ' ', nickname_len);
    char coid_hex[kLiteral], compid_hex[kLiteral], q[kQualified];
    dbchhx(coid, coid_hex, kId, kLiteral);
    dbchhx(compid, compid_hex, kId, kLiteral);
    fixed(q, kQualified, {qname, std::min(qname_len, kQualified)});
    const int zero = 0;
    if (dmccev(&zero, q, ier, kQualified)) return 1;
    char env[kEnv], tab[kName];
    if (!split(qname, qname_len, env, tab)) return refusedRowReads(ier, rtrim(q, kQualified));
    if (dmgcvu(env, tab, "S", ier, kEnv, kName, 1) == 1) return 1;
    Buffer s(buffer, sizeof buffer);
    s.put(1, "DECLARE CURS2 CURSOR FOR SELECT C_NICKNAME, C_VERSION FROM &$VIEWS_")
        .put(68, {tab, kName})
        .put(86, " WHERE $COID=")
        .put(99, {coid_hex, kLiteral})
        .put(118, " AND $COMPID=")
        .put(131, {compid_hex, kLiteral});
    if (s.run(p) == 1) return dmbver(&p, ier), 1;
    head(a.dmcda1, 2, 0);
    if (label("SQDA1", a.dmcda1, 11236, p) || run("DESCRIBE CURS2 INTO DESCRIPTOR :SQDA1", p) == 1) {
        dmbver(&p, ier);
        run("PURGE CURS2", p);
        return 1;
    }
    WorkRowReads& w = fresh();
    // The value of the version variable: two zero bytes, then the version as fetched.
    static char value[2 + 6];
    host::store_be16(value, 6);
    std::memset(value + 2, 0, 6);
    qdb::Sqlda& out = head(a.dmcda1, 2, 2);
    host::store_be16(w.text, 0);
    // Fetched as a varying text, 2 bytes of length and up to 80 characters, which is the 82 handed
    // to dbc2fv when it is turned into the caller's blank-padded field.
    entry(out.var[0], 449, 80, w.text, "C_NICKNAME");
    entry(out.var[1], 496, 4, &w.version, "C_VERSION");
    if (run("OPEN CURS2", p) == 1) return dmbver(&p, ier), 1;
    const int r = run("FETCH CURS2 USING DESCRIPTOR :SQDA1", p);
    if (r == 1) return dmbver(&p, ier), 1;
    if (r == 2) {
        *ier = host::post_error(kNoRow);
    } else {
        if (dbc2fv(nickname, w.text, ier, nickname_len, 82) != 0) return dberab(), 1;
        *ier = 0;  // a nickname cut to the caller's room is no failure
        // Copied as raw bytes to keep the order they were fetched in. Version 3 gives 00 06 00 00
        // 00 00 00 03: the length 6, two zero bytes, then the four of the version.
        std::memcpy(value + 4, &w.version, 4);
        if (dmparw(&zero, "0 $VAR_SYMB_VERS", value, ier, 16, sizeof value)) return dberab(), 1;
    }
    if (run("CLOSE CURS2", p) == 1 || run("PURGE CURS2", p) == 1) return dmbver(&p, ier), 1;
    return *ier != 0;
}

// Reads the creation and last change timestamps of a row and returns each as a date and a time.
// The outputs are written as 6, 8, 6 and 8 characters without looking at their lengths, so the
// caller must supply at least that much.
int dmbdat(const char* environment, const char* table, const char* coid, const char* compid, char* create_date,
           char* create_time, char* lastmod_date, char* lastmod_time, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMBDAT");
    static char buffer[220];
    // The label with its blanks, 20 characters and no terminating zero, so it must be passed with
    // its size. The OPEN repeats all 20 so that it names the label exactly as registered.
    static const char kIn[20] = {'D', 'M', 'B', 'D', 'A', 'T', '_', 'I', 'N', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                 ' ', ' ', ' '};
    pdsql::Trace t(b);
    ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    *ier = 0;
    char env[kEnv], tab[kName];
    fixed(env, kEnv, {environment, std::min(environment_len, kEnv)});
    fixed(tab, kName, {table, std::min(table_len, kName)});
    {
        const int n = int(kEnv);
        int cls = 0, sig = 0, code = 0;
        // The environment is tested because it is about to be built into a qualified name.
        if (crktst(env, &n, &cls, &sig, &code, kEnv) != 0 || code != 0)
            return refusedRowReads(ier, rtrim(env, kEnv), code), t.failed(*ier);
    }
    char q[kQualified];
    // An environment alone, with no table after the full stop: ABC becomes "ABC." and blanks.
    fixed(q, kQualified, std::string(rtrim(env, kEnv)) + ".");
    const int zero = 0;
    if (dmccev(&zero, q, ier, kQualified)) return t.failed(*ier);
    if (dmgcvu(env, tab, "S", ier, kEnv, kName, 1) == 1) return t.failed(*ier);
    // The cursor is cleaned up on the module's second pair, dmcer1, while the drops use p, which
    // dmbver has read by then.
    const auto failed = [&] {
        dmbver(&p, ier);
        close_cursor("CLOSE CURS2", "PURGE CURS2", a.dmcer1);
        drop("LAB_DMBDAT", p);
        drop({kIn, sizeof kIn}, p);
        return t.failed(*ier);
    };
    Buffer s(buffer, sizeof buffer);
    s.put(1, "DECLARE CURS2 CURSOR FOR SELECT C_CREATE, C_LASTMOD FROM &$VIEWS_")
        .put(66, {tab, kName})
        .put(84, " WHERE $COID= ? AND $COMPID= ? ");
    WorkRowReads& w = fresh();
    identifiers(w.dates_in, coid, compid);
    // This label is registered on dmcer1, so its failure is reported from there. Neither a cursor
    // nor a label exists yet, hence the plain return instead of failed().
    if (label({kIn, sizeof kIn}, w.dates_in, 104, a.dmcer1)) {
        dmbver(&a.dmcer1, ier);
        return t.failed(*ier);
    }
    if (s.run(p) == 1) return failed();
    qdb::Sqlda& out = head(a.dmcda2, 2, 2);
    entry(out.var[0], 392, 26, w.stamps[0], "C_CREATE");
    entry(out.var[1], 392, 26, w.stamps[1], "C_LASTMOD");
    if (label("LAB_DMBDAT", a.dmcda2, 104, p)) return failed();
    if (run("OPEN CURS2 USING DESCRIPTOR :" + std::string(kIn, sizeof kIn), p) == 1) return failed();
    const int r = run("FETCH CURS2 USING DESCRIPTOR :LAB_DMBDAT", p);
    if (r == 1) return failed();
    if (r == 2) {
        *ier = host::post_error(kNoRow);
    } else {
        char created[14], changed[14];
        int bad = 0;
        // Both stamps are converted before anything is copied out, so the caller never gets a
        // creation date without its change date.
        if (dmtim1(w.stamps[0], created, &bad, 26, 14) || dmtim1(w.stamps[1], changed, &bad, 26, 14)) {
            *ier = 1;
        } else {
            std::memcpy(create_date, created, 6);
            std::memcpy(create_time, created + 6, 8);
            std::memcpy(lastmod_date, changed, 6);
            std::memcpy(lastmod_time, changed + 6, 8);
            t.chars(5, "CEATION  DATE", create_date, 6);
            t.chars(5, "CEATION  TIME", create_time, 8);
            t.chars(5, "LAST MOD DATE", lastmod_date, 6);
            t.chars(5, "LAST MOD TIME", lastmod_time, 8);
        }
    }
    // The results are ignored and go to dmcer1: a failing close or purge does not spoil values
    // already delivered, and *ier from the fetch or the conversion alone decides the return.
    run("CLOSE CURS2", a.dmcer1);
    run("PURGE CURS2", a.dmcer1);
    drop("LAB_DMBDAT", p);
    drop({kIn, sizeof kIn}, p);
    return *ier ? t.failed(*ier) : t.ok();
}

// Looks up the file and member of a row in the fixed view LOC_VELKA_FILE. No dictionary is
// switched and no view is prepared here, so the macro is used as the caller's environment has it.
int dmbloc(const char* coid, const char* compid, char* file, char* member, void* dbca, int* ier, std::size_t,
           std::size_t, std::size_t file_len, std::size_t member_len) {
    ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    WorkRowReads& w = fresh();
    *ier = 0;
    const auto failed = [&] {
        dmbver(&p, ier);
        close_cursor("CLOSE CURS6", "PURGE CURS6", a.dmcer1);
        drop("SQLDIN              ", p);
        drop("SQLDOUT             ", p);
        return 1;
    };
    if (label("SQLDIN              ", w.sqlda5, 104, p) || label("SQLDOUT             ", a.sqlda6, 104, p))
        return failed();
    Buffer s(a.dmcord, pdsql::kStatementLen);
    // The later clauses start 66 positions apart (70, 136, 202), so the SELECT and FROM texts can
    // each grow to 66 characters before they meet the next one.
    s.put(1, "DECLARE CURS6 CURSOR FOR")
        .put(70, "SELECT C_FILE, C_MEMBER")
        .put(136, "FROM &$VIEWS_LOC_VELKA_FILE")
        .put(202, "WHERE $COID=? AND $COMPID=?");
    if (s.run(p) == 1) return failed();
    head(a.sqlda6, 2, 0);
    if (run("DESCRIBE CURS6 INTO DESCRIPTOR :SQLDOUT ; ", p) == 1) return failed();
    // The values only have to be in place by the OPEN, which is where the two markers are read.
    identifiers(w.sqlda5, coid, compid);
    qdb::Sqlda& out = head(a.sqlda6, 2, 2);
    entry(out.var[0], 452, 8, w.file, "C_FILE");
    entry(out.var[1], 452, 80, w.member, "C_MEMBER");
    if (run("OPEN CURS6 USING DESCRIPTOR :SQLDIN", p) == 1) return failed();
    const int r = run("FETCH CURS6 USING DESCRIPTOR :SQLDOUT", p);
    if (r == 1) return failed();
    if (r == 2) *ier = host::post_error(kNoFile);
    if (run("CLOSE CURS6", p) == 1 || run("PURGE CURS6", p) == 1) return failed();
    drop("SQLDIN              ", p);
    drop("SQLDOUT             ", p);
    // Tested after the cleanup, so a missing row leaves neither cursor nor labels behind, and file
    // and member keep what the caller had.
    if (*ier) return 1;
    fixed(file, std::min<std::size_t>(file_len, 8), {w.file, 8});
    fixed(member, std::min<std::size_t>(member_len, 80), {w.member, 80});
    return 0;
}

// Reads nickname and version from VELKA_MODEL in the environment that qname names. The table part
// of qname must still be valid, since split() tests it, but it is not the table read.
int dmbwmd(const char* qname, const char* coid, const char* compid, char* nickname, int* version, void* dbca,
           int* ier, std::size_t qname_len, std::size_t, std::size_t, std::size_t nickname_len) {
    ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    WorkRowReads& w = fresh();
    *ier = 0;
    char q[kQualified], current[kQualified];
    fixed(q, kQualified, {qname, std::min(qname_len, kQualified)});
    if (dmcqev(current, ier, kQualified)) return 1;
    bool switched = false;
    // The whole blank-padded field is compared and the dictionary switched only when it differs;
    // restore() then has nothing to undo in the equal case.
    if (std::memcmp(current, q, kQualified) != 0) {
        const int one = 1;
        if (dmccev(&one, q, ier, kQualified)) return 1;
        switched = true;
    }
    char env[kEnv], tab[kName];
    // Comes after the switch, so a refusal here must also put the dictionary back.
    if (!split(qname, qname_len, env, tab))
        return refusedRowReads(ier, rtrim(q, kQualified)), restore(switched), 1;
    // The table name is a literal filled to 18 characters, because kName is passed as its length.
    if (dmgcvu(env, "VELKA_MODEL       ", "S", ier, kEnv, kName, 1) == 1) return restore(switched), 1;
    const auto failed = [&] {
        dmbver(&p, ier);
        close_cursor("CLOSE CURS4", "PURGE CURS4", a.dmcer1);
        drop("SQLDIN              ", p);
        drop("SQLDOUT             ", p);
        restore(switched);
        return 1;
    };
    if (label("SQLDIN              ", w.sqlda5, 104, p) || label("SQLDOUT             ", a.sqlda6, 104, p))
        return failed();
    Buffer s(a.dmcord, pdsql::kStatementLen);
    s.put(1, "DECLARE CURS4 CURSOR FOR")
        .put(67, "SELECT C_NICKNAME,C_VERSION")
        .put(133, "FROM &$VIEWS_VELKA_MODEL WHERE $COID= ? AND")
        .put(199, "$COMPID = ? ");
    if (s.run(p) == 1) return failed();
    identifiers(w.sqlda5, coid, compid);
    qdb::Sqlda& out = head(a.sqlda6, 2, 2);
    entry(out.var[0], 452, 80, w.nickname, "C_NICKNAME");
    entry(out.var[1], 496, 4, &w.version, "C_VERSION");
    if (run("OPEN CURS4 USING DESCRIPTOR :SQLDIN", p) == 1) return failed();
    const int r = run("FETCH CURS4 USING DESCRIPTOR :SQLDOUT", p);
    if (r == 1) return failed();
    if (r == 2) *ier = host::post_error(kNoModel);
    if (run("CLOSE CURS4", p) == 1 || run("PURGE CURS4", p) == 1) return failed();
    drop("SQLDIN              ", p);
    drop("SQLDOUT             ", p);
    restore(switched);
    if (*ier) return 1;
    fixed(nickname, std::min<std::size_t>(nickname_len, 80), {w.nickname, 80});
    *version = w.version;
    return 0;
}

// Reads the access method of a row and its data, a varying text of up to 254 characters. The
// method is copied as 8 bytes whatever length the caller passed.
int dmbrmc(const char* coid, const char* compid, const char* qname, char* accmet, int* acclen, char* accdata,
           int* ier, std::size_t, std::size_t, std::size_t qname_len, std::size_t, std::size_t accdata_len) {
    static char buffer[200];
    pdsql::Areas& a = pdsql::areas();
    ErrorPair& p = a.dmcerr;
    WorkRowReads& w = fresh();
    *ier = 0;
    char env[kEnv], tab[kName];
    if (!split(qname, qname_len, env, tab))
        return refusedRowReads(ier, rtrim(qname, std::min(qname_len, std::size_t(80))));
    if (dmgcvu(env, tab, "S", ier, kEnv, kName, 1) == 1) return 1;
    Buffer s(buffer, sizeof buffer);
    s.put(1, "DECLARE CURS1 CURSOR FOR SELECT $CUR_ACC_MET, $CUR_ACC_MET_DATA FROM &$VIEWS_")
        .put(78, {tab, kName})
        .put(96, " WHERE $COID= ? AND $COMPID= ? ;");
    if (s.run(p) == 1) return dmbver(&p, ier), 1;
    const auto failed = [&] {
        dmbver(&p, ier);
        close_cursor("CLOSE CURS1 ;", "PURGE CURS1 ;", a.dmcer1);
        return 1;
    };
    head(a.dmcda1, 2, 0);
    if (label("VLK_SQDA1", a.dmcda1, 11236, p) || run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ", p) == 1)
        return failed();
    std::memset(w.text, ' ', sizeof w.text);
    host::store_be16(w.text, 0);
    qdb::Sqlda& out = head(a.dmcda1, 2, 2);
    entry(out.var[0], 452, 8, w.method, "$CUR_ACC_MET");
    entry(out.var[1], 448, 254, w.text, "$CUR_ACC_MET_DATA");
    if (label("VLK_SQDA_CK2", a.dmcda2, 236, p)) return failed();
    // Here dmcda2 serves as the input descriptor, because dmcda1 holds the output entries until
    // the fetch is done.
    identifiers(a.dmcda2, coid, compid);
    if (run("OPEN CURS1 USING DESCRIPTOR :VLK_SQDA_CK2 ", p) == 1) return failed();
    const int r = run("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;", p);
    if (r == 1) return dmbver(&p, ier), 1;
    // Remembered rather than posted at once, so that the cleanup runs first and the no-row code is
    // set last.
    const bool found = r == 0;
    if (found) {
        std::memcpy(accmet, w.method, 8);
        *acclen = std::clamp<int>(host::load_be16(w.text), 0, 254);
        // The copy is cut to the caller's room but *acclen is not: a value of 200 characters with
        // room for 100 gives 100 characters and a length of 200. The caller's field is blanked
        // first, so room beyond 254 reads as blanks.
        const std::size_t n = std::min<std::size_t>(accdata_len, 254);
        std::memset(accdata, ' ', accdata_len);
        std::memcpy(accdata, w.text + 2, n);
    }
    if (run("CLOSE CURS1 ;", p) == 1 || run("PURGE CURS1 ;", p) == 1) return dmbver(&p, ier), 1;
    drop("VLK_SQDA1", p);
    if (dmlabd("VLK_SQDA_CK2", &p, 12)) return dmbver(&p, ier), 1;
    if (!found) return *ier = host::post_error(kNoRow), 1;
    return 0;
}

// Tests for a row and brings its nickname. A missing row is a success with *found 0 and the
// nickname left alone; 1 is returned only for failures. All statements run on the second pair,
// dmcer1.
int dmbbft(const char* environment, const char* table, const char* coid, const char* compid, int* found,
           char* nickname, int* ier, std::size_t environment_len, std::size_t table_len, std::size_t, std::size_t,
           std::size_t nickname_len) {
    pdsql::Areas& a = pdsql::areas();
    ErrorPair& p = a.dmcer1;
    WorkRowReads& w = fresh();
    *ier = 0;
    *found = 0;
    char env[kEnv], tab[kName], coid_hex[kLiteral], compid_hex[kLiteral];
    fixed(env, kEnv, {environment, std::min(environment_len, kEnv)});
    fixed(tab, kName, {table, std::min(table_len, kName)});
    if (gdienv(env, ier, kEnv) || *ier != 0) return run("PURGE CURS1 ;", p), 1;
    if (dmgcvu(env, tab, "S", ier, kEnv, kName, 1) == 1) return 1;
    dbchhx(coid, coid_hex, kId, kLiteral);
    dbchhx(compid, compid_hex, kId, kLiteral);
    const auto failed = [&] {
        dmbver(&p, ier);
        run(" CLOSE CURS1 ; ", p);
        drop("VLK_SQDA1", p);
        run(" PURGE CURS1 ; ", p);
        return 1;
    };
    Buffer s(a.dmcord, pdsql::kStatementLen);
    s.put(1, " DECLARE CURS1 CURSOR FOR  SELECT  C_NICKNAME FROM &$VIEWS_")
        .put(60, {tab, kName})
        .put(78, " WHERE $COID = ")
        .put(93, {coid_hex, kLiteral})
        .put(112, " AND $COMPID = ")
        .put(127, {compid_hex, kLiteral})
        .put(146, " ; ");
    if (s.run(p) == 1) return failed();
    head(a.dmcda1, 1, 0);
    if (label("VLK_SQDA1", a.dmcda1, 60, p)) return failed();
    // There is no describe in this read; the single entry is written by hand, and the 60 bytes
    // labelled are just enough for it.
    qdb::Sqlda& out = head(a.dmcda1, 1, 1);
    entry(out.var[0], 452, 80, w.nickname, "C_NICKNAME");
    if (run(" OPEN CURS1 ; ", p) == 1) return failed();
    const int r = run("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;", p);
    if (r == 1) return failed();
    if (r == 0) {
        *found = 1;
        fixed(nickname, std::min<std::size_t>(nickname_len, 80), {w.nickname, 80});
    }
    // The answer is already settled, so failures of the close, the drop and the purge are not
    // reported.
    run(" CLOSE CURS1 ; ", p);
    drop("VLK_SQDA1", p);
    run(" PURGE CURS1 ; ", p);
    return 0;
}

}  // extern "C"
