// Descriptions of a table's columns: a cursor over the table is declared and described, never
// opened, and purged again.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptor_areas.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/view_description.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::dmexec, pdqry::dmgcvu, pdqry::dmlabd, pdqry::dmlabw;

constexpr int kCannotDescribe = 110;
using pdsql::width::kBadString;
constexpr std::size_t kBuffer = 300;
using pdsql::width::kEnv;
using pdsql::width::kName;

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

int runDescribe(const char* text, pdsql::ErrorPair& p) {
    return dmexec(text, &p, kBuffer);
}

// The body of DMBDE3 and DMBDES: the failure is reported as 110, or as the layer reported it.
int describe_column(bool layer_code, const char* environment, const char* table, const char* column, int* type,
                    int* length, int* ier, std::size_t environment_len, std::size_t table_len,
                    std::size_t column_len) {
    static char buffer[kBuffer];
    static const char kPurge[] = "PURGE FTRCURS1";
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    *ier = 0;
    const std::string_view env(environment, std::min(environment_len, kEnv));
    const std::string_view tab(table, std::min(table_len, kName));
    const std::string_view col(column, std::min(column_len, kName));
    for (std::string_view name : {env, tab, col}) {
        if (plain_name(name.data(), name.size())) continue;
        *ier = layer_code ? host::post_error(kBadString, {name}) : kCannotDescribe;
        return 1;
    }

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
    failed = runDescribe(buffer, p) != 0;
    if (!failed) {
        const int room = int(qdb::sqlda_size(1));
        failed = dmlabw("DESCRIPTOR", "LAB_DMBDES", a.dmcda2, &room, &p, 10, 10, pdsql::kDa2LabelLen) != 0;
    }
    if (!failed) {
        field(buffer, "DESCRIBE FTRCURS1 INTO DESCRIPTOR :LAB_DMBDES", kBuffer);
        failed = runDescribe(buffer, p) != 0;
    }
    // A describe that left no entry would hand back the stale one.
    if (!failed && da->sqld < 1) failed = true;
    if (!failed) {
        *type = da->var[0].sqltype;
        *length = da->var[0].sqllen;
        field(buffer, kPurge, kBuffer);
        failed = runDescribe(buffer, p) != 0;
    }
    if (failed) {
        if (layer_code) dmbver(&p, ier);
        else *ier = kCannotDescribe;
        field(buffer, kPurge, kBuffer);
        runDescribe(buffer, p);
        return 1;
    }
    dmlabd("LAB_DMBDES", &p, 10);
    return 0;
}

}  // namespace

extern "C" {

int dmbde3(const char* environment, const char* table, const char* column, int* type, int* length, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len) {
    return describe_column(false, environment, table, column, type, length, ier, environment_len, table_len,
                           column_len);
}

int dmbdes(const char* environment, const char* table, const char* column, int* type, int* length, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len) {
    return describe_column(true, environment, table, column, type, length, ier, environment_len, table_len,
                           column_len);
}

}  // extern "C"

namespace {

constexpr int kDescriptorImageDescribe = 1993;

std::string_view trimmedDescribe(const char* s, std::size_t n) {
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return {s, n};
}

// The list of both entries, on names already cut or padded to 8 and 18.
int attribute_list(std::string_view routine, const int* code, const char* env, const char* tab, const int* room,
                   char* names, int* types, int* lengths, int* count, void* dbca, int* ier) {
    static host::dmtrace::Block dmsat2_block = host::dmtrace::block("DMSAT2"),
                                dmsatt_block = host::dmtrace::block("DMSATT");
    pdsql::Trace t(routine == "DMSAT2" ? dmsat2_block : dmsatt_block);
    *ier = 0;
    *count = 0;
    t.number(4, "Code", *code);
    t.chars(4, "Owner", env, int(kEnv));
    t.chars(4, "Table", tab, int(kName));
    const auto text_failed = [&] {
        *ier = host::post_error(kBadString, {}, {0, 0, 0, 0, 0, 0});
        return t.failed(*ier);
    };
    switch (pdqry::describe_selection_view(env, tab, dbca, ier)) {
        case pdqry::ViewDescription::kTextFailed: return text_failed();
        case pdqry::ViewDescription::kDescriptionFailed: return t.failed(*ier);
        case pdqry::ViewDescription::kDone: break;
    }
    const unsigned char* area = pdqry::descriptor_areas().dmcfda;
    const qdb::Sqlda* da = pdqry::da(const_cast<unsigned char*>(area));
    const int described = std::clamp<int>(da->sqld, 0, pdqry::kLabelledEntries);
    if (*code == kDescriptorImageDescribe) {
        // The descriptor itself, when it fits the room given in bytes.
        *count = int(qdb::sqlda_size(std::size_t(described)));
        if (*count <= *room && names != reinterpret_cast<const char*>(area)) std::memcpy(names, area, std::size_t(*count));
        return t.ok();
    }
    const std::string_view table_name = trimmedDescribe(tab, kName);
    for (int i = 0; i < described; ++i) {
        const qdb::SqlVar& v = da->var[i];
        char buffer[pdqry::kDescribedName];
        int e = 0;
        if (!pdqry::described_name(v, buffer, &e)) return text_failed();
        const std::string_view name = trimmedDescribe(buffer, sizeof buffer);
        if (!pdqry::list_admits(*code, name, table_name)) continue;
        // Columns past the room are counted, not stored.
        if (++*count > *room) continue;
        field(names + std::size_t(*count - 1) * kName, name, kName);
        types[*count - 1] = v.sqltype;
        lengths[*count - 1] = v.sqllen;
        t.number(4, "Num Att", *count);
        t.chars(4, "Name", names + std::size_t(*count - 1) * kName, int(kName));
        t.number(4, "SQLTyp", v.sqltype);
        t.number(4, "SQLLen", v.sqllen);
    }
    return t.ok();
}

}  // namespace

