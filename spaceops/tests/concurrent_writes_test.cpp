// Two new versions of one identifier, and two zones renamed onto one name, at the same time on
// PostgreSQL: the second call finds the first one's row and is refused, so one row stands.
//
// Each writer is a process of its own: this test program run again with SPACE_WRITER_ENV naming
// the environment and SPACE_WRITER_DO what to write. The test holds the table the writers change
// in share mode until both are waiting, so both have looked before either can write; then it lets
// them go. Run under scripts/pg run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/dbdriver/backend.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/translate.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/strings/trim.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbcnv)> cnv{"SPACEOPS", "CSBCNV"};
const host::Bound<decltype(csbrzon)> rzon{"SPACEOPS", "CSBRZON"};

const std::string kSchema =
    "CREATE TABLE &ENV.VERSION_CONTENT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, VERSION_ID CHAR(8), "
    "ITEM_TYPE INTEGER, ITEM_COMPID CHAR(8), ITEM_ENV CHAR(8), ITEM_COID CHAR(8), ITEM_INFO CHAR(8));\n";

// The session state a writer needs: the project, and the assembly context a new version becomes
// the current version of.
void session_context(const std::string& env8) {
    host::spacereq::reset();
    host::spacereq::set_project(id("PRJ"), env8);
    host::dm::set_partial_assembly(env8, id("ASSY"), "V0      ");
}

