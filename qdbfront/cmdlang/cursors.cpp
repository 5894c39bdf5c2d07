// Cursor and descriptor services of the modification commands: a cursor over the components of
// the current instance in one table, its rows, the descriptor of the columns a record carries, a
// column taken out of a descriptor, the delete-view check, and the print of the command's options.
#include <algorithm>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"

namespace qdb::cmd {

namespace {

// A descriptor area is a head of 16 bytes followed by entries of 44, so one column takes 60 bytes
// and three take 148.
constexpr int kHead = 16, kEntry = 44;

// Entries count from 1: entry 1 starts at byte 16, entry 3 at 16 + 2 * 44 = 104.
const char* column_entry(const char* da, int i) { return da + kHead + kEntry * (i - 1); }
// The length halfword at byte 12 of the entry is clamped to 0..30. The name field runs from byte
// 14 to the entry's end at 44, so a bad length cannot carry the view into the next entry.
std::string_view column_name(const char* e) {
    const int n = std::clamp<int>(std::int16_t(host::load_be16(e + 12)), 0, 30);
    return {e + 14, std::size_t(n)};
}

// The head and the entries in use of a descriptor area, in hexadecimal.
void dump(const char* da, int entries) {
    // The clamp to 256 bounds the bytes printed when the count in the area is wrong; a negative
    // count prints the head alone.
    const int len = kHead + kEntry * std::clamp(entries, 0, 256);
    shexf(da, &len);
}

// The failure is copied to the detail area and its code handed out through `ier`. The 0 returned
// is the callers' own function result, so a caller has to test `ier` and not the return value.
int give_up(int* ier) {
    copy_area(detail(), service());
    *ier = detail()->dbcod;
    return 0;
}

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;

extern "C" {

// Answers through `ier`: 0 open, 2 already open, 14 when the name or the statement's tokens are
// refused, otherwise the code of the step that failed. The steps build on one another: declare,
// bind the label to the area, describe into it, open.
int gscois(const char* tabnam, const int* cursor, const char* curnam, const char* label, char* area, int* ier,
           size_t tabnam_len, size_t curnam_len, size_t label_len, size_t area_len) {
    const int level = routine_trace("GSCOIS");
    if (level > 1) trace_line(" ENTREE DANS GSCOIS ");
    std::memset(area, ' ', area_len);
    // The area is the descriptor of the one column described.
    std::memcpy(area, "SQLDA   ", 8);
    // The head states its size as 60 bytes, room for one column and no column in use yet; the
    // describe step comes after this.
    host::store_be32(area + 8, std::uint32_t(kHead + kEntry));
    host::store_be16(area + 12, 1);
    host::store_be16(area + 14, 0);
    *ier = 0;
    // The comma expression stores 2 in `ier` and returns 0, a form used throughout these routines.
    auto open_already = [&]() {
        if (level > 0) trace_line("GSCOIS: WARNING  COROUTINE OPEN");
        return *ier = 2, 0;
    };
    char hex[19];
    dbchhx(rec().comm.cdescr + 16, hex, 8, 19);
    char owner[8], table[18];
    int olen = 0, tlen = 0, code = 0;
    // The name without trailing blanks is cut at 27 characters: 8 of owner, the dot and 18 of
    // table.
    const int len = int(std::min<size_t>(host::rtrim({tabnam, tabnam_len}).size(), 27)), omax = 8, tmax = 18;
    dbspli(tabnam, &len, owner, &omax, &olen, table, &tmax, &tlen, &code, tabnam_len, 8, 18);
    // The three tables describe the ten tokens of the statement built below by kind, length and
    // 1-based start: `SELECT` at 1, `$COMPID` at 8, `FROM` at 16, owner at 21, dot at 29, table at
    // 30, `WHERE` at 49, and the identifier at 63. Owner and table take their full widths in the
    // text, which keeps the later starts constant. A change to the text needs the same change
    // here.
    static constexpr int kKinds[10] = {632, 0, 560, 0, 107, 0, 663, 0, 111, 3};
    static constexpr int kStarts[10] = {1, 8, 16, 21, 29, 30, 49, 55, 61, 63};
    const int lengths[10] = {6, 7, 4, olen, 1, tlen, 5, 5, 1, 19};
    const int ten = 10;
    if (code == 0) dbtkld(&ten, kKinds, lengths, kStarts, &code);
    if (code != 0) {
        string_failure(detail(), "GSCOIS", "DBC2VF", code);
        return *ier = 14, 0;
    }
    std::string text = "SELECT $COMPID FROM " + std::string(owner, 8) + "." + std::string(table, 18) +
                       " WHERE $COID = " + std::string(hex, 19);
    // The text is 81 characters long and is filled with blanks to 100, the size copied into
    // `cordre`.
    text.resize(100, ' ');
    std::memcpy(rec().comm.cordre, text.data(), text.size());
    qdb::Varchar stmt(8190, text);
    const int yes = 1;
    int rc = 0;
    // A cursor still open keeps its statement (a new declare would be refused): the same warning
    // as its second open, and the first stays as it is.
    int number = 0, found = 0;
    char state = ' ', optype = ' ';
    const std::string name18 = fixed({curnam, curnam_len}, 18);
    dbgetc("GSCOIS  ", name18.data(), &number, &found, &state, &optype, 8, 18);
    if (found && number == *cursor && state == 'O') return open_already();
    service()->dbcod = 0;
    dbdecc(cursor, curnam, owner, table, &yes, stmt.data(), &rc, service(), curnam_len, 8, 18, stmt.size());
    // Nothing is bound and the declare itself failed, so this way out skips the closing done by
    // `undo`.
    if (rc != 0 || service()->dbcod != 0) return give_up(ier);
    bool bound = false;
    // The failure is saved first, then cursor and label are released into a spare area, so that a
    // code from the cleanup cannot replace the one being reported. The label is released only once
    // `bound` is set.
    auto undo = [&]() {
        give_up(ier);
        qdb::Dbca spare{};
        int c = 0;
        dbclse(cursor, &c, &spare);
        if (bound) dblabd(label, &spare, label_len);
        if (level > 1) trace_line("GSCOIS : SORTIE IRETCO= " + i11(*ier));
        return 0;
    };
    const int alen = int(std::min<size_t>(area_len, 60));
    dblabw(label, area, &alen, service(), label_len);
    if (service()->dbcod != 0) {
        if (level > 0) trace_line(" GSCOIS : PB DBLABW ");
        return undo();
    }
    bound = true;
    dbdscr(cursor, label, &rc, service(), label_len);
    if (rc != 0 || service()->dbcod != 0) {
        if (level > 0) {
            trace_line(" GSCOIS : PB DESCRIBE ");
            trace_line(" SQLDA APRES DESCRIBE ");
        }
        return undo();
    }
    const int no_input = 0;
    dbopcc(cursor, &no_input, label, &rc, service(), label_len);
    if (service()->dbcod == 105) return open_already();
    if (rc != 0 || service()->dbcod != 0) {
        if (level > 0) trace_line(" GSCOIS : PB OPEN ");
        return undo();
    }
    if (level > 1) trace_line("GSCOIS : SORTIE IRETCO= " + i11(*ier));
    return 0;
}

// The row lands in the buffers whose addresses the caller has put in the descriptor under `label`.
// Answers 0 for a row, 1 at the end, otherwise the error code.
int gselcp(const int* cursor, const char* label, const void*, const void*, int* ier, size_t label_len) {
    const int level = routine_trace("GSELCP");
    if (level > 1) trace_line(" ENTREE DANS GSELCP ");
    *ier = 0;
    int rc = 0;
    service()->dbcod = 0;
    dbftch(cursor, label, &rc, service(), label_len);
    // The end of the rows may show as code 430 in the area or as a return code of 100; either one
    // gives 1.
    if (service()->dbcod == 430 || rc == 100) {
        if (level > 1) trace_line("GSELCP FIN DE COI");
        *ier = 1;
    } else if (service()->dbcod != 0) {
        if (level > 0) trace_line("GSELCP PBAPI =" + i11(service()->dbcod));
        give_up(ier);
    }
    if (level > 1) trace_line("GSELCP IRETCO =" + i11(*ier));
    return 0;
}

// The entries are taken from `sqlda1` but in the order of `sqlda2`, matched by name. With A, B in
// the first and B, C, A in the second, the result is B, A. It never has more entries than
// `sqlda2`, so `sqlda3` needs room for that many.
int gsqlda(const char* sqlda1, const char* sqlda2, char* sqlda3, int* ier) {
    const bool traced = global_trace() > 0;
    if (traced) trace_line(" GSQLDA: DEBUT");
    *ier = 0;
    std::memcpy(sqlda3, "SQLDA   ", 8);
    const int n1 = sqld(sqlda1), n2 = sqld(sqlda2);
    if (traced) {
        trace_line("                SQLD1 =" + i11(n1));
        trace_line("                SQLD2 =" + i11(n2));
    }
    if (global_trace() > 1) {
        dump(sqlda1, n1);
        dump(sqlda2, n2);
    }
    int n3 = 0;
    for (int j = 1; j <= n2; ++j) {
        const char* e2 = column_entry(sqlda2, j);
        int found = 0;
        // The whole field of 30 bytes is compared, without regard to the length halfword, so both
        // descriptors must pad their names alike. The first match ends the search.
        for (int i = 1; i <= n1 && !found; ++i)
            if (std::memcmp(column_entry(sqlda1, i) + 14, e2 + 14, 30) == 0) found = i;
        if (found) {
            ++n3;
            std::memmove(sqlda3 + kHead + kEntry * (n3 - 1), column_entry(sqlda1, found), kEntry);
        } else if (std::int16_t(host::load_be16(e2)) % 2 == 0) {
            // An even type number marks a column that takes no null, so it may not be left out.
            // The loop goes on, and the remaining columns are still collected.
            if (traced) trace_line("* GSQLDA: 8770, CNMAT2 NULL NOT ALLOWED = -" + std::string(e2 + 14, 30));
            *ier = 8770;
        }
    }
    // With no column in common the answer becomes 8760, even where 8770 was set above.
    if (n3 == 0) {
        if (traced) trace_line(" GSQLDA: 8760, SQLD3  = " + i11(n3));
        *ier = 8760;
    }
    // Capacity and columns in use are both set to the entries kept, and the size follows from
    // them: two columns give 2 * 44 + 16 = 104.
    host::store_be16(sqlda3 + 12, std::uint16_t(n3));
    host::store_be16(sqlda3 + 14, std::uint16_t(n3));
    host::store_be32(sqlda3 + 8, std::uint32_t(kEntry * n3 + kHead));
    if (traced) {
        trace_line(" GSQLDA: FIN, IRETCO = " + i11(*ier));
        trace_line(" SQLDA3 = ");
    }
    if (global_trace() > 1) dump(sqlda3, n3);
    return 0;
}

// Only the first ten characters of `name` count, padded with blanks. A column whose own name is
// longer than ten never matches, even if it begins the same way. `ier` is 1 when no column was
// removed.
int gsratt(const char* name, char* sqlda, int* ier, size_t name_len) {
    *ier = 0;
    const std::string n = fixed({name, std::min<size_t>(name_len, 10)}, 10);
    const int d = std::clamp(sqld(sqlda), 0, 256);
    for (int i = 1; i <= d; ++i) {
        if (fixed(column_name(column_entry(sqlda, i)), 10) != n || column_name(column_entry(sqlda, i)).size() > 10) continue;
        char* e = sqlda + kHead + kEntry * (i - 1);
        // The entries behind the removed one move down by one place: with 5 columns and the second
        // removed, 3 * 44 = 132 bytes move. The ranges overlap, hence `memmove`; for the last
        // column the length is 0.
        std::memmove(e, e + kEntry, std::size_t(kEntry * (d - i)));
        host::store_be16(sqlda + 12, std::uint16_t(std::int16_t(host::load_be16(sqlda + 12)) - 1));
        host::store_be16(sqlda + 14, std::uint16_t(d - 1));
        return 0;
    }
    return *ier = 1, 0;
}

// Code 0 of the view check becomes OK, 6 becomes PV and any other NC. Either refusal also sets
// `stst` to 1, which `gspcom` puts back to 0 when its policy is to go on with the next instance.
// The verdict is kept in the cache as well.
int gscomv(char* verdict, size_t verdict_len) {
    const int level = routine_trace("GSCOMV");
    if (level > 1) trace_line(" ENTREE GSCOMV ");
    int code = 0;
    gsveri("$VD_", &code, 4);
    const char* v = code == 0 ? "OK" : code == 6 ? "PV" : "NC";
    if (code != 0) rec().rev.stst = 1;
    std::memcpy(verdict, v, std::min<size_t>(2, verdict_len));
    std::memcpy(cache().view_check, v, 2);
    if (level > 1) trace_line(" GSCOMV =" + std::string(v));
    return 0;
}

int gspccr() {
    const Gsccxt& c = rec().cxt;
    qdb::write_unit(6, " ***************************  ");
    qdb::write_unit(6, " GSPCCR DUMP COMMUN CONTEXTE  ");
    qdb::write_unit(6, " ***************************  ");
    qdb::write_unit(6, " NOMBRE DE COROUTINES UTILES: " + i11(c.nopt));
    qdb::write_unit(6, " ****************************  ");
    // The heading shows the count as stored, while the list stops after 14 entries.
    for (int i = 0; i < std::min(c.nopt, 14); ++i) {
        qdb::write_unit(6, "");
        qdb::write_unit(6, "  COROUTINE: " + std::string(c.name[i], 35) + "(   " + std::string(c.value[i], 14) + " )");
    }
    qdb::write_unit(6, " **************************** ");
    return 0;
}

}  // extern "C"
