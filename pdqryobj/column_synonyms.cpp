// Column synonyms and the insert selects of tables, kept as variables of the current global pool:
// "$FORMAT_" with table, point and column holds a column's display format, "$INSERTS_" with a
// table a select of chosen columns. The project's property definitions give both: each
// property's name becomes the synonym of the column that holds it.
//
// The insert select is a statement text built from names, so each name must pass the host's name
// test; a synonym stands in double quotes, its own double quotes doubled.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/integer_tables.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/field_widths.h"

namespace {

const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};
const host::Bound<int(const int*, const char*, int*, std::size_t)> dmpard{"PDVARVWS", "DMPARD"};
using pdqry::gdienv;
const host::Bound<int(const char*, const char*, int*, int*, std::size_t, std::size_t)> gpinpa{"PDHOSTIF", "GPINPA"};
const host::Bound<int(const char*, int*, int*, std::size_t)> gpinpr{"PDHOSTIF", "GPINPR"};
const host::Bound<int(int*, char*, int*, int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t,
                      std::size_t)>
    gpilpr{"PDHOSTIF", "GPILPR"};

constexpr int kNoStorage = 36, kGlobalPool = 2, kOwnArrays = 20;
using pdsql::width::kBadString;
constexpr std::size_t kLink = 8, kPset = 70;
using pdsql::width::kName;
using pdsql::width::kQualified;
constexpr std::size_t kNameVar = 52, kSynonymVar = 52, kSelectVar = 1026;

// The table part of a qualified name: what follows its point, cut to 18 characters.
bool table_of(const char* qtable, char* table, int* ier) {
    char before[kQualified], after[kQualified];
    const int len = int(kQualified), plen = 1;
    int lb = 0, la = 0, found = 0, e = 0;
    if (crksrc(qtable, &len, ".", &plen, before, &lb, after, &la, &found, &e, kQualified, 1, kQualified,
               kQualified) ||
        e != 0 || !found || host::rtrim({after, std::size_t(std::clamp(la, 0, int(kQualified)))}).empty()) {
        *ier = host::post_error(kBadString, {host::rtrim({qtable, kQualified})}, {e});
        return false;
    }
    host::copy_out({after, std::size_t(std::min(la, int(kName)))}, table, kName);
    return true;
}

// A statement-text routine that failed ends the routine with its code.
int text_failed(int* ier) {
    dberab();
    if (*ier == 0) *ier = 1;
    return 1;
}

// The variable name of the prefix and the table, and when column is given a point and the column.
bool variable_name(std::string_view prefix, const char* table, const char* column, char* name, int* ier) {
    pdqry::Text t(name, kNameVar, ier);
    char head[kNameVar];
    host::copy_out(prefix, head, sizeof head);
    if (!t.open(head, sizeof head) || !t.piece(table, kName)) return false;
    return !column || (t.constant(".") && t.piece(column, kName));
}

int write_variable(const char* name, const char* value, std::size_t value_len, int* ier) {
    return dmparw(&kGlobalPool, name, value, ier, kNameVar, value_len) ? 1 : 0;
}

// A name of 18 characters that goes into a statement.
bool statement_name(const char* name, int* ier) { return pdqry::name_ok(name, ier); }

}  // namespace

