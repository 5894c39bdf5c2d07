// The row of an object deleted by its identifiers.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace {

constexpr std::size_t kId = 8, kEnv = 8, kTable = 18, kLiteral = 19;
constexpr int kBadName = 16410, kNoRow = 16278, kNotReached = 16292;

const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};

int run(std::string_view text, void* pair) {
    char* buf = pdsql::areas().dmcord;
    std::memset(buf, ' ', pdsql::kStatementLen);
    std::memcpy(buf, text.data(), std::min(text.size(), pdsql::kStatementLen));
    return pdqry::dmexec(buf, pair, pdsql::kStatementLen);
}

// The name test of a name that goes into a statement: 16410 with the test's code and the name.
bool name_ok(std::string_view name, int* ier) {
    const int len = int(name.size());
    int cls = 0, sig = 0, err = 0;
    if (crktst(name.data(), &len, &cls, &sig, &err, name.size()) == 0 && err == 0) return true;
    *ier = host::post_error(kBadName, {name}, {err});
    return false;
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
    // Environment and table go into the statement as names.
    if (!name_ok(env.raw(), ier) || !name_ok(table.raw(), ier)) return 1;
    if (pdqry::dmgcvu(env.data(), table.data(), "D", ier, kEnv, kTable, 1) == 1) return 1;
    if (pdqry::dmgcvu(env.data(), table.data(), "S", ier, kEnv, kTable, 1) == 1) return 1;
    char coid_lit[kLiteral], compid_lit[kLiteral];
    dbchhx(coid.data(), coid_lit, kId, kLiteral);
    dbchhx(compid.data(), compid_lit, kId, kLiteral);
    const std::string t(table.raw());
    const std::string view = "&$VIEWS_" + t + " ";
    int found = 0;
    if (dmdese(view.data(), coid_lit, compid_lit, &found, ier, view.size(), kLiteral, kLiteral)) return 1;
    const std::string del = "DELETE FROM &$VIEWD_" + t + " WHERE $COID=" + std::string(coid_lit, kLiteral) +
                            " AND $COMPID=" + std::string(compid_lit, kLiteral);
    switch (run(del, pair)) {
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

}  // extern "C"