extern "C" {

int dmsat2(const int* code, const char* environment, const char* table, const int* room, char* names, int* types,
           int* lengths, int* count, void* dbca, int* ier, std::size_t, std::size_t, std::size_t) {
    return attribute_list("DMSAT2", code, environment, table, room, names, types, lengths, count, dbca, ier);
}

int dmsatt(const int* code, const char* environment, const char* table, const int* room, char* names, int* types,
           int* lengths, int* count, void* dbca, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t) {
    char env[kEnv], tab[kName];
    field(env, {environment, std::min(environment_len, kEnv)}, kEnv);
    field(tab, {table, std::min(table_len, kName)}, kName);
    return attribute_list("DMSATT", code, env, tab, room, names, types, lengths, count, dbca, ier);
}

}  // extern "C"

namespace {

using pdqry::dmexc, pdqry::dmexqu;

constexpr int kTableNotListed = 30415, kColumnNotListed = 30412;
using pdsql::width::kQualified;

// A qualified table name as it goes into a statement: an environment and a table that are plain
// names, joined by a full stop.
bool plain_qualified(std::string_view q) {
    q = host::rtrim(q);
    const std::size_t dot = q.find('.');
    if (dot == std::string_view::npos || dot > kEnv || q.size() - dot - 1 > kName) return false;
    return plain_name(q.data(), dot) && plain_name(q.data() + dot + 1, q.size() - dot - 1);
}

// A 300-character statement of DMBDTB, run as the execution lock asks.
int run_locked(bool locked, const char* text, pdsql::ErrorPair& p) {
    return locked ? dmexc(text, &p, kBuffer) : dmexec(text, &p, kBuffer);
}

void set_entries(unsigned char* area, int n) {
    qdb::Sqlda* da = pdqry::da(area);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = std::int16_t(n);
    da->sqldabc = std::int32_t(qdb::sqlda_size(n));
    da->sqld = 0;
}

}  // namespace

