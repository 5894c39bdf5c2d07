// Statement texts and descriptor areas that try to reach past what the call names.
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

using namespace std::string_view_literals;

TEST(HostileText, NothingReachesTheBackendUnseen) {
    // Texts whose backend SQL would read on past what the translation checked.
    const std::string_view texts[] = {
        "UPDATE E.T SET A = 1 \0WHERE(K = 5)"sv,  // the backend stops at the zero byte
        "SELECT A FROM E.T WHERE C = 'x\0'"sv,
        "SELECT X[(1) FROM E.T WHERE C = ']'"sv,  // a bracket or backtick opens a name in SQLite
        "SELECT X`(1) FROM E.T WHERE C = '`'"sv,
        "SELECT $A$(1) FROM E.T WHERE C = '$A$'"sv,  // a dollar-quoted string in PostgreSQL
    };
    for (std::string_view text : texts) {
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            qdb::drv::Translation tr = qdb::drv::translate(text, 1, {d, "U"});
            EXPECT_EQ(tr.sqlcode, -104) << text;
            EXPECT_TRUE(tr.sql.empty()) << text;
        }
    }
    EXPECT_EQ(qdb::drv::translate("SELECT MAX(A), COUNT(*), MIN(B) FROM E.T", 1, {Dialect::Sqlite, "U"}).sqlcode, 0);
}

class Hostile : public DriverTest {
protected:
    int rows() {
        Da out(1);
        out.type(0, qdb::kInteger + 1, 4);
        if (prepare(8, "SELECT COUNT(*) FROM " + t("PART_LIST")) || open(8)) return -1;
        fetch(8, out);
        close(8);
        return std::int32_t(host::load_be32(out.data(0)));
    }
};

TEST_P(Hostile, OneStatementPerCall) {
    const std::string insert = "INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID) VALUES ('A0000001', 'B0000001')";
    const std::string second = "; DELETE FROM " + t("PART_LIST");
    ASSERT_EQ(exec(insert), 0) << sqlerrm();
    // A second statement after the first is refused, never run unseen.
    EXPECT_EQ(exec(insert + second), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -104);
    EXPECT_EQ(prepare(1, "SELECT $COID FROM " + t("PART_LIST") + second), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -104);
    EXPECT_EQ(rows(), 1);
    // A closing semicolon is no second statement.
    EXPECT_EQ(exec("DELETE FROM " + t("PART_LIST") + " ;"), 0) << sqlerrm();
    EXPECT_EQ(rows(), 0);
}

TEST_P(Hostile, FetchWritesNoEntryPastSqln) {
    ASSERT_EQ(exec("INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID, S_PART_NUMBER) VALUES ('A0000001', 'B0000001', 'N1')"), 0)
        << sqlerrm();
    ASSERT_EQ(prepare(2, "SELECT $COID, S_PART_NUMBER FROM " + t("PART_LIST")), 0) << sqlerrm();
    struct Case {
        int sqln, sqld;
    } cases[] = {{1, 2}, {2, -1}, {2, 3}};
    for (const Case& c : cases) {
        Da out(2);  // two real entries, so that a write past SQLN shows instead of crashing
        out.type(0, qdb::kChar + 1, 8);
        out.type(1, qdb::kChar + 1, 20);
        std::memset(out.data(1), '*', 20);
        out.get()->sqln = std::int16_t(c.sqln);
        out.get()->sqld = std::int16_t(c.sqld);
        ASSERT_EQ(open(2), 0) << sqlerrm();
        EXPECT_EQ(fetch(2, out), 410) << c.sqln << " " << c.sqld;
        EXPECT_EQ(ca.sqlca.sqlcode, -822);
        EXPECT_EQ(out.text(1), std::string(20, '*'));
        EXPECT_EQ(close(2), 0);
    }
}

