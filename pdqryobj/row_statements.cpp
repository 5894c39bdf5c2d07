// Single rows inserted, updated and deleted by their identifiers in a chosen environment, the
// table named through its view macro.
//
// The texts are assembled piece by piece as length-prefixed texts; a piece that does not fit
// ends the routine before anything runs. Column names pass the host's name test and each value
// must be one literal (or NULL or a current date, time or timestamp): a value can then neither
// end its literal nor add to the statement.
#include <array>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/literal.h"

namespace {

using pdqry::dmexec, pdqry::dmgcvu, pdqry::Text, pdqry::name_ok, pdqry::value_ok;
using pdqry::dmsysi;
using pdqry::gdienv;
using pdsql::dbchhx;

constexpr std::size_t kText = 4096;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kName;
using pdsql::width::kValue;

// The working texts: the fixed text run, and the length-prefixed one it is assembled in.
struct WorkRowStatements {
    char fixed[kText];
    char var[2 + kText];
};
WorkRowStatements& workRowStatements() {
    static WorkRowStatements w;
    return w;
}

// A building step failed: nothing runs, ier keeps the step's code.
int not_built() {
    dberab();
    return 1;
}

int runRowStatements(pdsql::ErrorPair& p, int* ier) {
    if (dmexec(workRowStatements().fixed, &p, kText) == 1) {
        dmbver(&p, ier);
        return 1;
    }
    return 0;
}

// The opening words at their positions in a blank text.
void opening(char* fixed, std::string_view head, const char* table, std::string_view tail) {
    std::memset(fixed, ' ', kText);
    std::memcpy(fixed, head.data(), head.size());
    std::memcpy(fixed + head.size(), table, kName);
    std::memcpy(fixed + head.size() + kName, tail.data(), tail.size());
}

// The row's WHERE clause, then the terminator.
bool row_condition(Text& t, const char* coid_hex, const char* compid_hex) {
    return t.constant(" WHERE $COID = ") && t.piece(coid_hex, kLiteral) && t.constant(" AND $COMPID = ") &&
           t.piece(compid_hex, kLiteral) && t.constant(";");
}

// The environment selected, the identifiers as literals and the table's view for the mode.
int frame(const char* env, const char* table, const char* mode, const char* coid, const char* compid,
          char* coid_hex, char* compid_hex, int* ier) {
    if (gdienv(env, ier, kEnv)) return 1;
    dbchhx(coid, coid_hex, kId, kLiteral);
    dbchhx(compid, compid_hex, kId, kLiteral);
    return dmgcvu(env, table, mode, ier, kEnv, kName, 1) == 1;
}

}  // namespace

