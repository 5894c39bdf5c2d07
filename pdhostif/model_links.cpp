// The link status of models stored in the database. The entity and link rows of a model, and
// its instance rows of one type, are marked when a write starts, confirmed as the write gives
// them again, and those still marked at the end are deleted: nothing is deleted and inserted
// again wholesale.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_links.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdqryobj/bindings.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdsql::ErrorPair;

// An entity key of kKey characters is three identifiers end to end: the two parts of the entity id
// at 0 and kId, then the key proper at 2 * kId.
constexpr std::size_t kHex = 19, kKey = 24, kNick = 80, kType = 8, kStamp = 19;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kTable;
constexpr std::size_t kDestination = 100, kDate = 6, kTime = 8;
// kStatementFailed and kBadTime leave write_one through ier. gdvsln3 turns the first into
// kNotWritten for its caller, while kNoMatch after an update counts as an ordinary outcome.
constexpr int kStatementFailed = 9998, kBadTime = 9999, kNotWritten = 16188, kNoMatch = 430;
// Either code from dmbdat makes gdvsln pass over a component instead of stopping. kNoComponent
// also stands in when that call fails without giving a code.
constexpr int kNoComponent = 16278, kComponentSkipped = 16275;

// The statements fit in 500 characters until a nickname or type has its quotes doubled; the
// buffer has room for the longest, so that no statement is ever cut.
constexpr std::size_t kBuffer = 1024;

using pdqry::dmexc;
using pdqry::dmlabd;
using pdqry::dmlabw;
const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmtim2{"PDSQLCOR", "DMTIM2"};
using pdsql::dbchhx;
using Bdat = int(const char*, const char*, const char*, const char*, char*, char*, char*, char*, void*, int*,
                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                 std::size_t);
const host::Bound<Bdat> dmbdat{"PDQRYOBJ", "DMBDAT"};
using Wrre = int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                 const char*, const char*, const int*, const char*, const char*, const char*, const char*, int*,
                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<Wrre> relation_writer{"PDHOSTIF", "GDWRRE"};

// The static storage of one routine, in host storage: the SQL layer is handed the addresses of
// its descriptor area and the values bound to it.
struct Work {
    char buffer[kBuffer];
    ErrorPair pair;
    // Room for five entries, the most that gdvsln binds: the stamp and four identifiers. fill()
    // does not check the count, so a longer list needs this size raised first.
    alignas(8) unsigned char da[qdb::sqlda_size(5)];
    char value[4][kId];
    char stamp[kStamp];
    // Shared by the entries of the area, so a null cannot be bound to one marker alone.
    host::be_i16 indicator;
};

// The descriptor area holds 32-bit host addresses, so the block comes from the host arena and not
// from the ordinary heap. It is kept for the life of the program.
Work* make_work() {
    const host::A32 a = host::arena_alloc(sizeof(Work));
    if (a == 0) host::trap("pdhostif: no host storage for the link status routines");
    auto* w = new (host::ptr(a)) Work{};
    for (qdb::Dbca* d : {&w->pair.detail, &w->pair.summary}) {
        std::memcpy(d->dbcaid, "DBCA", 4);
        d->dbcal = std::int32_t(qdb::kDbcaSize);
    }
    return w;
}

enum Routine { kStart, kConfirm, kEnd, kInstances, kWriteOne, kRoutines };

// Each routine gets its block at first use and keeps it. As write_one has its own, gdvsln3 can
// call it in its loop without losing its own buffer, bound values or error areas.
Work& work(Routine r) {
    static Work* w[kRoutines] = {};
    if (!w[r]) w[r] = make_work();
    return *w[r];
}

int run(Work& w, std::string_view s) {
    // dmexc is given the whole buffer length, so the rest is blanked: otherwise the tail of a
    // longer earlier statement would follow a shorter one.
    std::memset(w.buffer, ' ', kBuffer);
    std::memcpy(w.buffer, s.data(), std::min(s.size(), kBuffer));
    return dmexc(w.buffer, &w.pair, kBuffer);
}

