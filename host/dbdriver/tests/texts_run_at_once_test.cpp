// Statement texts run at once: a text run again, or again with other values, is not parsed anew
// (the statement of its shape is kept); what it stores and the failures it gives are
// those of the text, also when it runs through a kept statement; a change of the schema or a
// rollback makes it anew; a bounded number of statements is kept.
#include <cmath>

#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

class TextsRunAtOnce : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(exec("CREATE TABLE " + t("VALS") +
                       " (K INTEGER NOT NULL, S VARCHAR(20), X FLOAT, C CHAR(8), UNIQUE (K))"),
                  0)
            << sqlerrm();
    }
    bool sqlite() const { return GetParam() == Dialect::Sqlite; }
    std::uint64_t made() const { return qdb::drv::driver().be->statements_made(); }
    // The statements the server keeps for the connection, this count's own among them.
    std::int64_t server_statements() {
        qdb::drv::DbError e;
        auto q = qdb::drv::driver().be->prepare("SELECT COUNT(*) FROM pg_prepared_statements", 0, e);
        if (!q || q->execute({}, e) != qdb::drv::Rc::Ok || q->fetch(e) != qdb::drv::Rc::Ok) {
            ADD_FAILURE() << e.message;
            return -1;
        }
        const std::int64_t n = q->column(0).i;
        q->close();
        return n;
    }
    std::string insert(const std::string& values) {
        return "INSERT INTO " + t("VALS") + " (K, S, X, C) VALUES (" + values + ")";
    }
    // The row of key k: S, X and C as fetched into VARCHAR, FLOAT and CHAR entries.
    struct Row {
        std::string s, c;
        double x = NAN;
        bool found = false;
    };
    Row row(int k) {
        Row r;
        Da out(3);
        out.varchar(0, "", 20);
        out.f64(1, 0);
        out.chars(2, "", 8);
        if (prepare(6, "SELECT S, X, C FROM " + t("VALS") + " WHERE K = " + std::to_string(k)) || open(6) ||
            fetch(6, out))
            return r;
        r = {out.ind(0) < 0 ? "<null>" : out.vtext(0), out.ind(2) < 0 ? "<null>" : out.text(2),
             out.ind(1) < 0 ? NAN : host::load_be_f64(out.data(1)), true};
        close(6);
        return r;
    }
};

// Each row's literals are stored as the text says, whether they are bound in their places or stay
// in the text (a real that is no double exactly, an exponent, a long integer), and whether the
// text's statement is new or kept.
TEST_P(TextsRunAtOnce, LiteralsAreStoredAsTheTextSays) {
    struct Case {
        const char* values;  // after K
        const char* s;
        double x;
        const char* c;
    };
    const Case cases[] = {
        {"'A', 0.5, 'ID000001'", "A", 0.5, "ID000001"},
        {"'it''s', 1234.5, 'B'", "it's", 1234.5, "B       "},
        {"'a?b', -2.5, '--x'", "a?b", -2.5, "--x     "},
        {"'ORDER BY 1', 0.1, ''", "ORDER BY 1", 0.1, "        "},
        {"'', 12345678901.25, 'X''Y'", "", 12345678901.25, "X'Y     "},
        {"'/*', 1E3, 'Q'", "/*", 1000.0, "Q       "},
        {"NULL, 7, NULL", "<null>", 7.0, "<null>"},
        {"'9', 123456789012345678, 'Z'", "9", 123456789012345678.0, "Z       "},
    };
    int k = 0;
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.values);
            ++k;
            ASSERT_EQ(exec(insert(std::to_string(k) + ", " + c.values)), 0) << sqlerrm();
            const Row r = row(k);
            ASSERT_TRUE(r.found);
            EXPECT_EQ(r.s, c.s);
            EXPECT_EQ(r.x, c.x);
            EXPECT_EQ(r.c, c.c);
        }
    // Numbers into a text column keep the form SQLite gives a number stored as text.
    if (GetParam() != Dialect::Sqlite) return;
    ASSERT_EQ(exec(insert("100, 'N', 1, 1.5")), 0) << sqlerrm();
    ASSERT_EQ(exec(insert("101, 'N', 1, 12")), 0) << sqlerrm();
    EXPECT_EQ(row(100).c, "1.5     ");
    EXPECT_EQ(row(101).c, "12      ");
}

