// The row of an object deleted by its identifiers, and the test whether it is there.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

constexpr std::size_t kStatement = 150;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kQualified;
using pdsql::width::kTable;
constexpr int kBadName = 16410, kNoRow = 16278, kNotReached = 16292;
// The component identifier a bounding box's row is tested under.
constexpr char kBoxCompid[] = "CSB ENC ";

using pdsql::dbchhx;
const host::Bound<int(const char*, const char*, char*, int*, std::size_t, std::size_t, std::size_t)> dbcpvu{
    "PDVARVWS", "DBCPVU"};

// The name test of crktst; false with its code in err when the name is refused.
bool name_test(const char* name, std::size_t len, int* err) {
    const int n = int(len);
    int cls = 0, sig = 0;
    *err = 0;
    return crktst(name, &n, &cls, &sig, err, len) == 0 && *err == 0;
}

// Each step on a best-effort basis: a model that cannot be taken out of its assembly is deleted anyway.
void leave_assembly(const char* env, const char* coid, const char* compid, void* pair) {
    char t1[8], t2[8], t3[8];
    int ier = 0;
    gdgtp1(env, coid, t1, t2, t3, &ier, kEnv, kId, 8, 8, 8);
    gdadel(t2, t3, compid, pair, 8, 8, kId);
    const int kind = 1;
    gdvdel(t2, t3, "        ", &kind, compid, pair, 8, 8, 8, kId);
}

}  // namespace

extern "C" {

int dmgdob(const char* env_arg, const char* table_arg, const char* coid_arg, const char* compid_arg, void* pair,
           int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len) {
    *ier = 0;
    const host::Fixed<kEnv> env(std::string_view(env_arg, std::min(env_len, kEnv)));
    const host::Fixed<kTable> table(std::string_view(table_arg, std::min(table_len, kTable)));
    const host::Fixed<kId> coid(std::string_view(coid_arg, std::min(coid_len, kId)));
    const host::Fixed<kId> compid(std::string_view(compid_arg, std::min(compid_len, kId)));
    if (std::string_view(table.data(), kTable) == "VELKA_MODEL       ")
        leave_assembly(env.data(), coid.data(), compid.data(), pair);
    // Environment and table go into the statement as names.
    int err = 0;
    if (!name_test(env.data(), kEnv, &err) || !name_test(table.data(), kTable, &err)) {
        *ier = err != 0 ? err : kBadName;
        dberab();
        return 1;
    }
    if (pdqry::dmgcvu(env.data(), table.data(), "D", ier, kEnv, kTable, 1) == 1) return 1;
    char coid_lit[kLiteral], compid_lit[kLiteral], box_lit[kLiteral];
    dbchhx(coid.data(), coid_lit, kId, kLiteral);
    dbchhx(compid.data(), compid_lit, kId, kLiteral);
    dbchhx(kBoxCompid, box_lit, kId, kLiteral);
    char owner[kQualified], view[kQualified];
    if (dmowtb(env.data(), table.data(), owner, ier, kEnv, kTable, kQualified)) return dberab(), 1;
    std::memset(view, ' ', kQualified);
    if (dbcpvu("S", owner, view, ier, 1, kQualified, kQualified)) return dberab(), 1;
    int found = 0;
    const bool box = std::string_view(table.data(), kTable) == "BOUNDING_BOX      ";
    if (dmdese(view, coid_lit, box ? box_lit : compid_lit, &found, ier, kQualified, kLiteral, kLiteral)) return 1;

    char statement[kStatement];
    std::memset(statement, ' ', kStatement);
    const std::string text = "DELETE FROM &$VIEWD_" + std::string(table.data(), kTable) + " WHERE $COID=" +
                             std::string(coid_lit, kLiteral) + " AND $COMPID=" + std::string(compid_lit, kLiteral);
    std::memcpy(statement, text.data(), text.size());
    switch (pdqry::dmexec(statement, pair, kStatement)) {
    case 0:
        return 0;
    case 2:
        *ier = found == 1 ? kNotReached : kNoRow;
        return 1;
    default:
        dmbver(pair, ier);
        return 1;
    }
}

int dmgese(const char* coid_arg, const char* compid_arg, const char* env_arg, const char* table_arg, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    *ier = 0;
    const host::Fixed<kEnv> env(std::string_view(env_arg, std::min(env_len, kEnv)));
    const host::Fixed<kTable> table(std::string_view(table_arg, std::min(table_len, kTable)));
    const host::Fixed<kId> coid(std::string_view(coid_arg, std::min(coid_len, kId)));
    const host::Fixed<kId> compid(std::string_view(compid_arg, std::min(compid_len, kId)));
    for (std::string_view name : {std::string_view(env.data(), kEnv), std::string_view(table.data(), kTable)}) {
        int err = 0;
        if (!name_test(name.data(), name.size(), &err)) {
            *ier = host::post_error(kBadName, {name}, {err});
            return 1;
        }
    }
    if (pdqry::dmgcvu(env.data(), table.data(), "S", ier, kEnv, kTable, 1) == 1) return 1;
    char coid_lit[kLiteral], compid_lit[kLiteral];
    dbchhx(coid.data(), coid_lit, kId, kLiteral);
    dbchhx(compid.data(), compid_lit, kId, kLiteral);
    const std::string view = "&$VIEWS_" + std::string(table.data(), kTable) + " ";
    int found = 0;
    if (dmdese(view.data(), coid_lit, compid_lit, &found, ier, view.size(), kLiteral, kLiteral)) return 1;
    if (found == 1) return 0;
    *ier = kNoRow;
    return 1;
}

}  // extern "C"
