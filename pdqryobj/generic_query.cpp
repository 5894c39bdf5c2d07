// The generic query: one select over a table of an environment, its date, time and timestamp
// criteria passed as host variables, every fetched value pushed on the stacks of a memory
// environment for the caller to read back.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptor_areas.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::dmexec, pdqry::dmlabw;
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmgcvv{
    "PDVARVWS", "DMGCVV"};

constexpr int kBadArgument = 16410, kNoWorkTableGenericQuery = 16263, kPushFailed = 16423,
              kNoResultColumn = 16424;
constexpr int kMaxEntries = pdqry::kLabelledEntries;
constexpr std::size_t kOwner = 27, kShort = 100;
using pdsql::width::kEnv;
using pdsql::width::kTable;
using pdsql::width::kValue;
constexpr char kRoutine[] = "DMQUER  ";
constexpr char kDeclare[] = "DECLARE CURS1 CURSOR FOR  ";
constexpr int kDeclareLen = 26;
static_assert(sizeof kDeclare - 1 == kDeclareLen);

bool host_variable(int type) {
    return type == 384 || type == 385 || type == 388 || type == 389 || type == 392 || type == 393;
}

// The bytes a fetch writes for a column of that type and length: a VARCHAR's text follows its
// length, a decimal's length holds its precision and scale.
int fetched_bytes(int type, int length) {
    switch (type & ~1) {
    case qdb::kVarchar:
    case qdb::kLongVarchar: return 2 + length;
    case qdb::kDecimal: return (length >> 8 & 0xFF) / 2 + 1;
    case qdb::kInteger: return 4;
    case qdb::kSmallint: return 2;
    case qdb::kFloat: return length == 4 ? 4 : 8;
    default: return length;
    }
}

// The two work tables of one call, freed on every way out.
struct WorkTables {
    int values = 0, indicators = 0;
    ~WorkTables() {
        int e = 0;
        if (values != 0) detes(&values, &e);
        if (indicators != 0) detes(&indicators, &e);
    }
    char* value(int i) const { return static_cast<char*>(host::table_data(values)) + std::size_t(i - 1) * kValue; }
    char* indicator(int j) const { return static_cast<char*>(host::table_data(indicators)) + std::size_t(j - 1) * 2; }
};

// The short statements of the cursor: blank-padded in their 100-character buffer.
int run_short(std::string_view s, pdsql::ErrorPair& p) {
    char buffer[kShort];
    std::memset(buffer, ' ', kShort);
    std::memcpy(buffer, s.data(), std::min(s.size(), kShort));
    return dmexec(buffer, &p, kShort);
}

}  // namespace

