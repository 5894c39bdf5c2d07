// Refusals made on demand: the step, the statements let through first, the number refused, and a
// database left as it was by a refused statement.
#include <algorithm>
#include <vector>

#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

// Fixture for refusals set with refuse_statements: a test names a piece of statement text and a
// step, runs driver calls, and expects 410 where the refusal falls. The refusals are held by the
// driver and not by the fixture, so they outlast a test unless they are lifted.
class RefusalsOnDemand : public DriverTest {
protected:
    // Lifted before the base teardown, so that a refusal left behind by a failed ASSERT cannot
    // strike statements run there or in the next test.
    void TearDown() override {
        qdb::drv::refuse_none();
        DriverTest::TearDown();
    }
    // Returns the driver's code, 0 or 410 here. The coid stands quoted in the statement's text, so
    // a refusal matching 'BBBBBBBB' with its quotes picks out one row's insert.
    int insert(std::string_view coid) {
        return exec("INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID, S_PART_NUMBER) VALUES ('" +
                    std::string(coid) + "', '00000000', 'P')");
    }
};

// Every refusal carries the same deadlock error, which the tests read back as sqlcode -911 under
// the driver's code 410. The counts work together: after 1 and times 1 let the first matching call
// through, refuse the second and let the third through.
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
    // The rows A and C; the refused insert between them left none.
    EXPECT_EQ(rows_in("PART_LIST"), 2);
    // Lifts the refusal and gives the number of calls refused, so the same insert succeeds next.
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

    // With times 1 the refusal is used up by the first prepare; the second must succeed, as the
    // open and the fetches below need statement 3.
    qdb::drv::refuse_statements(refusal(query, qdb::drv::Step::Prepare, 0, 1));
    EXPECT_EQ(prepare(3, query), 410);
    ASSERT_EQ(prepare(3, query), 0) << sqlerrm();

    // Opening the cursor is what runs the query, so a refusal at Run shows up in open and not in
    // prepare.
    qdb::drv::refuse_statements(refusal(query, qdb::drv::Step::Run, 0, 1));
    EXPECT_EQ(open(3), 410);
    ASSERT_EQ(open(3), 0) << sqlerrm();

    // The second row's fetch fails; the rest of the rows still come after it.
    qdb::drv::refuse_statements(refusal(query, qdb::drv::Step::Fetch, 1, 1));
    EXPECT_EQ(fetch(3, out), 0);
    EXPECT_EQ(out.text(0), "AAAAAAAA");
    EXPECT_EQ(fetch(3, out), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -911);
    // The refused fetch did not move the cursor: B comes now and is not skipped. C is still unread
    // when the cursor is closed.
    EXPECT_EQ(fetch(3, out), 0);
    EXPECT_EQ(out.text(0), "BBBBBBBB");
    EXPECT_EQ(close(3), 0);
    // One refusal for each of the three steps: the count carries on over successive
    // refuse_statements calls.
    EXPECT_EQ(qdb::drv::refuse_none(), 3);
}

TEST_P(RefusalsOnDemand, ARefusedCommitLeavesTheWorkToTheRollback) {
    ASSERT_EQ(insert("AAAAAAAA"), 0);
    // Ending the work is a step of its own, matched by the words COMMIT and ROLLBACK.
    qdb::drv::refuse_statements(refusal("COMMIT", qdb::drv::Step::End, 0, 1));
    dbldcw(&ca);
    EXPECT_EQ(ca.dbcod, 410);
    dbldrw(&ca);
    EXPECT_EQ(ca.dbcod, 0);
    // The insert was still pending after the failed commit, so the rollback could take it back.
    EXPECT_EQ(rows_in("PART_LIST"), 0);
    // A refused rollback leaves the work to the commit.
    ASSERT_EQ(insert("BBBBBBBB"), 0);
    qdb::drv::refuse_statements(refusal("ROLLBACK", qdb::drv::Step::End, 0, 1));
    dbldrw(&ca);
    EXPECT_EQ(ca.dbcod, 410);
    dbldcw(&ca);
    EXPECT_EQ(ca.dbcod, 0);
    EXPECT_EQ(rows_in("PART_LIST"), 1);
    EXPECT_EQ(qdb::drv::refuse_none(), 2);
}

// A prepared statement refused when it runs has not run: the database is as it was.
TEST_P(RefusalsOnDemand, APreparedStatementRefusedWhenItRunsChangesNothing) {
    ASSERT_EQ(prepare(4, "INSERT INTO " + t("PART_LIST") +
                             " ($COID, $COMPID, S_PART_NUMBER) VALUES ('DDDDDDDD', '00000000', 'P')"),
              0)
        << sqlerrm();
    // Set after the prepare, so that only the run of statement 4 is struck; the second run needs
    // no new prepare.
    qdb::drv::refuse_statements(refusal("'DDDDDDDD'", qdb::drv::Step::Run, 0, 1));
    EXPECT_EQ(run(4, nullptr), 410);
    EXPECT_EQ(rows_in("PART_LIST"), 0);
    EXPECT_EQ(run(4, nullptr), 0) << sqlerrm();
    EXPECT_EQ(rows_in("PART_LIST"), 1);
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
}

