// Row identifiers of 42 bytes, and the internal type codes of the data-management layer beside
// the SQL type codes of descriptor areas.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdsqlcor/pdsqlcor.h"

namespace {

constexpr int kBadString = 16410, kCannotDescribe = 16618, kTypeMismatch = 16619;
constexpr int kIdLen = 8, kEnvLen = 8, kTableLen = 18, kRowIdLen = 42;
constexpr int kEnvAt = 16, kTableAt = 24;

const host::Bound<int(const char*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t,
                      std::size_t)>
    dmbde3{"PDQRYOBJ", "DMBDE3"};

// A string routine's failure: 16410 with its code as parameter.
int string_failed(int* ier, int err) {
    *ier = host::post_error(kBadString, {}, {err});
    return 1;
}

// The field without blanks (blank-padded to its width) and its length.
bool packed(const char* in, int n, char* out, int* out_len, int* err) {
    const int mode = 3;
    *out_len = n;
    return crksup(&mode, in, &n, out, out_len, err, std::size_t(n), std::size_t(n)) == 0 && *err == 0;
}

bool copied(const char* src, int n, char* dst, int* err) {
    int moved = 0;
    return crkcop(src, &n, dst, &moved, err, std::size_t(n), std::size_t(n)) == 0 && *err == 0;
}

bool character_type(int t) {
    switch (t) {
        case 448: case 449: case 452: case 453: case 456: case 457: return true;
        default: return false;
    }
}

// The 80-character message text of a name.
std::string text80(const char* s, std::size_t n) {
    std::string t(s, std::min<std::size_t>(n, 80));
    t.resize(80, ' ');
    return t;
}

}  // namespace

extern "C" {

int dmugid(const char* coid, const char* compid, const char* environment, const char* table, char* identifier,
           int* ier, std::size_t, std::size_t, std::size_t environment_len, std::size_t table_len, std::size_t) {
    char env[kEnvLen], tab[kTableLen], e_in[kEnvLen], t_in[kTableLen];
    std::memset(e_in, ' ', sizeof e_in);
    std::memset(t_in, ' ', sizeof t_in);
    std::memcpy(e_in, environment, std::min<std::size_t>(environment_len, kEnvLen));
    std::memcpy(t_in, table, std::min<std::size_t>(table_len, kTableLen));
    int err = 0, n = 0;
    std::memset(env, ' ', sizeof env);
    std::memset(tab, ' ', sizeof tab);
    if (!packed(e_in, kEnvLen, env, &n, &err)) return string_failed(ier, err);
    std::memset(env + n, ' ', std::size_t(kEnvLen - n));
    if (!packed(t_in, kTableLen, tab, &n, &err)) return string_failed(ier, err);
    std::memset(tab + n, ' ', std::size_t(kTableLen - n));
    std::memset(identifier, ' ', kRowIdLen);
    if (!copied(coid, kIdLen, identifier, &err) || !copied(compid, kIdLen, identifier + kIdLen, &err) ||
        !copied(env, kEnvLen, identifier + kEnvAt, &err) || !copied(tab, kTableLen, identifier + kTableAt, &err))
        return string_failed(ier, err);
    *ier = 0;
    return 0;
}

int dmuqid(const char* identifier, char* coid, char* compid, char* environment, int* environment_length,
           char* table, int* table_length, int* ier, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    char env[kEnvLen], tab[kTableLen];
    std::memset(coid, ' ', kIdLen);
    std::memset(compid, ' ', kIdLen);
    std::memset(environment, ' ', kEnvLen);
    std::memset(table, ' ', kTableLen);
    *environment_length = *table_length = 0;
    int err = 0;
    if (!copied(identifier, kIdLen, coid, &err) || !copied(identifier + kIdLen, kIdLen, compid, &err) ||
        !copied(identifier + kEnvAt, kEnvLen, env, &err) || !copied(identifier + kTableAt, kTableLen, tab, &err))
        return string_failed(ier, err);
    if (!packed(env, kEnvLen, environment, environment_length, &err) ||
        !packed(tab, kTableLen, table, table_length, &err)) {
        std::memset(environment, ' ', kEnvLen);
        std::memset(table, ' ', kTableLen);
        *environment_length = *table_length = 0;
        return string_failed(ier, err);
    }
    *ier = 0;
    return 0;
}

int dmutsm(const int* sql_type, const int* sql_length, int* internal_type, int* ier) {
    switch (*sql_type) {
        case 500: case 501: *internal_type = 2; break;
        case 496: case 497: *internal_type = 4; break;
        case 480: case 481: *internal_type = 8; break;
        default: *internal_type = character_type(*sql_type) ? *sql_length + 10 : 0;
    }
    *ier = 0;
    return 0;
}

int dmutms(const int* internal_type, int* sql_type, int* sql_length, int* ier) {
    *sql_type = *sql_length = 0;
    switch (*internal_type) {
        case 2: *sql_type = 501, *sql_length = 2; break;
        case 4: *sql_type = 497, *sql_length = 4; break;
        case 8: *sql_type = 481, *sql_length = 8; break;
        default:
            if (*internal_type >= 10) *sql_type = 453, *sql_length = *internal_type - 10;
    }
    *ier = 0;
    return 0;
}

int dmutyp(const char* environment, const char* table, const char* column, const int* internal_type, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len) {
    const std::string e = text80(environment, environment_len), t = text80(table, table_len),
                      c = text80(column, column_len);
    int type = 0, length = 0, code = 0;
    if (dmbde3(environment, table, column, &type, &length, &code, environment_len, table_len, column_len)) {
        *ier = host::post_error(kCannotDescribe, {e, t, c}, {code});
        return 1;
    }
    const int want = *internal_type;
    bool fits;
    switch (want) {
        case 2: fits = type == 500 || type == 501; break;
        case 4: fits = type == 496 || type == 497; break;
        case 8: fits = type == 480 || type == 481 || type == 484 || type == 485; break;
        default: fits = want < 11 || (character_type(type) && length >= want - 10);
    }
    if (!fits) {
        *ier = host::post_error(kTypeMismatch, {e, t, c}, {want, type, length});
        return 1;
    }
    *ier = 0;
    return 0;
}

}  // extern "C"
