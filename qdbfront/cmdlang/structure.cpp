// The component structure of a component type: one descriptor row per table that stores it, read
// through the host's describe service, extended by the rows of tables a command names, and read
// and written attribute by attribute.
#include <algorithm>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::cmd {

namespace {

using Declare = int(Dbca*);
using Fetch = int(char*, char*, char*, char*, char*, char*, Dbca*, size_t, size_t, size_t, size_t, size_t, size_t);
// The routines ending in 1 serve gstruc, which asks by component type alone; those ending in 2
// serve gsvinf, which also names a table. Both use them in the order declare, open, fetch until
// code 430, close. Declare and close report in the statement area, open and fetch in the service
// area.
const host::Bound<Declare> dbdsc1{"HM115", "DBDSC1"};
const host::Bound<Declare> dbdsc2{"HM115", "DBDSC2"};
const host::Bound<int(const char*, Dbca*, size_t)> dbosc1{"HM115", "DBOSC1"};
const host::Bound<int(const char*, const char*, const char*, Dbca*, size_t, size_t, size_t)> dbosc2{"HM115",
                                                                                                     "DBOSC2"};
// The six texts are two identifiers and a qualifier of 8 bytes, a table and a role of 18, and a
// parameter of 256; make_row joins them into one row.
const host::Bound<Fetch> dbfsc1{"HM115", "DBFSC1"};
const host::Bound<Fetch> dbfsc2{"HM115", "DBFSC2"};
const host::Bound<Declare> dbcsc1{"HM115", "DBCSC1"};
const host::Bound<Declare> dbcsc2{"HM115", "DBCSC2"};

// Place of an attribute in a row. For a VARCHAR, len includes the two prefix bytes, so $VIEWNOM
// with 29 holds 27 characters.
struct Attribute {
    std::string_view name;  // looked up for every call: its length is known beforehand
    int pos;  // 0-based
    int len;
    bool varchar;
};
// The places must agree with make_row and finish_row, and the last one ends at 349 + 8 = 357,
// which is kRowLen. The two bytes at 317 lie between $PARM and $FLAG and belong to no attribute.
constexpr Attribute kAttributes[] = {
    {"$COID", 0, 8, false},       {"$COMPID", 8, 8, false},   {"$NOMTAB", 16, 27, false},
    {"$COR_NAME", 43, 18, false}, {"$PARM", 61, 256, true},   {"$FLAG", 319, 1, false},
    {"$VIEWNOM", 320, 29, true},  {"$GLOBID", 349, 8, false},
};

// The text of a VARCHAR attribute, with the "0 " literal form of a value not yet set.
std::string_view stored_text(const Attribute& a, const char* row) {
    // A negative length counts as an empty text; turned into a size unchanged, it would become
    // huge.
    const int n = qdb::vc_length(row + a.pos, std::size_t(a.len));
    return {row + a.pos + 2, std::size_t(std::max(n, 0))};
}

// Trailing blanks in the name do not matter, otherwise it must match exactly. An unknown name
// gives a null pointer, which the callers have to test before use.
const Attribute* attribute(std::string_view name) {
    const std::string_view n = host::rtrim(name);
    for (const Attribute& a : kAttributes)
        if (n == a.name) return &a;
    return nullptr;
}

// The fixed texts of a row from position 318 on.
void finish_row(char* row) {
    // These bytes are set the same for each row, and gswstr runs this too, so what a caller put
    // there is overwritten. Offset 317 here is position 318 counted from 1.
    std::memcpy(row + 317, "0 ", 2);
    row[319] = '1';
    std::memcpy(row + 320, "0 123456789012345678901234567", 29);
    std::memcpy(row + 349, "$$$$$$$$", 8);
}

// A row from the six fields of the describe service, made in storage of its own that the next
// row replaces: a structure is loaded for every instance.
const char* make_row(const char* id1, const char* id2, const char* qual, const char* table, const char* role,
                     const char* param) {
    // The pointer returned leads here, so the row must be copied before the next call; gstruc does
    // this through gswcm3 and gsvinf through gswstr.
    static char row[kRowLen];
    std::memset(row, ' ', kRowLen);
    std::memcpy(row, id1, 8);
    std::memcpy(row + 8, id2, 8);
    char name[8 + 1 + 18];  // the qualifier without blanks, a dot, the table
    std::size_t n = 0;
    // Blanks are dropped wherever they stand in the qualifier. "AB" padded to 8 with table "T1"
    // becomes "AB.T1". At most 8 + 1 + 18 = 27 characters result, just the width of $NOMTAB.
    for (char c : std::string_view(qual, 8))
        if (c != ' ') name[n++] = c;
    name[n++] = '.';
    const std::string_view t(table, qdb::significant(table, 18));
    std::memcpy(name + n, t.data(), t.size());
    put_fixed(row + 16, 27, {name, n + t.size()});
    std::memcpy(row + 43, role, 18);
    vc_put(row + 61, 256, {param, qdb::significant(param, 256)});
    finish_row(row);
    return row;
}

// The count is not stored but follows from the size, so whatever is appended must be exactly
// kRowLen bytes long.
int rows() { return int(rec().comm.structure.size() / kRowLen); }
// Ranks start at 1 and are not checked here. Appending a row may move the storage, so a pointer
// from this function must not be kept across gswcm3.
char* row_at(int rank) { return rec().comm.structure.data() + std::size_t(rank - 1) * kRowLen; }

// Compares the attribute of a row with VAL as the attribute's kind asks.
bool matches(const Attribute& a, const char* row, std::string_view val) {
    // A VARCHAR matches when it begins with val: "A.T" finds "A.T1" too, and a blank val matches
    // whatever is stored. Fixed attributes are compared over the shorter of the two lengths with
    // blanks counting, so a val padded to full width asks for equality, while an unpadded one
    // matches by its beginning.
    if (a.varchar) {
        const std::string_view v = host::rtrim(val);
        const std::string_view stored = stored_text(a, row);
        return stored.size() >= v.size() && stored.substr(0, v.size()) == v;
    }
    const std::size_t n = std::min<std::size_t>(std::size_t(a.len), val.size());
    return std::memcmp(row + a.pos, val.data(), n) == 0;
}

// Clearing structure_held is what makes gsfstr load again, since it does not look at the cache key
// alone.
void release() {
    Gscomm& c = rec().comm;
    c.structure.clear();  // its storage kept for the next instance's structure
    c.structure_held = false;
}

}  // namespace