// The macro expansion's query and the describe service's cursors are refused at their steps too.
TEST_P(RefusalsOnDemand, ExpansionsAndTheDescribeServiceAreRefusedToo) {
    ASSERT_EQ(insert("AAAAAAAA"), 0);
    const std::string query = "SELECT $COID FROM " + t("PART_LIST");
    const int len = int(query.size());
    std::vector<char> storage(131073, ' ');
    // Starts at -1 so that the 0 expected after the first refusal must have been written by
    // dbxexp.
    int n = -1;
    for (qdb::drv::Step step : {qdb::drv::Step::Run, qdb::drv::Step::Fetch}) {
        qdb::drv::refuse_statements(refusal(query, step, 0, 1));
        dbxexp(query.data(), &len, storage.data(), &n, &ca, query.size());
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(n, 0);
    }
    // Both one-time refusals are spent, so the same call now expands to the one coid in the table.
    dbxexp(query.data(), &len, storage.data(), &n, &ca, query.size());
    EXPECT_EQ(ca.dbcod, 0) << sqlerrm();
    // The max keeps a negative n from turning into a huge length.
    EXPECT_EQ(std::string(storage.data(), std::size_t(std::max(n, 0))), "AAAAAAAA");

    for (const char* obj : {"A", "B"}) {
        ASSERT_EQ(exec("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES ('" +
                       env_ + "', 'PARTS', 'CO000001', 'CM000001', '" + obj + "', 'P', " +
                       (obj[0] == 'A' ? "1" : "2") + ")"),
                  0)
            << sqlerrm();
    }
    std::string own = env_, tab = "PARTS";
    own.resize(8, ' ');
    tab.resize(18, ' ');
    // Folds a fetch into one string: the first letter of the object on success, otherwise the
    // code, such as 410 for a refusal or 430 after the last row.
    auto next = [&] {
        char n1[8], n2[8], obj[18], param[256];
        dbfsc3(n1, n2, obj, param, &ca, 8, 8, 18, 256);
        return ca.dbcod == 0 ? std::string(1, obj[0]) : std::to_string(ca.dbcod);
    };
    dbdsc3(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    // Set only now because the inserts above name the same table and would match too.
    qdb::drv::refuse_statements(refusal("QLMSYS.$OBJECTS", qdb::drv::Step::Run, 0, 1));
    dbosc3(own.data(), tab.data(), &ca, own.size(), tab.size());
    EXPECT_EQ(ca.dbcod, 410);
    // The open can be repeated straight after its refusal, without another dbdsc3.
    dbosc3(own.data(), tab.data(), &ca, own.size(), tab.size());
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    // The second row's fetch fails; the row comes with the next one.
    qdb::drv::refuse_statements(refusal("QLMSYS.$OBJECTS", qdb::drv::Step::Fetch, 1, 1));
    EXPECT_EQ(next(), "A");
    EXPECT_EQ(next(), "410");
    EXPECT_EQ(next(), "B");
    EXPECT_EQ(next(), "430");
    dbcsc3(&ca);
    // Run and Fetch for the expansion, then Run and Fetch for the describe cursor.
    EXPECT_EQ(qdb::drv::refuse_none(), 4);
}

// A describe cursor whose new open fails is closed: its fetch says so and gives none of the rows
// of the question it held before.
TEST_P(RefusalsOnDemand, ADescribeCursorWhoseOpenFailsIsClosed) {
    ASSERT_EQ(exec("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES ('" +
                   env_ + "', 'PARTS', 'CO000001', 'CM000001', 'A', 'P', 1)"),
              0)
        << sqlerrm();
    std::string own = env_, tab = "PARTS";
    own.resize(8, ' ');
    tab.resize(18, ' ');
    char n1[8], n2[8], obj[18], param[256];
    dbdsc3(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    dbosc3(own.data(), tab.data(), &ca, own.size(), tab.size());
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    qdb::drv::refuse_statements(refusal("QLMSYS.$OBJECTS", qdb::drv::Step::Run, 0, 1));
    // Opened again without a close, while the first open's row is still unread; that row must not
    // turn up in the fetch below.
    dbosc3(own.data(), tab.data(), &ca, own.size(), tab.size());
    EXPECT_EQ(ca.dbcod, 410);
    dbfsc3(n1, n2, obj, param, &ca, 8, 8, 18, 256);
    // This 410 is not a second refusal, since times 1 is spent: sqlcode -501 tells of a cursor
    // that is not open, and the final count stays at 1.
    EXPECT_EQ(ca.dbcod, 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -501) << sqlerrm();
    // Opened again, it gives its row.
    dbosc3(own.data(), tab.data(), &ca, own.size(), tab.size());
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    dbfsc3(n1, n2, obj, param, &ca, 8, 8, 18, 256);
    EXPECT_EQ(ca.dbcod, 0) << sqlerrm();
    EXPECT_EQ(obj[0], 'A');
    dbcsc3(&ca);
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RefusalsOnDemand, ::testing::Values(Dialect::Sqlite, Dialect::Postgres),
                         dialect_name);

}  // namespace
}  // namespace qdbtest
