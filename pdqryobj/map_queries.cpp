// Single values of the mapping tables: the host attribute text of a column through the keyword
// and project maps, the file and member of a stored model, and the type code of a detail. The
// keys go to the layer as host variables, never into the statement texts.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/fixed_views.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::Buffer, pdqry::drop, pdqry::head, pdqry::label, pdqry::entry;
using pdsql::ErrorPair;

constexpr int kModelNotFound = 30381;
constexpr std::size_t kNameMapQueries = 27, kShort = 18, kKeyword = 16, kFile = 254, kMember = 80;
using pdsql::width::kId;
// Padded with blanks to the full 27 characters, because dmccev gets its length separately as
// kNameMapQueries; the assertion below leaves the terminating null out of the count.
constexpr char kProject[] = "VELKA.PROJECT              ";
static_assert(sizeof kProject - 1 == 27);

// What the layer reads and fills: in host storage, since it is handed the addresses.
struct WorkMapQueries {
    alignas(8) unsigned char sqlda3[qdb::sqlda_size(2)];
    alignas(8) unsigned char sqlda4[qdb::sqlda_size(1)];
    alignas(8) unsigned char sqlda5[qdb::sqlda_size(3)];
    char coname[kNameMapQueries], compname[kShort], column[kShort];
    char coid[kId], compid[kId];
    host::be_i16 kwd_type, prj_type;
    host::be_i32 attribute;
    char file[kFile], member[kMember];
    char type[1];
    // One indicator serves the keys and the fetched columns alike, so a null column can leave it
    // set; it has to be zero again before the next OPEN, or the keys would go out as nulls.
    host::be_i16 indicator;
};
// Allocated and zeroed on first use, then kept. The three entry points share this one block, so a
// value left by one call is still there in the next until it is overwritten.
WorkMapQueries& workMapQueries() {
    static WorkMapQueries* w = [] {
        const host::A32 a = host::arena_alloc(sizeof(WorkMapQueries));
        if (a == 0) host::trap("pdqryobj: no host storage for the map queries");
        return new (host::ptr(a)) WorkMapQueries{};
    }();
    return *w;
}

// A statement written as lines of 66 characters, the last one not padded.
std::string lines(std::initializer_list<std::string_view> parts) {
    std::string s;
    std::size_t i = 0;
    for (std::string_view p : parts) {
        s += p;
        // Pads, or cuts, so that the next part starts at a multiple of 66: with three parts the
        // second begins at offset 66 and the third at 132. A part before the last that is longer
        // than 66 characters would lose its tail.
        if (++i < parts.size()) s.resize(66 * i, ' ');
    }
    return s;
}

// The text is put into the one shared statement area before it runs, so it replaces the previous
// statement there. Callers take 1 as an error, reported in p, and 2 from a FETCH as no row.
int runMapQueries(std::string_view text, ErrorPair& p) {
    return Buffer(pdsql::areas().dmcord, pdsql::kStatementLen).put(1, text).run(p);
}

// The attribute text of the map type: false (FOUND) for a type without an attribute service.
int attribute_text(int type, const int* attribute, char* keyword, int* ier, bool* served) {
    int w1 = 0, w2 = 0, w3 = 0;
    char field[8], text[70];
    *served = true;
    switch (type) {
        case 1: return giratd(attribute, &w1, &w2, &w3, keyword, text, ier, kKeyword, sizeof text);
        case 2: return giratn(attribute, &w1, &w2, field, keyword, text, ier, sizeof field, kKeyword, sizeof text);
        case 3: return girata(attribute, &w1, &w2, keyword, text, ier, kKeyword, sizeof text);
        case 4: return giratb(attribute, &w1, &w2, keyword, text, ier, kKeyword, sizeof text);
        // Type 0, which a null type leaves, ends here: the call succeeds with served false, so the
        // caller reports not found and no error.
        default: *served = false; return 0;
    }
}

}  // namespace

