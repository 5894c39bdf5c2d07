// Profile values as text: the row of one stored object read through a compiled profile, and the
// conversion of a fetched row, in place, into texts of its columns' lengths.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/numbers.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdvarvws/pdvarvws.h"
#include "pdvarvws/profile_stacks.h"
#include "pdvarvws/routine_trace.h"

namespace {

using host::dmtrace::Block;
using pdvarvws::ColumnEntry;
using pdvarvws::kName;
using pdvarvws::kRef;
using pdvarvws::TableEntry;
using pdvarvws::Trace;

constexpr int kNoRow = 36, kBadStringProfileValues = 16410;
constexpr int kText = 80, kWork = 254, kValueProfileValues = 512;
// A double fetched into a decimal field shorter than 8 bytes stays inside the row's storage.
constexpr int kSlack = 8;
constexpr int kInteger = 103, kDecimals = 102, kWhole = 104, kSmall = 105, kExponent = 101;

const host::Bound<int(const char*, void*, std::size_t)> dmexec__profile_values{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw__profile_values{"PDSQLCOR", "DMLABW"};
const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx_{"QDBFRONT", "DBCHHX"};

bool varying(int type) { return type == 448 || type == 449; }
bool number(int type) {
    switch (type & ~1) {
    case 480: case 484: case 496: case 500: return true;
    default: return false;
    }
}

// The column area shared with the space-request module, and the row buffer of short rows; both
// in host storage, as the SQL layer writes into them by address.
struct Static {
    pdvarvws::ColumnArea datt;
    unsigned char row[kValueProfileValues + kSlack];
};
Static& statics() {
    static Static* s = [] {
        const host::A32 a = host::arena_alloc(sizeof(Static));
        if (a == 0) host::trap("pdvarvws: no host storage for the profile row");
        return new (host::ptr(a)) Static{};
    }();
    return *s;
}

// Column names and references go into the statement as they stand: letters, digits, "_", "$",
// "#", "@" (and "." in a reference) only, so that no value can change it.
bool plain(std::string_view s, bool reference) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c == '#' || c == '@' || (reference && c == '.');
    });
}

}  // namespace

pdvarvws::ColumnArea& pdvarvws::csbdatt() { return statics().datt; }

