// Statement texts built from names and values (WHERE clauses, column selections), the type texts
// of internal type codes, timestamps as host date-times, and counts of a table's attributes.
//
// Names and values come from callers that take them from users and stored rows. Every name is
// put through the host's name test, and every value must be one literal (a quoted string with its
// quotes doubled, a number, a hexadecimal literal or a parameter marker): a text that could end
// the literal or the statement is refused before anything is written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/case.h"
#include "host/strings/concat.h"
#include "host/strings/names.h"
#include "host/strings/numbers.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/literal.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/routine_trace.h"

namespace {

constexpr int kBadString = 16410, kNoColumn = 16424, kWhereTooLong = 6100;
constexpr int kName = 18, kEnv = 8, kValue = 512, kOperator = 2, kWhere = 8000, kViewRoom = 2048;

const host::Bound<int(const int*, const char*, const char*, const int*, char*, int*, int*, int*, void*, int*,
                      std::size_t, std::size_t, std::size_t)>
    dmsatt{"PDQRYOBJ", "DMSATT"};

// 16410 with the string routine's code and, where there is one, the text it refused.
int refused(int* ier, int code, std::string_view text = {}) {
    *ier = kBadString;
    const int ni = 1, nr = 0, nt = text.empty() ? 0 : 1, tl = int(text.size());
    guepar(ier, &ni, &code, &nr, nullptr, &nt, &tl, text.data(), text.size());
    return 1;
}

// The text without trailing blanks (HM010 blank suppression, mode 2) into out; false with err set.
bool stripped(const char* in, int width, std::string& out, int* err) {
    const int mode = 2;
    out.assign(std::size_t(width), ' ');
    int len = width;
    if (crksup(&mode, in, &width, out.data(), &len, err, std::size_t(width), out.size()) != 0 || *err != 0)
        return false;
    out.resize(std::size_t(len));
    return true;
}

// The name test of the host; err receives its code (3 for a character no name has).
bool name_ok(const char* s, int width, int* err) {
    int cls = 0, sig = 0;
    return crktst(s, &width, &cls, &sig, err, std::size_t(width)) == 0 && *err == 0;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// One literal and nothing else, or "?".
bool literal(std::string_view v) { return v == "?" || pdsql::one_literal(v); }

// The comparison operators a condition may carry, as their two characters.
bool comparison(const char* op) {
    static const char* const kOps[] = {"= ", "< ", "> ", "<>", "<=", ">=", "^=", "!="};
    return std::any_of(std::begin(kOps), std::end(kOps), [&](const char* o) { return std::memcmp(o, op, 2) == 0; });
}

// A value refused as statement text: 16410 with the code of a character no literal has.
int bad_value(int* ier, std::string_view v) { return refused(ier, 3, v.substr(0, std::min<std::size_t>(v.size(), 80))); }

bool date_type(int t) { return t == 384 || t == 385 || t == 388 || t == 389 || t == 392 || t == 393; }

// Appends n characters to the statement of length len within limit (HM010 concatenation).
bool append(char* stmt, int& len, int limit, const char* text, int n, int* err) {
    int out = 0;
    if (crkcct(stmt, &len, text, &n, stmt, &out, err, std::size_t(limit), std::size_t(n), std::size_t(limit)) != 0 ||
        *err != 0)
        return false;
    len = out;
    return true;
}
bool append(char* stmt, int& len, int limit, std::string_view s, int* err) {
    return append(stmt, len, limit, s.data(), int(s.size()), err);
}

// The column followed by its operator, every blank removed (HM010 packing).
bool packed_condition(const char* column, std::string_view op, std::string& out, int* err) {
    out.assign(column, kName);
    out += op;
    int len = int(out.size());
    if (crktas(out.data(), &len, err, out.size()) != 0 || *err != 0) return false;
    out.resize(std::size_t(len));
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return true;
}

int count_attributes(const char* routine_mode_name, int mode, const char* environment, const char* table,
                     int* count, void* dbca, int* ier, std::size_t environment_len, std::size_t table_len) {
    static host::dmtrace::Block b = host::dmtrace::block(routine_mode_name);
    pdsql::Trace t(b);
    *count = 0;
    *ier = 0;
    char env[kEnv], tab[kName];
    host::copy_out({environment, environment_len}, env, kEnv);
    host::copy_out({table, table_len}, tab, kName);
    t.chars(1, "Owner", env, kEnv);
    t.chars(1, "Table", tab, kName);
    int err = 0;
    if (!name_ok(env, kEnv, &err)) return refused(ier, err, {env, kEnv}), t.failed(*ier);
    if (!name_ok(tab, kName, &err)) return refused(ier, err, {tab, kName}), t.failed(*ier);
    const int room = 0;
    if (dmsatt(&mode, env, tab, &room, nullptr, nullptr, nullptr, count, dbca, ier, kEnv, kName, kName) != 0) {
        if (*ier == 0) *ier = kBadString;
        return t.failed(*ier);
    }
    t.number(3, "Count", *count);
    return t.ok();
}

}  // namespace

extern "C" {

int dmtwhp(const int* n, const char* table, const char* tables, const char* columns, const char* values,
           const char* operators, char* where, int* ier, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    std::memset(where, ' ', kWhere);
    *ier = 0;
    int end = 0;
    std::string column, value;
    for (int i = 0; i < *n; ++i) {
        if (std::memcmp(tables + std::size_t(i) * kName, table, kName) != 0) continue;
        const char* col = columns + std::size_t(i) * kName;
        const char* op = operators + std::size_t(i) * kOperator;
        int err = 0;
        if (!stripped(col, kName, column, &err) || !stripped(values + std::size_t(i) * kValue, kValue, value, &err)) {
            crkgeo(&err, ier);
            return 1;
        }
        if (!name_ok(col, kName, &err)) return refused(ier, err, {col, kName});
        const bool like = std::memcmp(op, "LI", 2) == 0, null = std::memcmp(op, "? ", 2) == 0,
                   not_null = std::memcmp(op, "^?", 2) == 0;
        if (!null && !not_null && (!(like || comparison(op)) || !literal(value))) return bad_value(ier, value);
        std::string piece = end == 0 ? "" : " AND ";
        piece += column;
        if (like)
            piece += " LIKE " + value;
        else if (null)
            piece += " IS NULL";
        else if (not_null)
            piece += " IS NOT NULL";
        else
            piece += std::string(op, kOperator) + value;
        if (end + int(piece.size()) > kWhere) return *ier = kWhereTooLong, 1;
        std::memcpy(where + end, piece.data(), piece.size());
        end += int(piece.size());
    }
    return 0;
}

int dmmvco(const char* /*env*/, const char* table, const int* nw, const int* ns, const char* wcolumns,
           const char* wvalues, const int* wtypes, const char* scolumns, char* stmt, int* len, int* ier,
           std::size_t, std::size_t table_len, std::size_t, std::size_t, std::size_t, std::size_t stmt_len) {
    static host::dmtrace::Block b = host::dmtrace::block("DMMVCO");
    pdsql::Trace t(b);
    *ier = 0;
    *len = 0;
    const int limit = int(std::min<std::size_t>(stmt_len, 0x7fffffff));
    const long long estimate = 25LL * *nw + 19LL * *ns + 58;
    if (*ns < 1) {
        *ier = host::post_error(kNoColumn, {}, {*ns});
        return t.failed(*ier);
    }
    if (estimate >= limit) return t.failed(*ier);
    int err = 0;
    // The failing routine's code stays in ier for the caller.
    const auto abend = [&] {
        *ier = err;
        dberab();
        return 1;
    };
    std::string s;
    if (!append(stmt, *len, limit, "SELECT ", &err)) return abend();
    for (int k = 0; k < *ns; ++k) {
        const char* c = scolumns + std::size_t(k) * kName;
        if (!name_ok(c, kName, &err)) return refused(ier, err, {c, kName}), t.failed(*ier);
        if (!stripped(c, kName, s, &err)) return abend();
        if (k > 0 && !append(stmt, *len, limit, ",", &err)) return abend();
        if (!append(stmt, *len, limit, s, &err)) return abend();
    }
    std::string view(kViewRoom, ' ');
    int view_len = 0;
    char tab[kName];
    host::copy_out({table, table_len}, tab, kName);
    if (dbc2vu(tab, "S", view.data(), &view_len, &err, kName, 1, view.size()) != 0 || err != 0) {
        if (err == 3) return refused(ier, err, {tab, kName}), t.failed(*ier);
        return abend();
    }
    if (!append(stmt, *len, limit, " FROM ", &err) || !append(stmt, *len, limit, view.data(), view_len, &err))
        return abend();
    if (*nw > 0 && !append(stmt, *len, limit, " WHERE ", &err)) return abend();
    for (int k = 0; k < *nw; ++k) {
        const char* c = wcolumns + std::size_t(k) * kName;
        if (!name_ok(c, kName, &err)) return refused(ier, err, {c, kName}), t.failed(*ier);
        if (k > 0 && !append(stmt, *len, limit, " AND ", &err)) return abend();
        const bool marker = date_type(wtypes[k]);
        if (!packed_condition(c, marker ? "=?" : "=", s, &err) || !append(stmt, *len, limit, s, &err))
            return abend();
        if (marker) continue;
        if (!stripped(wvalues + std::size_t(k) * kValue, kValue, s, &err)) return abend();
        // Markers belong to the date columns alone: the caller binds them in that order.
        if (s == "?" || !literal(s)) return bad_value(ier, s), t.failed(*ier);
        if (*len + int(s.size()) >= limit) return t.failed(*ier);
        if (!append(stmt, *len, limit, s, &err)) return abend();
    }
    if (!append(stmt, *len, limit, " ;;", &err)) return abend();
    std::memset(stmt + *len, ' ', std::size_t(limit - *len));
    return t.ok();
}

int dmuctp(const int* mode, char* text, int* code, int* ier, std::size_t) {
    *ier = 0;
    if (*mode == 0) {
        char t[4];
        std::memcpy(t, text, 4);
        int n = 4, err = 0;
        crktas(t, &n, &err, 4);
        const int one = 1;
        char first = ' ';
        tramin(t, &one, &first, 1, 1);
        // The host's case routine gives lower case; either case of the letter names the type.
        first = char(std::tolower(static_cast<unsigned char>(first)));
        if (first == 'i' && (t[1] == '2' || t[1] == '4')) return *code = t[1] - '0', 0;
        if (first == 'r' && (t[1] == '4' || t[1] == '8')) return *code = t[1] == '4' ? 5 : 8, 0;
        if (first == 'c' && n >= 2) {
            char digits[4] = {'+', ' ', ' ', ' '};
            std::memcpy(digits + 1, t + 1, std::size_t(n - 1));
            const int four = 4;
            int v = 0, e = 0;
            const bool plain = std::all_of(t + 1, t + n, digit);
            if (plain && crcent(&four, digits, &v, &e, 4) == 0 && e == 0) return *code = v + 10, 0;
        }
        return *ier = 2, 1;
    }
    if (*mode != 1) return *ier = 1, 1;
    std::memset(text, ' ', 4);
    switch (*code) {
        case 2: std::memcpy(text, "I2", 2); return 0;
        case 4: std::memcpy(text, "I4", 2); return 0;
        case 5: std::memcpy(text, "R4", 2); return 0;
        case 8: std::memcpy(text, "R8", 2); return 0;
        default: break;
    }
    if (*code < 10 || *code > 999) return *ier = 3, 1;
    char digits[4], packed[4];
    const int four = 4, n = *code - 10, every_blank = 1;
    int e = 0, len = 4;
    if (crccar(&n, &four, digits, &e, 4) != 0 || e != 0 ||
        crksup(&every_blank, digits, &four, packed, &len, &e, 4, 4) != 0 || e != 0)
        return *ier = e, 1;
    text[0] = 'C';
    std::memcpy(text + 1, packed, std::size_t(std::min(len, 3)));
    return 0;
}

int dmtim1(const char* stamp, char* hostdate, int* ier, std::size_t, std::size_t) {
    int year = 0, month = 0, day = 0;
    // A field that is no number is no date either.
    if (!host::decimal_digits(stamp, 4, year) || !host::decimal_digits(stamp + 5, 2, month) ||
        !host::decimal_digits(stamp + 8, 2, day))
        return *ier = 1, 1;
    const int one = 1;
    double number = 0;
    dateqt(&one, &day, &month, &year, &number);
    if (number == 0) return *ier = 1, 1;
    char text[16];
    std::snprintf(text, sizeof text, "%8.3f", number);
    std::memcpy(hostdate, text + 2, 6);
    std::memcpy(hostdate + 6, stamp + 11, 8);
    if (hostdate[6] == '0') hostdate[6] = ' ';
    *ier = 0;
    return 0;
}

int dmtim2(const char* hostdate, char* stamp, int* ier, std::size_t, std::size_t) {
    char h[14];
    std::memcpy(h, hostdate, 14);
    if (h[6] == ' ') h[6] = '0';
    std::memcpy(stamp + 11, h + 6, 8);
    const int two = 2;
    int yy = 0, e = 0;
    crcent(&two, h, &yy, &e, 2);
    char ordinal[9];
    std::memcpy(ordinal, yy <= 64 ? "20" : "19", 2);
    std::memcpy(ordinal + 2, h, 6);
    ordinal[8] = '\0';
    double number = std::atof(ordinal);
    int day = 0, month = 0, year = 0;
    const int mode = 2;
    dateqt(&mode, &day, &month, &year, &number);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-", year % 10000, month % 100, day % 100);
    std::memcpy(stamp, text, 11);
    *ier = 0;
    return 0;
}

int dmqnat(const char* environment, const char* table, int* count, void* dbca, int* ier, std::size_t environment_len,
           std::size_t table_len) {
    return count_attributes("DMQNAT", 0, environment, table, count, dbca, ier, environment_len, table_len);
}

int dmqnat2(const char* environment, const char* table, int* count, void* dbca, int* ier,
            std::size_t environment_len, std::size_t table_len) {
    return count_attributes("DMQNAT", 4, environment, table, count, dbca, ier, environment_len, table_len);
}

}  // extern "C"
