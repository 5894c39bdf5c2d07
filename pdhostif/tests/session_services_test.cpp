// The host session routines that need no database: refused names and rolls, the communication
// area pair turned into an error, the query-panel services, and a session end with none open.
#include <cstdlib>
#include <cstring>

#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "pdhostif/tests/session_test_support.h"

namespace {

using namespace pdhostif_test;
// The bound entries, not the module's own declarations of the same names.
using pdhostif_test::gdedba, pdhostif_test::gdienv, pdhostif_test::gdcsta, pdhostif_test::gdcnxt,
    pdhostif_test::gdcerr;
namespace journal = host::journal;

class SessionServices : public ::testing::Test {
protected:
    void SetUp() override {
        journal::reset();
        guerjo();
        ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\n"));
    }
    void TearDown() override {
        host::set_withdraw_errors(false);
        journal::reset();
        guerjo();
    }
};

TEST_F(SessionServices, ARefusedDatabaseNameFailsBeforeConnecting) {
    journal::record(true);
    EXPECT_EQ(start("DB-1", 1), 16410);
    EXPECT_EQ(param_int(), 3);  // the name test's own code
    EXPECT_EQ(param_text(), "DB-1    ");
    EXPECT_EQ(journal::count("DMINRO"), 0);
    // The host may withdraw the failure: the routine then succeeds.
    host::set_withdraw_errors(true);
    EXPECT_EQ(start("DB-1", 1), 0);
}

TEST_F(SessionServices, AFailingDeclarationPoolFailsTheStart) {
    journal::fail("DCLPLE", 9301);
    EXPECT_EQ(start("DB-1", 1), 9301);
}

TEST_F(SessionServices, ARefusedEnvironmentIsNotChecked) {
    journal::record(true);
    int ier = 0;
    EXPECT_EQ(gdienv("ENV A   ", &ier, 8), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(param_int(), 3);
    EXPECT_EQ(param_text(), "ENV A   ");
    EXPECT_EQ(journal::count("DMCCEV"), 0);
}

TEST_F(SessionServices, ACommunicationAreaPairBecomesTheError) {
    struct Case {
        int kind;
        int first, second;  // error numbers of the two areas
        int r, ier;
    } cases[] = {
        {1, 0, 0, 0, 0},
        {1, 715, 0, 1, 715},
        {2, 0, 825, 1, 825},
        {2, 101, 825, 1, 101},
        {0, 715, 0, 1, 16283},
        {3, 0, 0, 1, 16283},
    };
    for (const Case& c : cases) {
        qdb::Dbca first{}, second{};
        std::memcpy(first.dbcaid, "DBCA", 4);
        std::memcpy(second.dbcaid, "DBCA", 4);
        first.dbcod = c.first;
        second.dbcod = c.second;
        int ier = -1;
        EXPECT_EQ(gdcerr(&c.kind, &second, &first, &ier), c.r) << c.kind << " " << c.first << " " << c.second;
        EXPECT_EQ(ier, c.ier) << c.kind << " " << c.first << " " << c.second;
        guerjo();
    }
}

TEST_F(SessionServices, TheQueryPanelServices) {
    host::dmdict::reset();
    host::dmdict::set_environment("VELKA", "DICTENV");
    char a[8], b[8], c[8];
    EXPECT_EQ(gdcsta(a, b, c, 8, 8, 8), 0);
    EXPECT_EQ(std::string(a, 8), "DICTENV ");
    int flag = -1, ier = -1;
    unsetenv("PANELV2ODOTOP");
    EXPECT_EQ(gdcnxt(&flag, &ier), 0);
    EXPECT_EQ(flag, 0);
    setenv("PANELV2ODOTOP", "1", 1);
    EXPECT_EQ(gdcnxt(&flag, &ier), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ier, 0);
    unsetenv("PANELV2ODOTOP");
    host::dmdict::reset();
}

TEST_F(SessionServices, EndingWithoutASessionTouchesNothing) {
    journal::record(true);
    std::string db(8, 'x');
    int ier = -1;
    EXPECT_EQ(gdedba(db.data(), &ier, 8), 0);
    EXPECT_EQ(db, std::string(8, ' '));
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(journal::count("ENVFRE"), 0);
    EXPECT_EQ(journal::count("PMMWOP"), 0);
}

}  // namespace