// Texts that differ only in their values, and the same text again, are parsed once; a text that
// does not change rows is parsed each time.
TEST_P(TextsRunAtOnce, ATextRunAgainWithOtherValuesIsParsedOnce) {
    ASSERT_EQ(exec(insert("1, 'A', 0.5, 'C'")), 0) << sqlerrm();
    const std::uint64_t after_first = made();
    for (int k = 2; k <= 50; ++k)
        ASSERT_EQ(exec(insert(std::to_string(k) + ", 'PART" + std::to_string(k) + "', " + std::to_string(k) + ".5, 'C'")),
                  0)
            << sqlerrm();
    const std::string update = "UPDATE " + t("VALS") + " SET S = 'U' WHERE K = 3";
    ASSERT_EQ(exec(update), 0) << sqlerrm();
    ASSERT_EQ(exec(update), 0) << sqlerrm();
    ASSERT_EQ(exec("DELETE FROM " + t("VALS") + " WHERE K = 4"), 0) << sqlerrm();
    ASSERT_EQ(exec("DELETE FROM " + t("VALS") + " WHERE K = 5"), 0) << sqlerrm();
    EXPECT_EQ(made(), after_first + 2);  // the UPDATE and the DELETE
    EXPECT_EQ(rows_in("VALS"), 48);
    EXPECT_EQ(row(3).s, "U");
}

// On the server a value bound in a literal's place takes the literal's type: an integer divides
// as an integer, a number with a point adds as a decimal and rounds into an integer column. The
// second text of each shape runs through the kept statement, not again as given.
TEST_P(TextsRunAtOnce, AValueIsReadAsItsLiteralIs) {
    if (sqlite()) GTEST_SKIP() << "SQLite keeps no types of literals";
    ASSERT_EQ(exec(insert("1, 'A', 0.5, 'C'")), 0) << sqlerrm();
    const std::string set = "UPDATE " + t("VALS") + " SET ";
    struct Step {
        std::string text;
        int k;  // the row to read after it
        const char* s;
        double x;
    };
    const Step steps[] = {
        {set + "K = K + 1.5 WHERE K = 1", 3, "A", 0.5},
        {set + "K = K + 2.5 WHERE K = 3", 6, "A", 0.5},
        {set + "X = 7 / 2 WHERE K = 6", 6, "A", 3.0},
        {set + "X = 9 / 2 WHERE K = 6", 6, "A", 4.0},
        {set + "S = 3000000000 WHERE K = 6", 6, "3000000000", 4.0},
        {set + "S = 4000000000 WHERE K = 6", 6, "4000000000", 4.0},
    };
    std::uint64_t before = 0;
    for (std::size_t n = 0; n < std::size(steps); ++n) {
        const Step& st = steps[n];
        SCOPED_TRACE(st.text);
        if (n % 2) before = made();
        ASSERT_EQ(exec(st.text), 0) << sqlerrm();
        if (n % 2) {
            EXPECT_EQ(made(), before);
        }
        const Row r = row(st.k);
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r.s, st.s);
        EXPECT_EQ(r.x, st.x);
    }
}

