// The values of one object's listed attributes, selected into memory environment 6 and popped
// back. The environment keeps which object its stacks belong to, so that a call that failed
// after the select can be repeated without selecting again.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdqryobj/integer_tables.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdsql::dbchhx;
const host::Bound<int(const int*, const std::int16_t*, const std::int16_t*, const std::int16_t*, const void*, int*,
                      char*, int*, std::size_t)>
    dbfojj{"PDSQLCOR", "DBFOJJ"};

constexpr int kNoWorkTableAttributeQuery = 16263, kNoRow = 16278, kContext = 16423, kFormat = 16425;
using pdsql::width::kBadString;
constexpr int kCapacity = 256;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kName;
using pdsql::width::kQualified;
using pdsql::width::kValue;
constexpr char kRoutine[] = "DMQATT  ";
constexpr char kEmpty[] = "NETTOIE CONTEXTE";

std::string_view trimmedAttributeQuery(const char* s, std::size_t n) {
    return host::rtrim(std::string_view(s, n));
}

// The types, lengths and null indicators of the attributes.
enum { kTypes, kLengths, kIndicators };

// One 512-character element of the context.
struct Element {
    char text[kValue];
    explicit Element(std::string_view s = {}) {
        std::memset(text, ' ', kValue);
        if (!s.empty()) std::memcpy(text, s.data(), std::min(s.size(), kValue));
    }
};

}  // namespace

