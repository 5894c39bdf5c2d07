// The components that belong together, asked of the database through a cursor: all components of
// a complex-object instance, from the tables of all components, and the components a reference
// reaches through the long-field relation.
#include <algorithm>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/internal.h"
#include "qdbfront/select/select.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sel {

namespace {

// Places in the work area: input area, output area, their indicators, the statement text.
constexpr int kInArea = 0, kOutArea = 256, kInds = 448, kText = 512;

// The statement "SELECT $COID, $COMPID FROM owner.view WHERE $COID = ?", and with the father
// "... AND $COMPID_FATHER = ?", at fixed columns with its token list.
constexpr int kKinds[16] = {632, 0, 106, 0, 560, 0, 107, 0, 663, 0, 111, 108, 508, 0, 111, 108};
// Columns count from 1. The text holds the owner padded to 8 characters (28 to 35) and the table
// padded to 18 (37 to 54), so WHERE stays at 56 however short the names are. Change the text and
// these columns together.
constexpr int kStarts[16] = {1, 8, 13, 15, 23, 28, 36, 37, 56, 62, 68, 70, 72, 76, 91, 93};
// The zeros at indexes 5 and 7 are the owner and table lengths, filled in by declare. The first 12
// entries reach the first question mark; the last 4 are the father condition.
constexpr int kLengths[16] = {6, 5, 1, 7, 4, 0, 1, 0, 5, 5, 1, 1, 3, 14, 1, 1};

// What one call keeps about its cursor and labels. A label that is not empty is still bound, and
// leave relies on that to know what it has to drop.
struct Query {
    const char* routine;
    int state = 0;  // 0 no cursor, 2 declared, 1 failed and freed
    int cursno = 0;
    char cursna[18];
    bool failed = false;
    std::string in_label, out_label;  // blank once deleted
    Query(const char* r) : routine(r) { std::memset(cursna, ' ', 18); }
};

// Declares the cursor for the statement on the view; false after the failure.
bool declare(Query& q, std::string_view view, bool father) {
    int code = 0;
    dbgcur(&q.cursno, q.cursna, &code, service(), 18);
    if (code != 0) {
        q.state = 1;
        return false;
    }
    // Names of 8 and 18 characters plus the dot make up the 27 characters that are split below.
    char owner[8], table[18];
    std::memset(owner, ' ', sizeof owner);
    std::memset(table, ' ', sizeof table);
    int lo = 0, lt = 0, sc = 0;
    const int l27 = 27, m8 = 8, m18 = 18;
    const std::string v27 = fixed(view, 27);
    dbspli(v27.data(), &l27, owner, &m8, &lo, table, &m18, &lt, &sc, 27, 8, 18);
    // A view name without its creator cannot be split: no statement can be made of it.
    if (sc != 0) {
        string_failure(service(), q.routine, "DBSPLI", sc);
        return false;
    }
    int lengths[16];
    std::copy(std::begin(kLengths), std::end(kLengths), lengths);
    // The token lengths are the real ones while the text is padded: an owner of 3 characters gets
    // length 3 but still occupies columns 28 to 35.
    lengths[5] = lo;
    lengths[7] = lt;
    // With 12, the father tokens at the end of the tables are left out.
    const int n = father ? 16 : 12;
    dbtkld(&n, kKinds, lengths, kStarts, &code);
    if (code != 0) {
        string_failure(service(), q.routine, "DBTKLD", code);
        return false;
    }
    // The last question mark stands in column 93 with the father and in column 70 without, so 96
    // and 80 characters hold the whole text.
    const int width = father ? 96 : 80;
    const std::string text = fixed("SELECT $COID, $COMPID FROM " + std::string(owner, 8) + "." + std::string(table, 18) +
                                       (father ? " WHERE $COID = ? AND $COMPID_FATHER = ?" : " WHERE $COID = ?"),
                                   std::size_t(width));
    char* t = hr().gstrav + kText;
    std::memcpy(t, text.data(), text.size());
    Varchar vordre(width + 6);
    dbk2vf(vordre.data(), t, &code, vordre.size(), std::size_t(width));
    if (code != 0) {
        if (father) string_failure(service(), q.routine, "DBK2VF", code);
        else report(service(), q.routine, 2070, {"IN A STRING", q.routine, "DBK2VF"});
        return false;
    }
    const int yes = 1;
    dbdecc(&q.cursno, q.cursna, owner, table, &yes, vordre.data(), &code, service(), 18, 8, 18, vordre.size());
    if (code != 0) {
        q.state = 1;
        return false;
    }
    // From here on the cursor exists and must be purged; the callers set the state back to 0 after
    // a purge that worked.
    q.state = 2;
    return true;
}

// Describes the output into its area and points the two columns at their fields.
bool describe(Query& q) {
    // The output label must be bound and its column capacity stored before this runs, since the
    // description arrives through the label.
    int code = 0;
    dbdscr(&q.cursno, q.out_label.data(), &code, service(), 18);
    if (code != 0) return false;
    char* out = hr().gstrav + kOutArea;
    char* inds = hr().gstrav + kInds;
    // Two indicators of four bytes each; the input indicator lies right behind them, at kInds + 8.
    std::memset(inds, 0, 8);
    for (int j = 1; j <= 2; ++j) {
        char* v = sqlvar(out, j);
        // Done after the describe, which fills the entries. A two-column area takes 16 + 2 * 44 =
        // 104 bytes, so the values go to offsets 104 and 112, where the fetch loops read them.
        host::store_be32(v + 4, host::a32(out + 104 + 8 * (j - 1)));
        host::store_be32(v + 8, host::a32(inds + 4 * (j - 1)));
    }
    return true;
}

// After a failing cursor step: the error stays in the service area while the cursor is freed.
void clean_up(Query& q, bool close) {
    q.failed = true;
    int len = 720, e = 0;
    // The close and purge below report into the same service area, so its 720 bytes are saved here
    // and brought back at the end.
    gserrq(reinterpret_cast<const char*>(service()), &len, &e, 720);
    int code = 0;
    // Callers pass close only when a step failed between a successful open and the close; a failed
    // open or a failed close goes straight to the purge.
    if (close) dbclse(&q.cursno, &code, service());
    dbpuge(&q.cursno, &code, service());
    // If the purge fails too, the state keeps its value, normally 2, and leave reports a cursor
    // that is still declared.
    if (code == 0) q.state = 1;
    int got = 0;
    gserrf(&len, reinterpret_cast<char*>(service()), &got, &e, 720);
}

bool register_label(Query& q, std::string& label, const char* name, int offset, int len) {
    // The label is set for the call and emptied again on failure, so leave does not drop a label
    // that was never bound.
    label = fixed(name, 18);
    if (bind_label(label, hr().gstrav + offset, len, service())) return true;
    label.clear();
    q.failed = true;
    return false;
}

bool delete_label(Query& q, std::string& label) {
    // drop_label does not reset the code itself, so an old error would look like a failed
    // deletion.
    service()->dbcod = 0;
    drop_label(label, service());
    if (service()->dbcod != 0) {
        // The label keeps its text here, so leave tries to drop it once more.
        q.failed = true;
        return false;
    }
    label.clear();
    return true;
}

int leave(Query& q, bool traced) {
    // These drops go through statement(), not service(), which is where the failing steps report
    // their error.
    if (!q.in_label.empty()) drop_label(q.in_label, statement());
    if (!q.out_label.empty()) drop_label(q.out_label, statement());
    Gscrev& r = rec().rev;
    // Only ever raised: a declared cursor (2) outranks a freed one (1), and a clean run (0) does
    // not lower what an earlier routine recorded.
    if (q.state > r.stst) r.stst = q.state;
    if (traced) banner(std::string(q.failed ? "SORTIE * " : "SORTIE ") + q.routine);
    return q.failed ? 1 : 0;
}

void start(const char* routine, bool traced) {
    if (traced) banner(std::string("ENTREE ") + routine);
    // Blanks the whole work area, so it has to come before any descriptor or value is placed
    // there.
    std::memset(hr().gstrav, ' ', kWorkLen);
    clear_pending();
}

// The two input values: $COID alone, or $COID and $COMPID_FATHER.
void input_area(bool father) {
    char* in = hr().gstrav + kInArea;
    char* inds = hr().gstrav + kInds + 8;
    std::memset(inds, 0, 4);
    if (!father) {
        // One column needs 16 + 44 = 60 bytes; the value follows at 60, which is why the caller
        // binds 60 + 8 = 68.
        sqlda_head(in, "SQLDA   ", 60, 1, 1);
        sqlda_var(in, 1, 452, 8, in + 60, inds, "$COID");
    } else {
        // Two columns need 104 bytes; the values follow at 104 and 112, which makes the bound
        // length 120.
        sqlda_head(in, "SQLDA   ", 104, 2, 2);
        sqlda_var(in, 1, 452, 8, in + 104, nullptr, "$COID");
        sqlda_var(in, 2, 452, 8, in + 112, nullptr, "$COMPID_FATHER");
    }
}

}  // namespace

}  // namespace qdb::sel

