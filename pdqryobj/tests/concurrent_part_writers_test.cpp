// DMGGWR: two writers of one new part at once. The part search locks the part's key before it
// looks, so a second writer that gives the same significant attributes in another order waits for
// the first and then finds its part instead of inserting it again.
//
// The second writer is a second process: this test program run again with PART_WRITER_B_ENV naming
// the first writer's environment (on SQLite, writer A's database file too). Run under scripts/pg run
// for PostgreSQL.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"

namespace partwriters {

using pdqtest::pad;
using Columns = std::vector<std::pair<std::string, std::string>>;
const host::Bound<decltype(dmggwz)> ggwz{"PDQRYOBJ", "DMGGWZ"};
using pdqtest::gwz;

// One part write (mode 3) and its completion; flags[0] is 1 for a new part.
int write_part(const Columns& cols, const std::string& env8, char* pair, int* flags, int* ier) {
    std::string names, values;
    for (const auto& [n, v] : cols) names += pad(n, 18), values += pad(v, 512);
    const int nmas = int(cols.size()), nobj = 0;
    std::string coid(8, ' '), compid(8, ' ');
    *ier = -1;
    if (ggwz(&nmas, &nobj, names.data(), values.data(), env8.data(), pad("PARTS", 18).data(), pad("PARTS", 18).data(),
             flags, coid.data(), compid.data(), pair, ier, 18, 512, 8, 18, 18, 8, 8))
        return 1;
    return gwz(pair, ier);
}

const Columns kWriterA = {{"S_NUM", "'P-1'"}, {"S_REV", "'A'"}, {"U_DESC", "'writer A'"}};
const Columns kWriterB = {{"S_REV", "'A'"}, {"S_NUM", "'P-1'"}, {"U_DESC", "'writer B'"}};

class ConcurrentPartWriters : public pdqtest::HostSession {
protected:
    void SetUp() override {
        if (std::getenv("PART_WRITER_B_ENV")) GTEST_SKIP() << "the second writer's run";
        open("CREATE TABLE &ENV.PARTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NUM VARCHAR(20), "
             "S_REV VARCHAR(4), U_DESC VARCHAR(40));\n");
    }
};

TEST_P(ConcurrentPartWriters, TwoWritersOfOneNewPartLeaveOnePart) {
    int flags[4] = {}, ier = -1;
    ASSERT_EQ(write_part(kWriterA, env8_, pair_, flags, &ier), 0) << ier;
    ASSERT_EQ(flags[0], 1);
    // Writer A's insert has run and is not committed: writer B starts now, in a process of its own.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string dialect = GetParam() == qdbtest::Dialect::Postgres ? "Postgres" : "Sqlite";
    // Not a shard of this run: the second run is the one case its filter names.
    const std::string cmd = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX PART_WRITER_B_ENV=" + env_ + " timeout 60 " + self +
                            " --gtest_filter='*ConcurrentPartWriterB*" + dialect + "' 2>&1";
    FILE* b = popen(cmd.c_str(), "r");
    ASSERT_NE(b, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, b)) out += buf;
    EXPECT_EQ(pclose(b), 0) << out;
    EXPECT_NE(out.find("writer B done"), std::string::npos) << out;
    // One part: writer B waited for writer A and then found its part.
    const auto parts = rows("PARTS", {"S_NUM", "S_REV", "U_DESC"}, 40);
    EXPECT_EQ(parts.size(), 1u) << out;
    EXPECT_NE(out.find("new part 0"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentPartWriters,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// Writer B: connects to writer A's environment (no schema of its own, no turn to wait for), writes
// the same part with its columns in the other order, commits and disconnects.
class ConcurrentPartWriterB : public pdqtest::HostSession {
protected:
    void SetUp() override {
        const char* env = std::getenv("PART_WRITER_B_ENV");
        if (!env) GTEST_SKIP() << "run by ConcurrentPartWriters only";
        dir_ = std::filesystem::temp_directory_path() / ("qdbpartb_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // PostgreSQL: the run's server; SQLite: writer A's database file, named in VLK_DB.
        if (GetParam() == qdbtest::Dialect::Postgres) {
            ASSERT_TRUE(qdbtest::use_backend(GetParam(), dir_));
        }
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
    }
    void TearDown() override {
        if (!std::getenv("PART_WRITER_B_ENV")) return;
        char db[8];
        int ier = 0;
        pdqtest::gdedba(db, &ier, 8);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
};

TEST_P(ConcurrentPartWriterB, WritesThePart) {
    int flags[4] = {}, ier = -1;
    ASSERT_EQ(write_part(kWriterB, env8_, pair_, flags, &ier), 0) << ier;
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    std::printf("writer B done: new part %d\n", flags[0]);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentPartWriterB,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace partwriters