// Made on the first call and shared by all callers, so what gsfstr records here is seen by the
// next call.
Gscvet& cache() noexcept {
    static Gscvet v;
    return v;
}

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;

extern "C" {

// Gives the offset from 0 and the length of an attribute, prefix included for a VARCHAR. An
// unknown name is told by code 6 alone, as the return value stays 0.
int gsofat(const char* att, int* pos, int* len, int* code, size_t att_len) {
    const Attribute* a = attribute({att, att_len});
    if (!a) return *pos = *len = 0, *code = 6, 0;
    *pos = a->pos;
    *len = a->len;
    *code = 0;
    return 0;
}

// Reads an attribute of the row with the given rank. The codes in ier are 6 for an unknown
// attribute, 2 for a rank outside 1 to rows(), and 10 for a value that was cut; with 10 the part
// that fits has still been delivered.
int gsfval(const char* att, char* val, const int* rank, int* ier, size_t att_len, size_t val_len) {
    *ier = 0;
    host::CharOut out(val, val_len);
    const Attribute* a = attribute({att, att_len});
    if (!a) return *ier = 6, 1;
    if (*rank < 1 || *rank > rows()) return *ier = 2, 1;
    const char* row = row_at(*rank);
    const std::string_view v = a->varchar ? stored_text(*a, row) : std::string_view(row + a->pos, std::size_t(a->len));
    const std::size_t room = std::min<std::size_t>(val_len, 256);
    out.clear();
    std::memcpy(val, v.data(), std::min(room, v.size()));
    // Trailing blanks do not count: "A.T" from the 27 bytes of $NOMTAB fits a buffer of 10 without
    // ier 10.
    if (host::rtrim(v).size() > room) return *ier = 10, 1;
    return 0;
}

// Writes an attribute in place with the same codes as gsfval. Code 10 comes after the write, so
// the row has already been changed when a value proves too long.
int gswval(const char* att, const char* val, const int* rank, int* ier, size_t att_len, size_t val_len) {
    *ier = 0;
    const Attribute* a = attribute({att, att_len});
    if (!a) return *ier = 6, 1;
    if (*rank < 1 || *rank > rows()) return *ier = 2, 1;
    char* row = row_at(*rank);
    const std::string_view v(val, val_len);
    if (a->varchar) {
        const std::string_view t = host::rtrim(v);
        vc_put(row + a->pos, std::size_t(a->len), t);
        // The limit leaves out the prefix: 254 characters for $PARM, 27 for $VIEWNOM.
        if (int(t.size()) > a->len - 2) return *ier = 10, 1;
    } else {
        put_fixed(row + a->pos, std::size_t(a->len), v.substr(0, std::size_t(a->len)));
        if (host::rtrim(v).size() > std::size_t(a->len)) return *ier = 10, 1;
    }
    return 0;
}

// Finds the first row, in the order they were loaded, whose attribute matches as matches()
// decides. Without one, rank stays 0 and ier is 2.
int gsfira(const char* att, const char* val, int* rank, int* ier, size_t att_len, size_t val_len) {
    *ier = 0;
    *rank = 0;
    const Attribute* a = attribute({att, att_len});
    if (!a) return *ier = 6, 1;
    for (int r = 1; r <= rows(); ++r)
        if (matches(*a, row_at(r), {val, val_len})) return *rank = r, 0;
    return *ier = 2, 1;
}

// Both conditions must hold in the same row. An unknown first attribute gives ier 6 and an unknown
// second one 8, so the caller can tell them apart.
int gsfr2a(const char* att1, const char* val1, const char* att2, const char* val2, int* rank, int* ier,
           size_t att1_len, size_t val1_len, size_t att2_len, size_t val2_len) {
    *ier = 0;
    *rank = 0;
    const Attribute* a = attribute({att1, att1_len});
    if (!a) return *ier = 6, 1;
    const Attribute* b = attribute({att2, att2_len});
    if (!b) return *ier = 8, 1;
    for (int r = 1; r <= rows(); ++r)
        if (matches(*a, row_at(r), {val1, val1_len}) && matches(*b, row_at(r), {val2, val2_len}))
            return *rank = r, 0;
    return *ier = 2, 1;
}

// Appends without looking for duplicates, which is gswstr's task. The length passed is ignored:
// row must point to kRowLen readable bytes.
int gswcm3(const char* row, int* ier, size_t) {
    *ier = 0;
    Gscomm& c = rec().comm;
    c.structure.insert(c.structure.end(), row, row + kRowLen);
    c.structure_held = true;
    return 0;
}

// Adds a row only if its component is not there yet, and needs a structure that is already held. A
// duplicate gives ier 2 but return code 0, so gsvinf, which tests the return code, simply goes on.
int gswstr(const char* row, int* ier, size_t row_len) {
    *ier = 0;
    std::string r(kRowLen, ' ');
    std::memcpy(r.data(), row, std::min<size_t>(row_len, kRowLen));
    finish_row(r.data());
    if (!rec().comm.structure_held) {
        report(service(), "GSWSTR", 1, {"STRUCTURE NOT ALLOCATED BEFORE THIS CALL"});
        *ier = service()->dbcod;
        return 1;
    }
    // The first 16 bytes are $COID and $COMPID; rows that agree in these count as the same even
    // when table or role differ.
    for (int k = 1; k <= rows(); ++k)
        if (std::memcmp(row_at(k), r.data(), 16) == 0) {
            *ier = 2;
            service()->dbcod = 0;
            return 0;
        }
    gswcm3(r.data(), ier, kRowLen);
    service()->dbcod = 0;
    return 0;
}

// Loads the structure of a component type in place of the one held. Status is 0 when rows were
// loaded and 1 when the type has none; from 2 on it is an error code, the structure is released
// and the call returns 1.
int gstruc(const char* cxnmid, int* ier, int* status, size_t) {
    *status = 0;
    const int level = routine_trace("GSTRUC");
    char xcoid[19];
    dbchhx(cxnmid, xcoid, 8, 19);
    if (level > 1) trace_line("GSTRUC  CXNMID =" + std::string(cxnmid, 8));
    if (level > 2) trace_line(" GSTRUC XCOID =" + std::string(xcoid, 19));
    // gswcm3 only appends, so the old rows must go first or they would mix with those of the new
    // type.
    release();
    start_session();
    statement()->dbcod = 0;
    dbdsc1(statement());
    service()->dbcod = 0;
    dbosc1(cxnmid, service(), 8);
    bool opened = service()->dbcod == 0;
    if (!opened) *status = service()->dbcod;
    // Set before the first row, so a type without rows leaves an empty structure that is held and
    // that gswstr can still add to.
    rec().comm.structure_held = true;
    while (opened && *status == 0) {
        char id1[8], id2[8], q[8], t[18], r[18], p[256];
        service()->dbcod = 0;
        dbfsc1(id1, id2, q, t, r, p, service(), 8, 8, 8, 18, 18, 256);
        // Code 430 is the normal end of the rows and must not reach status as an error.
        if (service()->dbcod == 430) break;
        if (service()->dbcod != 0) {
            *status = service()->dbcod;
            break;
        }
        const char* row = make_row(id1, id2, q, t, r, p);
        if (level > 2) {
            const int n = int(kRowLen);
            shexf(row, &n);
        }
        gswcm3(row, ier, kRowLen);
    }
    // Closes after a failed fetch as well, but not when the open itself failed.
    if (opened) {
        statement()->dbcod = 0;
        dbcsc1(statement());
        if (statement()->dbcod != 0) {
            *ier = 2;
            // An error from the fetch is kept; the close's own error counts only when nothing
            // failed before it.
            if (*status == 0) {
                copy_area(service(), statement());
                *status = service()->dbcod;
            }
        }
    }
    // Reported only when the load went through, so that a failure is not taken for a type without
    // rows.
    if (*status == 0 && rows() == 0) {
        report(service(), "GSTRUC", 907, {std::string_view(cxnmid, 8), std::string_view(xcoid, 19)});
        *ier = 1;
        *status = 1;
    }
    // Drops the rows read before the error, so that a partial structure is not used.
    if (*status >= 2) {
        release();
        if (*ier == 0) *ier = 1;
        return 1;
    }
    return 0;
}

// Makes sure the structure of the current component type is loaded and answers 'Y' for loaded, 'N'
// for no rows, 'P' for another outcome. A structure still held for the same type is used again
// without calling the describe service.
int gsfstr(char* result, size_t) {
    Gscvet& v = cache();
    const char* type = rec().comm.cdescr + 8;
    if (rec().comm.structure_held && std::memcmp(v.key, type, 8) == 0) {
        *result = 'Y';
    } else {
        release();
        int status = 0;
        gstruc(type, &rec().rev.stst, &status, 8);
        *result = status == 0 ? 'Y' : status == 1 ? 'N' : 'P';
        // Only a load that answered 'Y' records its type for later calls.
        if (*result == 'Y') std::memcpy(v.key, type, 8);
        else std::memset(v.key, 0, 8);
    }
    v.result = *result;
    return 0;
}

// Adds the rows of one table to the structure held. ier is 1 when the service has no row for it, 2
// for an error in the name or in a service call and 3 when a row could not be added; only 2 and 3
// make the call return 1.
int gsvinf(const char* cxnmid, const char* table, int* ier, size_t, size_t table_len) {
    *ier = 0;
    clear_pending();
    std::memset(static_cast<void*>(statement()), ' ', sizeof(qdb::Dbca));
    // Must follow the fill: the blanks would otherwise stand as a code other than 0.
    statement()->dbcod = 0;
    service()->dbcod = 0;
    char before[8], after[18];
    int blen = 0, alen = 0, code = 0, len = qdb::vc_prefix(table);
    const int bmax = 8, amax = 18;
    // The length is tested first, so dbspli is not called with a prefix that is negative or longer
    // than the buffer.
    if (len < 0 || len > qdb::vc_capacity(table_len) ||
        dbspli(table + 2, &len, before, &bmax, &blen, after, &amax, &alen, &code, std::size_t(std::max(len, 0)), 8, 18)) {
        report(service(), "GSVINF", 2070, {"DBSPLI"});
        return *ier = 2, 1;
    }
    start_session();
    dbdsc2(statement());
    // Code -517 is let through like 0.
    if (statement()->dbcod != 0 && statement()->dbcod != -517) {
        copy_area(service(), statement());
        return *ier = 2, 1;
    }
    dbosc2(cxnmid, before, after, service(), 8, 8, 18);
    if (service()->dbcod != 0) return *ier = 2, 1;
    int fetched = 0;
    for (;;) {
        char id1[8], id2[8], q[8], t[18], r[18], p[256];
        service()->dbcod = 0;
        dbfsc2(id1, id2, q, t, r, p, service(), 8, 8, 8, 18, 18, 256);
        if (service()->dbcod == 430) break;
        if (service()->dbcod != 0) {
            *ier = 2;
            break;
        }
        // Counts rows that are already in the structure too, so ier 1 means that the service
        // returned none, not that nothing was added.
        ++fetched;
        const char* row = make_row(id1, id2, q, t, r, p);
        int e = 0;
        if (gswstr(row, &e, kRowLen)) {
            *ier = 3;
            break;
        }
    }
    if (fetched == 0 && *ier == 0) {
        *ier = 1;
        // Replaces the 430 that ended the loop, so that finding no row does not look like an
        // error.
        service()->dbcod = 0;
    }
    statement()->dbcod = 0;
    dbcsc2(statement());
    if (statement()->dbcod != 0) {
        if (*ier == 0) *ier = 2;
        keep_first(service(), statement());
    }
    return *ier >= 2 ? 1 : 0;
}

// Gives the component type that belongs to a table named "owner.table". A type buffer shorter than
// 8 is filled as far as it goes, a longer one keeps blanks behind.
int gstrid(const char* table, char* type, int* ier, size_t table_len, size_t type_len) {
    *ier = 0;
    std::memset(type, ' ', type_len);
    const int len = qdb::vc_prefix(table);
    // A prefix that cannot be right becomes an empty name, which then fails for lack of a dot with
    // ier 3.
    const std::string_view t = len < 0 || len > qdb::vc_capacity(table_len) ? std::string_view{}
                                                                             : std::string_view(table + 2, std::size_t(len));
    const std::size_t dot = t.find('.');
    if (dot == std::string_view::npos) {
        report(service(), "GSTRID", 2072, {t});
        return *ier = 3, 1;
    }
    // Splits at the first dot, so "A.T" gives "A" and "T", and keeps at most 8 and 18 characters.
    // The lengths 10 and 20 in the call below are these plus the prefix.
    qdb::Varchar owner(8, t.substr(0, std::min<std::size_t>(dot, 8))),
        name(18, t.substr(dot + 1, std::min<std::size_t>(t.size() - dot - 1, 18)));
    char coid[8], compid[8];
    int found = 0;
    service()->dbcod = 0;
    dbtypp(owner.data(), name.data(), coid, compid, &found, service(), 10, 20, 8, 8, 0);
    if (service()->dbcod != 0) return *ier = service()->dbcod, 1;
    if (!found) {
        report(service(), "GSTRID", 905, {t});
        return *ier = 1, 1;
    }
    std::memcpy(type, coid, std::min<size_t>(type_len, 8));
    return 0;
}

// For a row with role VCO_ALL_COMPONENTS, gives its table and parameter, and sets flag to 1 if the
// table named by the parameter has a row with role LF_RELATION. Another role gives ier 2 with
// return code 0, and table and parm stay blank.
int gsnvac(const int* rank, char* table, char* parm, int* flag, int* ier, size_t table_len, size_t parm_len) {
    *ier = 0;
    *flag = 0;
    std::memset(table, ' ', table_len);
    std::memset(parm, ' ', parm_len);
    char role[18];
    int e = 0;
    // Takes e by reference, so the report shows the code of the step that has just failed.
    auto soft = [&](const char* routine, const char* step, std::string_view value) {
        report(detail(), "GSNVAC", 2999, {routine, step, value, i6(*rank), i6(e)});
        *ier = detail()->dbcod;
        return 1;
    };
    // Code 10 is tolerated because gsfval has still delivered the part that fits.
    if (gsfval("$COR_NAME", role, rank, &e, 9, 18) && e != 10) return soft("PB SOFT GSFVAL", "1", {role, 18});
    if (std::string_view(role, 18) != qdb::fixed("VCO_ALL_COMPONENTS", 18)) return *ier = 2, 0;
    if (gsfval("$NOMTAB", table, rank, &e, 7, table_len) && e != 10) return soft("PB SOFT GSFVAL", "2", {table, table_len});
    if (gsfval("$PARM", parm, rank, &e, 5, parm_len) && e != 10) return soft("PB SOFT GSFVAL", "3", {parm, parm_len});
    int r = 0;
    // Padded to 18 so that the role must be equal; unpadded, longer roles that begin alike would
    // match as well.
    const std::string lf = qdb::fixed("LF_RELATION", 18);
    if (gsfr2a("$NOMTAB", parm, "$COR_NAME", lf.data(), &r, &e, 7, parm_len, 9, 18)) {
        // Code 2 only says that no such row exists, which is a valid answer with flag 0.
        if (e != 2) return soft("PB SOFT GSFR2A", "2", {parm, parm_len});
        return 0;
    }
    *flag = 1;
    return 0;
}

}  // extern "C"