extern "C" {

// Two reads with the same three keys: the keyword map gives a type, the project map an attribute
// and a type. The text is looked up when both rows exist and their types agree. A missing row or a
// mismatch is no error: the result is 0 with found left at 0.
int dmevkw(const char* coname, const char* compname, const char* column, char* kwtext, char* found, void* dbca,
           int* ier, std::size_t coname_len, std::size_t compname_len, std::size_t column_len,
           std::size_t kwtext_len) {
    pdsql::Areas& a = pdsql::areas();
    ErrorPair& p = pdsql::pair(dbca);
    WorkMapQueries& w = workMapQueries();
    *ier = 0;
    // Blanked first, so that the caller sees blanks whenever found stays 0, after a failure as
    // well.
    host::pad(kwtext, kwtext_len);
    *found = 0;
    w.indicator = 0;
    const int one = 1;
    if (dmccev(&one, kProject, ier, kNameMapQueries)) return 1;
    // CLOSE and PURGE report into dmcer1 and dmcrev into scratch, so the code already in ier is
    // kept. Their results are ignored, since the cursor may not have been declared or opened when
    // this runs.
    const auto cleanup = [&] {
        runMapQueries("CLOSE CURS3", a.dmcer1);
        runMapQueries("PURGE CURS3", a.dmcer1);
        drop("SQLDIN", p);
        drop("SQLDOUT", p);
        int scratch = 0;
        dmcrev(&one, &scratch);
        return 1;
    };
    const auto failed = [&] {
        // dmbver has to get the pair as the failing statement left it, so it comes before cleanup,
        // whose drop calls are handed the same pair.
        dmbver(&p, ier);
        return cleanup();
    };
    if (pdqry::fixed_view("MAP_KWD           ", ier) == 1 || pdqry::fixed_view("MAP_PRJ           ", ier) == 1)
        return cleanup();
    // Both areas are labelled for three entries, although the fetches use one and then two, so
    // that the same two labels serve both selects.
    if (label("SQLDIN", a.dmcda1, int(qdb::sqlda_size(3)), p) || label("SQLDOUT", a.dmcda2, int(qdb::sqlda_size(3)), p))
        return failed();
    host::copy_out({coname, std::min(coname_len, kNameMapQueries)}, w.coname, kNameMapQueries);
    host::copy_out({compname, std::min(compname_len, kShort)}, w.compname, kShort);
    host::copy_out({column, std::min(column_len, kShort)}, w.column, kShort);
    // Run before each of the two OPENs, because the first fetch may have left the shared indicator
    // set.
    const auto keys = [&] {
        w.indicator = 0;
        qdb::Sqlda& in = head(a.dmcda1, 3, 3);
        entry(in.var[0], 452, int(kNameMapQueries), w.coname, &w.indicator, "S_CONAME");
        entry(in.var[1], 452, int(kShort), w.compname, &w.indicator, "S_COMPNAME");
        entry(in.var[2], 452, int(kShort), w.column, &w.indicator, "S_COLUMN");
    };
    const std::string_view where = "WHERE  S_CONAME=? AND S_COMPNAME=? AND S_COLUMN=?";
    // A null type reads as none.
    w.kwd_type = 0;
    w.prj_type = 0;
    w.attribute = 0;
    if (runMapQueries(
            lines({"DECLARE CURS3 CURSOR FOR", "SELECT C_TYPE", "FROM &$VIEWS_MAP_KWD", where}),
            p) == 1)
        return failed();
    entry(head(a.dmcda2, 1, 1).var[0], 500, 2, &w.kwd_type, &w.indicator, "C_TYPE");
    keys();
    if (runMapQueries("OPEN CURS3 USING DESCRIPTOR :SQLDIN", p) == 1) return failed();
    int r = runMapQueries("FETCH CURS3 USING DESCRIPTOR :SQLDOUT", p);
    if (r == 1) return failed();
    // Without a keyword row the project map is not read; r stays 2 and control falls through to
    // the normal close.
    if (r != 2) {
        // Both selects use the name CURS3, so the first cursor is closed and purged before the
        // name is declared again.
        if (runMapQueries("CLOSE CURS3", p) == 1 || runMapQueries("PURGE CURS3", p) == 1)
            return failed();
        if (runMapQueries(lines({"DECLARE CURS3 CURSOR FOR", "SELECT C_ATTRIBUTE , C_TYPE",
                                 "FROM &$VIEWS_MAP_PRJ", where}),
                          p) == 1)
            return failed();
        qdb::Sqlda& out = head(a.dmcda2, 2, 2);
        entry(out.var[0], 496, 4, &w.attribute, &w.indicator, "C_ATTRIBUTE");
        entry(out.var[1], 500, 2, &w.prj_type, &w.indicator, "C_TYPE");
        keys();
        if (runMapQueries("OPEN CURS3 USING DESCRIPTOR :SQLDIN", p) == 1) return failed();
        r = runMapQueries("FETCH CURS3 USING DESCRIPTOR :SQLDOUT", p);
        if (r == 1) return failed();
    }
    // Types 2 and 2 lead to giratn; 2 and 3 leave found at 0. Two null types are equal as 0 and 0,
    // but attribute_text has no service for 0, so found stays 0 there too.
    if (r != 2 && w.kwd_type == w.prj_type) {
        const int attribute = w.attribute;
        bool served = false;
        char text[kKeyword];
        if (attribute_text(w.kwd_type, &attribute, text, ier, &served)) return cleanup();
        if (served) {
            host::copy_out({text, kKeyword}, kwtext, kwtext_len);
            *found = 1;
        }
    }
    if (runMapQueries("CLOSE CURS3", p) == 1 || runMapQueries("PURGE CURS3", p) == 1)
        return failed();
    if (dmcrev(&one, ier)) return 1;
    *ier = 0;
    return 0;
}

// cmember works both ways: on entry it holds the model name, used in the not-found message, and on
// success it receives C_MEMBER.
int dmermd(const char* coname, const char* coid, const char* compid, char* cfile, char* cmember, void* dbca, int* ier,
           std::size_t coname_len, std::size_t coid_len, std::size_t compid_len, std::size_t cfile_len,
           std::size_t cmember_len) {
    pdsql::Areas& a = pdsql::areas();
    ErrorPair& p = pdsql::pair(dbca);
    WorkMapQueries& w = workMapQueries();
    *ier = 0;
    w.indicator = 0;
    host::gmacer().set_int_at(host::gm::kTextCount, 0);
    const int one = 1;
    if (dmccev(&one, kProject, ier, kNameMapQueries)) return 1;
    const auto restore = [&] {
        int scratch = 0;
        dmcrev(&one, &scratch);
        return 1;
    };
    const auto cleanup = [&] {
        runMapQueries("CLOSE CURS4", a.dmcer1);
        runMapQueries("PURGE CURS4", a.dmcer1);
        drop("SQLDIN", p);
        drop("SQLDOUT", p);
        return restore();
    };
    const auto failed = [&] {
        dmbver(&p, ier);
        return cleanup();
    };
    if (pdqry::fixed_view("MAP_MOD           ", ier) == 1) return restore();
    if (label("SQLDIN", w.sqlda5, int(qdb::sqlda_size(3)), p) ||
        label("SQLDOUT", a.sqlda6, int(qdb::sqlda_size(2)), p))
        return failed();
    if (runMapQueries("DECLARE CURS4 CURSOR FOR SELECT  C_FILE , C_MEMBER                FROM "
                      "&$VIEWS_MAP_MOD WHERE "
                      "S_CONAME = ? AND                       S_COID_REF= ? AND S_COMPID_REF = ?",
                      p) == 1)
        return failed();
    host::copy_out({coname, std::min(coname_len, kNameMapQueries)}, w.coname, kNameMapQueries);
    std::memcpy(w.coid, coid, std::min(coid_len, kId));
    std::memcpy(w.compid, compid, std::min(compid_len, kId));
    // Kept apart from w.member, which the fetch writes over, so that the message can still name
    // the model asked for.
    char model[kMember];
    host::copy_out({cmember, std::min(cmember_len, kMember)}, model, kMember);
    // Starting values for the fetch: where it leaves a column unset, the caller gets blanks for
    // the file and its own name back for the member.
    std::memset(w.file, ' ', kFile);
    std::memcpy(w.member, model, kMember);
    qdb::Sqlda& in = head(w.sqlda5, 3, 3);
    entry(in.var[0], 452, int(kNameMapQueries), w.coname, &w.indicator, "S_CONAME");
    entry(in.var[1], 452, int(kId), w.coid, &w.indicator, "S_COID_REF");
    entry(in.var[2], 452, int(kId), w.compid, &w.indicator, "S_COMPID_REF");
    qdb::Sqlda& out = head(a.sqlda6, 2, 2);
    entry(out.var[0], 452, int(kFile), w.file, &w.indicator);
    entry(out.var[1], 452, int(kMember), w.member, &w.indicator);
    if (runMapQueries("OPEN CURS4 USING DESCRIPTOR :SQLDIN", p) == 1) return failed();
    const int r = runMapQueries("FETCH CURS4 USING DESCRIPTOR :SQLDOUT", p);
    if (r == 1) return failed();
    // The error is posted straight into ier, so this path uses cleanup; failed would hand ier to
    // dmbver afterwards.
    if (r == 2) {
        *ier = host::post_error(kModelNotFound, {std::string_view(model, kMember)});
        return cleanup();
    }
    if (runMapQueries("CLOSE CURS4", p) == 1 || runMapQueries("PURGE CURS4", p) == 1)
        return failed();
    drop("SQLDIN", p);
    drop("SQLDOUT", p);
    // The caller's fields are written after the cursor and labels are gone, so a failure before
    // this point leaves them untouched.
    host::copy_out({w.file, kFile}, cfile, cfile_len);
    host::copy_out({w.member, kMember}, cmember, cmember_len);
    if (dmcrev(&one, ier)) return restore();
    *ier = 0;
    return 0;
}

// Reads one C_TYPE by a pair of identifiers. It makes no dmccev call, so its failure path has no
// dmcrev to match, and its cursor and labels have names of their own, apart from those of the two
// routines above.
int dmebrt(const char* coid, const char* compid, char* ctype, void* dbca, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t ctype_len) {
    pdsql::Areas& a = pdsql::areas();
    ErrorPair& p = pdsql::pair(dbca);
    WorkMapQueries& w = workMapQueries();
    *ier = 0;
    w.indicator = 0;
    const auto failed = [&] {
        dmbver(&p, ier);
        runMapQueries("CLOSE CURPAR", a.dmcer1);
        runMapQueries("PURGE CURPAR", a.dmcer1);
        drop("SQLDA3", p);
        drop("SQLDA4", p);
        return 1;
    };
    if (label("SQLDA3", w.sqlda3, int(qdb::sqlda_size(2)), p) || label("SQLDA4", w.sqlda4, int(qdb::sqlda_size(1)), p))
        return failed();
    if (runMapQueries(lines({"DECLARE CURPAR CURSOR FOR", "SELECT C_TYPE",
                             "FROM &$VIEWS_VELKA_DETAIL", "WHERE $COID = ? AND $COMPID = ?"}),
                      p) == 1)
        return failed();
    std::memcpy(w.coid, coid, std::min(coid_len, kId));
    std::memcpy(w.compid, compid, std::min(compid_len, kId));
    // A null type comes back as a blank rather than as the type of an earlier call.
    w.type[0] = ' ';
    qdb::Sqlda& in = head(w.sqlda3, 2, 2);
    entry(in.var[0], 452, int(kId), w.coid, &w.indicator, "$COID");
    entry(in.var[1], 452, int(kId), w.compid, &w.indicator, "$COMPID");
    entry(head(w.sqlda4, 1, 1).var[0], 452, 1, w.type, &w.indicator);
    if (runMapQueries("OPEN CURPAR USING DESCRIPTOR :SQLDA3", p) == 1) return failed();
    // No detail row takes the failure path too: the pair holds the layer's "no row".
    if (runMapQueries("FETCH CURPAR USING DESCRIPTOR :SQLDA4", p) != 0) return failed();
    if (runMapQueries("CLOSE CURPAR", p) == 1 || runMapQueries("PURGE CURPAR", p) == 1)
        return failed();
    drop("SQLDA3", p);
    drop("SQLDA4", p);
    host::copy_out({w.type, 1}, ctype, ctype_len);
    return 0;
}

}  // extern "C"