extern "C" {

int csbchn(const void* value, char* text, int* kind, const int* width, const int* decimals, std::size_t text_len) {
    char out[kText];
    std::memset(out, ' ', kText);
    const int w = *width, d = *decimals;
    bool shown = false;
    // Only a value of the integer kind is read as an integer; the other kinds see a double.
    std::array<unsigned char, 8> as_double;
    std::memcpy(as_double.data(), value, 8);
    if (*kind == kInteger) {
        bcnv(value, kind, width, decimals, out, kText);
        shown = out[0] != '*';
        host::store_be_f64(as_double.data(), double(std::int32_t(host::load_be32(value))));
    } else {
        const double v = host::load_be_f64(value);
        if (d > 0 && v < std::pow(10.0, -d) && v != 0) *kind = kSmall;
        if (*kind != kWhole) {
            // A text with k decimals needs k + 1 characters: more than the text holds never fit.
            for (int k = std::min(d, kText); k >= 0 && !shown; --k) {
                bcnv(value, kind, width, &k, out, kText);
                shown = out[0] != '*';
            }
        } else {
            const int zero = 0;
            bcnv(value, kind, width, &zero, out, kText);
            shown = out[0] != '*';
        }
    }
    if (!shown && *kind != kExponent && w > 5) {
        const int e = kExponent, ed = w - 5;
        bcnv(as_double.data(), &e, width, &ed, out, kText);
    }
    if (out[0] == '.' && w > 1) {
        const int look = std::min(w, kText) - 2, one = 1;
        int p = 0;
        crcind(out, &look, "E", &one, &p, kText, 1);
        const int moved = p > 0 ? p - 2 : std::min(w, kText) - 1;
        if (moved > 0) std::memmove(out + 1, out, std::size_t(moved));
        out[0] = '0';
    }
    std::memset(text, ' ', text_len);
    std::memcpy(text, out, std::min<std::size_t>(text_len, kText));
    return 0;
}

int csbcvt(const int* count, const void* types, const void* lengths, const void* indicators, char* row,
           std::size_t row_len) {
    const auto* ty = static_cast<const unsigned char*>(types);
    const auto* le = static_cast<const unsigned char*>(lengths);
    const auto* in = static_cast<const unsigned char*>(indicators);
    const long long L = static_cast<long long>(row_len);
    // Writes and reads are cut at the row's end.
    auto put = [&](long long at, const char* from, long long n) {
        if (at >= L || n <= 0) return;
        std::memmove(row + at, from, std::size_t(std::min(n, L - at)));
    };
    auto fill = [&](long long at, long long n) {
        if (at >= L || n <= 0) return;
        std::memset(row + at, ' ', std::size_t(std::min(n, L - at)));
    };
    long long s = 0, t = 0;
    const int columns = std::clamp(*count, 0, pdvarvws::kRowColumns);
    for (int k = 0; k < columns; ++k) {
        const int y = std::int32_t(host::load_be32(ty + 4 * k));
        const long long n = std::max<std::int32_t>(std::int32_t(host::load_be32(le + 4 * k)), 0);
        const int i = std::int16_t(host::load_be16(in + 2 * k));
        if (i < 0) {
            fill(t, n);
        } else {
            unsigned char field[8] = {};
            if (s < L) std::memcpy(field, row + s, std::size_t(std::min<long long>(8, L - s)));
            const bool integer = y == 496 || y == 497 || y == 500 || y == 501;
            if (number(y)) {
                if (y == 500 || y == 501) host::store_be32(field, std::uint32_t(std::int16_t(host::load_be16(field))));
                int kind = integer ? kInteger : kDecimals;
                const int w = int(std::min<long long>(n, 0x7fffffff)), d = integer ? 0 : w - 2;
                char text[kText];
                csbchn(field, text, &kind, &w, &d, kText);
                const long long shown = std::min<long long>(n, kText);
                put(t, text, shown);
                fill(t + shown, n - shown);
            } else if (varying(y)) {
                char work[kWork];
                std::memset(work, ' ', kWork);
                const long long m = s + 2 <= L ? std::int16_t(host::load_be16(row + s)) : 0;
                const long long take = std::clamp<long long>(std::min<long long>(m, L - (s + 2)), 0, kWork);
                if (take > 0) std::memcpy(work, row + s + 2, std::size_t(take));
                const long long shown = std::min<long long>(n, kWork);
                put(t, work, shown);
                fill(t + shown, n - shown);
            } else if (t != s && s < L) {
                put(t, row + s, std::min(n, L - s));
            }
        }
        s += n + (varying(y) ? 2 : 0);
        t += n;
    }
    return 0;
}

int csbcon9(const void*, const int* tables, const char* coid, const char* compid, const int* columns, int* values,
            int* ier, std::size_t coid_len, std::size_t compid_len) {
    static Block block = host::dmtrace::block("CSBCON9");
    Trace t(block, Trace::kRoutineEntry);
    *ier = 0;
    *values = 0;
    Static& st = statics();
    pdvarvws::ColumnArea& datt = st.datt;
    const int one = 1;
    TableEntry te;
    if (gusrea(tables, &one, &te, ier)) return t.fail(ier);
    const int n = te.count, f = te.first;
    int total = 0;
    if (csbprln(tables, columns, &total, ier)) return t.fail(ier);
    if (n < 0 || n > pdvarvws::kRowColumns)
        return *ier = host::post_error(kBadStringProfileValues, {std::string_view(te.reference, kRef)}, {n}), t.fail(ier);

    int handle = 0;
    auto release = [&] {
        int e = 0;
        if (handle) detes(&handle, &e);
        handle = 0;
    };
    unsigned char* row = st.row;
    if (total > kValueProfileValues) {
        const int bytes = 0, room = total + kSlack;
        int index = 0;
        if (altes(host::table_anchor(), &bytes, &room, &index, &handle, ier) || !host::table_data(handle))
            return release(), *ier = kNoRow, t.fail(ier);
        row = static_cast<unsigned char*>(host::table_data(handle));
    }
    const std::size_t row_len = std::size_t(total);

    pdsql::Areas& a = pdsql::areas();
    long long need = 0;
    std::string stmt = "DECLARE CSBCON9 CURSOR FOR SELECT       ";
    for (int j = 0; j < n; ++j) {
        const int c = f + j;
        ColumnEntry ce;
        if (gusrea(columns, &c, &ce, ier)) return release(), t.fail(ier);
        const std::string_view name(ce.name, kName);
        if (!plain(name, false)) return release(), *ier = host::post_error(kBadStringProfileValues, {name}, {0}), t.fail(ier);
        stmt.append(name).append(",");
        host::store_be32(&datt.types[4 * j], std::uint32_t(std::int32_t(ce.type)));
        host::store_be32(&datt.lengths[4 * j], std::uint32_t(std::int32_t(ce.length)));
        need += std::max<std::int32_t>(ce.length, 0) + (varying(ce.type) ? 2 : 0);
    }
    const std::string_view ref(te.reference, kRef);
    // Fields are laid out by these lengths; the row length counts every table of the profile, so
    // only a damaged stack gives less.
    if (n == 0 || need > total || !plain(ref, true)) return release(), *ier = host::post_error(kBadStringProfileValues, {ref}, {0}), t.fail(ier);
    char coid_hex[19], compid_hex[19];
    char id[8];
    std::memset(id, ' ', 8);
    std::memcpy(id, coid, std::min<std::size_t>(coid_len, 8));
    dbchhx_(id, coid_hex, 8, 19);
    std::memset(id, ' ', 8);
    std::memcpy(id, compid, std::min<std::size_t>(compid_len, 8));
    dbchhx_(id, compid_hex, 8, 19);
    stmt.back() = ' ';
    stmt.insert(stmt.size() - 1, " FROM");
    stmt.append(ref).append(" WHERE   $COID = ").append(coid_hex, 19).append(" AND $COMPID = ");
    stmt.append(compid_hex, 19).append(" ; ");
    if (stmt.size() > pdsql::kStatementLen)
        return release(), *ier = host::post_error(kBadStringProfileValues, {ref}, {int(stmt.size())}), t.fail(ier);

    auto run = [&](std::string_view text) {
        std::memset(a.dmcord, ' ', pdsql::kStatementLen);
        std::memcpy(a.dmcord, text.data(), std::min(text.size(), pdsql::kStatementLen));
        return dmexec__profile_values(a.dmcord, &a.dmcer1, pdsql::kStatementLen);
    };
    auto failed = [&](bool no_row) {
        if (no_row) *ier = kNoRow;
        else dmbver(&a.dmcer1, ier);
        run(" CLOSE CSBCON9  ; ");
        run(" PURGE CSBCON9  ; ");
        release();
        return t.fail(ier);
    };
    if (run(stmt) == 1) return failed(false);
    qdb::Sqlda& da = *pdsql::sqlda(a.dmcda1);
    da.sqln = std::int16_t(n);
    da.sqld = std::int16_t(n);
    std::memset(row, ' ', kValueProfileValues);
    const int label_len = 16 + 44 * n;
    if (dmlabw__profile_values("DESCRIPTOR", "LBCSBCON9", a.dmcda1, &label_len, &a.dmcer1, 10, 9, sizeof a.dmcda1))
        return failed(false);
    if (run("DESCRIBE CSBCON9 INTO DESCRIPTOR :LBCSBCON9 ;") == 1) return failed(false);
    std::size_t off = 0;
    for (int j = 0; j < n; ++j) {
        qdb::SqlVar& v = da.var[j];
        const int y = std::int32_t(host::load_be32(&datt.types[4 * j]));
        const int len = std::int32_t(host::load_be32(&datt.lengths[4 * j]));
        // The fields are laid out by the stack's types and lengths, so the SQL layer writes each
        // one as such: a column described otherwise (a table changed since the profile was
        // compiled, a damaged stack) is converted or refused, never written past its field.
        // Decimal columns are converted as doubles: the SQL layer delivers them so.
        if (y == 484 || y == 485) v.sqltype = std::int16_t(480 | (v.sqltype & 1)), v.sqllen = 8;
        else v.sqltype = std::int16_t((y & ~1) | (v.sqltype & 1)), v.sqllen = std::int16_t(std::clamp(len, 0, 32767));
        v.sqldata = host::a32(row + off);
        v.sqlind = host::a32(&datt.indicators[2 * j]);
        off += std::size_t(std::max(len, 0)) + (varying(y) ? 2 : 0);
    }
    if (run(" OPEN CSBCON9 ; ") == 1) return failed(false);
    const int r = run("FETCH CSBCON9 USING DESCRIPTOR :LBCSBCON9 ;");
    if (r == 1 || r == 2) return failed(r == 2);
    if (run(" CLOSE CSBCON9  ; ") == 1 || run(" PURGE CSBCON9  ; ") == 1) return failed(false);

    csbcvt(&n, datt.types, datt.lengths, datt.indicators, reinterpret_cast<char*>(row), row_len);

    const int esize = kValueProfileValues;
    if (gusini(&esize, values, ier)) return release(), t.fail(ier);
    off = 0;
    for (int j = 0; j < n; ++j) {
        const std::size_t len = std::size_t(std::max<std::int32_t>(host::load_be32(&datt.lengths[4 * j]), 0));
        char element[kValueProfileValues];
        std::memset(element, ' ', kValueProfileValues);
        if (off < row_len) std::memcpy(element, row + off, std::min({len, std::size_t(kValueProfileValues), row_len - off}));
        int pos = 0;
        if (guspus(values, element, &pos, ier)) return release(), t.fail(ier);
        off += len;
    }
    release();
    return t.ok(ier);
}

}  // extern "C"