using namespace qdb::sel;
using qdb::Varchar;

extern "C" {

// Goes through the rows of the loaded structure and, for each one whose role is
// VCO_ALL_COMPONENTS, runs its own cursor on that table's view and hands the components found to
// gslisw. The input value is set once and serves all these cursors. The return value tells
// failure, while *rc tells whether rows were found.
int gspsac(const char* id, int* rc, size_t) {
    const bool traced = global_trace() > 0;
    start("GSPSAC", traced);
    *rc = 0;
    Query q("GSPSAC");
    int rows = 0;
    auto done = [&]() {
        const int r = leave(q, traced);
        // Only the row count decides, so a call that fails before its first row also sets 100.
        if (rows == 0) *rc = 100;
        return r;
    };
    if (!register_label(q, q.in_label, "$QLM_GSPSAC_L01", kInArea, 68)) return done();
    input_area(false);
    std::memcpy(hr().gstrav + kInArea + 60, id, 8);
    if (!register_label(q, q.out_label, "$QLM_GSPSAC_L02", kOutArea, 120)) return done();
    // Room for two columns, needed by the describe that follows each declare.
    host::store_be16(hr().gstrav + kOutArea + 12, 2);
    // Holds the last component passed on and is not reset between tables. Only neighbours are
    // compared: A, A, B gives two calls of gslisw, A, B, A gives three.
    char last[8];
    std::memset(last, ' ', 8);
    const int nrows = int(rec().comm.structure.size() / kRowLen);
    for (int row = 1; row <= nrows; ++row) {
        char role[32], table[32];
        int e = 0;
        // Code 10 is let through; other failures end the call.
        if (gsfval("$COR_NAME", role, &row, &e, 9, 32) && e != 10) {
            report(service(), "GSPSAC", 2070, {fmt_i(e, 4), "GSFVAL", "CALLED BY GSPSAC"});
            q.failed = true;
            return done();
        }
        if (std::string_view(role, 32) != fixed("VCO_ALL_COMPONENTS", 32)) continue;
        if (gsfval("$NOMTAB", table, &row, &e, 7, 32) && e != 10) {
            report(service(), "GSPSAC", 2070, {fmt_i(e, 4), "GSFVAL", "CALLED BY GSPSAC"});
            q.failed = true;
            return done();
        }
        Varchar name(30, host::rtrim({table, 32}));
        char obj[32], objsid[8];
        if (gsvuob(name.data(), obj, objsid, &e, name.size(), sizeof obj, 8)) {
            q.failed = true;
            q.state = 1;
            return done();
        }
        if (!declare(q, vc_view(obj), false)) {
            q.failed = true;
            return done();
        }
        if (!describe(q)) {
            clean_up(q, false);
            return done();
        }
        int code = 0;
        const int yes = 1;
        dbopec(&q.cursno, &yes, q.in_label.data(), &code, service(), 18);
        // Code 105 on the open does not count as an error: fetch and close are skipped, the cursor
        // is purged and the next row is taken.
        const bool already = service()->dbcod == 105;
        if (!already && code != 0) {
            clean_up(q, false);
            return done();
        }
        if (!already) {
            const char* out = hr().gstrav + kOutArea + 104;
            for (;;) {
                dbftch(&q.cursno, q.out_label.data(), &code, service(), 18);
                if (code == 100) break;
                if (code != 0) {
                    clean_up(q, true);
                    return done();
                }
                // Counts fetched rows, including repeated components that are not passed on.
                ++rows;
                if (std::memcmp(out + 8, last, 8) != 0) {
                    if (gslisw(out, out + 8, objsid, &e, 8, 8, 8)) {
                        clean_up(q, true);
                        return done();
                    }
                    std::memcpy(last, out + 8, 8);
                }
            }
            dbclse(&q.cursno, &code, service());
            if (code != 0) {
                clean_up(q, false);
                return done();
            }
        }
        // Each table has its own statement, so the cursor is given up before the next declare
        // overwrites its number.
        dbpuge(&q.cursno, &code, service());
        if (code != 0) {
            q.failed = true;
            q.state = 1;
            return done();
        }
        q.state = 0;
    }
    // If the first deletion fails the second is not tried here; leave then drops whatever is still
    // bound.
    if (!delete_label(q, q.in_label) || !delete_label(q, q.out_label)) return done();
    if (routine_trace("GSPSAC") > 2) gslisp("GSPSAC", 6);
    return done();
}

// Reads the reference list from its start and, for each reference of the first instance, asks the
// relation's view for the components whose father is that reference. Each row found is appended to
// the same list. One cursor serves the whole scan and is opened again with new input values for
// each reference.
int gspslf(int* rc) {
    const bool traced = global_trace() > 0;
    start("GSPSLF", traced);
    Query q("GSPSLF");
    char objrel[27], vuerel[27], sysrel[8];
    if (gsvtrl(objrel, vuerel, sysrel, rc, 27, 27, 8)) {
        q.failed = true;
        return leave(q, traced);
    }
    // Ends without failure, and the caller still sees the 2.
    if (*rc == 2) return leave(q, traced);
    *rc = 0;
    if (!register_label(q, q.in_label, "$QLM_GSPSLF_L01", kInArea, 120)) return leave(q, traced);
    input_area(true);
    if (!register_label(q, q.out_label, "$QLM_GSPSLF_L02", kOutArea, 128)) return leave(q, traced);
    host::store_be16(hr().gstrav + kOutArea + 12, 2);
    if (!declare(q, host::rtrim({vuerel, 27}), true)) {
        q.failed = true;
        return leave(q, traced);
    }
    if (!describe(q)) {
        clean_up(q, false);
        return leave(q, traced);
    }
    RefList& list = lists().ixf1;
    list.pos = 0;
    char current[8];
    std::memset(current, ' ', 8);
    char* in = hr().gstrav + kInArea;
    const char* out = hr().gstrav + kOutArea + 104;
    for (;;) {
        char ref[kDescLen];
        int e = 0;
        gsxf1r(ref, &e, kDescLen);
        if (e != 0) break;
        // The first reference read fixes the instance for the whole scan.
        if (std::memcmp(current, "        ", 8) == 0) std::memcpy(current, ref + kCoid, 8);
        // Appended entries carry sysrel, so the scan passes over its own additions and comes to an
        // end. Being tested before the instance, such an entry does not stop the scan either.
        if (std::memcmp(ref + kSid, sysrel, 8) == 0) continue;
        // Stops at the first reference of another instance, so references of one instance must
        // stand together in the list.
        if (std::memcmp(ref + kCoid, current, 8) != 0) break;
        std::memcpy(in + 104, ref + kCoid, 8);
        std::memcpy(in + 112, ref + kCompid, 8);
        int code = 0;
        const int yes = 1;
        dbopec(&q.cursno, &yes, q.in_label.data(), &code, service(), 18);
        // Unlike in gspsac, 105 here ends the whole scan and not just this step; the purge below
        // still runs.
        if (service()->dbcod == 105) break;
        if (code != 0) {
            clean_up(q, false);
            return leave(q, traced);
        }
        for (;;) {
            dbftch(&q.cursno, q.out_label.data(), &code, service(), 18);
            if (code == 100) break;
            if (code != 0) {
                clean_up(q, true);
                return leave(q, traced);
            }
            char added[kDescLen];
            // Starting from a copy keeps the remaining fields of the father's entry; only the
            // identifiers, the table and the system are replaced.
            std::memcpy(added, ref, kDescLen);
            std::memcpy(added + kCoid, out, 8);
            std::memcpy(added + kCompid, out + 8, 8);
            std::memcpy(added + kNomtab, objrel, 27);
            std::memcpy(added + kSid, sysrel, 8);
            const int mode = 1;
            // The reader stays where it is: the list grows at its end.
            if (gsxf1w(added, &mode, &e, kDescLen)) {
                clean_up(q, true);
                return leave(q, traced);
            }
        }
        dbclse(&q.cursno, &code, service());
        if (code != 0) {
            clean_up(q, false);
            return leave(q, traced);
        }
    }
    int code = 0;
    dbpuge(&q.cursno, &code, service());
    if (code != 0) {
        q.failed = true;
        q.state = 1;
        return leave(q, traced);
    }
    q.state = 0;
    // delete_label records a failure in q itself, so the result of the expression is not needed.
    delete_label(q, q.in_label) && delete_label(q, q.out_label);
    return leave(q, traced);
}

}  // extern "C"