extern "C" {

int dmbdtb(const char* environment, const char* table, const char* column, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t column_len) {
    static char buffer[kBuffer];
    pdsql::ErrorPair& p = pdsql::areas().dmcerr;
    unsigned char* area = pdqry::descriptor_areas().dmcda3;
    *ier = 0;
    int lock = 0;
    char name[8];
    dmexqu(&lock, name, 8);
    const bool locked = lock != 0;
    const std::string_view env(environment, std::min(environment_len, kEnv));
    const std::string_view tab(table, std::min(table_len, kName));
    const std::string_view col(column, std::min(column_len, kName));
    // Unlike the second pass, a failing first pass (a table that cannot be described) is no
    // success either: the area then does not describe the column.
    const auto failed = [&](bool purge) {
        if (purge) {
            field(buffer, "PURGE CURS1", kBuffer);
            run_locked(locked, buffer, p);
            dmlabd("SQDA3", &p, 5);
        }
        *ier = kCannotDescribe;
        return 1;
    };
    if (!plain_name(env.data(), env.size()) || !plain_name(tab.data(), tab.size()) ||
        !plain_name(col.data(), col.size()))
        return failed(false);

    set_entries(area, pdqry::kLabelledEntries);
    field(buffer, "DECLARE CURS1 CURSOR FOR SELECT * FROM ", kBuffer);
    field(buffer + 39, env, kEnv);
    buffer[47] = '.';
    field(buffer + 48, tab, kName);
    if (run_locked(locked, buffer, p) != 0) return failed(false);
    const int whole = pdqry::kLabelledSize;
    if (dmlabw("DESCRIPTOR", "SQDA3", area, &whole, &p, 10, 5, sizeof(pdqry::DescriptorAreas::dmcda3)) != 0)
        return failed(true);
    field(buffer, "DESCRIBE CURS1 INTO DESCRIPTOR :SQDA3", kBuffer);
    if (run_locked(locked, buffer, p) != 0) return failed(true);
    field(buffer, "PURGE CURS1", kBuffer);
    run_locked(locked, buffer, p);
    dmlabd("SQDA3", &p, 5);

    set_entries(area, 1);
    field(buffer, "DECLARE CURS1 CURSOR FOR SELECT ", kBuffer);
    field(buffer + 32, col, kName);
    std::memcpy(buffer + 50, " FROM ", 6);
    field(buffer + 56, env, kEnv);
    buffer[64] = '.';
    field(buffer + 65, tab, kName);
    if (run_locked(locked, buffer, p) != 0) return failed(true);
    const int one = int(qdb::sqlda_size(5));
    if (dmlabw("DESCRIPTOR", "SQDA3", area, &one, &p, 10, 5, sizeof(pdqry::DescriptorAreas::dmcda3)) != 0)
        return failed(true);
    field(buffer, "DESCRIBE CURS1 INTO DESCRIPTOR :SQDA3", kBuffer);
    if (run_locked(locked, buffer, p) != 0 || pdqry::da(area)->sqld < 1) return failed(true);
    field(buffer, "PURGE CURS1", kBuffer);
    run_locked(locked, buffer, p);
    dmlabd("SQDA3", &p, 5);
    return 0;
}

int dmaddt(const char* qualified, int* ncol, char* names, int* types, int* lengths, int* ier,
           std::size_t qualified_len, std::size_t) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    unsigned char* area = pdqry::descriptor_areas().dmcda3;
    char* buffer = a.dmcord;
    *ier = 0;
    *ncol = 0;
    const std::string_view q(qualified, std::min(qualified_len, kQualified));
    if (!plain_qualified(q)) return *ier = host::post_error(kBadString, {q}), 1;
    const auto failed = [&] {
        dmbver(&p, ier);
        return 1;
    };
    // A failure after the declaration purges the cursor: left declared, it would refuse the next
    // declaration of CURS1.
    const auto purge = [&] {
        field(buffer, "PURGE CURS1", pdsql::kStatementLen);
        dmexec(buffer, &p, pdsql::kStatementLen);
    };

    set_entries(area, pdqry::kLabelledEntries);
    field(buffer, "DECLARE CURS1 CURSOR FOR SELECT * FROM ", pdsql::kStatementLen);
    field(buffer + 39, q, kQualified);
    if (dmexec(buffer, &p, pdsql::kStatementLen) != 0) return failed();
    const int whole = pdqry::kLabelledSize;
    if (dmlabw("DESCRIPTOR", "SQDA3", area, &whole, &p, 10, 5, sizeof(pdqry::DescriptorAreas::dmcda3)) != 0)
        return failed(), purge(), 1;
    field(buffer, "DESCRIBE CURS1 INTO DESCRIPTOR :SQDA3", pdsql::kStatementLen);
    if (dmexec(buffer, &p, pdsql::kStatementLen) != 0) return failed(), purge(), 1;

    const qdb::Sqlda* da = pdqry::da(area);
    const int n = std::clamp<int>(da->sqld, 0, pdqry::kLabelledEntries);
    for (int i = 0; i < n; ++i) {
        const qdb::SqlVar& v = da->var[i];
        const std::string_view name(v.name, std::size_t(std::clamp<int>(v.namelen, 0, int(sizeof v.name))));
        if (name.size() > kName) {
            *ier = host::post_error(kBadString, {name});
            purge();
            return 1;
        }
        field(names + std::size_t(i) * kName, name, kName);
        types[i] = v.sqltype;
        lengths[i] = v.sqllen;
    }
    *ncol = n;
    field(buffer, "PURGE CURS1", pdsql::kStatementLen);
    if (dmexec(buffer, &p, pdsql::kStatementLen) != 0) return failed();
    *ier = 0;
    return 0;
}

int dmadte(const int* n, const char* qualified, const char* table, int* ier, std::size_t qualified_len,
           std::size_t table_len) {
    *ier = 0;
    char wanted[kName];
    field(wanted, {table, std::min(table_len, kName)}, kName);
    for (int i = 0; i < *n; ++i) {
        const std::string_view q(qualified + std::size_t(i) * qualified_len, qualified_len);
        const std::size_t dot = q.find('.');
        std::string_view part = dot == std::string_view::npos ? q.substr(0, kName) : q.substr(dot + 1);
        // Cut to 18 characters, a longer table part could match a table it does not name.
        if (host::rtrim(part).size() > kName) return *ier = host::post_error(kBadString, {q}), 1;
        char name[kName];
        field(name, host::rtrim(part), kName);
        if (std::memcmp(name, wanted, kName) == 0) return 0;
    }
    *ier = kTableNotListed;
    return 1;
}

int dmadct(const int* n, const char* names, const char* column, int* ier, std::size_t names_len,
           std::size_t column_len) {
    *ier = 0;
    char wanted[kName], name[kName];
    field(wanted, {column, std::min(column_len, kName)}, kName);
    for (int i = 0; i < *n; ++i) {
        field(name, {names + std::size_t(i) * names_len, std::min(names_len, kName)}, kName);
        if (std::memcmp(name, wanted, kName) == 0) return 0;
    }
    *ier = kColumnNotListed;
    return 1;
}

}  // extern "C"
