// Statements and functions outside the front end's dialect never reach a backend: a statement text
// may be spliced from pool variables, and the backends' other verbs and functions reach the
// server's files and programs. The refusal is the front end's syntax error with the token.
#include <sys/stat.h>

#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

struct Refusal {
    const char* text;
    const char* token;  // the token the refusal names
};

const Refusal kOutside[] = {
    {"COPY E.T FROM PROGRAM 'id'", "COPY"},
    {"PREPARE $QLM_DBEXEI_S FROM COPY E.T TO '/tmp/t'", "COPY"},
    {"EXECUTE IMMEDIATE COPY E.T FROM PROGRAM 'id'", "EXECUTE"},
    {"(COPY E.T TO '/tmp/t')", "COPY"},
    {"SET ROLE X", "SET"},
    {"WITH X AS (SELECT A FROM E.T) SELECT A FROM X", "WITH"},
    {"ATTACH DATABASE '/tmp/t' AS X", "ATTACH"},
    {"VACUUM INTO '/tmp/t'", "VACUUM"},
    {"PRAGMA writable_schema = 1", "PRAGMA"},
    {"CREATE FUNCTION F ( ) RETURNS INTEGER", "FUNCTION"},
    {"CREATE UNIQUE TABLE E.T (A INTEGER)", "TABLE"},
    {"DROP ROLE X", "ROLE"},
    {"SELECT pg_read_file('/etc/hostname') FROM E.T", "pg_read_file"},
    {"SELECT A FROM E.T WHERE A = pg_catalog.pg_ls_dir('.')", "pg_ls_dir"},
    {"INSERT INTO E.T ($COID, $COMPID) VALUES (lo_import('/etc/hostname'), 'x')", "lo_import"},
    {"UPDATE E.T SET A = (SELECT lo_export(1, '/tmp/t')) WHERE B = 1", "lo_export"},
    {"SELECT \"pg_read_file\" ('/etc/hostname') FROM E.T", "\"pg_read_file\""},
    {"SELECT A FROM pg_read_file('/etc/hostname')", "pg_read_file"},
    {"SELECT A FROM E.T, \"pg_ls_dir\"('.')", "\"pg_ls_dir\""},
    {"DELETE FROM E.T WHERE A IN (SELECT B FROM readfile('/etc/hostname'))", "readfile"},
    {"CREATE INDEX X ON E.T (lower(A))", "lower"},
    {"CREATE VIEW E.V AS SELECT A FROM E.T JOIN E.U ON \"pg_read_file\"('/etc/hostname') = A", "\"pg_read_file\""},
    {"INSERT INTO E.T (A) SELECT B FROM \"pg_ls_dir\"('.')", "\"pg_ls_dir\""},
    {"SELECT SUBSTR(B, 1, 2) FROM E.T", "SUBSTR"},
    {"SELECT A INTO E.X FROM E.T", "INTO"},  // a table made of the rows
    {"SELECT A FROM E.T WHERE B = CAST(A AS TEXT)", "CAST"},
    {"SELECT A FROM E.T WHERE B = strftime('%s', 'now', 'localtime')", "strftime"},
};

TEST(OutsideDialect, TranslationRefusesTheToken) {
    for (const Refusal& c : kOutside) {
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            const qdb::drv::Translation& tr = qdb::drv::translate(c.text, 1, {d, "U"});
            EXPECT_TRUE(tr.outside) << c.text;
            EXPECT_EQ(tr.sqlcode, -104) << c.text;
            EXPECT_EQ(tr.bad, c.token) << c.text;
            EXPECT_TRUE(tr.sql.empty()) << c.text;
        }
    }
}

TEST(OutsideDialect, TheDialectsStatementsAndFunctionsPass) {
    const char* texts[] = {
        "SELECT MIN(A), MAX(A), COUNT(*), SUM(B), AVG(B) FROM E.T",
        "(SELECT A FROM E.T) UNION (SELECT A FROM E.U)",
        "DECLARE C1 CURSOR FOR SELECT A FROM E.T T1 WHERE EXISTS (SELECT B FROM E.U WHERE B = T1.A)",
        "PREPARE S FROM INSERT INTO E.T ($COID, $COMPID) VALUES (?, ?)",
        "UPDATE E.T SET A = ? WHERE $COID = ? AND $COMPID = ?",
        "DELETE FROM E.T WHERE A IN (SELECT B FROM E.U)",
        "CREATE TABLE E.T (A INTEGER NOT NULL, B CHAR(8))",
        "CREATE VIEW E.V (A) AS SELECT A FROM E.T",
        "CREATE UNIQUE INDEX E.X ON E.T (A, B)",
        "CREATE INDEX E.X ON E.T (A)",
        "PREPARE $QLM_DBEXEI_S FROM CREATE UNIQUE INDEX E.X ON E.T (A, B)",
        "DROP TABLE E.T",
        "ALTER TABLE E.T ADD COLUMN C VARCHAR(12)",
        "SELECT DLURLPATH(CUR_DATALINK) FROM E.T",
        "",
    };
    for (const char* text : texts) {
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            const qdb::drv::Translation& tr = qdb::drv::translate(text, 1, {d, "U"});
            EXPECT_EQ(tr.sqlcode, 0) << text << ": " << tr.bad;
            EXPECT_FALSE(tr.outside) << text;
        }
    }
}