class ConcurrentSpaceWrites : public SpaceSession {
protected:
    void SetUp() override {
        if (std::getenv("SPACE_WRITER_ENV")) GTEST_SKIP() << "a writer's run";
        open(kSchema);
        if (IsSkipped() || HasFatalFailure()) return;
        session_context(env8_);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION ($COID, $COMPID, IDENTIFIER, DESCRIPTION) VALUES (" +
                       hexs(id("A1")) + ", " + hexs(id("R1")) + ", 'V1', 'basis')"),
                  0);
        for (const char* row : {"C1", "C2"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION_CONTENT ($COID, $COMPID, VERSION_ID, ITEM_TYPE, "
                           "ITEM_COMPID, ITEM_ENV, ITEM_COID, ITEM_INFO) VALUES (" +
                           hexs(id("A1")) + ", " + hexs(id(row)) + ", 'V1', 1, " + hexs(id("M1")) + ", '" + env_ +
                           "', " + hexs(id("P1")) + ", 'INFO')"),
                      0);
        for (const char* z : {"Z1", "Z2"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".ZONE ($COID, $COMPID, S_ZONE_NAME) VALUES (" + hexs(id("PRJ")) +
                           ", " + hexs(id(z)) + ", '" + z + "')"),
                      0);
        commit();
    }
    // Locks asked for and not granted on the run's server: the writers' only.
    long waiting() {
        qdb::drv::DbError e;
        auto q = qdb::drv::driver().be->prepare("SELECT count(*) FROM pg_locks WHERE NOT granted", 0, e);
        if (!q || q->execute({}, e) != qdb::drv::Rc::Ok || q->fetch(e) != qdb::drv::Rc::Ok) {
            ADD_FAILURE() << e.message;
            return -1;
        }
        const long n = long(q->column(0).i);
        q->close();
        return n;
    }
    // Runs the two writers against the table held, lets them go once both wait, and gives back
    // what each said, in order.
    std::vector<std::string> race(const std::string& table, const std::string& first, const std::string& second) {
        {
            // The front end has no LOCK: the table's name as the server knows it, locked on the
            // session's connection.
            qdb::drv::TranslateContext ctx;
            ctx.dialect = qdb::drv::Dialect::Postgres;
            const std::string select = qdb::drv::translate("SELECT * FROM " + env_ + "." + table, 1, ctx).sql;
            const std::size_t from = select.find(" FROM ");
            EXPECT_NE(from, std::string::npos) << select;
            qdb::drv::DbError e;
            EXPECT_EQ(qdb::drv::driver().be->execImmediate("LOCK TABLE " + select.substr(from + 6) + " IN SHARE MODE", e),
                      qdb::drv::Rc::Ok)
                << e.message;
        }
        const std::string self = std::filesystem::read_symlink("/proc/self/exe");
        std::vector<FILE*> writers;
        for (const std::string& what : {first, second}) {
            const std::string cmd = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX SPACE_WRITER_ENV=" + env_ +
                                    " SPACE_WRITER_DO=" + what + " timeout 60 " + self +
                                    " --gtest_filter='*SpaceWriter*Postgres' 2>&1";
            writers.push_back(popen(cmd.c_str(), "r"));
            EXPECT_NE(writers.back(), nullptr);
        }
        // Both wait: on the table held, or the second on the first one's key.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        long n = 0;
        while ((n = waiting()) >= 0 && n < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(n, 2) << "both writers wait";
        EXPECT_EQ(exec("ROLLBACK WORK"), 0);
        std::vector<std::string> said;
        for (FILE* w : writers) {
            if (!w) continue;
            std::string out;
            char buf[512];
            while (std::fgets(buf, sizeof buf, w)) out += buf;
            EXPECT_EQ(pclose(w), 0) << out;
            const std::size_t at = out.find("writer: ");
            said.push_back(at == std::string::npos ? out : out.substr(at, out.find('\n', at) - at));
        }
        std::sort(said.begin(), said.end());
        return said;
    }
};

TEST_P(ConcurrentSpaceWrites, TwoNewVersionsOfOneIdentifierLeaveOne) {
    const auto said = race("VERSION", "version", "version");
    EXPECT_EQ(said, (std::vector<std::string>{"writer: 0 0", "writer: 1 101063 Version V2 of the object stands already"}));
    int v2 = 0;
    for (const auto& r : rows("VERSION", {"IDENTIFIER"}, 8, id("A1"))) v2 += r[1] == "V2";
    EXPECT_EQ(v2, 1);
    int copied = 0;
    for (const auto& r : rows("VERSION_CONTENT", {"VERSION_ID"}, 8, id("A1"))) copied += r[1] == "V2";
    EXPECT_EQ(copied, 2) << "the basis content is copied once";
}

TEST_P(ConcurrentSpaceWrites, TwoZonesRenamedOntoOneNameLeaveOne) {
    const auto said = race("ZONE", "zone:Z1", "zone:Z2");
    EXPECT_EQ(said,
              (std::vector<std::string>{"writer: 0 0", "writer: 1 101060 Another zone of the project is named MID already"}));
    int mid = 0;
    for (const auto& r : rows("ZONE", {"S_ZONE_NAME"}, 32, id("PRJ"))) mid += host::rtrim(r[1]) == "MID";
    EXPECT_EQ(mid, 1);
}

// The overlap is held by a table lock of PostgreSQL; SQLite's writers take the database in turn.
INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentSpaceWrites, ::testing::Values(qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// A writer: connects to the test's environment (no schema of its own), makes version V2 of A1
// from V1 or renames the zone named to MID, commits what it wrote and says what came back.
class SpaceWriter : public SpaceSession {
protected:
    void SetUp() override {
        const char* env = std::getenv("SPACE_WRITER_ENV");
        if (!env) GTEST_SKIP() << "run by ConcurrentSpaceWrites only";
        dir_ = std::filesystem::temp_directory_path() / ("qdbspacew_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(qdbtest::use_backend(GetParam(), dir_));
        env_ = env;
        env8_ = pad(env_, 8);
        declare("[VLKQLMA]\n");
        const int roll = 1;
        int ier = 0;
        pdqtest::gdidba(env_.data(), &roll, &ier, env_.size());
        ASSERT_EQ(ier, 0);
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        session_context(env8_);
    }
    void TearDown() override {
        if (!std::getenv("SPACE_WRITER_ENV")) return;
        char db[8];
        int ier = 0;
        pdqtest::gdedba(db, &ier, 8);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
};

TEST_P(SpaceWriter, Writes) {
    const std::string what = std::getenv("SPACE_WRITER_DO") ? std::getenv("SPACE_WRITER_DO") : "";
    int ier = -1, r = -1;
    if (what == "version") {
        const int based_on = 1;
        const std::string v = pad("V2", 8), b = pad("V1", 8), d = pad("", 80);
        r = cnv(&based_on, id("A1").data(), v.data(), d.data(), b.data(), pair_, &ier, 8, 8, 80, 8);
    } else {
        ASSERT_TRUE(what.starts_with("zone:")) << what;
        r = rzon(id(what.substr(5)).data(), pad("MID", 32).data(), &ier, 8, 32);
    }
    std::printf("writer: %d %d%s\n", r, ier, r ? (" " + host::error_message(ier)).c_str() : "");
    if (r == 0) exec("COMMIT WORK");
    guerjo();
    exec("ROLLBACK WORK");
}

INSTANTIATE_TEST_SUITE_P(Backends, SpaceWriter, ::testing::Values(qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
