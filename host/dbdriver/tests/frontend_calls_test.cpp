// The driver as the front end reaches it: modules bound by name, and the translation of the
// statement in the front end's token table.
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

// The front end's own token table: the module QDBFRONT, loaded by the binder as the driver finds
// it, holds the table the driver reads and rewrites.
using TkLd = int(const int*, const int*, const int*, const int*, int*);
using TkQr = int(void*, const int*, int*, int*, int*, int*);
const host::Bound<TkLd> dbtkld{"QDBFRONT", "DBTKLD"};
const host::Bound<TkQr> dbtkqr{"QDBFRONT", "DBTKQR"};

TEST(FrontEndCalls, TranslationOfTheLoadedStatementMovesItsTokens) {
    // SELECT $COID FROM E.T WHERE $COID = ? ORDER BY $COID ;
    const std::string text = "SELECT $COID FROM E.T WHERE $COID = ? ORDER BY $COID ;";
    const std::vector<int> start{1, 8, 14, 19, 20, 21, 23, 29, 35, 37, 39, 45, 48, 54},
        len{6, 5, 4, 1, 1, 1, 5, 5, 1, 1, 5, 2, 5, 1},
        kind{632, 0, 560, 0, 107, 0, 662, 0, 111, 108, 607, 516, 0, 112};
    const int count = int(start.size());
    int ier = -1;
    ASSERT_EQ(dbtkld(&count, kind.data(), len.data(), start.data(), &ier), 0);
    ASSERT_EQ(ier, 0);
    int n = 0, mode = 1;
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
    // The front end's table now gives each token its length and kind as they were, and the words
    // and signs (WHERE and ORDER among them, by which clauses are found) their places in the
    // translation.
    std::vector<int> at(start.size());
    for (int k = 1; k <= count; ++k) {
        int l = 0, t = 0;
        ASSERT_EQ(dbtkqr(work, &k, &at[std::size_t(k - 1)], &l, &t, &ier), 0);
        EXPECT_EQ(l, len[std::size_t(k - 1)]) << k;
        EXPECT_EQ(t, kind[std::size_t(k - 1)]) << k;
    }
    for (int k : {1, 3, 7, 9, 10, 11, 12}) {
        const std::size_t i = std::size_t(k - 1), l = std::size_t(len[i]);
        EXPECT_EQ(out.substr(std::size_t(at[i] - 1), l), text.substr(std::size_t(start[i] - 1), l)) << k;
    }
    EXPECT_NE(at[6], start[6]);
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