TEST_P(Hostile, ABackslashInAStringIsACharacter) {
    // A server or connection set to read backslashes as escapes must not change what a literal holds.
    if (GetParam() == Dialect::Postgres) {
        int code = 0;
        dbdedb(&code);
        ::setenv("PGOPTIONS", "-c standard_conforming_strings=off", 1);
        dbcodb(&ca);
        ::unsetenv("PGOPTIONS");
        ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    }
    ASSERT_EQ(exec("INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID, S_PART_NUMBER) VALUES ('A0000001', 'B0000001', 'N\\')"), 0)
        << sqlerrm();
    ASSERT_EQ(prepare(2, "SELECT S_PART_NUMBER FROM " + t("PART_LIST")), 0) << sqlerrm();
    ASSERT_EQ(open(2), 0) << sqlerrm();
    Da out(1);
    out.type(0, qdb::kChar + 1, 20);
    ASSERT_EQ(fetch(2, out), 0) << sqlerrm();
    EXPECT_EQ(out.text(0), "N\\" + std::string(18, ' '));
    close(2);
}

TEST_P(Hostile, CursorNumbersOutsideTheTableAndCursorsAfterTheirEnd) {
    Da out(1);
    out.type(0, qdb::kChar + 1, 8);
    for (int n : {-1, 64, 1000, INT32_MIN}) {
        EXPECT_EQ(prepare(n, "SELECT $COID FROM " + t("PART_LIST")), 410) << n;
        EXPECT_EQ(ca.sqlca.sqlcode, -514) << n;
        EXPECT_EQ(open(n), 410) << n;
        EXPECT_EQ(fetch(n, out), 410) << n;
        EXPECT_EQ(close(n), 410) << n;
    }
    ASSERT_EQ(prepare(3, "SELECT $COID FROM " + t("PART_LIST")), 0) << sqlerrm();
    // Commit and rollback end every cursor; a cursor closes once.
    for (bool commit : {true, false}) {
        ASSERT_EQ(open(3), 0) << sqlerrm();
        commit ? dbldcw(&ca) : dbldrw(&ca);
        ASSERT_EQ(ca.dbcod, 0);
        EXPECT_EQ(fetch(3, out), 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -501);
        EXPECT_EQ(close(3), 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -501);
    }
    ASSERT_EQ(open(3), 0) << sqlerrm();
    EXPECT_EQ(open(3), 410);  // already open
    EXPECT_EQ(ca.sqlca.sqlcode, -502);
    EXPECT_EQ(close(3), 0);
    EXPECT_EQ(close(3), 410);
}

TEST_P(Hostile, APrepareLeavesAnOpenCursorAlone) {
    for (const char* k : {"A0000001", "A0000002"})
        ASSERT_EQ(exec("INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID) VALUES ('" + k + "', 'B0000001')"), 0) << sqlerrm();
    Da out(1);
    out.type(0, qdb::kChar + 1, 8);
    ASSERT_EQ(prepare(4, "SELECT $COID FROM " + t("PART_LIST") + " ORDER BY $COID"), 0) << sqlerrm();
    ASSERT_EQ(open(4), 0) << sqlerrm();
    ASSERT_EQ(fetch(4, out), 0);
    EXPECT_EQ(out.text(0), "A0000001");
    for (bool declare : {true, false}) {
        auto text = vc("SELECT $COMPID FROM " + t("PART_LIST"));
        int n = 4;
        declare ? dbldpr(&n, text.data(), &ca) : dbldpp(&n, text.data(), &ca);
        EXPECT_EQ(ca.dbcod, 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -519);
    }
    int n = 4, usable = -1;
    orgtcr(&n, &usable);
    EXPECT_EQ(usable, 0);
    ASSERT_EQ(fetch(4, out), 0);  // the cursor reads on
    EXPECT_EQ(out.text(0), "A0000002");
    EXPECT_EQ(fetch(4, out), 430);
    ASSERT_EQ(close(4), 0);
    EXPECT_EQ(prepare(4, "SELECT $COMPID FROM " + t("PART_LIST")), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, Hostile, ::testing::Values(Dialect::Sqlite, Dialect::Postgres), dialect_name);

}  // namespace
}  // namespace qdbtest
