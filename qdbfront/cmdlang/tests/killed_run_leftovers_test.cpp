// What a killed run leaves of its transaction's long-field files: the next connection's first
// write, or a maintenance run of the cache folder, settles it against the information rows.
#include <fstream>

#include "host/binder/binder.h"
#include "qdbfront/cmdlang/tests/modify_fixture.h"
#include "qdbfront/streams/file_lists.h"
#include "qdbfront/streams/streams.h"

namespace {
using modtest::instance;
using modtest::join;
using modtest::long_field;
using modtest::Modify;

const host::Bound<int(const char*, const char*, const char*, const int*, const char*, const int*, qdb::Dbca*,
                      size_t, size_t, size_t, size_t)>
    dblejw{"HM141", "DBLEJW"};
const host::Bound<int(const int*, qdb::Dbca*)> dblejc{"HM141", "DBLEJC"};

class KilledRunLeftovers : public Modify {
protected:
    // A file of the store put there by hand, as a killed run's write leaves it.
    void put_file(const std::string& name) {
        std::ofstream(dir_ / "lf" / name, std::ios::binary) << "left";
    }
    // An entry of this process's journal, as the killed run made it.
    void journal(char kind, const std::string& data) {
        const std::string acc = qdb::fixed("DBLFAIX", 8);
        const int n = int(data.size());
        qdb::Dbca d{};
        dblejw(&kind, acc.data(), data.data(), &n, data.data(), &n, &d, 1, 8, data.size(), data.size());
        ASSERT_EQ(d.dbcod, 0);
    }
    // The journal given up as a killed process leaves it: unsettled and no longer held.
    void die() {
        const int unsettled = 0;
        qdb::Dbca d{};
        dblejc(&unsettled, &d);
    }
    // A transaction killed after it wrote ORPHAN and after the deletion of GONE committed; D1 is
    // stored and its row stands.
    void leave_leftovers() {
        options({{"PROCESS_LONG_FIELDS", "YES"}});
        ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}}),
                                        long_field("COI00001", "L1", "BIN PATH D1", {"one"})})),
                  0)
            << why();
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
        put_file("ORPHAN");
        put_file("GONE");
        journal('W', "BIN PATH ORPHAN");
        journal('D', "BIN PATH GONE");
        journal('W', "BIN PATH D1");
        journal('D', "BIN PATH D1");
        die();
        ASSERT_EQ(lf_files(), (std::set<std::string>{"D1", "GONE", "ORPHAN"}));
    }
    void expect_settled(const std::set<std::string>& files) {
        EXPECT_EQ(lf_files(), files);
        EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH D1"), std::vector<std::string>{"one"});
        // Every entry settled: no journal is left behind.
        EXPECT_TRUE(std::filesystem::is_empty(dir_ / "lf" / ".journal"));
    }
};

TEST_P(KilledRunLeftovers, TheNextWriteRemovesOnlyFilesNoRowNames) {
    leave_leftovers();
    if (HasFatalFailure()) return;
    // A new connection: its first write settles them.
    qdb::streams::connect_file_lists();
    ASSERT_EQ(command(gspins, join({instance("COI00002", {{"P2", 2}}),
                                    long_field("COI00002", "L2", "BIN PATH D2", {"two"})})),
              0)
        << why();
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    expect_settled({"D1", "D2"});
}

TEST_P(KilledRunLeftovers, CacheMaintenanceRemovesOnlyFilesNoRowNames) {
    leave_leftovers();
    if (HasFatalFailure()) return;
    const std::filesystem::path cache = dir_ / "cache";
    std::filesystem::create_directories(cache);
    const std::string c = cache.string();
    const int flush = -100, free = -50, len = int(c.size());
    int ier = -1;
    orpcfr(&flush, &free, c.data(), &len, nullptr, &ier, c.size());
    EXPECT_EQ(ier, 0);
    expect_settled({"D1"});
}

INSTANTIATE_TEST_SUITE_P(Backends, KilledRunLeftovers,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);
}  // namespace