extern "C" {

int dmqatt(const int* code, const char* environment, const char* table, const char* coid, const char* compid,
           const int* format, char* names, char* values, void* dbca, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    static const int memory_env = 6;
    // The criterion values of the select: the identifiers as literals.
    static char identifiers[2][kValue];
    static char criterion_names[2 * kName];
    *ier = 0;
    int reselect = 1, end_values = 0, end_indicators = 0;
    std::memset(identifiers, ' ', sizeof identifiers);
    dbchhx(coid, identifiers[0], kId, kLiteral);
    dbchhx(compid, identifiers[1], kId, kLiteral);

    dmktin(kRoutine, " ", 8, 1);
    int level = 0;
    dmktqu(&level);
    if (level >= 1) {
        const int one = 1, env_len = int(kEnv), table_len = int(kName), id_len = int(kLiteral);
        dmktwc(&one, "Owner", environment, &env_len, 5, kEnv);
        dmktwc(&one, "Table", table, &table_len, 5, kName);
        dmktwc(&one, "COID", identifiers[0], &id_len, 4, kLiteral);
        dmktwc(&one, "COMPID", identifiers[1], &id_len, 6, kLiteral);
    }
    const auto failed = [&] {
        dmkter(kRoutine, " ERROR ", ier, 8, 7);
        return 1;
    };
    const auto context_failed = [&] {
        *ier = host::post_error(kContext, {"DMQATT"});
        return failed();
    };
    for (const auto& [text, len] : {std::pair{environment, kEnv}, std::pair{table, kName}}) {
        const int n = int(len);
        int cls = 0, sig = 0, e = 0;
        if (crktst(text, &n, &cls, &sig, &e, len) != 0 || e != 0) {
            *ier = host::post_error(kBadString, {std::string_view(text, len)}, {e});
            return failed();
        }
    }

    char qualified[kQualified];
    if (dmowtb(environment, table, qualified, ier, kEnv, kName, kQualified)) return context_failed();
    int found = 0;
    if (dmdese(qualified, identifiers[0], identifiers[1], &found, ier, kQualified, kLiteral, kLiteral))
        return failed();
    if (found != 1) {
        *ier = host::post_error(kNoRow, {trimmedAttributeQuery(qualified, kQualified)});
        return failed();
    }

    // The master table of the environment holds one row per object: its $COID alone names it.
    std::memset(criterion_names, ' ', sizeof criterion_names);
    std::memcpy(criterion_names, "$COID", 5);
    std::memcpy(criterion_names + kName, "$COMPID", 7);
    char master[kQualified], before[kQualified], after[kQualified];
    if (dmbqms(environment, master, ier, kEnv, kQualified)) return failed();
    {
        const int len = int(kQualified), dot_len = 1;
        int before_len = 0, after_len = 0, split = 0, e = 0;
        if (crksrc(master, &len, ".", &dot_len, before, &before_len, after, &after_len, &split, &e, kQualified, 1,
                   kQualified, kQualified) != 0 ||
            e != 0) {
            *ier = host::post_error(kBadString, {std::string_view(master, kQualified)});
            return failed();
        }
        char part[kName];
        std::memset(part, ' ', kName);
        const int n = std::clamp(after_len, 0, int(kName));
        int moved = 0;
        if (crkcop(after, &n, part, &moved, &e, kQualified, kName) != 0 || e != 0) {
            *ier = host::post_error(kBadString, {std::string_view(master, kQualified)});
            return failed();
        }
        std::memcpy(master, part, kName);
    }
    const int criteria =
        trimmedAttributeQuery(master, kName) == trimmedAttributeQuery(table, kName) ? 1 : 2;

    // Is what the environment holds this object's row, selected for this list? Another list of as
    // many attributes would pop values of other columns under the names asked for.
    char list_code[4];
    host::store_be32(list_code, std::uint32_t(*code));
    {
        struct Check {
            const char* name;
            const char* value;
            std::size_t len;
        };
        const Check checks[] = {{"ROUTINE", "DMQATT", 6},
                                {"OWNER_DMQATT", environment, kEnv},
                                {"TABLE_DMQATT", table, kName},
                                {"COID_DMQATT", coid, kId},
                                {"COMPID_DMQATT", compid, kId},
                                {"CODE_DMQATT", list_code, 4},
                                // Written once the select has pushed its rows: a select that failed
                                // half-way left stacks that belong to no answer.
                                {"NBR_OCCURENCE", nullptr, 0}};
        bool same = true;
        for (const Check& c : checks) {
            Element e;
            int end = 0, err = 0;
            if (dmrxta(&memory_env, c.name, e.text, &end, &err, std::strlen(c.name), kValue) != 0 || err != 0) {
                same = false;  // nothing kept yet
                break;
            }
            if (c.len > 0 && std::memcmp(e.text, c.value, c.len) != 0) {
                same = false;
                break;
            }
        }
        if (same) reselect = 0;
    }

    pdqry::IntegerTables<3> w;
    if (!w.allocate(kTypes, kCapacity) || !w.allocate(kLengths, kCapacity) || !w.allocate(kIndicators, kCapacity)) {
        *ier = host::post_error(kNoWorkTableAttributeQuery, {}, {0, 0, 0, 0, 0, 0});
        return failed();
    }
    int count = 0;
    if (dmsatt(code, environment, table, &kCapacity, names, w.at(kTypes), w.at(kLengths), &count, dbca, ier, kEnv, kName,
               kName))
        return failed();
    // The tables, and the result descriptor behind them, hold 256 attributes.
    count = std::min(count, kCapacity);
    if (dmqatl(environment, table, &count, names, w.at(kTypes), w.at(kLengths), dbca, ier, kEnv, kName,
               std::size_t(count) * kName))
        return failed();
    if (level >= 2) {
        const int two = 2, name_len = int(kName);
        dmktwi(&two, "Count", &count, 5);
        dmktwi(&two, "Capacity", &kCapacity, 8);
        for (int i = 0; i < count; ++i) {
            dmktwc(&two, "Name", names + std::size_t(i) * kName, &name_len, 4, kName);
            dmktwi(&two, "SQLType", &w.at(kTypes)[i], 7);
        }
    }

    const auto write = [&](const char* name, std::string_view value) {
        const Element e(value);
        int err = 0;
        return dmwxta(&memory_env, name, e.text, &err, std::strlen(name), kValue) == 0 && err == 0;
    };
    if (reselect == 1) {
        if (!write(kEmpty, "NETTOYAGE A SEC") || !write("ROUTINE", "DMQATT") ||
            !write("OWNER_DMQATT", {environment, kEnv}) || !write("TABLE_DMQATT", {table, kName}) ||
            !write("COID_DMQATT", {coid, kId}) || !write("COMPID_DMQATT", {compid, kId}) ||
            !write("CODE_DMQATT", {list_code, 4}))
            return context_failed();
        int rows = 0;
        if (dmsele(environment, table, &memory_env, &criteria, criterion_names, identifiers[0], &count, names, &rows,
                   dbca, ier, kEnv, kName, std::size_t(criteria) * kName, std::size_t(criteria) * kValue,
                   std::size_t(count) * kName))
            return failed();
        if (rows == 0) {
            if (!write(kEmpty, "NETTOYAGE A SEC")) return context_failed();
            dmktou(kRoutine, " ", 8, 1);
            return 0;
        }
        char occurrences[4];
        host::store_be32(occurrences, std::uint32_t(rows));
        if (!write("NBR_OCCURENCE", {occurrences, 4})) return context_failed();
    }

    // A pop that fails leaves the two stacks out of step: what remains would answer with values
    // of other columns, so the context is emptied and the next call selects anew.
    const auto pop_failed = [&] {
        write(kEmpty, "NETTOYAGE A SEC");
        return context_failed();
    };
    // The last row pushed is popped first, its last column on top.
    for (int i = 1; i <= count; ++i) {
        char* value = values + std::size_t(count - i) * kValue;
        int err = 0;
        if (dmrxta(&memory_env, "PILE512", value, &end_values, &err, 7, kValue) != 0 || err != 0 ||
            (i < count && end_values != 0))
            return pop_failed();
        if (*format == 1) {
            Element e;
            if (dmrxta(&memory_env, "PILE1", e.text, &end_indicators, &err, 5, kValue) != 0 || err != 0 ||
                (i < count && end_indicators != 0))
                return pop_failed();
            w.at(kIndicators)[count - i] = std::int16_t(host::load_be16(e.text));
        } else {
            end_indicators = end_values;
        }
    }
    // Exactly one row was on the stacks.
    if (end_values != 1 || end_indicators != 1) return context_failed();

    if (!write(kEmpty, "NETTOYAGE A SEC")) return context_failed();
    if (*format == 1)
        for (int i = 0; i < count; ++i) {
            const int mode = 0;
            const std::int16_t type = std::int16_t(w.at(kTypes)[i]), length = std::int16_t(w.at(kLengths)[i]),
                               indicator = std::int16_t(w.at(kIndicators)[i]);
            char* value = values + std::size_t(i) * kValue;
            Element text;
            int out_len = 0, err = 0;
            if (dbfojj(&mode, &type, &length, &indicator, value, &out_len, text.text, &err, kValue) != 0 || err != 0) {
                *ier = host::post_error(kFormat, {}, {type});
                return failed();
            }
            std::memcpy(value, text.text, kValue);
        }
    if (level >= 3) {
        const int three = 3, name_len = int(kName), value_len = int(kValue);
        for (int i = 0; i < count; ++i) {
            dmktwc(&three, "Name", names + std::size_t(i) * kName, &name_len, 4, kName);
            dmktwc(&three, "Value", values + std::size_t(i) * kValue, &value_len, 5, kValue);
        }
    }
    dmktou(kRoutine, " ", 8, 1);
    return 0;
}

}  // extern "C"