extern "C" {

int dmpcsy(const int* n, const char* synonyms, const char* qtables, const char* columns, int* ier, std::size_t,
           std::size_t, std::size_t) {
    *ier = 0;
    for (int i = 0; i < *n; ++i) {
        const std::size_t k = std::size_t(i);
        char table[kName], name[kNameVar], value[kSynonymVar];
        if (!table_of(qtables + k * kQualified, table, ier)) return 1;
        if (!variable_name("$FORMAT_", table, columns + k * kName, name, ier)) return text_failed(ier);
        // The synonym between its double quotes, with its own quotes doubled.
        char quoted[2 + 2 * kName];
        if (dbc2vf(quoted, synonyms + k * kName, ier, sizeof quoted, kName) != 0 ||
            pdqry::dbc2du(quoted, "\"", ier, sizeof quoted, 1) != 0 || *ier != 0)
            return text_failed(ier);
        pdqry::Text v(value, sizeof value, ier);
        char head[8];
        host::copy_out("SYNONYM", head, sizeof head);
        if (!v.open(head, sizeof head) || !v.constant("(\"") || !v.append(quoted, sizeof quoted) ||
            !v.constant("\")"))
            return text_failed(ier);
        if (write_variable(name, value, sizeof value, ier)) return 1;
    }
    return 0;
}

int dmpdsy(const char* qtable, const char* column, int* ier, std::size_t, std::size_t) {
    *ier = 0;
    char table[kName], name[kNameVar];
    if (!table_of(qtable, table, ier)) return 1;
    if (!variable_name("$FORMAT_", table, column, name, ier)) return text_failed(ier);
    return dmpard(&kGlobalPool, name, ier, kNameVar) ? 1 : 0;
}

int dmpcin(const int* n, const char* qtable, const char* columns, int* ier, std::size_t, std::size_t) {
    *ier = 0;
    if (*n < 1) return 0;
    char table[kName], name[kNameVar];
    if (!table_of(qtable, table, ier) || !statement_name(table, ier)) return 1;
    for (int i = 0; i < *n; ++i)
        if (!statement_name(columns + std::size_t(i) * kName, ier)) return 1;
    if (!variable_name("$INSERTS_", table, nullptr, name, ier)) return text_failed(ier);
    static char value[kSelectVar];
    pdqry::Text v(value, sizeof value, ier);
    char head[8];
    host::copy_out("SELECT", head, sizeof head);
    if (!v.open(head, sizeof head) || !v.constant(" ") || !v.piece(columns, kName)) return text_failed(ier);
    for (int i = 1; i < *n; ++i)
        if (!v.constant(",") || !v.piece(columns + std::size_t(i) * kName, kName)) return text_failed(ier);
    if (!v.constant(" FROM ") || !v.piece(table, kName)) return text_failed(ier);
    return write_variable(name, value, sizeof value, ier);
}

int dmpepm(const char* environment, const char* pset, int* nprop, char* qtables, int* ier, std::size_t,
           std::size_t, std::size_t) {
    *ier = 0;
    *nprop = 0;
    if (gdienv(environment, ier, 8)) return 1;
    char link[kLink];
    host::pad(link, sizeof link);
    int m = 0, count = 0;
    if (gpinpa(pset, link, &m, ier, kPset, kLink)) return 1;
    if (gpinpr(environment, &count, ier, 8)) return 1;
    *nprop = count;
    if (count < 1) return 0;
    // Up to 20 definitions in the routine's own arrays and the caller's tables; more in host
    // tables, as many as the host counts and never fewer than are read.
    static int own_lows[kOwnArrays], own_highs[kOwnArrays];
    static char own_links[kOwnArrays][kLink], own_names[kOwnArrays][kName], own_columns[kOwnArrays][kName];
    pdqry::IntegerTables<6> tables;
    int *lows = own_lows, *highs = own_highs;
    char *links = own_links[0], *names = own_names[0], *columns = own_columns[0], *qt = qtables;
    if (count > kOwnArrays) {
        const int room = std::max(m, count);
        const struct {
            int kind;
        } kinds[6] = {{2}, {2}, {-int(kLink)}, {-int(kName)}, {-int(kName)}, {-int(kQualified)}};
        for (int t = 0; t < 6; ++t)
            if (!tables.allocate(t, room, kinds[t].kind)) return *ier = kNoStorage, 1;
        lows = tables.at(0);
        highs = tables.at(1);
        links = tables.bytes(2);
        names = tables.bytes(3);
        columns = tables.bytes(4);
        qt = tables.bytes(5);
    }
    int read = count;
    if (gpilpr(&read, names, lows, highs, links, qt, columns, ier, kName, kLink, kQualified, kName)) return 1;
    // Only the definitions the host gave are used.
    read = std::clamp(read, 0, count);
    if (dmpcin(&read, qt, columns, ier, kQualified, kName)) return 1;
    return dmpcsy(&read, names, qt, columns, ier, kName, kQualified, kName);
}

}  // extern "C"
