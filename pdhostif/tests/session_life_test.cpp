// The host's data-management session on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg): started, an environment made current after the owner check,
// statements run, ended with nothing left open; a batch start loading the projects of the
// declarations; refused rolls and failing host services.
#include <cstring>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/lists/memory.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdqryobj/bindings.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace {

using namespace pdhostif_test;
// The bound entries, not the module's own declarations of the same names.
using pdhostif_test::gdedba, pdhostif_test::gdienv;
using qdb::Dbca;
namespace journal = host::journal;

// The storage class of the front end's dynamic tables.
constexpr int kFrontEndStorage = 4;

const host::Bound<int(int*)> layer_connected{"QDBFRONT", "DBQUIN"};
using pdqry::dmexec;

bool connected() {
    int flag = -1;
    layer_connected(&flag);
    return flag == 1;
}

class SessionLife : public HostSession {
protected:
    void SetUp() override {
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        interactive(true);
        open_session("H", "lf", "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                                "CREATE TABLE &ENV.ROWS (K INTEGER);\n",
                     "[VLKQLMA]\n");
        if (IsSkipped() || HasFatalFailure()) return;
        std::memcpy(pair, "DBCA", 4);
        std::memcpy(pair + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        for (const std::string& name : {env_ + ".", std::string("OTHER.X")}) exec(
            "INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + name + "')");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        close_session();
        interactive(false);
        host::set_withdraw_errors(false);
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }
    int exec(const std::string& s) { return dmexec(s.data(), pair, s.size()); }
    int end(std::string* db = nullptr) {
        char name[8];
        int ier = -1;
        const int r = gdedba(name, &ier, 8);
        EXPECT_EQ(r != 0, ier != 0);
        if (db) *db = std::string(name, 8);
        return ier;
    }
    int make_current(const std::string& env) {
        std::string e = env;
        e.resize(8, ' ');
        int ier = -1;
        const int r = gdienv(e.data(), &ier, 8);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    // Ends the session and starts it again with these declarations under "VLKQLMA", in a batch run.
    int restart_batch(const std::string& decl) {
        EXPECT_EQ(end(), 0);
        declare("[VLKQLMA]\n" + decl);
        host::dmdict::set_environment("VELKA", env_);
        interactive(false);
        const int ier = start(env_, 1);
        interactive(true);
        return ier;
    }
    // K of every row, in order.
    std::vector<int> rows() {
        static const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                                     std::size_t)>
            dmlabw{"PDSQLCOR", "DMLABW"};
        static const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
        std::vector<int> out;
        qdbtest::Da da(1);
        da.type(0, qdb::kInteger, 4);
        const int len = int(qdb::sqlda_size(1));
        EXPECT_EQ(dmlabw(" ", "ROWS_OUT", da.get(), &len, pair, 1, 8, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE RR CURSOR FOR SELECT K FROM " + env_ + ".ROWS ORDER BY K"), 0);
        EXPECT_EQ(exec("OPEN RR"), 0);
        while (exec("FETCH RR USING DESCRIPTOR :ROWS_OUT") == 0) out.push_back(int(host::load_be32(da.data(0))));
        exec("CLOSE RR");
        dmlabd("ROWS_OUT", pair, 8);
        return out;
    }
    char pair[1440] = {};
};

TEST_P(SessionLife, StartedWorkedInAndEndedWithNothingLeftOpen) {
    EXPECT_TRUE(connected());
    ASSERT_EQ(make_current(env_), 0);
    EXPECT_EQ(host::dmdict::current(), env_ + ".");
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(exec("INSERT INTO " + env_ + ".ROWS (K) VALUES (" + std::to_string(k) + ")"), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    ASSERT_EQ(exec("DELETE FROM " + env_ + ".ROWS WHERE K = 2"), 0);
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    // The environment's own CONAME row marks it: a name of another project is refused.
    EXPECT_EQ(make_current("NOTHERE"), 16275);
    guerjo();

    journal::record(true);
    std::string db;
    ASSERT_EQ(end(&db), 0);
    EXPECT_EQ(host::rtrim(db), env_);
    EXPECT_FALSE(connected());
    EXPECT_EQ(journal::count("ENVFRE"), 1);
    int kind = 0, size = 0, pos = 0, ier = 0;
    EXPECT_NE(envinq("DATMGT02", &kind, &size, &pos, &ier, 8), 0);
    // A second end finds no session and leaves the name blank.
    EXPECT_EQ(end(&db), 0);
    EXPECT_EQ(db, std::string(8, ' '));

    // Started again: the committed rows are there, the delete rolled back did not happen.
    ASSERT_EQ(start(env_, 1), 0);
    ASSERT_EQ(make_current(env_), 0);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3}));
}

TEST_P(SessionLife, SwitchingProjectsInOneSessionKeepsOneProjectTable) {
    // A second project, so that each switch loads the project table anew.
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00002', 'SECOND.')"), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    ASSERT_EQ(make_current(env_), 0);
    ASSERT_EQ(make_current("SECOND"), 0);
    const std::size_t live = host::memory_live(kFrontEndStorage);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(make_current(env_), 0);
        ASSERT_EQ(make_current("SECOND"), 0);
    }
    EXPECT_EQ(host::memory_live(kFrontEndStorage), live);
}

TEST_P(SessionLife, ARollOutsideItsRangeFailsAfterTheConnect) {
    for (int roll : {0, 100}) {
        EXPECT_EQ(start(env_, roll), 6032) << roll;
        EXPECT_EQ(param_int(), roll);
        EXPECT_TRUE(connected());
        guerjo();
    }
}

TEST_P(SessionLife, ABatchStartLoadsTheProjectsOfTheDeclarations) {
    struct Case {
        const char* what;
        std::string decl;
        int ier;
        bool master;                     // the space-request master started
        std::vector<std::string> names;  // registered with the dictionary, in order
    } cases[] = {
        {"profiles not loaded", "VLKQLMA.LOADPROF STRING NONE\nVLKQLMA.PROJECT STRING \"" + env_ + ".P\"\n", 0,
         false, {}},
        {"no project declared", "", 0, false, {}},
        {"two projects", "VLKQLMA.PROJECT STRING \"" + env_ + ".P OTHER.X\"\n", 0, true, {env_ + ".", "OTHER.X"}},
        {"first name without a point", "VLKQLMA.PROJECT STRING \"" + env_ + "XYZW\"\n", 16275, false, {}},
    };
    for (const Case& c : cases) {
        host::dm::reset();
        host::dmdict::reset();
        testing::internal::CaptureStdout();
        const int ier = restart_batch(c.decl);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ier, c.ier) << c.what;
        EXPECT_EQ(host::dm::space_master_started(), c.master) << c.what;
        EXPECT_EQ(host::dmdict::registered(), c.names) << c.what;
        EXPECT_EQ(out.find("*** WARNING VLKQLMA.PROJECT NOT FOUND ***") != std::string::npos, c.decl.empty())
            << c.what;
        // The environment is the first 8 characters of a name without a point.
        if (c.ier == 16275) {
            EXPECT_EQ(std::string(host::gmacer().text(host::gm::kTexts, 8)), (env_ + "XYZW").substr(0, 8));
        }
        guerjo();
    }
}

TEST_P(SessionLife, FailingHostServicesGiveTheirErrors) {
    struct Case {
        const char* routine;
        bool batch;
    } cases[] = {{"DCLOAD", false}, {"DMINRO", false}, {"DMSERO", false},
                 {"CSBMAST", true}, {"DMRCPJ2", true}, {"DMCCEV", true}};
    for (const Case& c : cases) {
        host::dmdict::reset();
        EXPECT_EQ(end(), 0);
        declare("[VLKQLMA]\nVLKQLMA.PROJECT STRING \"" + env_ + ".P OTHER.X\"\n");
        host::dmdict::set_environment("VELKA", env_);
        interactive(!c.batch);
        journal::fail(c.routine, 9401);
        EXPECT_EQ(start(env_, 1), 9401) << c.routine;
        // The start stopped at the failure: the space-request master, its last step, was not started.
        EXPECT_FALSE(host::dm::space_master_started()) << c.routine;
        interactive(true);
        journal::reset();
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionLife, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