// The selection orders are built from the driver's text of a statement and given to the driver
// again: what the translation writes of the dialect's literals reads as itself.
TEST(OutsideDialect, TheTranslationsOwnTextTranslatesAsItself) {
    struct Case {
        const char* text;
        bool postgres;  // also on PostgreSQL
    } cases[] = {
        {"SELECT A FROM E.T WHERE $COID = X'4932323232323232' AND B = X''", true},
        {"SELECT A FROM E.T WHERE C < CURRENT TIMESTAMP AND D > CURRENT TIME AND E = CURRENT DATE", false},
        {"SELECT * FROM E.T WHERE ($COID = ? AND $COMPID = ?) ORDER BY $COID", true},
    };
    for (const Case& c : cases) {
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            if (d == Dialect::Postgres && !c.postgres) continue;
            const qdb::drv::Translation first = qdb::drv::translate(c.text, 1, {d, "U"});
            const std::string once = first.sql;
            const qdb::drv::Translation again = qdb::drv::translate(once, 1, {d, "U"});
            EXPECT_EQ(again.sqlcode, 0) << once << ": " << again.bad;
            EXPECT_EQ(again.nparams, first.nparams) << once;
            EXPECT_EQ(qdb::drv::translate(again.sql, 1, {d, "U"}).sql, again.sql) << once;
            if (c.postgres) {
                EXPECT_EQ(again.sql, once);
            }
        }
    }
}

class OutsideDialectCalls : public DriverTest {
protected:
    std::string param() const {
        std::string p(ca.dbparm.text, std::size_t(std::max<int>(0, ca.dbparm.len)));
        return p.substr(0, p.find('\xFF'));
    }
};

// Each road of a text into the driver: run at once, prepared, declared; nothing of the statement
// runs, and the outcome is the syntax error with the token.
TEST_P(OutsideDialectCalls, NothingOfTheStatementRuns) {
    const std::string marker = (dir_ / "ran").string(), copy = (dir_ / "copy").string();
    const std::string table = t("PART_LIST");
    struct Case {
        std::string text;
        const char* token;
        bool immediate;
    } cases[] = {
        {"COPY " + table + " FROM PROGRAM 'touch " + marker + "'", "COPY", true},
        {"PREPARE $QLM_DBEXEI_S FROM COPY " + table + " TO '" + copy + "'", "COPY", true},
        {"PREPARE P FROM COPY " + table + " TO '" + copy + "'", "COPY", false},
        {"SELECT pg_read_file('/etc/hostname') FROM " + table, "pg_read_file", false},
        {"DECLARE C1 CURSOR FOR SELECT S_PART_NUMBER FROM pg_ls_dir('.')", "pg_ls_dir", false},
        {"INSERT INTO " + table + " ($COID, $COMPID) VALUES (lo_import('/etc/hostname'), 'B0000001')", "lo_import", true},
        {"ATTACH DATABASE '" + copy + "' AS X", "ATTACH", true},
        {"VACUUM INTO '" + copy + "'", "VACUUM", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ca.dbparm.len = 0;
        EXPECT_EQ(c.immediate ? exec(c.text) : prepare(1, c.text), 311);
        EXPECT_EQ(param(), c.token);
        EXPECT_EQ(ca.sqlca.sqlcode, -104);
    }
    struct stat st{};
    EXPECT_NE(::stat(marker.c_str(), &st), 0);
    EXPECT_NE(::stat(copy.c_str(), &st), 0);
    // The session goes on.
    EXPECT_EQ(exec("INSERT INTO " + table + " ($COID, $COMPID) VALUES ('A0000001', 'B0000001')"), 0) << sqlerrm();
}

// The definitions the dialect keeps run on both backends, also after the leading clause that
// EXECUTE IMMEDIATE writes.
TEST_P(OutsideDialectCalls, TheDialectsDefinitionsRun) {
    const std::string e = env_;
    const std::string texts[] = {
        "CREATE TABLE " + e + ".DEFS (A INTEGER NOT NULL, B CHAR(8))",
        "PREPARE $QLM_DBEXEI_S FROM CREATE UNIQUE INDEX " + e + ".DEFS_X ON " + e + ".DEFS (A, B)",
        "CREATE INDEX " + e + ".DEFS_Y ON " + e + ".DEFS (B)",
        "ALTER TABLE " + e + ".DEFS ADD COLUMN C VARCHAR(12)",
        "CREATE VIEW " + e + ".DEFS_V (A, C) AS SELECT A, C FROM " + e + ".DEFS",
        "DROP VIEW " + e + ".DEFS_V",
        "DROP INDEX " + e + ".DEFS_Y",
        "DROP INDEX " + e + ".DEFS_X",
        "DROP TABLE " + e + ".DEFS",
    };
    for (const std::string& text : texts) EXPECT_EQ(exec(text), 0) << text << ": " << sqlerrm();
}

// The role the tests connect as is no superuser (asked of the server in its own terms).
TEST_P(OutsideDialectCalls, TheRoleIsNoSuperuser) {
    if (GetParam() != Dialect::Postgres) GTEST_SKIP() << "only a server has roles";
    qdb::drv::DbError e;
    auto q = qdb::drv::driver().be->prepare("SELECT CAST(rolsuper AS INTEGER) FROM pg_roles WHERE rolname = current_user", 0, e);
    ASSERT_TRUE(q) << e.message;
    ASSERT_EQ(q->execute({}, e), qdb::drv::Rc::Ok) << e.message;
    ASSERT_EQ(q->fetch(e), qdb::drv::Rc::Ok) << e.message;
    EXPECT_EQ(q->column(0).i, 0);
    q->close();
}

INSTANTIATE_TEST_SUITE_P(Backends, OutsideDialectCalls, ::testing::Values(Dialect::Sqlite, Dialect::Postgres),
                         dialect_name);

}  // namespace
}  // namespace qdbtest