// The least integer of a type is a literal of that type only with its sign: bound apart from the
// sign, it would be read as the wider type, and an overflow the text gives would store a value.
TEST_P(TextsRunAtOnce, TheLeastIntegerOfATypeOverflowsAsInTheText) {
    if (sqlite()) GTEST_SKIP() << "SQLite keeps no types of literals";
    ASSERT_EQ(exec(insert("1, 'A', 0.5, 'C'")), 0) << sqlerrm();
    const std::string set = "UPDATE " + t("VALS") + " SET X = ";
    for (const char* value : {"-2147483648 - 1", "-2147483648 - 1", "-9223372036854775808 - 1", "-2147483648 * 2"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(exec(set + value + " WHERE K = 1"), 410);
        EXPECT_EQ(row(1).x, 0.5);
    }
    // Where the text gives no overflow, the value is stored.
    ASSERT_EQ(exec(set + "-2147483648 WHERE K = 1"), 0) << sqlerrm();
    EXPECT_EQ(row(1).x, -2147483648.0);
    ASSERT_EQ(exec(set + "2147483648 - 1 WHERE K = 1"), 0) << sqlerrm();
    EXPECT_EQ(row(1).x, 2147483647.0);
}

// A table another session makes anew between two transactions: the same text reads its value
// into the column as it now stands ("05" into a text column, not the 5 it was as an integer).
TEST_P(TextsRunAtOnce, ATableMadeAnewElsewhereTakesTheValueAsItsColumnNowIs) {
    ASSERT_EQ(exec("CREATE TABLE " + t("SHAPE") + " (V INTEGER)"), 0) << sqlerrm();
    const std::string text = "INSERT INTO " + t("SHAPE") + " (V) VALUES ('05')";
    ASSERT_EQ(exec(text), 0) << sqlerrm();
    ASSERT_EQ(dbldcw(&ca), 0);
    ASSERT_EQ(elsewhere({"DROP TABLE " + t("SHAPE"), "CREATE TABLE " + t("SHAPE") + " (V VARCHAR(12))"}), 0);
    ASSERT_EQ(exec(text), 0) << sqlerrm();
    Da out(1);
    out.varchar(0, "", 12);
    ASSERT_EQ(prepare(6, "SELECT V FROM " + t("SHAPE")), 0) << sqlerrm();
    ASSERT_EQ(open(6), 0) << sqlerrm();
    ASSERT_EQ(fetch(6, out), 0) << sqlerrm();
    EXPECT_EQ(out.vtext(0), "05");
    EXPECT_EQ(fetch(6, out), 430);
    close(6);
}

// A commit, a change of the schema and a rollback make the statement anew: the values go into
// the columns of the table as it stands. A statement the front end prepared stays kept over a
// commit.
TEST_P(TextsRunAtOnce, ACommitAChangeOfTheSchemaOrARollbackMakesItAnew) {
    const std::string query = "SELECT S FROM " + t("VALS") + " WHERE K = 1";
    ASSERT_EQ(prepare(6, query), 0) << sqlerrm();
    ASSERT_EQ(prepare(6, "SELECT K FROM " + t("VALS")), 0) << sqlerrm();  // the first is given back
    ASSERT_EQ(exec(insert("1, 'A', 0.5, 'C'")), 0) << sqlerrm();
    std::uint64_t before = made();
    ASSERT_EQ(exec(insert("2, 'B', 1.5, 'D'")), 0) << sqlerrm();
    ASSERT_EQ(dbldcw(&ca), 0);
    ASSERT_EQ(exec(insert("3, 'B', 1.5, 'D'")), 0) << sqlerrm();
    ASSERT_EQ(prepare(6, query), 0) << sqlerrm();
    // The text's made anew; SQLite kept the query's, the server keeps none over a transaction's
    // end (another session may change the tables then).
    EXPECT_EQ(made(), before + (sqlite() ? 1 : 2));
    ASSERT_EQ(dbldcw(&ca), 0);
    ASSERT_EQ(exec(insert("4, 'B', 1.5, 'D'")), 0) << sqlerrm();
    before = made();
    ASSERT_EQ(exec(insert("5, 'B', 1.5, 'D'")), 0) << sqlerrm();
    EXPECT_EQ(made(), before);
    ASSERT_EQ(dbldrw(&ca), 0);
    before = made();
    ASSERT_EQ(exec(insert("4, 'B', 1.5, 'D'")), 0) << sqlerrm();
    EXPECT_EQ(made(), before + 1);
    ASSERT_EQ(exec("DROP TABLE " + t("VALS")), 0) << sqlerrm();
    ASSERT_EQ(exec("CREATE TABLE " + t("VALS") + " (C CHAR(8), X FLOAT, S VARCHAR(20), K INTEGER NOT NULL)"), 0)
        << sqlerrm();
    before = made();
    ASSERT_EQ(exec(insert("3, 'E', 2.5, 'F'")), 0) << sqlerrm();
    EXPECT_EQ(made(), before + 1);
    const Row r = row(3);
    EXPECT_EQ(r.s, "E");
    EXPECT_EQ(r.x, 2.5);
    EXPECT_EQ(r.c, "F       ");
    EXPECT_EQ(rows_in("VALS"), 1);
}

// A failure is the text's own, the first time and through the kept statement, which then runs on.
TEST_P(TextsRunAtOnce, FailuresAreTheTextsOwnAndTheStatementRunsOn) {
    ASSERT_EQ(exec(insert("1, 'A', 0.5, 'C'")), 0) << sqlerrm();
    struct Case {
        std::string text;
        int sqlcode;  // 0: the backend's own
    };
    const Case cases[] = {
        {insert("1, 'A', 0.5, 'C'"), -803},
        {insert("NULL, 'A', 0.5, 'C'"), -407},
        {"INSERT INTO " + t("NONE") + " (K) VALUES (1)", -204},
        {"INSERT INTO " + t("VALS") + " (K, NOPE) VALUES (2, 'A')", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(exec(c.text), 410);
        if (c.sqlcode) {
            EXPECT_EQ(ca.sqlca.sqlcode, c.sqlcode);
        }
        const qdb::Sqlca first = ca.sqlca;
        ASSERT_EQ(exec(c.text), 410);
        EXPECT_EQ(std::memcmp(&first, &ca.sqlca, sizeof first), 0) << "the second time: " << sqlerrm();
    }
    ASSERT_EQ(exec(insert("2, 'B', 1.5, 'D'")), 0) << sqlerrm();
    EXPECT_EQ(rows_in("VALS"), 2);
}

// Statements of more texts than are kept: the one given back longest ago is made anew, the latest
// is not; a cursor open meanwhile fetches on.
TEST_P(TextsRunAtOnce, TheOldestOfMoreTextsThanAreKeptIsMadeAnew) {
    ASSERT_EQ(exec(insert("1000, 'A', 0.5, 'C'")), 0) << sqlerrm();
    ASSERT_EQ(exec(insert("1001, 'B', 0.5, 'C'")), 0) << sqlerrm();
    Da key(1);
    key.type(0, qdb::kInteger + 1, 4);
    ASSERT_EQ(prepare(6, "SELECT K FROM " + t("VALS") + " WHERE K >= 1000 ORDER BY K"), 0) << sqlerrm();
    ASSERT_EQ(open(6), 0) << sqlerrm();
    ASSERT_EQ(fetch(6, key), 0) << sqlerrm();
    EXPECT_EQ(std::int32_t(host::load_be32(key.data(0))), 1000);
    // Each length of the list of keys is a text of its own, whatever the values.
    auto text = [&](int n) {
        std::string s = "UPDATE " + t("VALS") + " SET S = 'U' WHERE K IN (0";
        for (int k = 1; k < n; ++k) s += ", " + std::to_string(k);
        return s + ")";
    };
    constexpr int kTexts = 80;
    for (int n = 1; n <= kTexts; ++n) ASSERT_EQ(exec(text(n)), 430) << sqlerrm();  // no row changed
    std::uint64_t before = made();
    ASSERT_EQ(exec(text(kTexts)), 430);
    EXPECT_EQ(made(), before);
    ASSERT_EQ(exec(text(1)), 430);
    EXPECT_EQ(made(), before + 1);
    ASSERT_EQ(fetch(6, key), 0) << sqlerrm();
    EXPECT_EQ(std::int32_t(host::load_be32(key.data(0))), 1001);
    EXPECT_EQ(fetch(6, key), 430);
    if (sqlite()) return;
    // The server keeps no more of them either: those that went are deallocated there.
    // The texts' and, besides them, the two queries and the savepoint's two.
    EXPECT_EQ(server_statements(), 64 + 4);
}

// Statements the front end gives back beyond those kept for their next prepare are deallocated on
// the server.
TEST_P(TextsRunAtOnce, StatementsGivenBackBeyondThoseKeptGoFromTheServer) {
    if (sqlite()) GTEST_SKIP() << "the server's statements";
    for (int k = 0; k < 80; ++k)
        ASSERT_EQ(prepare(6, "SELECT S FROM " + t("VALS") + " WHERE K = " + std::to_string(k)), 0) << sqlerrm();
    // Those kept, the one in use, this count's and the savepoint's two.
    EXPECT_EQ(server_statements(), 64 + 4);
}

// A text whose shape the server does not prepare is tried through it once: later texts of the
// shape run as given straight away.
TEST_P(TextsRunAtOnce, AShapeTheServerDoesNotPrepareIsTriedOnce) {
    if (sqlite()) GTEST_SKIP() << "SQLite prepares each text";
    ASSERT_EQ(exec(insert("1, 'A', 0.5, 'C'")), 0) << sqlerrm();
    const std::string set = "UPDATE " + t("VALS") + " SET X = ";
    ASSERT_EQ(exec(set + "1E-1 WHERE K = 1"), 0) << sqlerrm();  // an exponent with a sign
    const std::uint64_t before = made();
    ASSERT_EQ(exec(set + "1E-2 WHERE K = 1"), 0) << sqlerrm();
    EXPECT_EQ(made(), before + 1);
    EXPECT_EQ(row(1).x, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Backends, TextsRunAtOnce, ::testing::Values(Dialect::Sqlite, Dialect::Postgres), dialect_name);

}  // namespace
}  // namespace qdbtest
