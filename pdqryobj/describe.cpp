// Descriptions of a table's columns: a cursor over the table is declared and described, never
// opened, and purged again.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace {

using pdqry::dmexec, pdqry::dmgcvu, pdqry::dmlabd, pdqry::dmlabw;

constexpr int kCannotDescribe = 110;
constexpr std::size_t kEnv = 8, kName = 18, kBuffer = 300;

// A name that goes into the statement text as it is: letters, digits and $ _ # @, then blanks
// only. Anything else would change the statement, so it is refused before any statement runs.
bool plain_name(const char* s, std::size_t n) {
    std::size_t i = 0;
    for (; i < n && s[i] != ' '; ++i) {
        const char c = s[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
                        c == '_' || c == '#' || c == '@';
        if (!ok) return false;
    }
    if (i == 0) return false;
    for (; i < n; ++i)
        if (s[i] != ' ') return false;
    return true;
}

// Fixed fields of a statement: the text, blank-padded or cut to its width.
void field(char* at, std::string_view s, std::size_t width) {
    std::memset(at, ' ', width);
    std::memcpy(at, s.data(), std::min(s.size(), width));
}

int run(const char* text, pdsql::ErrorPair& p) { return dmexec(text, &p, kBuffer); }

}  // namespace

extern "C" {

int dmbde3(const char* environment, const char* table, const char* column, int* type, int* length, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len) {
    static char buffer[kBuffer];
    static const char kPurge[] = "PURGE FTRCURS1";
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    *ier = 0;
    const std::string_view env(environment, std::min(environment_len, kEnv));
    const std::string_view tab(table, std::min(table_len, kName));
    const std::string_view col(column, std::min(column_len, kName));
    if (!plain_name(env.data(), env.size()) || !plain_name(tab.data(), tab.size()) ||
        !plain_name(col.data(), col.size()))
        return *ier = kCannotDescribe, 1;

    qdb::Sqlda* da = pdsql::sqlda(a.dmcda2);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = 1;
    da->sqldabc = std::int32_t(qdb::sqlda_size(1));
    da->sqld = 0;

    bool failed;
    std::memset(buffer, ' ', kBuffer);
    std::memcpy(buffer, "DECLARE FTRCURS1 CURSOR FOR SELECT ", 35);
    field(buffer + 35, col, kName);
    std::memcpy(buffer + 53, " FROM ", 6);
    field(buffer + 59, env, kEnv);
    buffer[67] = '.';
    field(buffer + 68, tab, kName);
    failed = run(buffer, p) != 0;
    if (!failed) {
        const int room = int(qdb::sqlda_size(1));
        failed = dmlabw("DESCRIPTOR", "LAB_DMBDES", a.dmcda2, &room, &p, 10, 10, pdsql::kDa2LabelLen) != 0;
    }
    if (!failed) {
        field(buffer, "DESCRIBE FTRCURS1 INTO DESCRIPTOR :LAB_DMBDES", kBuffer);
        failed = run(buffer, p) != 0;
    }
    // A describe that left no entry would hand back the stale one.
    if (!failed && da->sqld < 1) failed = true;
    if (!failed) {
        *type = da->var[0].sqltype;
        *length = da->var[0].sqllen;
        field(buffer, kPurge, kBuffer);
        failed = run(buffer, p) != 0;
    }
    if (failed) {
        *ier = kCannotDescribe;
        field(buffer, kPurge, kBuffer);
        run(buffer, p);
        return 1;
    }
    dmlabd("LAB_DMBDES", &p, 10);
    return 0;
}

}  // extern "C"

namespace {


constexpr int kBadString = 16410;

constexpr int kDescriptorImage = 1993;

// The columns a list code admits. A name is tested over as many characters as it has.
bool admitted(int code, std::string_view column, std::string_view table) {
    const bool s = column.starts_with("S_"), u = column.starts_with("U_"),
               repository = column.starts_with("C_LAST_REPOSITORY");
    switch (code > 0 ? code : 0) {
        case 0:
            return s || column.starts_with("C_NICKNAME") ||
                   (column.starts_with("C_PART_VERSION") && table == "PART_LIST") ||
                   (column.starts_with("C_REVISION") && table == "VELKA_MODEL");
        case 1: return s || u;
        case 2: return s || repository;
        case 3: return s || u || repository;
        default: return true;
    }
}

std::string_view trimmed(const char* s, std::size_t n) {
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return {s, n};
}

}  // namespace

extern "C" {

int dmsatt(const int* code, const char* environment, const char* table, const int* room, char* names, int* types,
           int* lengths, int* count, void* dbca, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t) {
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    *ier = 0;
    *count = 0;
    char env[kEnv], tab[kName];
    field(env, {environment, std::min(environment_len, kEnv)}, kEnv);
    field(tab, {table, std::min(table_len, kName)}, kName);
    if (!plain_name(env, kEnv) || !plain_name(tab, kName)) {
        *ier = kBadString;
        return 1;
    }
    // The statement reads the table through its selection view: its macro is defined first.
    int err = 0;
    if (dmgcvu(env, tab, "S", &err, kEnv, kName, 1) == 1) return *ier = err ? err : kBadString, 1;
    static char buffer[kBuffer];
    const std::string_view t = trimmed(tab, kName);
    field(buffer, "DECLARE FTRCURS2 CURSOR FOR SELECT * FROM &$VIEWS_" + std::string(t), kBuffer);
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda1);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = pdsql::kDa1Entries;
    da->sqldabc = std::int32_t(qdb::sqlda_size(pdsql::kDa1Entries));
    da->sqld = 0;
    bool failed = run(buffer, p) != 0;
    if (!failed) {
        const int size = int(qdb::sqlda_size(pdsql::kDa1Entries));
        failed = dmlabw("DESCRIPTOR", "LAB_DMSATT", a.dmcda1, &size, &p, 10, 10, std::size_t(size)) != 0;
    }
    if (!failed) {
        field(buffer, "DESCRIBE FTRCURS2 INTO DESCRIPTOR :LAB_DMSATT", kBuffer);
        failed = run(buffer, p) != 0;
    }
    if (!failed && *code == kDescriptorImage) {
        // The descriptor itself, when it fits the room given in bytes.
        *count = int(qdb::sqlda_size(std::size_t(std::clamp<int>(da->sqld, 0, pdsql::kDa1Entries))));
        if (*count <= *room) std::memcpy(names, a.dmcda1, std::size_t(*count));
    } else if (!failed) {
        for (int i = 0; i < std::min<int>(da->sqld, pdsql::kDa1Entries); ++i) {
            const qdb::SqlVar& v = da->var[i];
            const std::string_view name = trimmed(v.name, std::min<std::size_t>(std::size_t(v.namelen), sizeof v.name));
            if (!admitted(*code, name, t)) continue;
            if (++*count > *room) continue;
            field(names + std::size_t(*count - 1) * kName, name, kName);
            types[*count - 1] = v.sqltype;
            lengths[*count - 1] = v.sqllen;
        }
    }
    field(buffer, "PURGE FTRCURS2", kBuffer);
    run(buffer, p);
    dmlabd("LAB_DMSATT", &p, 10);
    if (failed) {
        *count = 0;
        if (p.detail.dbcod != 0) *ier = p.detail.dbcod;
        if (*ier == 0) *ier = kCannotDescribe;
        return 1;
    }
    return 0;
}

}  // extern "C"
