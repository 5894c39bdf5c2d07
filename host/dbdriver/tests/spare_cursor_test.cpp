// A failed batch on PostgreSQL is read again from a second cursor over the same query: the rows it
// gives must be the rows the query gave, whatever the query holds, and nothing of it may outlive a
// close, a commit or a rollback.
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

class SpareCursorTest : public DriverTest {
protected:
    void fill(int rows) {
        ASSERT_EQ(exec("CREATE TABLE " + t("NUMS") + " (K INTEGER NOT NULL)"), 0) << sqlerrm();
        ASSERT_EQ(server("INSERT INTO " + pg("NUMS") + " (\"K\") SELECT generate_series(0, " + std::to_string(rows - 1) + ")"),
                  "");
    }
    // Fetches cursor n into a one-INTEGER area until it stops; gives the values and the last code.
    std::vector<int> drain(int n, int& code, int columns = 1) {
        Da out(columns);
        for (int i = 0; i < columns; ++i) out.type(i, qdb::kInteger + 1, 4);
        std::vector<int> got;
        while ((code = fetch(n, out)) == 0) got.push_back(std::int32_t(host::load_be32(out.data(0))));
        return got;
    }
    // A table of the environment as the server names it.
    std::string pg(std::string_view table) const { return "\"" + env_ + "\".\"" + std::string(table) + "\""; }
    // Runs a statement in the server's own terms, outside the dialect; gives the failure's text.
    std::string server(const std::string& sql) {
        qdb::drv::DbError e;
        return qdb::drv::driver().be->execImmediate(sql, e) == qdb::drv::Rc::Ok ? "" : e.message + " ";
    }
    // Server-side cursors open in this session, asked of the server in its own terms.
    int open_cursors() {
        qdb::drv::DbError e;
        auto q = qdb::drv::driver().be->prepare("SELECT COUNT(*) FROM pg_cursors WHERE name <> ''", 0, e);
        if (!q || q->execute({}, e) != qdb::drv::Rc::Ok || q->fetch(e) != qdb::drv::Rc::Ok) return -1;
        int c = int(q->column(0).i);
        q->close();
        return c - 2;  // the counting cursor and its spare
    }
};

// A query whose rows differ from one reading to the next: a second reading may not stand in for the
// first. Every row given is a row of one reading, in its order, or the failure comes first.
TEST_P(SpareCursorTest, AVolatileQueryNeverGivesRowsOfAnotherReading) {
    fill(1500);
    // The volatile parts are views made in the server's terms: the dialect has no such functions.
    ASSERT_EQ(server("CREATE SEQUENCE " + pg("SEQ")), "");
    ASSERT_EQ(server("CREATE VIEW " + pg("HALF") + " AS SELECT \"K\" FROM " + pg("NUMS") +
                     " WHERE \"K\" = 1300 OR random() < 0.5"),
              "");
    ASSERT_EQ(server("CREATE VIEW " + pg("DRAWN") + " AS SELECT CAST(nextval('" + pg("SEQ") +
                     "') AS INTEGER) AS \"N\", \"K\" FROM " + pg("NUMS")),
              "");
    struct Case {
        const char* select;
    } cases[] = {
        // about half the rows, another half each reading; row 1300 fails in a batch read ahead
        {"SELECT K, 1 / (K - 1300) FROM %HALF"},
        // a number drawn per row: a second reading draws on
        {"SELECT N, 1 / (K - 700) FROM %DRAWN"},
    };
    for (const Case& c : cases) {
        std::string q = c.select;
        const auto at = q.find('%');
        q.replace(at, std::string::npos, t(q.substr(at + 1)));
        SCOPED_TRACE(q);
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(prepare(1, q), 0) << sqlerrm();
            ASSERT_EQ(open(1), 0) << sqlerrm();
            int code = 0;
            std::vector<int> got = drain(1, code, 2);
            EXPECT_EQ(code, 410);
            EXPECT_EQ(ca.sqlca.sqlcode, -802);
            ASSERT_GE(got.size(), 256u);  // the first batch is the cursor's own
            if (q.find("DRAWN") != std::string::npos) {
                for (std::size_t i = 1; i < got.size(); ++i) ASSERT_EQ(got[i], got[i - 1] + 1) << "row " << i;
            } else {
                for (std::size_t i = 1; i < got.size(); ++i) ASSERT_LT(got[i - 1], got[i]) << "row " << i;
            }
            EXPECT_EQ(close(1), 0);
        }
    }
}

