// The row of an object deleted by its identifiers, and the test whether a view holds that row.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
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

constexpr std::size_t kId = 8, kEnv = 8, kTable = 18, kView = 27, kLiteral = 19;
constexpr int kBadName = 16410, kNoRow = 16278, kNotReached = 16292;
constexpr char kLabel[] = "SQLDA2";

const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};

// The fetched identifier and its indicator, where the SQL layer can reach them.
struct Fetched {
    char value[kId];
    host::be_i16 indicator;
};

Fetched& fetched() {
    static Fetched* f = host::arena_new<Fetched>("pdqryobj: no host storage for the fetched identifier");
    return *f;
}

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

int dmdese(const char* view_arg, const char* coid_literal, const char* compid_literal, int* found, int* ier,
           std::size_t view_len, std::size_t coid_len, std::size_t compid_len) {
    *ier = 0;
    *found = 0;
    const host::Fixed<kView> view(std::string_view(view_arg, std::min(view_len, kView)));
    const host::Fixed<kLiteral> coid(std::string_view(coid_literal, std::min(coid_len, kLiteral)));
    const host::Fixed<kLiteral> compid(std::string_view(compid_literal, std::min(compid_len, kLiteral)));
    // A view macro ("&" and its name) is tested by its name; the SQL layer puts its value in place.
    std::string_view tested = view.raw();
    if (!tested.empty() && tested.front() == '&') tested.remove_prefix(1);
    if (!name_ok(tested, ier)) return 1;
    // The literals go into the text as they are: each must be an identifier literal.
    for (const auto* lit : {&coid, &compid}) {
        const std::string_view l = lit->raw();
        const bool literal = l.size() == kLiteral && l[0] == 'X' && l[1] == '\'' && l[kLiteral - 1] == '\'' &&
                             std::all_of(l.begin() + 2, l.end() - 1, [](char c) { return std::isxdigit(unsigned(c)); });
        if (!literal) {
            *ier = host::post_error(kBadName, {l}, {3});
            return 1;
        }
    }

    pdsql::Areas& a = pdsql::areas();
    void* pair = &a.dmcerr;
    const auto failed = [&] {
        dmbver(pair, ier);
        return 1;
    };
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda2);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(qdb::sqlda_size(1));
    da->sqln = 1;
    da->sqld = 1;
    const int room = int(qdb::sqlda_size(1));
    if (pdqry::dmlabw("DESCRIPTOR", kLabel, a.dmcda2, &room, pair, 10, sizeof kLabel - 1, qdb::sqlda_size(1)))
        return failed();
    const std::string declare = "DECLARE CURS2 CURSOR FOR SELECT $COID FROM " + std::string(view.raw()) +
                                " WHERE $COID = " + std::string(coid.raw()) + " AND $COMPID= " +
                                std::string(compid.raw());
    if (run(declare, pair)) return failed();
    if (run("DESCRIBE CURS2 INTO DESCRIPTOR :SQLDA2", pair)) return failed();
    Fetched& row = fetched();
    row.indicator = 0;
    da->var[0].sqldata = host::a32(row.value);
    da->var[0].sqlind = host::a32(&row.indicator);
    if (run("OPEN CURS2", pair)) return failed();
    int rows = 0;
    for (;;) {
        const int r = run("FETCH CURS2 USING DESCRIPTOR :SQLDA2", pair);
        if (r == 2) break;
        if (r != 0) return failed();
        ++rows;
    }
    *found = rows != 0 ? 1 : 0;
    if (run("CLOSE CURS2", pair) || run("PURGE CURS2", pair)) return failed();
    return 0;
}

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
