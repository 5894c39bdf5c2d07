// A row the server fails to make in the middle of the rows read ahead of the caller: every row
// before it is fetched, and the failure comes at the fetch of the row that failed.
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

// SQLite makes each row as it is fetched and reads nothing ahead: PostgreSQL only.
using BatchFailure = DriverTest;

TEST_P(BatchFailure, RowsBeforeAFailingRowAreAllFetched) {
    constexpr int kRows = 1500;  // a first batch, one read ahead while it is read, and a third
    ASSERT_EQ(exec("CREATE TABLE " + t("NUMS") + " (K INTEGER NOT NULL, V INTEGER)"), 0) << sqlerrm();
    ASSERT_EQ(prepare(9, "INSERT INTO " + t("NUMS") + " (K, V) VALUES (?, ?)"), 0) << sqlerrm();
    Da in(2);
    for (int k = 0; k < kRows; ++k) {
        in.i32(0, k);
        in.i32(1, k * 100);
        ASSERT_EQ(run(9, &in), 0) << sqlerrm();
    }
    ASSERT_EQ(exec("CREATE TABLE " + t("SIDE") + " (K INTEGER)"), 0) << sqlerrm();
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();

    // A conversion the dialect has no function for, made in the server's own terms.
    qdb::drv::DbError e;
    ASSERT_EQ(qdb::drv::driver().be->execImmediate("CREATE VIEW \"" + env_ + "\".\"SMALL\" AS SELECT \"K\", CAST(\"V\" AS SMALLINT) AS \"S\" FROM \"" +
                                                       env_ + "\".\"NUMS\"",
                                                   e),
              qdb::drv::Rc::Ok)
        << e.message;

    // Unsorted: each row is made as it is read, in the order written.
    struct Case {
        const char* select;  // the second column fails at row `good`
        const char* table;
        int good;
        int sqlcode;
    } cases[] = {
        {"1 / (K - 100)", "NUMS", 100, -802},    // in the first batch, read with the open
        {"1 / (K - 700)", "NUMS", 700, -802},    // in the batch read ahead while the first is read
        {"1 / (K - 1300)", "NUMS", 1300, -802},  // in a later batch read ahead
        {"S", "SMALL", 328, -406},               // 32800 does not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        ASSERT_EQ(prepare(1, "SELECT K, " + std::string(c.select) + " FROM " + t(c.table)), 0) << sqlerrm();
        ASSERT_EQ(open(1), 0) << sqlerrm();
        Da out(2);
        out.type(0, qdb::kInteger + 1, 4);
        out.type(1, qdb::kInteger + 1, 4);
        int k = 0;
        for (; k < kRows; ++k) {
            if (fetch(1, out) != 0) break;
            ASSERT_EQ(std::int32_t(host::load_be32(out.data(0))), k);
        }
        EXPECT_EQ(k, c.good);
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(ca.sqlca.sqlcode, c.sqlcode);
        // The cursor goes no further than its failure.
        EXPECT_EQ(fetch(1, out), 410);
        EXPECT_EQ(ca.sqlca.sqlcode, c.sqlcode);
        EXPECT_EQ(close(1), 0);
        // The transaction goes on.
        ASSERT_EQ(exec("INSERT INTO " + t("SIDE") + " (K) VALUES (1)"), 0) << sqlerrm();
    }
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    EXPECT_EQ(rows_in("SIDE"), 4);
}

// A failure with no row before it: the open succeeds, the first fetch fails.
TEST_P(BatchFailure, AFailingFirstRowFailsTheFirstFetch) {
    ASSERT_EQ(exec("CREATE TABLE " + t("ONE") + " (K INTEGER NOT NULL)"), 0) << sqlerrm();
    ASSERT_EQ(exec("INSERT INTO " + t("ONE") + " (K) VALUES (0)"), 0) << sqlerrm();
    ASSERT_EQ(prepare(1, "SELECT 1 / K FROM " + t("ONE")), 0) << sqlerrm();
    ASSERT_EQ(open(1), 0) << sqlerrm();
    Da out(1);
    out.type(0, qdb::kInteger + 1, 4);
    EXPECT_EQ(fetch(1, out), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -802);
    EXPECT_EQ(close(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, BatchFailure, ::testing::Values(Dialect::Postgres), dialect_name);

}  // namespace
}  // namespace qdbtest