extern "C" {

int dmbins(const char* environment, const char* table, const int* ncol, const char* columns, const char* values,
           char* coid, char* compid, int* ier, std::size_t environment_len, std::size_t table_len, std::size_t,
           std::size_t, std::size_t, std::size_t) {
    *ier = 0;
    char env[kEnv], tab[kName], coid_hex[kLiteral], compid_hex[kLiteral];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    static constexpr char kBlankId[kId] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (gdienv(env, ier, kEnv)) return 1;
    if (std::memcmp(coid, kBlankId, kId) == 0) dmsysi(coid, kId);
    if (std::memcmp(compid, kBlankId, kId) == 0) dmsysi(compid, kId);
    dbchhx(coid, coid_hex, kId, kLiteral);
    dbchhx(compid, compid_hex, kId, kLiteral);
    if (dmgcvu(env, tab, "I", ier, kEnv, kName, 1) == 1) return 1;
    const int n = std::max(*ncol, 0);
    for (int i = 0; i < n; ++i)
        if (!name_ok(columns + kName * std::size_t(i), ier) || !value_ok(values + kValue * std::size_t(i), ier))
            return 1;

    WorkRowStatements& w = workRowStatements();
    Text t(w.var, sizeof w.var, ier);
    opening(w.fixed, "INSERT INTO &$VIEWI_", tab, " ( $COID,$COMPID ");
    if (!t.open(w.fixed, kText)) return not_built();
    for (int i = 0; i < n; ++i)
        if (!t.constant(",") || !t.piece(columns + kName * std::size_t(i), kName)) return not_built();
    if (!t.constant(") VALUES (") || !t.piece(coid_hex, kLiteral) || !t.constant(",") ||
        !t.piece(compid_hex, kLiteral))
        return not_built();
    for (int i = 0; i < n; ++i)
        if (!t.constant(",") || !t.piece(values + kValue * std::size_t(i), kValue)) return not_built();
    if (!t.constant(");") || !t.close(w.fixed)) return not_built();
    return runRowStatements(pdsql::areas().dmcer1, ier);
}

int dmbupd(const char* environment, const char* table, const int* ncol, const char* columns, const char* values,
           const char* coid, const char* compid, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    *ier = 0;
    char env[kEnv], tab[kName], coid_hex[kLiteral], compid_hex[kLiteral];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    if (frame(env, tab, "U", coid, compid, coid_hex, compid_hex, ier)) return 1;
    const int n = std::max(*ncol, 0);
    for (int i = 0; i < n; ++i)
        if (!name_ok(columns + kName * std::size_t(i), ier) || !value_ok(values + kValue * std::size_t(i), ier))
            return 1;

    WorkRowStatements& w = workRowStatements();
    Text t(w.var, sizeof w.var, ier);
    opening(w.fixed, "UPDATE &$VIEWU_", tab, " SET ");
    if (!t.open(w.fixed, kText)) return not_built();
    for (int i = 0; i < n; ++i) {
        if (!t.constant(" ") || !t.piece(columns + kName * std::size_t(i), kName) || !t.constant("=") ||
            !t.piece(values + kValue * std::size_t(i), kValue) || (i + 1 < n && !t.constant(",")))
            return not_built();
    }
    if (!row_condition(t, coid_hex, compid_hex) || !t.close(w.fixed)) return not_built();
    return runRowStatements(pdsql::areas().dmcer1, ier);
}

int dmbdel(const char* environment, const char* table, const char* coid, const char* compid, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t, std::size_t) {
    *ier = 0;
    char env[kEnv], tab[kName], coid_hex[kLiteral], compid_hex[kLiteral];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    if (frame(env, tab, "D", coid, compid, coid_hex, compid_hex, ier)) return 1;
    WorkRowStatements& w = workRowStatements();
    Text t(w.var, kText, ier);
    opening(w.fixed, "DELETE FROM &$VIEWD_", tab, "");
    if (!t.open(w.fixed, kText) || !row_condition(t, coid_hex, compid_hex) || !t.close(w.fixed)) return not_built();
    return runRowStatements(pdsql::areas().dmcer1, ier);
}

int dmbde2(const char* environment, const int* ntab, const char* tables, const char* coid, int* ier,
           std::size_t environment_len, std::size_t, std::size_t) {
    *ier = 0;
    if (*ntab < 1) return 0;
    char env[kEnv], coid_hex[kLiteral];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    if (gdienv(env, ier, kEnv)) return 1;
    dbchhx(coid, coid_hex, kId, kLiteral);
    WorkRowStatements& w = workRowStatements();
    // Each table in turn; the deletes already run stay when a later one fails.
    for (int i = 0; i < *ntab; ++i) {
        const char* tab = tables + kName * std::size_t(i);
        if (dmgcvu(env, tab, "D", ier, kEnv, kName, 1) == 1) return 1;
        Text t(w.var, kText, ier);
        opening(w.fixed, "DELETE FROM &$VIEWD_", tab, "");
        if (!t.open(w.fixed, kText) || !t.constant(" WHERE $COID = ") || !t.piece(coid_hex, kLiteral) ||
            !t.constant(";") || !t.close(w.fixed))
            return not_built();
        if (runRowStatements(pdsql::areas().dmcer1, ier)) return 1;
    }
    return 0;
}

}  // extern "C"
