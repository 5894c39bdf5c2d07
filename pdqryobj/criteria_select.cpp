// Selection of the rows whose named columns equal given values, and the SQL types and lengths of
// named columns of a table, learnt from a description of its selection view.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptor_areas.h"
#include "pdqryobj/integer_tables.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/view_description.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::gdienv;
const host::Bound<int(const char*, const char*, const int*, const int*, const char*, const char*, const int*,
                      const char*, char*, int*, int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t)>
    dmmvco{"PDSQLCOR", "DMMVCO"};

constexpr int kBadArgument = 16410, kNoWorkTableCriteriaSelect = 16263, kNoColumn = 16274;
using pdsql::width::kEnv;
using pdsql::width::kName;
using pdsql::width::kValue;
constexpr char kSele[] = "DMSELE  ", kQatl[] = "DMQATL  ";

std::string_view trimmedCriteriaSelect(const char* s, std::size_t n) {
    return host::rtrim(std::string_view(s, n));
}

}  // namespace

extern "C" {

int dmqatl(const char* environment, const char* table, const int* n, const char* names, int* types, int* lengths,
           void* dbca, int* ier, std::size_t environment_len, std::size_t table_len, std::size_t names_len) {
    static char env[kEnv], tab[kName];
    *ier = 0;
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    dmktin(kQatl, " ", 8, 1);
    const auto failed = [&] {
        dmkter(kQatl, " ", ier, 8, 1);
        return 1;
    };
    // The count decides how far the names are read and the answers written.
    if (*n < 0 || std::size_t(*n) * kName > names_len) {
        *ier = host::post_error(kBadArgument, {"DMQATL"}, {*n});
        return failed();
    }
    std::fill(types, types + *n, 0);

    switch (pdqry::describe_selection_view(env, tab, dbca, ier)) {
        case pdqry::ViewDescription::kTextFailed: return dberab(), 1;
        case pdqry::ViewDescription::kDescriptionFailed: return failed();
        case pdqry::ViewDescription::kDone: break;
    }

    const qdb::Sqlda* area = pdqry::da(pdqry::descriptor_areas().dmcfda);
    const int described = std::clamp<int>(area->sqld, 0, pdqry::kAreaEntries);
    for (int i = 0; i < described; ++i) {
        const qdb::SqlVar& v = area->var[i];
        char name[pdqry::kDescribedName];
        int e = 0;
        if (!pdqry::described_name(v, name, &e)) return *ier = e, dberab(), 1;
        const std::string_view described_name = trimmedCriteriaSelect(name, sizeof name);
        for (int k = 0; k < *n; ++k) {
            if (trimmedCriteriaSelect(names + std::size_t(k) * kName, kName) != described_name)
                continue;
            types[k] = v.sqltype;
            lengths[k] = v.sqllen;
            break;
        }
    }
    for (int k = 0; k < *n; ++k)
        if (types[k] == 0) {
            *ier = host::post_error(kNoColumn,
                                    {trimmedCriteriaSelect(names + std::size_t(k) * kName, kName),
                                     trimmedCriteriaSelect(tab, kName)});
            return failed();
        }
    // The description restored the environment it made current: a second restore here would
    // end the caller's own declaration.
    dmktou(kQatl, " ", 8, 1);
    return 0;
}

int dmsele(const char* environment, const char* table, const int* memory_env, const int* n1, const char* criterion_names,
           const char* criterion_values, const int* n2, const char* result_names, int* rows, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t criterion_names_len,
           std::size_t criterion_values_len, std::size_t result_names_len) {
    *ier = 0;
    dmktin(kSele, " ", 8, 1);
    const auto failed = [&] {
        dmkter(kSele, " ERROR ", ier, 8, 7);
        return 1;
    };
    if (*n1 < 0 || *n2 < 0 || std::size_t(*n1) * kName > criterion_names_len ||
        std::size_t(*n1) * kValue > criterion_values_len || std::size_t(*n2) * kName > result_names_len) {
        *ier = host::post_error(kBadArgument, {"DMSELE"}, {*n1, *n2});
        return failed();
    }
    enum { kCriterionTypes, kCriterionLengths, kResultTypes, kResultLengths };
    pdqry::IntegerTables<4> t;
    for (int k = 0; k < 4; ++k)
        if (!t.allocate(k, k < kResultTypes ? *n1 : *n2)) {
            *ier = host::post_error(kNoWorkTableCriteriaSelect, {}, {0, 0, 0, 0, 0, 0});
            return failed();
        }
    char env[kEnv], tab[kName];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    if (gdienv(env, ier, kEnv)) return failed();
    if (dmqatl(env, tab, n1, criterion_names, t.at(kCriterionTypes), t.at(kCriterionLengths), dbca, ier,
                          kEnv, kName, std::size_t(*n1) * kName))
        return failed();
    if (dmqatl(env, tab, n2, result_names, t.at(kResultTypes), t.at(kResultLengths), dbca, ier, kEnv, kName,
               std::size_t(*n2) * kName))
        return failed();

    // Values stand in the text only as the literals the statement builder accepts; date, time and
    // timestamp values go as host variables.
    char* statement = pdsql::areas().dmcord;
    int length = 0;
    if (dmmvco(env, tab, n1, n2, criterion_names, criterion_values, t.at(kCriterionTypes), result_names, statement,
               &length, ier, kEnv, kName, std::size_t(*n1) * kName, std::size_t(*n1) * kValue,
               std::size_t(*n2) * kName, pdsql::kStatementLen) != 0) {
        // The builder can give up on a statement that would not fit without a code of its own.
        if (*ier == 0) *ier = host::post_error(kBadArgument, {"DMSELE"}, {*n1, *n2});
        return failed();
    }
    int found = 0;
    if (dmquer(env, tab, memory_env, n1, n2, result_names, criterion_values, t.at(kCriterionTypes),
               t.at(kCriterionLengths), t.at(kResultTypes), t.at(kResultLengths), statement, &length, &found, dbca,
               ier, kEnv, kName, std::size_t(*n2) * kName, std::size_t(std::max(*n1, 1)) * kValue,
               pdsql::kStatementLen))
        return failed();
    *rows = found;
    dmktou(kSele, " ", 8, 1);
    return 0;
}

}  // extern "C"
