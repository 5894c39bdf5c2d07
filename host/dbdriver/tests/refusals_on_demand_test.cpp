// Refusals made on demand: the step, the statements let through first, the number refused, and a
// database left as it was by a refused statement.
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

class RefusalsOnDemand : public DriverTest {
protected:
    void TearDown() override {
        qdb::drv::refuse_none();
        DriverTest::TearDown();
    }
    int insert(std::string_view coid) {
        return exec("INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID, S_PART_NUMBER) VALUES ('" +
                    std::string(coid) + "', '00000000', 'P')");
    }
};

qdb::drv::Refusal refusal(std::string match, qdb::drv::Step step, int after = 0, int times = -1) {
    qdb::drv::Refusal r;
    r.match = std::move(match);
    r.step = step;
    r.err = {-911, "40001", "", "deadlock"};
    r.after = after;
    r.times = times;
    return r;
}

TEST_P(RefusalsOnDemand, AStatementRefusedChangesNothingAndTheOthersRun) {
    qdb::drv::refuse_statements(refusal("'BBBBBBBB'", qdb::drv::Step::Run));
    EXPECT_EQ(insert("AAAAAAAA"), 0) << sqlerrm();
    EXPECT_EQ(insert("BBBBBBBB"), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -911);
    EXPECT_EQ(std::string(ca.sqlca.sqlext, 5), "40001");
    EXPECT_EQ(insert("CCCCCCCC"), 0) << sqlerrm();
    EXPECT_EQ(rows_in("PART_LIST"), 2);
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
    EXPECT_EQ(insert("BBBBBBBB"), 0) << sqlerrm();
}

TEST_P(RefusalsOnDemand, EachStepIsRefusedOnlyThere) {
    ASSERT_EQ(insert("AAAAAAAA"), 0);
    ASSERT_EQ(insert("BBBBBBBB"), 0);
    ASSERT_EQ(insert("CCCCCCCC"), 0);
    const std::string query = "SELECT $COID FROM " + t("PART_LIST") + " ORDER BY $COID";
    Da out(1);
    out.type(0, qdb::kChar + 1, 8);

    qdb::drv::refuse_statements(refusal(query, qdb::drv::Step::Prepare, 0, 1));
    EXPECT_EQ(prepare(3, query), 410);
    ASSERT_EQ(prepare(3, query), 0) << sqlerrm();

    qdb::drv::refuse_statements(refusal(query, qdb::drv::Step::Run, 0, 1));
    EXPECT_EQ(open(3), 410);
    ASSERT_EQ(open(3), 0) << sqlerrm();

    // The second row's fetch fails; the rest of the rows still come after it.
    qdb::drv::refuse_statements(refusal(query, qdb::drv::Step::Fetch, 1, 1));
    EXPECT_EQ(fetch(3, out), 0);
    EXPECT_EQ(out.text(0), "AAAAAAAA");
    EXPECT_EQ(fetch(3, out), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -911);
    EXPECT_EQ(fetch(3, out), 0);
    EXPECT_EQ(out.text(0), "BBBBBBBB");
    EXPECT_EQ(close(3), 0);
    EXPECT_EQ(qdb::drv::refuse_none(), 3);
}

TEST_P(RefusalsOnDemand, ARefusedCommitLeavesTheWorkToTheRollback) {
    ASSERT_EQ(insert("AAAAAAAA"), 0);
    qdb::drv::refuse_statements(refusal("COMMIT", qdb::drv::Step::End, 0, 1));
    dbldcw(&ca);
    EXPECT_EQ(ca.dbcod, 410);
    dbldrw(&ca);
    EXPECT_EQ(ca.dbcod, 0);
    EXPECT_EQ(rows_in("PART_LIST"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RefusalsOnDemand, ::testing::Values(Dialect::Sqlite, Dialect::Postgres),
                         dialect_name);

}  // namespace
}  // namespace qdbtest
