// The driver as the front end reaches it: modules bound by name, and the translation of the
// statement in the front end's token table.
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

// A token table as the front end keeps it (1-based starts in the text).
struct Table {
    std::vector<int> start, len, kind;
} table;

extern "C" int fake_dbtknm(void*, int* count, int* pos, int* ier) {
    *count = int(table.start.size());
    *pos = table.start.empty() ? 0 : table.start.back() + table.len.back() - 1;
    *ier = 0;
    return 0;
}
extern "C" int fake_dbtkqr(void*, const int* k, int* s, int* l, int* kind, int* ier) {
    *s = table.start[std::size_t(*k - 1)], *l = table.len[std::size_t(*k - 1)], *kind = table.kind[std::size_t(*k - 1)];
    *ier = 0;
    return 0;
}
extern "C" int fake_ortkmj(void*, const int* k, const int* s, const int* l, const int* kind, int* ier) {
    table.start[std::size_t(*k - 1)] = *s, table.len[std::size_t(*k - 1)] = *l, table.kind[std::size_t(*k - 1)] = *kind;
    *ier = 0;
    return 0;
}

TEST(FrontEndCalls, TranslationOfTheLoadedStatementMovesItsTokens) {
    host::binder::register_routine("QDBFRONT", "DBTKNM", reinterpret_cast<void*>(&fake_dbtknm));
    host::binder::register_routine("QDBFRONT", "DBTKQR", reinterpret_cast<void*>(&fake_dbtkqr));
    host::binder::register_routine("QDBFRONT", "ORTKMJ", reinterpret_cast<void*>(&fake_ortkmj));
    // SELECT $COID FROM E.T WHERE $COID = ? ORDER BY $COID ;
    const std::string text = "SELECT $COID FROM E.T WHERE $COID = ? ORDER BY $COID ;";
    table = {{1, 8, 14, 19, 20, 21, 23, 29, 35, 37, 39, 45, 48, 54},
             {6, 5, 4, 1, 1, 1, 5, 5, 1, 1, 5, 2, 5, 1},
             {632, 0, 560, 0, 107, 0, 662, 0, 111, 108, 607, 516, 0, 112}};
    int n = 0, ier = -1, mode = 1;
    char work[4];
    ASSERT_EQ(drstln(work, &n, &ier), 0);
    EXPECT_GE(n, int(text.size()));
    auto stmt = vc(text);
    std::vector<char> area(std::size_t(n) + 8);
    ASSERT_EQ(drstid(work, &mode, stmt.data(), &n, area.data(), &ier, stmt.size(), 1), 0);
    EXPECT_EQ(ier, 0);
    std::string out(area.data() + 2, host::load_be16(area.data()));
    EXPECT_EQ(n, int(out.size()) + 2);
    EXPECT_EQ(out, R"(SELECT "$COID" FROM "E.T" WHERE "$COID" = ? ORDER BY "$COID")");
    // WHERE (token 7) and ORDER (token 11) are found at their new places.
    EXPECT_EQ(out.substr(std::size_t(table.start[6] - 1), 5), "WHERE");
    EXPECT_EQ(out.substr(std::size_t(table.start[10] - 1), 5), "ORDER");
    host::binder::unregister_module("QDBFRONT");
}

TEST(FrontEndCalls, DriverModulesAreBoundByName) {
    // The binder loads the module HM089 from the module folder and finds the routine in it.
    static const host::Bound<int(char*, int*, std::size_t)> bound_dbqdb{"HM089", "DBQDB"};
    char name[18];
    int kind = 0;
    ASSERT_EQ(bound_dbqdb(name, &kind, sizeof name), 0);
    EXPECT_EQ(kind, 1);
    static const host::Bound<int(char*, std::size_t)> bound_dbuser{"HM287", "DBUSER"};
    char user[8];
    EXPECT_EQ(bound_dbuser(user, sizeof user), 0);
    for (const char* m : {"HM070", "HM089", "HM115", "HM141", "HM287", "HM347"}) {
        int ier = 0;
        EXPECT_NE(host::binder::load(m, &ier), nullptr) << m;
    }
}

}  // namespace
}  // namespace qdbtest
