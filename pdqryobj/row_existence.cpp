// Whether a table holds a row of an identifier, or of an identifier pair.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_buffer.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::run_in_buffer, pdqry::dmlabw;

using pdsql::width::kBadString;
constexpr std::size_t kIdentifier = 8;
using pdsql::width::kLiteral;
using pdsql::width::kQualified;

// What the fetch writes: in host storage, since the layer is handed its address.
struct FetchedRowExistence {
    char value[kIdentifier];
    std::int16_t indicator;
};
FetchedRowExistence& fetchedRowExistence() {
    static FetchedRowExistence* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(FetchedRowExistence));
        if (a == 0) host::trap("pdqryobj: no host storage for the row test");
        return new (host::ptr(a)) FetchedRowExistence{};
    }();
    return *f;
}

// An identifier literal: X, an apostrophe, 16 hexadecimal digits, an apostrophe. Anything else
// would change the statement it goes into.
bool identifier_literal(std::string_view s) {
    if (s.size() < kLiteral || s[0] != 'X' || s[1] != '\'' || s[18] != '\'') return false;
    for (std::size_t i = 2; i < 18; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return std::all_of(s.begin() + kLiteral, s.end(), [](char c) { return c == ' '; });
}

// The body of DMDESC and DMDESE; compid null for DMDESC.
int row_exists(const char* qualified, const char* coid, const char* compid, int* found, int* ier,
               std::size_t qualified_len, std::size_t coid_len, std::size_t compid_len) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    *ier = 0;
    *found = 0;
    int rows = 0;
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda2);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = 1;
    da->sqld = 1;
    da->sqldabc = std::int32_t(qdb::sqlda_size(1));
    const int size = int(qdb::sqlda_size(1));
    if (dmlabw("DESCRIPTOR", "SQLDA2", a.dmcda2, &size, &p, 10, 6, std::size_t(pdsql::kDa2LabelLen)))
        return dmbver(&p, ier), 1;

    char table[kQualified];
    host::copy_out({qualified, std::min(qualified_len, kQualified)}, table, kQualified);
    // A view macro ("&" and its name) is tested by its name: the SQL layer puts its value in.
    const int macro = table[0] == '&' ? 1 : 0, len = int(kQualified) - macro;
    int cls = 0, sig = 0, code = 0;
    if (crktst(table + macro, &len, &cls, &sig, &code, kQualified - std::size_t(macro)) || code != 0) {
        *ier = host::post_error(kBadString, {std::string_view(table, kQualified)}, {code});
        return 1;
    }
    const std::string_view coid_text(coid, coid_len), compid_text(compid ? compid : "", compid ? compid_len : 0);
    if (!identifier_literal(coid_text) || (compid && !identifier_literal(compid_text))) {
        *ier = host::post_error(kBadString, {compid && identifier_literal(coid_text) ? compid_text : coid_text});
        return 1;
    }

    FetchedRowExistence& f = fetchedRowExistence();
    f.indicator = 0;
    std::string s = "DECLARE CURS2 CURSOR FOR SELECT $COID FROM " + std::string(table, kQualified) +
                    " WHERE $COID = " + std::string(coid_text.substr(0, kLiteral));
    if (compid) s += " AND $COMPID= " + std::string(compid_text.substr(0, kLiteral));
    if (run_in_buffer(s, p) == 1) return dmbver(&p, ier), 1;
    // A cursor left open or declared would refuse the next test: closed on the module's second
    // pair, so that dmcerr keeps the failure.
    const auto failed = [&] {
        dmbver(&p, ier);
        run_in_buffer("CLOSE CURS2", a.dmcer1);
        run_in_buffer("PURGE CURS2", a.dmcer1);
        return 1;
    };
    if (run_in_buffer("DESCRIBE CURS2 INTO DESCRIPTOR :SQLDA2", p) == 1) return failed();
    qdb::SqlVar& v = da->var[0];
    v.sqlind = host::a32(&f.indicator);
    v.sqldata = host::a32(f.value);
    // The buffer holds an identifier; a longer described column must not write past it.
    if (v.sqllen > std::int16_t(kIdentifier)) v.sqllen = std::int16_t(kIdentifier);
    if (run_in_buffer("OPEN CURS2", p) == 1) return failed();
    for (;;) {
        const int r = run_in_buffer("FETCH CURS2 USING DESCRIPTOR :SQLDA2", p);
        if (r == 2) break;
        if (r == 1) return failed();
        ++rows;
    }
    *found = rows != 0 ? 1 : 0;
    if (run_in_buffer("CLOSE CURS2", p) == 1) return failed();
    if (run_in_buffer("PURGE CURS2", p) == 1) return dmbver(&p, ier), 1;
    return 0;
}

}  // namespace

extern "C" {

int dmdesc(const char* qualified, const char* coid, int* found, int* ier, std::size_t qualified_len,
           std::size_t coid_len) {
    return row_exists(qualified, coid, nullptr, found, ier, qualified_len, coid_len, 0);
}

int dmdese(const char* qualified, const char* coid, const char* compid, int* found, int* ier,
           std::size_t qualified_len, std::size_t coid_len, std::size_t compid_len) {
    return row_exists(qualified, coid, compid, found, ier, qualified_len, coid_len, compid_len);
}

}  // extern "C"