extern "C" {

int dmquer(const char* environment, const char* table, const int* memory_env, const int* n1, const int* n2,
           const char* names, const char* values, const int* criterion_types, const int* criterion_lengths,
           const int* result_types, const int* result_lengths, char* statement, int* length, int* rows, void* dbca,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t, std::size_t,
           std::size_t statement_len) {
    *ier = 0;
    *rows = 0;
    int n = 0;
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    const auto failed = [&] {
        dmkter(kRoutine, " ", ier, 8, 1);
        return 1;
    };
    // The counts and lengths decide how far the tables, the descriptors and the buffer are
    // written: what lies outside them is refused before anything is touched.
    const auto refused = [&](int code, int value) {
        *ier = host::post_error(code, {"DMQUER"}, {value});
        return failed();
    };
    if (*n2 < 1) return refused(kNoResultColumn, *n2);
    if (*n1 < 0) return refused(kBadArgument, *n1);
    if (*n2 > kMaxEntries) return refused(kBadArgument, *n2);
    // Only the date, time and timestamp criteria take entries; the others stand in the text.
    int dates = 0;
    for (int k = 0; k < *n1; ++k) {
        if (!host_variable(criterion_types[k])) continue;
        ++dates;
        if (criterion_lengths[k] < 0 || criterion_lengths[k] > int(kValue))
            return refused(kBadArgument, criterion_lengths[k]);
    }
    if (dates > kMaxEntries) return refused(kBadArgument, dates);
    for (int j = 0; j < *n2; ++j)
        if (result_lengths[j] < 0 || fetched_bytes(result_types[j], result_lengths[j]) > int(kValue))
            return refused(kBadArgument, result_lengths[j]);
    if (*length < 0 || std::size_t(*length) + kDeclareLen > statement_len) return refused(kBadArgument, *length);

    char env[kEnv], tab[kTable], owner[kOwner];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kTable)}, tab, kTable);
    if (dmowtb(env, tab, owner, ier, kEnv, kTable, kOwner)) return dberab(), 1;
    const int level = 1;
    if (dmccev(&level, owner, ier, kOwner)) return failed();
    if (dmgcvv(env, tab, "S", ier, kEnv, kTable, 1) == 1) return failed();

    WorkTables w;
    {
        const int value_kind = -int(kValue), indicator_kind = -2, value_count = dates + *n2;
        int index = 0, e = 0;
        if (altes(host::table_anchor(), &value_kind, &value_count, &index, &w.values, &e) ||
            altes(host::table_anchor(), &indicator_kind, n2, &index, &w.indicators, &e)) {
            *ier = host::post_error(kNoWorkTableGenericQuery);
            return failed();
        }
    }

    // The closing statements run on the module's second pair: the caller's keeps the codes of the
    // statement that failed.
    pdsql::ErrorPair& closing = pdsql::areas().dmcer1;
    const auto database_failed = [&](bool report) {
        if (report) dmbver(&p, ier);
        run_short("CLOSE CURS1 ;;", closing);
        run_short("PURGE CURS1 ;;", closing);
        return failed();
    };
    // The cursor is declared by then: left so, it would refuse the declaration of every later query.
    const auto text_failed = [&] {
        dberab();
        run_short("PURGE CURS1 ;;", closing);
        return 1;
    };

    crccop(statement, length, statement + kDeclareLen, statement_len, statement_len - kDeclareLen);
    std::memcpy(statement, kDeclare, kDeclareLen);
    *length += kDeclareLen;
    if (dmexec(statement, &p, std::size_t(*length)) == 1) return database_failed(true);

    pdqry::DescriptorAreas& areas = pdqry::descriptor_areas();
    const int labelled = pdqry::kLabelledSize;
    if (dmlabw("DESCRIPTOR", "VLK_SQDA1", areas.dmcfda, &labelled, &p, 10, 9, sizeof areas.dmcfda) ||
        dmlabw("DESCRIPTOR", "VLK_SQDAB", areas.dmcefb, &labelled, &p, 10, 9, sizeof areas.dmcefb))
        return database_failed(true);

    qdb::Sqlda* in = pdqry::da(areas.dmcfda);
    for (int k = 0; k < *n1; ++k) {
        if (!host_variable(criterion_types[k])) continue;
        ++n;
        int out_len = 0;
        if (dbc2qo(values + std::size_t(k) * kValue, w.value(n), &out_len, ier, kValue, kValue)) return text_failed();
        qdb::SqlVar& v = in->var[n - 1];
        v.sqltype = std::int16_t(criterion_types[k]);
        v.sqllen = std::int16_t(criterion_lengths[k]);
        v.sqldata = iaddr(w.value(n));
        // A describe may have left an address here that no longer holds an indicator.
        v.sqlind = 0;
    }
    in->sqln = std::int16_t(n);
    in->sqld = std::int16_t(n);

    qdb::Sqlda* out = pdqry::da(areas.dmcefb);
    out->sqln = std::int16_t(*n2);
    out->sqld = std::int16_t(*n2);
    for (int j = 1; j <= *n2; ++j) {
        qdb::SqlVar& v = out->var[j - 1];
        const char* name = names + std::size_t(j - 1) * kTable;
        v.sqldata = iaddr(w.value(n + j));
        v.sqlind = iaddr(w.indicator(j));
        v.sqllen = std::int16_t(result_lengths[j - 1]);
        v.sqltype = std::int16_t(result_types[j - 1]);
        const int mode = 2, in_len = int(kTable);
        char squeezed[kTable];
        int name_len = int(kTable), e = 0;  // in: the room of squeezed
        if (crksup(&mode, name, &in_len, squeezed, &name_len, &e, kTable, kTable) || e != 0) {
            *ier = e;
            return text_failed();
        }
        v.namelen = std::int16_t(name_len);
        std::memset(v.name, ' ', sizeof v.name);
        std::memcpy(v.name, name, kTable);
    }

    if (run_short(n > 0 ? "OPEN CURS1 USING DESCRIPTOR  :VLK_SQDA1 ;;" : "OPEN CURS1 ;;", p) == 1)
        return database_failed(true);
    for (;;) {
        const int r = run_short("FETCH CURS1 USING DESCRIPTOR :VLK_SQDAB ;;", p);
        if (r == 2) break;
        if (r == 1) return database_failed(true);
        ++*rows;
        for (int j = 1; j <= *n2; ++j) {
            char* buffer = w.value(n + j);
            int e = 0;
            if (dmwxta(memory_env, "PILE512", buffer, &e, 7, kValue)) return *ier = kPushFailed, database_failed(false);
            std::memcpy(buffer, w.indicator(j), 2);
            if (dmwxta(memory_env, "PILE1", buffer, &e, 5, kValue)) return *ier = kPushFailed, database_failed(false);
        }
    }
    if (run_short("CLOSE CURS1 ;;", p) == 1 || run_short("PURGE CURS1 ;;", p) == 1) return database_failed(true);
    if (dmcrev(&level, ier)) return failed();
    dmktou(kRoutine, " ", 8, 1);
    return 0;
}

}  // extern "C"
