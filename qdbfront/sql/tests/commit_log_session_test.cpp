// The commit diagnostic log through DBEXEC on both backends: a commit or rollback writes the log
// only when it failed or when the site declared an object; the declared object's long field is
// probed after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/decl/variables.h"
#include "qdbfront/sql/tests/connected_fixture.h"
#include "qdbfront/sql/tests/temp_home.h"

namespace {

namespace fs = std::filesystem;

using qdb::Dbca;
using qdbtest::first_param;

using LeData = int(const char*, const char*, const char*, const int*, Dbca*, std::size_t, std::size_t, std::size_t);
using LeStep = int(const char*, const char*, Dbca*, std::size_t, std::size_t);
const host::Bound<LeData> dbleiw{"HM141", "DBLEIW"};
const host::Bound<LeStep> dbleow{"HM141", "DBLEOW"};
const host::Bound<LeData> dblewr{"HM141", "DBLEWR"};
const host::Bound<LeStep> dblecw{"HM141", "DBLECW"};
const host::Bound<LeStep> dblepw{"HM141", "DBLEPW"};

class CommitLogSession : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT();
        home_ = dir_ / "home";
        temp_.enter(home_);
    }
    void TearDown() override {
        temp_.leave();
        Connected::TearDown();
    }
    void declare_object(const std::string& coid, const std::string& compig) {
        std::string v = qdb::fixed(env_, 8) + coid + "COMPON01" + compig + qdb::fixed("$EXT_LF", 18) + "UPDATE  ";
        const int len = int(v.size());
        int e = 0;
        dclvwr("VLKQLMA", "HOLVERN", v.data(), &len, &e, 7, 7);
    }
    std::string log_text() const {
        std::ifstream in(home_ / "PMR01753.LOG");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path home_;
    qdbtest::TempHome temp_;
};

TEST_P(CommitLogSession, WrittenOnlyWhenDeclared) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(home_ / "PMR01753.LOG"));

    // A long field that can be read, and its row in the long-field table.
    const std::string acc = "DBLFAIX ", data = "BIN PATH HOLB1", oper = qdb::fixed("HOLBLER_TEST", 18);
    Dbca d{};
    const int n = int(data.size()), rl = 5;
    dbleiw(acc.data(), oper.data(), data.data(), &n, &d, 8, 18, data.size());
    dbleow(acc.data(), oper.data(), &d, 8, 18);
    dblewr(acc.data(), oper.data(), "HELLO", &rl, &d, 8, 18, 5);
    dblecw(acc.data(), oper.data(), &d, 8, 18);
    dblepw(acc.data(), oper.data(), &d, 8, 18);
    ASSERT_EQ(d.dbcod, 0);
    ASSERT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("$EXT_LF") +
                  " ($COID, $COMPID, $CUR_ACC_MET, $CUR_ACC_MET_DATA) VALUES ('OBJECT01', 'LONGFLD1', 'DBLFAIX', '" + data +
                  "');"),
              0)
        << first_param(detail);
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(log_text(), "");

    declare_object("OBJECT01", "LONGFLD1");
    testing::internal::CaptureStdout();
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    // (the long-field layer may say on the standard output that no exit serves its information table)
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("INCONSISTENCY"), std::string::npos);
    const std::string readable = log_text();
    EXPECT_NE(readable.find(" DBEXEC :CAENV  =" + qdb::fixed(env_, 8) + " =$EXT_LF"), std::string::npos) << readable;
    EXPECT_NE(readable.find(" DBEXEC :CUR_ACC_MET =DBLFAIX ="), std::string::npos) << readable;
    EXPECT_NE(readable.find(" DBEXEC :CUR_ACC_MET_DATA =" + data + "="), std::string::npos) << readable;
    EXPECT_EQ(readable.find("INCONSISTENCY"), std::string::npos) << readable;

    // An object without a row: the database is inconsistent.
    declare_object("OBJECT02", "LONGFLD2");
    testing::internal::CaptureStdout();
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" DBEXEC :THERE IS AN INCONSISTENCY IN THE DATABASE"), std::string::npos) << out;
    EXPECT_NE(out.find('\a'), std::string::npos);
    const std::string after = log_text();
    EXPECT_NE(after.find(" DBEXEC :INFORM YOUR LOCAL SUPPORT", readable.size()), std::string::npos) << after;
    // Each declaration served one commit or rollback.
    const std::size_t size = after.size();
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(log_text().size(), size);
}

INSTANTIATE_TEST_SUITE_P(Backends, CommitLogSession,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
