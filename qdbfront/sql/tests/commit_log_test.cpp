// The commit diagnostic log: written only when a commit or rollback failed or when the site has
// declared an object to check, into "PMR01753.LOG" of the home directory and on the standard
// output; nothing at all otherwise, and nothing when the home directory cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/decl/variables.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/commit_log.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/tests/temp_home.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class CommitLog : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("qdbhome_" + std::to_string(::getpid()));
        temp_.enter(home_);
    }
    void TearDown() override {
        temp_.leave();
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    fs::path log() const { return home_ / "PMR01753.LOG"; }
    // The site's declaration: environment, three identifiers, table and operation.
    static void declare(const std::string& op) {
        std::string v = "ENVA    " + std::string("OBJECT01") + "COMPON01" + "LONGFLD1";
        v += std::string("PART_LIST") + std::string(9, ' ') + op + std::string(8 - op.size(), ' ');
        const int len = int(v.size());
        int e = 0;
        dclvwr("VLKQLMA", "HOLVERN", v.data(), &len, &e, 7, 7);
        ASSERT_EQ(e, 0);
    }
    fs::path home_;
    qdbtest::TempHome temp_;
};

TEST_F(CommitLog, FailedRollbackIsRecordedWithTheBell) {
    const int err = 410, sqlcode = -911;
    testing::internal::CaptureStdout();
    holblabe(&err, &sqlcode, "ROLLBACK", 8);
    const std::string out = testing::internal::GetCapturedStdout();
    const auto l = lines_of(log());
    const std::string stars = " DBEXEC :" + std::string(41, '*');
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], stars);
    EXPECT_EQ(l[2].substr(0, 17), " DBEXEC :DATER  =");
    EXPECT_EQ(l[2].substr(30), " =ROLLBACK =");
    EXPECT_EQ(l[3], " DBEXEC :DBCOD  = 410");
    EXPECT_EQ(l[4], " DBEXEC :SQLCOD = -911");
    EXPECT_EQ(l[5], stars);
    EXPECT_NE(out.find(" DBEXEC :DBCOD  = 410"), std::string::npos);
    EXPECT_NE(out.find(" DBEXEC :SQLCOD = -911"), std::string::npos);
    EXPECT_NE(out.find('\a'), std::string::npos);
    // A second failure extends the log.
    holblabe(&err, &sqlcode, "COMMIT  ", 8);
    EXPECT_EQ(lines_of(log()).size(), 12u);
}

TEST_F(CommitLog, NoDeclarationNoOutput) {
    testing::internal::CaptureStdout();
    holbler("COMMIT  ", 8);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(log()));
}

TEST_F(CommitLog, CommittedDeletionIsLoggedWithoutProbe) {
    declare("DELETE");
    testing::internal::CaptureStdout();
    holbler("COMMIT  ", 8);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const auto l = lines_of(log());
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[3], " DBEXEC :CAENV  =ENVA     =PART_LIST          =");
    EXPECT_EQ(l[4], " DBEXEC :COID   =X'4F424A4543543031'");
    EXPECT_EQ(l[5], " DBEXEC :COMPID =X'434F4D504F4E3031'");
    EXPECT_EQ(l[6], " DBEXEC :COMPIG =X'4C4F4E47464C4431'");
    EXPECT_EQ(l[7], " DBEXEC :" + std::string(41, '*'));
    // The declaration served this commit only.
    char v[8];
    int len = 0, e = 0;
    const int cap = 8;
    dclvre("VLKQLMA", "HOLVERN", v, &cap, &len, &e, 7, 7);
    EXPECT_EQ(e, 1);
}

// The probe runs its statements after the commit or rollback: the outcome that DBEXEC is to hand
// to its caller stays as it was.
TEST_F(CommitLog, ProbeKeepsTheOutcome) {
    qdb::Dbca& m = qdb::sql::main_dbca();
    dberin(&m, "COMMIT WORK", 11);
    m.dbcod = 410;
    m.sqlca.sqlcode = -30;
    declare("UPDATE");
    testing::internal::CaptureStdout();
    holbler("COMMIT  ", 8);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("INCONSISTENCY"), std::string::npos);  // nothing is connected here
    EXPECT_EQ(m.dbcod, 410);
    EXPECT_EQ(m.sqlca.sqlcode, -30);
    m.dbcod = 0;
}

TEST_F(CommitLog, UnwritableHomeWritesNothing) {
    for (const std::string& home : {(home_ / "no" / "such").string(), std::string(), std::string(81, 'h')}) {
        ::setenv("HOME", home.c_str(), 1);
        const int err = 410, sqlcode = -1;
        testing::internal::CaptureStdout();
        holblabe(&err, &sqlcode, "COMMIT  ", 8);
        declare("DELETE");
        holbler("COMMIT  ", 8);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << home;
    }
    EXPECT_FALSE(fs::exists(home_ / "no"));
    EXPECT_FALSE(fs::exists("/PMR01753.LOG"));
}

}  // namespace