// The code belongs to the last call that was handed this pair, so it must be read before the next
// statement or label call.
int detail_error(const Work& w) { return w.pair.detail.dbcod; }

// Cuts or pads with blanks to exactly n characters: "ALL" at 8 gets five blanks, and an empty text
// becomes n blanks.
std::string fixed(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

// A value inside quotes of a statement, at its width, its quotes doubled.
std::string quoted(std::string_view s, std::size_t n) {
    std::string r;
    // Padding comes before doubling, so the width counts characters of the value and not of the
    // statement. A'B at width 8 is padded to eight characters and then written as nine, with two
    // quotes in the middle.
    for (char c : fixed(s, n)) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r;
}

// Reads kId raw bytes, with no terminator expected. The result is placed in statements without
// quotes around it, unlike the values that go through quoted().
std::string hex(const char* id) {
    char h[kHex];
    dbchhx(id, h, kId, kHex);
    return std::string(h, kHex);
}

// The model's environment, table and identifiers, as the host's model services give them.
struct Destination {
    // Fields sit at fixed offsets with no terminators. env() and table() return copies, but coid()
    // and compid() point into this text and are good only while the Destination lives.
    char text[kDestination];
    std::string env() const { return {text + 8, kEnv}; }
    std::string table() const { return {text + 16, kTable}; }
    const char* coid() const { return text + 34; }
    const char* compid() const { return text + 42; }
};

// False with the host's ier when the destination cannot be had; an environment that is no name
// cannot be one either, as it is written into statements.
bool destination(const int* model, Destination& d, int* ier) {
    int item = 0, second = 0;
    const int one = 1, zero = 0, room = int(kDestination);
    std::memset(d.text, ' ', kDestination);
    // Each call works on what the one before found: the model gives item, item gives second, and
    // second gives the text. The first failure ends the chain, so ier is left as that step set it.
    if (g7mcjn(model, &one, &item, &zero, ier) || g7mcjo(&item, &second, ier) ||
        g7mdest(&second, &room, &item, &item, d.text, ier, 4, kDestination))
        return false;
    int len = int(kEnv), cls = 0, sig = 0, code = 0;
    // The environment goes bare in front of a table name in each statement, while the table is
    // written through quoted(). A refused name has its code turned into the caller's ier by
    // crkgeo.
    if (crktst(d.text + 8, &len, &cls, &sig, &code, kEnv) != 0) {
        crkgeo(&code, ier);
        return false;
    }
    return true;
}

// The descriptor area of a prepared statement: entries of fixed characters sharing one indicator.
struct Entry {
    const char* name;
    char* data;
    std::int16_t type = qdb::kChar;
    std::int16_t len = std::int16_t(kId);
};

// Fills the area from the list and returns the bytes it takes, which label() needs as its length.
// Data pointers must lie in host storage because they are stored as 32-bit addresses, so callers
// bind fields of Work.
int fill(Work& w, std::initializer_list<Entry> entries) {
    qdb::Sqlda* da = pdsql::sqlda(w.da);
    const int n = int(entries.size());
    // The area is reused with different counts: gdvsln fills two entries, then five, then two
    // again. Clearing it leaves nothing of a longer list behind.
    std::memset(w.da, 0, sizeof w.da);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(qdb::sqlda_size(n));
    da->sqln = std::int16_t(n);
    da->sqld = std::int16_t(n);
    // Zero marks the bound values as present, not null.
    w.indicator = 0;
    int i = 0;
    // Values are matched to the question marks by position, not by name: the entry named $COMPID
    // serves the marker of $COMPID_FATHER. The order of the list must follow the order of the
    // markers in the statement.
    for (const Entry& e : entries) {
        qdb::SqlVar& v = da->var[i++];
        v.sqltype = e.type;
        v.sqllen = e.len;
        v.sqldata = host::a32(e.data);
        v.sqlind = host::a32(&w.indicator);
        v.namelen = std::int16_t(std::strlen(e.name));
        host::copy_out(e.name, v.name, sizeof v.name);
    }
    return int(qdb::sqlda_size(n));
}

// Ties a name to the filled area, so that an EXECUTE can refer to it after its colon. That text
// and the name given here must agree, and dmlabd takes the name away again.
int label(Work& w, std::string_view kind, std::string_view name, int length) {
    const std::string k = fixed(kind, 10);
    return dmlabw(k.data(), name.data(), w.da, &length, &w.pair, k.size(), name.size(), sizeof w.da);
}

// The model's identifiers in the routine's own storage, for a descriptor area.
void model_ids(Work& w, const Destination& d) {
    // Copied because the Destination is a local of the caller, whereas the descriptor area needs
    // addresses in host storage.
    std::memcpy(w.value[0], d.coid(), kId);
    std::memcpy(w.value[1], d.compid(), kId);
}

// Marks or deletes the rows of one table of links, by the model's identifiers; no result tested.
void by_model(Work& w, const Destination& d, std::string_view prepare, std::string_view name,
              std::string_view lab, std::string_view execute) {
    // The order matters: prepare, bind, label, execute, then drop the label and purge the
    // statement. As both names are released before returning, gdvstrt and gdvend can use one label
    // for their two tables in turn. The name given must be the one in the PREPARE text.
    run(w, prepare);
    model_ids(w, d);
    const int room = fill(w, {{"OBJECT_COID", w.value[0]}, {"OBJECT_COMPID", w.value[1]}});
    label(w, "", lab, room);
    // The execute text must end in its colon, since the label follows at once, padded to 20
    // characters: "gdvstrtqlda1" gets eight blanks before the semicolon.
    run(w, std::string(execute) + fixed(lab, 20) + ";");
    dmlabd(lab.data(), &w.pair, lab.size());
    run(w, "PURGE " + std::string(name) + " ;");
}

std::string stamp_of(int date, int time, int* ier) {
    char in[8], text[80];
    // The two integers are passed on as raw bytes, date in the first four and time in the last
    // four, not as digits.
    std::memcpy(in, &date, 4);
    std::memcpy(in + 4, &time, 4);
    const int format = 6, zero = 0;
    int item = 0, status = 0;
    datchn(in, &format, &zero, &item, text, &status, sizeof in, sizeof text);
    if (status != 0) {
        *ier = kBadTime;
        return {};
    }
    // The first 19 characters are kept and positions 13 and 16, between hour, minute and second,
    // are forced to dots, whatever separator the conversion put there. On failure the text is
    // empty and ier is kBadTime, so callers must test ier first.
    std::string s(text, kStamp);
    s[13] = '.';
    s[16] = '.';
    return s;
}

// One link (nickname empty) or entity (type empty) updated or, when it has no row, inserted.
int write_one(bool entity, const char* env, const char* table, const char* coid, const char* compid,
              const char* ids, const char* key, const char* text, const int* date, const int* time, int* ier) {
    *ier = 0;
    Work& w = work(kWriteOne);
    // ids carries both parts of the entity id one after the other, so it must be 2 * kId long.
    const std::string c = hex(coid), p = hex(compid), k = hex(key), i1 = hex(ids), i2 = hex(ids + kId);
    const std::string stamp = stamp_of(*date, *time, ier);
    // A time that cannot be converted ends the call before a statement is run. The return value is
    // 0 here as on every path; the outcome is in ier alone.
    if (*ier) return 0;
    const std::string where_table = quoted({table, kTable}, kTable);
    const std::string target = std::string(env, kEnv) + "." + (entity ? "MML_ENTITY" : "MML_LINK");
    const std::string value = entity ? quoted({text, kNick}, kNick) : quoted({text, kType}, kType);
    std::string update = "EXECUTE IMMEDIATE UPDATE " + target + " SET " + "TS = S'" + stamp + "'";
    // A blank nickname leaves the stored one as it is. The insert below has nothing to keep and
    // stores the blanks.
    if (entity && !host::rtrim({text, kNick}).empty()) update += ", ENTITY_NICKNAME = '" + value + "'";
    // The row is found without its type but its mark is cleared by it: a link given again with
    // another type would otherwise stay marked and be dropped at the end.
    if (!entity) update += ", TYPE = '" + value + "'";
    update += " WHERE OBJECT_CATAB = '" + where_table + "' AND   OBJECT_COID   = " + c +
              " AND   OBJECT_COMPID = " + p + " AND   ENTITY_ID_1   = " + i1 + " AND   ENTITY_ID_2   = " + i2 +
              " AND   ENTITY_KEY     = " + k + " ;";
    const int r = run(w, update);
    if (r == 0) return 0;
    // Result 2 from the update means that no row matched and leads on to the insert. Another
    // nonzero result is a failure, and inserting after it could hide the cause.
    if (r != 2) return *ier = kStatementFailed, 0;
    const std::string insert =
        "EXECUTE IMMEDIATE INSERT INTO " + target +
        (entity ? " (OBJECT_CATAB,OBJECT_COID,OBJECT_COMPID, ENTITY_ID_1,ENTITY_ID_2,ENTITY_KEY,ENTITY_NICKNAME,TS) "
                : " (OBJECT_CATAB,OBJECT_COID,OBJECT_COMPID, ENTITY_ID_1,ENTITY_ID_2,ENTITY_KEY,TYPE,TS) ") +
        " VALUES ('" + where_table + "'," + c + "," + p + "," + i1 + "," + i2 + "," + k + ",'" + value + "',S'" +
        stamp + "') ;";
    // Here 2 is a failure like the rest, as an insert has no further step to fall back on.
    if (run(w, insert) != 0) *ier = kStatementFailed;
    return 0;
}

void print_line(std::string_view s) {
    std::printf(" %.*s\n", int(s.size()), s.data());
}

// Only prints; the caller sets ier. The environment is padded to its full width so that the right
// border does not move with its length.
void box(const std::string& env) {
    print_line("**************************************************");
    print_line("*                                                *");
    print_line("* ERROR WRITING MML INFORMATION IN THE DATABASE  *");
    print_line("*           PLEASE CHECK MML TABLES FOR          *");
    print_line("*             ENVIRONMENT " + fixed(env, kEnv) + "               *");
    print_line("*     MML INFORMATION IGNORED FOR THIS MODEL     *");
    print_line("*                                                *");
    print_line("**************************************************");
    std::fflush(stdout);
}

// The conversion leaves a day that is none as year 0 and copies the time as it comes: such a
// stamp is no time to store, and its row would not be confirmed where the database checks it.
bool real_stamp(const char* s) {
    // Offsets follow a 19-character stamp: year at 0, hour at 11, minute at 14, second at 17. A
    // time of 24.00.00 is refused, 23.59.59 accepted, and year 0000 refused whatever the time.
    int year = 0, hour = 0, minute = 0, second = 0;
    return host::decimal_digits(s, 4, year) && year > 0 && s[13] == '.' && s[16] == '.' &&
           host::decimal_digits(s + 11, 2, hour) && host::decimal_digits(s + 14, 2, minute) &&
           host::decimal_digits(s + 17, 2, second) && hour < 24 && minute < 60 && second < 60;
}

// An element of a caller's array of fields of width n each (the caller's element length given).
std::string element(const char* array, std::size_t len, long i, std::size_t n) {
    // The step is the caller's element length, not n. With elements of 10 and n of 8, element 2
    // starts at 20 and gives 8 characters; with elements of 6 it starts at 12 and gives 6 and two
    // blanks.
    return fixed({array + std::size_t(i) * len, std::min(len, n)}, n);
}

}  // namespace