// The failing row at either end of a batch, and two cursors failing side by side.
TEST_P(SpareCursorTest, FailuresAtBatchEdgesAndSideBySide) {
    fill(1500);
    for (int bad : {0, 255, 256, 1279, 1280, 1499}) {
        SCOPED_TRACE(bad);
        ASSERT_EQ(prepare(1, "SELECT K, 1 / (K - " + std::to_string(bad) + ") FROM " + t("NUMS")), 0) << sqlerrm();
        ASSERT_EQ(open(1), 0) << sqlerrm();
        int code = 0;
        std::vector<int> got = drain(1, code, 2);
        EXPECT_EQ(int(got.size()), bad);
        EXPECT_EQ(code, 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -802);
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], int(i));
        EXPECT_EQ(close(1), 0);
    }
    ASSERT_EQ(prepare(1, "SELECT K, 1 / (K - 600) FROM " + t("NUMS")), 0) << sqlerrm();
    ASSERT_EQ(prepare(2, "SELECT K, 1 / (K - 900) FROM " + t("NUMS")), 0) << sqlerrm();
    ASSERT_EQ(open(1), 0) << sqlerrm();
    ASSERT_EQ(open(2), 0) << sqlerrm();
    Da out(2);
    out.type(0, qdb::kInteger + 1, 4);
    out.type(1, qdb::kInteger + 1, 4);
    int n[2] = {0, 0}, sqlcode[2] = {0, 0};
    for (bool more[2] = {true, true}; more[0] || more[1];) {
        for (int c = 0; c < 2; ++c) {
            if (!more[c]) continue;
            if ((more[c] = fetch(c + 1, out) == 0)) EXPECT_EQ(std::int32_t(host::load_be32(out.data(0))), n[c]++);
            else sqlcode[c] = ca.sqlca.sqlcode;
        }
    }
    EXPECT_EQ(n[0], 600);
    EXPECT_EQ(n[1], 900);
    EXPECT_EQ(sqlcode[0], -802);
    EXPECT_EQ(sqlcode[1], -802);
    EXPECT_EQ(close(1), 0);
    EXPECT_EQ(close(2), 0);
}

// Opens and closes, failed or not, across commits and rollbacks, leave no cursor on the server.
TEST_P(SpareCursorTest, NoCursorOutlivesItsClose) {
    fill(600);
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    ASSERT_EQ(prepare(1, "SELECT K, 1 / (K - 300) FROM " + t("NUMS")), 0) << sqlerrm();
    ASSERT_EQ(prepare(2, "SELECT K FROM " + t("NUMS")), 0) << sqlerrm();
    Da out(2);
    out.type(0, qdb::kInteger + 1, 4);
    out.type(1, qdb::kInteger + 1, 4);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(open(1), 0) << sqlerrm();
        ASSERT_EQ(open(2), 0) << sqlerrm();
        for (int k = 0; k < 300; ++k) ASSERT_EQ(fetch(1, out), 0) << k;
        EXPECT_EQ(fetch(1, out), 410);
        EXPECT_EQ(fetch(2, out), 0);
        EXPECT_EQ(close(1), 0);
        EXPECT_EQ(close(2), 0);
    }
    EXPECT_EQ(open_cursors(), 0);
    // A commit or rollback with the cursor open: it opens again afterwards from its first row.
    for (bool commit : {true, false}) {
        ASSERT_EQ(open(2), 0) << sqlerrm();
        EXPECT_EQ(fetch(2, out), 0);
        if (commit) dbldcw(&ca);
        else dbldrw(&ca);
        ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
        close(2);
        ASSERT_EQ(open(2), 0) << sqlerrm();
        ASSERT_EQ(fetch(2, out), 0) << sqlerrm();
        EXPECT_EQ(std::int32_t(host::load_be32(out.data(0))), 0);
        EXPECT_EQ(close(2), 0);
    }
    EXPECT_EQ(open_cursors(), 0);
}

// The connection lost while the spare reads the failed batch again: the rows it gave before are
// given, the loss comes next, and every later call fails too.
TEST_P(SpareCursorTest, AConnectionLostInTheRereadFailsThereAndAfter) {
    fill(1000);
    const std::string seq = "\"" + env_ + "\".\"SEQ\"";
    qdb::drv::DbError e;
    ASSERT_EQ(qdb::drv::driver().be->execImmediate("CREATE SEQUENCE " + seq, e), qdb::drv::Rc::Ok) << e.message;
    // Row 700 divides by zero at the first reading and ends the session at the second (asked of
    // the server in its own terms).
    auto q = qdb::drv::driver().be->prepare(
        "SELECT \"K\", CASE WHEN \"K\" <> 700 THEN 0 WHEN nextval('" + seq +
            "') = 1 THEN 1 / (\"K\" - 700) ELSE CAST(pg_terminate_backend(pg_backend_pid()) AS INTEGER) END FROM \"" + env_ + "\".\"NUMS\"",
        0, e);
    ASSERT_TRUE(q) << e.message;
    ASSERT_EQ(q->execute({}, e), qdb::drv::Rc::Ok) << e.message;
    int k = 0;
    qdb::drv::Rc rc;
    while ((rc = q->fetch(e)) == qdb::drv::Rc::Ok) ASSERT_EQ(q->column(0).i, k++);
    EXPECT_EQ(rc, qdb::drv::Rc::Error);
    // Rows of one reading in order (the end of the session may come a row late), then the end.
    EXPECT_GE(k, 700);
    EXPECT_LE(k, 701);
    EXPECT_EQ(e.sqlstate, "57P01") << e.message;
    EXPECT_EQ(q->fetch(e), qdb::drv::Rc::Error);
    q.reset();
    EXPECT_NE(exec("INSERT INTO " + t("NUMS") + " (K) VALUES (1)"), 0);
    // A new session, for the clearing up after the test.
    int code = 0;
    dbdedb(&code);
    dbcodb(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
}

INSTANTIATE_TEST_SUITE_P(Backends, SpareCursorTest, ::testing::Values(Dialect::Postgres), dialect_name);

}  // namespace
}  // namespace qdbtest