extern "C" {

int dmwmml(const char* env, const char* table, const char* coid, const char* compid, const char* ids,
           const char* key, const char* type, const int* date, const int* time, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    // The lengths passed by the caller are not used: each field is read at its fixed width, so
    // shorter text must come padded with blanks.
    return write_one(false, env, table, coid, compid, ids, key, type, date, time, ier);
}

int dmwmme(const char* env, const char* table, const char* coid, const char* compid, const char* ids,
           const char* key, const char* nickname, const int* date, const int* time, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    return write_one(true, env, table, coid, compid, ids, key, nickname, date, time, ier);
}

int gdvmod(const int*, const char*, int* mode, std::size_t) {
    char value[64];
    std::memset(value, ' ', sizeof value);
    const int key_len = 23, cap = int(sizeof value);
    int len = 0, ier = 0;
    // A failed lookup is not reported to the caller: it gives mode 1, and its code stays in the
    // local ier.
    if (g7aquv("VLKQLMA.MML_TYPE_EXPORT", &key_len, "STRING", value, &cap, &len, &ier, 23, 6, sizeof value) ||
        ier != 0) {
        *mode = 1;
        return 0;
    }
    // The length is clamped to the buffer before it is used. Text that matches none of the three
    // words, blank text included, gives mode 2, unlike a failed lookup.
    const std::string_view v = host::rtrim({value, std::size_t(std::clamp(len, 0, cap))});
    *mode = v == "NOEXPORT" ? 0 : v == "MDLTOMDL" ? 1 : v == "ALL" ? 3 : 2;
    return 0;
}

int gdvstrt(const int* model, int* ier) {
    Destination d;
    if (!destination(model, d, ier)) return 1;
    *ier = 0;
    int mode = 1;
    gdvmod(model, d.text, &mode, kDestination);
    // Under modes 0 and 1 this returns success with no row marked. gdvend has no such test and
    // deletes whatever it finds marked 'D' for the model.
    if (mode != 2 && mode != 3) return 0;
    Work& w = work(kStart);
    const std::string env = d.env(), table = quoted(d.table(), kTable);
    by_model(w, d,
             "PREPARE UGDVSTRT FROM UPDATE " + env + "." + "MML_ENTITY" + " SET UBIT = 'D' WHERE OBJECT_CATAB  = '" +
                 table + "' AND OBJECT_COID = ? AND OBJECT_COMPID = ? ;",
             "UGDVSTRT", "gdvstrtqlda1", "EXECUTE UGDVSTRT USING DESCRIPTOR :");
    by_model(w, d,
             "PREPARE U2GDVSTRT FROM UPDATE " + env + "." + "MML_LINK" + " SET UBIT = 'D' WHERE OBJECT_CATAB  = '" +
                 table + "' AND OBJECT_COID = ? AND OBJECT_COMPID = ? ;",
             "U2GDVSTRT", "gdvstrtqlda1", "EXECUTE U2GDVSTRT USING DESCRIPTOR :");
    return 0;
}

int gdvsln3(const int* model, const int* count1, const int* count2, const char* keys, const char* nicknames,
            const int* dates, const int* times, const char* types, int* ier, std::size_t keys_len,
            std::size_t nicknames_len, std::size_t types_len) {
    Destination d;
    if (!destination(model, d, ier)) return 1;
    *ier = 0;
    // The arrays run in parallel over both counts together. Whether an entry is a link or an
    // entity is decided by its own type text, not by its position.
    const long n = long(*count1) + long(*count2);
    if (n < 1) return 0;
    Work& w = work(kConfirm);
    const std::string env = d.env(), table = quoted(d.table(), kTable);
    const std::string coid = hex(d.coid()), compid = hex(d.compid());
    for (long i = 0; i < n; ++i) {
        // Local copies at full width are needed because dmwmml and dmwmme read fixed widths, while
        // the caller's elements may be shorter.
        const std::string k = element(keys, keys_len, i, kKey);
        // Without links counted the types are not read, nor the nicknames of links.
        const std::string type = *count2 >= 1 ? element(types, types_len, i, kType) : std::string(kType, ' ');
        const std::string i1 = hex(k.data()), i2 = hex(k.data() + kId), key = hex(k.data() + 2 * kId);
        // A blank type means an entity. With *count2 below 1 every type is taken as blank, so the
        // whole list is written as entities.
        const bool link = !host::rtrim(type).empty();
        const std::string nick = link ? std::string() : element(nicknames, nicknames_len, i, kNick);
        const std::string t = d.table();
        if (link)
            dmwmml(env.data(), t.data(), d.coid(), d.compid(), k.data(), k.data() + 2 * kId, type.data(), &dates[i],
                   &times[i], ier, kEnv, kTable, kId, kId, 2 * kId, kId, kType);
        else
            dmwmme(env.data(), t.data(), d.coid(), d.compid(), k.data(), k.data() + 2 * kId, nick.data(), &dates[i],
                   &times[i], ier, kEnv, kTable, kId, kId, 2 * kId, kId, kNick);
        // Only a failed statement stops the list. After kBadTime nothing was written, but the loop
        // goes on to clear the mark, so a row already stored survives with its old stamp.
        if (*ier == kStatementFailed) {
            box(env);
            *ier = kNotWritten;
            return 0;
        }
        *ier = 0;
        // The same identifiers that write_one used, so the row whose mark is cleared is the one
        // just updated or inserted.
        const std::string ids = " AND OBJECT_COID = " + coid + " AND OBJECT_COMPID = " + compid +
                                " AND ENTITY_ID_1 = " + i1 + " AND ENTITY_ID_2 = " + i2 + " AND ENTITY_KEY = " + key;
        if (link)
            run(w, "UPDATE " + env + "." + "MML_LINK" + " SET UBIT = NULL " + " WHERE OBJECT_CATAB='" + table + "'" +
                       ids + " AND TYPE = '" + quoted(type, kType) + "' ;");
        else
            run(w, "UPDATE " + env + "." + "MML_ENTITY" + " SET UBIT = NULL " + "WHERE OBJECT_CATAB ='" + table +
                       "'" + ids + " ;");
        // This reads the area of kConfirm, not the one write_one used, so it reflects the clearing
        // statement. Finding no row to clear is accepted.
        const int e = detail_error(w);
        if (e != 0 && e != kNoMatch) {
            const int kind = 2;
            gdcerr(&kind, &w.pair.detail, &w.pair.detail, ier);
            // Makes sure that a return of 1 does not come with an ier of 0: if gdcerr gives no
            // code, the database's own is passed on.
            if (*ier == 0) *ier = e;
            return 1;
        }
    }
    return 0;
}

int gdvend(const int* model, int* ier) {
    Destination d;
    if (!destination(model, d, ier)) return 1;
    *ier = 0;
    // Call this only when each entity and link of the write has been through gdvsln3. Confirmed
    // rows have UBIT null and do not match 'D'; a row not yet confirmed is still marked and would
    // be deleted.
    Work& w = work(kEnd);
    const std::string env = d.env(), table = quoted(d.table(), kTable);
    by_model(w, d,
             "PREPARE DGDVEND FROM DELETE FROM " + env + "." + "MML_LINK" + " WHERE OBJECT_CATAB  = '" + table +
                 "' AND OBJECT_COID = ? AND OBJECT_COMPID = ?  AND UBIT          = 'D';",
             "DGDVEND", "gdvendsqlda1", "EXECUTE DGDVEND USING DESCRIPTOR :");
    by_model(w, d,
             "PREPARE D2GDVEND FROM DELETE FROM " + env + "." + "MML_ENTITY" + " WHERE OBJECT_CATAB  = '" + table +
                 "' AND OBJECT_COID = ? AND  OBJECT_COMPID = ?  AND UBIT          = 'D';",
             "D2GDVEND", "gdvendsqlda1", "EXECUTE D2GDVEND  USING DESCRIPTOR :");
    return 0;
}

int gdvsln(const int* model, const char* type, const int* count, const char* coids, const char* compids,
           const char* environments, const char* tables, const char* dates, const char* times, int* ier,
           std::size_t type_len, std::size_t coids_len, std::size_t compids_len, std::size_t environments_len,
           std::size_t tables_len, std::size_t dates_len, std::size_t times_len) {
    Destination d;
    if (!destination(model, d, ier)) return 1;
    // Taken as no component, a negative count would drop every instance row of the type.
    if (*count < 0) return *ier = pdhostif::kRefused, 1;
    *ier = 0;
    // Three passes: mark the model's rows of this type, write and confirm a row for each component
    // given, then delete what is still marked. With rows A, B and C stored and A and C given, B
    // alone is deleted; with a count of 0 all three are.
    Work& w = work(kInstances);
    const std::string env = d.env(), ext = fixed("$EXT", 8);
    const std::string t = fixed({type, std::min(type_len, kType)}, kType), tq = quoted(t, kType);
    model_ids(w, d);

    run(w, "PREPARE CGDVSLN1 FROM UPDATE " + env + "." + ext +
               " SET $USER1 = 'DELETE' WHERE $COID= ? AND $COMPID_FATHER= ?  AND $TYPE='" + tq + "' ;");
    int room = fill(w, {{"$COID", w.value[0]}, {"$COMPID", w.value[1]}});
    label(w, "DESCRIPTOR", "LAB_GDVSLN1", room);
    run(w, "EXECUTE CGDVSLN1 USING DESCRIPTOR :LAB_GDVSLN1;");
    // kNoMatch is normal when the model has no rows of this type yet. Another error is printed and
    // the work goes on.
    if (const int e = detail_error(w); e != 0 && e != kNoMatch) {
        std::printf(" ERREUR AFTER INSERT DELETE =%d\n", e);
        std::fflush(stdout);
    }
    run(w, "PURGE CGDVSLN1;");
    dmlabd("LAB_GDVSLN1", &w.pair, 11);

    const std::string blank(8, ' ');
    for (int i = 0; i < *count; ++i) {
        const std::string ce = element(environments, environments_len, i, kEnv);
        const std::string ct = element(tables, tables_len, i, kTable);
        const std::string cc = element(coids, coids_len, i, kId), cp = element(compids, compids_len, i, kId);
        char cdate[kDate], ctime[kTime], mdate[kDate], mtime[kTime];
        if (dmbdat(ce.data(), ct.data(), cc.data(), cp.data(), cdate, ctime, mdate, mtime, &w.pair, ier, kEnv, kTable,
                   kId, kId, kDate, kTime, kDate, kTime)) {
            // A component passed over here does not get its mark cleared, so a row it already had
            // goes in the final delete.
            if (*ier == kNoComponent || *ier == kComponentSkipped) {
                *ier = 0;
                continue;
            }
            // Returning from inside the loop skips the final delete: rows still marked stay in the
            // table, and the caller is given a nonzero ier.
            if (*ier == 0) *ier = kNoComponent;
            return 1;
        }
        *ier = 0;
        // A blank text of one character: the writer refuses a link of kind "VLKASS" without text.
        const int text_len = 1;
        // The update further down changes rows that exist and inserts none, so the writer has to
        // run before it.
        int wier = 0;
        relation_writer(env.data(), d.text + 16, d.coid(), d.compid(), ce.data(), ct.data(), cc.data(), cp.data(), t.data(),
               &text_len, blank.data(), blank.data(), blank.data(), blank.data(), &wier, kEnv, kTable, kId, kId, kEnv,
               kTable, kId, kId, kType, 1, kId, kId, kId);

        // Fourteen characters, the date in 0 to 5 and the time in 6 to 13. The same text feeds the
        // stamp conversion and the comparison with the component's mdate and mtime.
        const std::string recorded = element(dates, dates_len, i, kDate) + element(times, times_len, i, kTime);
        int status = 0;
        dmtim2(recorded.data(), w.stamp, &status, recorded.size(), kStamp);
        if (!real_stamp(w.stamp)) return *ier = pdhostif::kRefused, 1;
        // Compared byte by byte, so a difference in form alone also gives "KO ". That text has a
        // trailing blank to be as long as "UPD".
        const bool same = std::memcmp(recorded.data(), mdate, kDate) == 0 &&
                          std::memcmp(recorded.data() + kDate, mtime, kTime) == 0;
        const char* st = same ? "UPD" : "KO ";

        std::memcpy(w.value[2], cc.data(), kId);
        std::memcpy(w.value[3], cp.data(), kId);
        model_ids(w, d);
        // Stamp, status and the cleared mark go in one statement, so a row is not confirmed
        // without its stamp. The status is part of the text, which is why the statement is
        // prepared again for each component.
        run(w, "PREPARE CGDVSLN2 FROM UPDATE " + env + "." + ext + " SET C_MML_TS = ? , VLKMML_STATUS = '" + st +
                   "' ,  $USER1 = NULL WHERE $COID= ? AND $COMPID_FATHER= ?  AND $COID_REF= ?  AND $COMPID_REF= ?  "
                   "AND $TYPE='" +
                   tq + "' ;");
        room = fill(w, {{"C_MML_TS", w.stamp, qdb::kTimestamp, std::int16_t(kStamp)},
                        {"$COID", w.value[0]},
                        {"$COMPID", w.value[1]},
                        {"$COID_REF", w.value[2]},
                        {"$COMPID_REF", w.value[3]}});
        // Keeps the first error while still running the later steps, so that the purge and the
        // removal of the label take place even after a failed execute. The next turn uses both
        // names again.
        int e = 0;
        if (label(w, "DESCRIPTOR", "LAB_GDVSLN2", room)) e = detail_error(w);
        if (run(w, "EXECUTE CGDVSLN2 USING DESCRIPTOR :LAB_GDVSLN2;") && e == 0) e = detail_error(w);
        if (run(w, "PURGE CGDVSLN2;") && e == 0) e = detail_error(w);
        if (dmlabd("LAB_GDVSLN2", &w.pair, 11) && e == 0) e = detail_error(w);
        if (e != 0) {
            // An error on one component is printed and does not stop the others. If the update did
            // not take effect, the row is still marked and falls to the final delete.
            std::printf(" %d\n", e);
            std::fflush(stdout);
        }
        *ier = 0;
    }

    // Only the rows this model marked: the marks of another model of the same part stay its own.
    model_ids(w, d);
    // Must come after the loop, when the rows of the components given have had $USER1 set to null
    // and no longer match.
    run(w, "PREPARE CGDVSLN3 FROM DELETE  FROM " + env + "." + ext +
               " WHERE $COID= ?  AND $COMPID_FATHER= ?  AND $USER1 = 'DELETE' AND $TYPE='" + tq + "' ;");
    room = fill(w, {{"$COID", w.value[0]}, {"$COMPID", w.value[1]}});
    label(w, "DESCRIPTOR", "LAB_GDVSLN3", room);
    run(w, "EXECUTE CGDVSLN3 USING DESCRIPTOR :LAB_GDVSLN3;");
    run(w, "PURGE CGDVSLN3;");
    dmlabd("LAB_GDVSLN3", &w.pair, 11);
    return 0;
}

int gdmwri(const int* model, const int* value, int* ier) {
    static host::dmtrace::Block b = host::dmtrace::block("GDMWRI");
    pdhostif::Frame f(b, ier, pdhostif::Frame::kBracket);
    // Handed to mdmmml by address as one block, so the order and sizes of the fields are part of
    // that call. uaplim fills in pile.
    struct {
        std::int32_t pile = 0;
        std::int32_t word = 0;
        char destination[4] = {'D', 'B', 'M', 'S'};
    } record;
    bool started = false;
    auto failed = [&] {
        // The first error is what the caller should see: the clean-up calls write their codes to
        // scratch, and ier is put back afterwards.
        const int keep = *ier;
        int scratch = 0;
        // Still 0 when gdvstrt fails, as uaplim has not run by then, so there is nothing to
        // release.
        if (record.pile != 0) finpil(&record.pile, &scratch);
        // The abandoning call is made once: should it fail too, there is nothing left to undo.
        if (started) {
            const int abandon = 2;
            mdmmml(model, value, &record, &abandon, &scratch);
        }
        *ier = keep;
        return f.fail();
    };
    if (gdvstrt(model, ier)) return failed();
    if (uaplim(&record.pile, ier)) return failed();
    const int start = 0, write = 1;
    if (mdmmml(model, value, &record, &start, ier)) return failed();
    // Set only once the starting call has succeeded, so the abandoning call is made for a started
    // write and not for one that failed to start.
    started = true;
    if (mdmmml(model, value, &record, &write, ier)) return failed();
    int scratch = 0;
    // The write has already succeeded, so an error in releasing the pile goes to scratch and does
    // not change the result.
    if (record.pile != 0) finpil(&record.pile, &scratch);
    return f.ok();
}

}  // extern "C"
