// Statements through the executor on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): rows written and read with labels, failures turned into ier, and updates
// and deletes on a view run row by row, with the host's string routines failing on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/dm_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using pdsql::ErrorPair;
using pdtest::tap;
using pdtest::refusal;

class Statements : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        QDB_CONNECT("CREATE TABLE &ENV.ROWS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, X INTEGER);\n");
        for (int i = 1; i <= 4; ++i) {
            const std::string k = std::to_string(i);
            ASSERT_EQ(exec("INSERT INTO " + t("ROWS") + " ($COID, $COMPID, X) VALUES ('C000000" + k + "', 'P000000" +
                           k + "', " + std::to_string(2 - i % 2) + ")"),
                      0)
                << first_param(pair.detail);
        }
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        // The view macros of the table, as the view resolver defines them.
        for (const char* mode : {"S", "U", "D"}) global("$VIEW" + std::string(mode) + "_ROWS", t("ROWS"));
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        guerjo();
        close_session();
    }

    int exec(const std::string& s) { return dmexec(s.data(), &pair, s.size()); }
    int exe2(const std::string& s) { return dmexe2(s.data(), &pair, s.size()); }

    // Through the module: the pools are its own.
    void global(const std::string& name, const std::string& value) {
        static const host::Bound<int(const char*, char*, qdb::Dbca*, std::size_t, std::size_t)> dbsvgp{"QDBFRONT",
                                                                                                     "DBSVGP"};
        static const host::Bound<int(char*, const char*, const int*, const char*, const int*, qdb::Dbca*,
                                     std::size_t, std::size_t, std::size_t)>
            dbsvwr{"QDBFRONT", "DBSVWR"};
        char pool[27];
        qdb::Dbca ca{};
        dbsvgp("GLOBAL    ", pool, &ca, 10, 27);
        ASSERT_EQ(ca.dbcod, 0);
        const int ln = int(name.size()), lv = int(value.size());
        dbsvwr(pool, name.data(), &ln, value.data(), &lv, &ca, 27, name.size(), value.size());
        ASSERT_EQ(ca.dbcod, 0);
    }

    // X of each row, by COID.
    std::vector<std::pair<std::string, int>> rows() {
        std::vector<std::pair<std::string, int>> out;
        qdbtest::Da da(2);
        da.type(0, 452, 8);
        da.type(1, 496, 4);
        label("ROWS_OUT", da);
        EXPECT_EQ(exec("DECLARE RR CURSOR FOR SELECT $COID, X FROM " + t("ROWS") + " ORDER BY $COID"), 0);
        EXPECT_EQ(exec("OPEN RR"), 0);
        int r = 0;
        while ((r = exec("FETCH RR USING DESCRIPTOR :ROWS_OUT")) == 0)
            out.emplace_back(std::string(reinterpret_cast<char*>(da.data(0)), 8), int(host::load_be32(da.data(1))));
        EXPECT_EQ(r, 2);
        exec("CLOSE RR");
        exec("PURGE RR");
        return out;
    }
    using Rows = std::vector<std::pair<std::string, int>>;
    static inline const Rows kAll = {{"C0000001", 1}, {"C0000002", 2}, {"C0000003", 1}, {"C0000004", 2}};

    ErrorPair pair{};
};

TEST_P(Statements, RowsWrittenReadAndRefused) {
    EXPECT_EQ(rows(), kAll);
    // A statement the database refuses: result 1, and dmbver makes the detail's number the ier.
    EXPECT_EQ(exec("INSERT INTO " + t("NO_SUCH") + " ($COID) VALUES ('X')"), 1);
    const int detail = pair.detail.dbcod;
    EXPECT_NE(detail, 0);
    int ier = 0;
    dmbver(&pair, &ier);
    EXPECT_EQ(ier, detail);
    // A select that finds nothing ends its fetch with 2.
    EXPECT_EQ(exec("DECLARE N CURSOR FOR SELECT X FROM " + t("ROWS") + " WHERE X = 99"), 0);
    EXPECT_EQ(exec("OPEN N"), 0);
    qdbtest::Da da(1);
    da.type(0, 496, 4);
    label("N_OUT", da);
    EXPECT_EQ(exec("FETCH N USING DESCRIPTOR :N_OUT"), 2);
    EXPECT_EQ(exec("CLOSE N"), 0);
    // The rolled-back insert is gone, the committed rows stay.
    EXPECT_EQ(exec("INSERT INTO " + t("ROWS") + " ($COID, $COMPID, X) VALUES ('C0000009', 'P0000009', 9)"), 0);
    EXPECT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(rows(), kAll);
}

TEST_P(Statements, UpdatesAndDeletesOnAViewRowByRow) {
    tap("dbexec");  // keeps the statements from here on
    tap("dbexec").texts.clear();
    ASSERT_EQ(exe2("DELETE FROM &$VIEWD_ROWS WHERE X=1"), 0) << first_param(pair.detail);
    // Each statement in its 320 characters, then the ";".
    const auto sent = [](std::string s, const char* prefix = "") {
        s.resize(320, ' ');
        return prefix + s + ";";
    };
    std::vector<std::string> seen;
    for (const std::string& s : tap("dbexec").texts) seen.push_back(qdbtest::trimmed(s));
    const std::string row1 = sent("DELETE FROM &$VIEWD_ROWS  WHERE $COID=X'4330303030303031' AND "
                             "$COMPID=X'5030303030303031'", "EXECUTE IMMEDIATE ");
    const std::string row3 = sent("DELETE FROM &$VIEWD_ROWS  WHERE $COID=X'4330303030303033' AND "
                             "$COMPID=X'5030303030303033'", "EXECUTE IMMEDIATE ");
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0], sent("DECLARE CURS1 CURSOR FOR SELECT $COID, $COMPID FROM &$VIEWS_ROWS WHERE  X=1"));
    EXPECT_EQ(seen[1], sent("OPEN CURS1"));
    EXPECT_EQ(seen[2], sent("FETCH CURS1 USING DESCRIPTOR :VLK_SQD02"));
    // Both orders of the two rows are the database's to choose.
    EXPECT_TRUE((seen[3] == row1 && seen[5] == row3) || (seen[3] == row3 && seen[5] == row1))
        << seen[3] << "\n" << seen[5];
    EXPECT_EQ(seen[4], seen[2]);
    EXPECT_EQ(seen[6], seen[2]);
    EXPECT_EQ(seen[7], sent("CLOSE CURS1"));
    EXPECT_EQ(seen[8], sent("PURGE CURS1"));
    EXPECT_EQ(tap("dblabd").texts.back(), "VLK_SQD02         ");
    EXPECT_EQ(rows(), (Rows{{"C0000002", 2}, {"C0000004", 2}}));

    ASSERT_EQ(exe2("UPDATE &$VIEWU_ROWS SET X=7 WHERE X=2"), 0) << first_param(pair.detail);
    EXPECT_EQ(rows(), (Rows{{"C0000002", 7}, {"C0000004", 7}}));
    // Nothing selected: the cursor is closed and purged all the same.
    ASSERT_EQ(exe2("DELETE FROM &$VIEWD_ROWS WHERE X=99"), 0);
    // No WHERE: every row.
    ASSERT_EQ(exe2("DELETE FROM &$VIEWD_ROWS"), 0) << first_param(pair.detail);
    EXPECT_EQ(rows(), Rows{});
}

TEST_P(Statements, RowByRowTextPastItsFieldIsRefused) {
    // Only the first 250 characters are run row by row: a WHERE, or a part of it, that lies
    // further on would be lost, and the statement would reach rows it does not name.
    const std::string pad(240, ' ');
    const std::string cases[] = {
        "DELETE FROM &$VIEWD_ROWS" + pad + " WHERE X=1",
        "UPDATE &$VIEWU_ROWS SET X=5" + pad + " WHERE X=1",
        "DELETE FROM &$VIEWD_ROWS WHERE X=2" + pad + " AND $COID='C0000002'",
    };
    for (const std::string& s : cases) {
        tap("dbexec").texts.clear();
        EXPECT_EQ(exe2(s), 1) << s.substr(0, 30);
        int ier = 0;
        dmbver(&pair, &ier);
        EXPECT_EQ(ier, 16412);
        EXPECT_TRUE(tap("dbexec").texts.empty());
        EXPECT_EQ(rows(), kAll) << s.substr(0, 30);
    }
    // Blanks past the field are no part of the statement: dmcord as callers pass it.
    std::string buf = "DELETE FROM &$VIEWD_ROWS WHERE X=1";
    buf.resize(4096, ' ');
    EXPECT_EQ(exe2(buf), 0) << first_param(pair.detail);
    EXPECT_EQ(rows(), (Rows{{"C0000002", 2}, {"C0000004", 2}}));
}

TEST_P(Statements, OtherStatementsRunAsTheyAre) {
    const int abends = host::dmtrace::abends();
    tap("dbexec").texts.clear();
    // No view macro after the verb: the abnormal end, and nothing runs.
    EXPECT_EQ(exe2("DELETE FROM " + t("ROWS") + " WHERE X=1"), 0);
    EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    EXPECT_TRUE(tap("dbexec").texts.empty());
    EXPECT_EQ(exe2("INSERT INTO " + t("ROWS") + " ($COID, $COMPID, X) VALUES ('C0000005', 'P0000005', 5)"), 0);
    EXPECT_EQ(exe2("SELECT X FROM " + t("ROWS")), 1);  // not a statement of its own: the layer refuses it
    ASSERT_EQ(tap("dbexec").texts.size(), 2u);
    EXPECT_EQ(rows().size(), 5u);
}

TEST_P(Statements, FailuresInTheMiddleLeaveTheRows) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int ier;
        int deleted;  // rows of X=1 that went before the failure
    };
    const Case cases[] = {
        {"view name cannot be joined", [] { host::journal::fail("CRKCCT", 3); }, 16410, 0},
        {"row statement cannot be joined", [] { host::journal::fail("CRKCCT", 7, 2); }, 16412, 0},
        // The database refuses the fetch of the cursor over the view (the catalogue's queries
        // select more columns).
        {"fetch fails", [] { qdb::drv::refuse_statements(refusal("$COMPID FROM", qdb::drv::Step::Fetch)); }, 410, 0},
        // The second row's statement: the first row is deleted, then the failure.
        {"row statement fails",
         [] { qdb::drv::refuse_statements(refusal("WHERE $COID=", qdb::drv::Step::Run, 1, 1)); }, 410, 1},
    };
    for (const Case& c : cases) {
        guerjo();
        c.arrange();
        EXPECT_EQ(exe2("DELETE FROM &$VIEWD_ROWS WHERE X=1"), 1) << c.what;
        int ier = 0;
        dmbver(&pair, &ier);
        EXPECT_EQ(ier, c.ier) << c.what;
        if (c.ier == 410) {
            EXPECT_EQ(pair.detail.sqlca.sqlcode, -911) << c.what;  // the database's own failure
        }
        EXPECT_EQ(qdb::drv::refuse_none(), c.ier == 410 ? 1 : 0) << c.what;
        host::journal::reset();
        const Rows left = rows();
        EXPECT_EQ(left.size(), 4u - c.deleted) << c.what;
        EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const auto& r) { return r.second == 2; }), 2) << c.what;
        if (c.deleted) {
            // Put back what went, for the next case.
            for (const auto& r : kAll)
                if (std::find(left.begin(), left.end(), r) == left.end())
                    exec("INSERT INTO " + t("ROWS") + " ($COID, $COMPID, X) VALUES ('" + r.first + "', 'P000000" +
                         r.first.back() + "', 1)");
        }
        // The cursor that stays open is the caller's to close.
        exec("CLOSE CURS1");
        exec("PURGE CURS1");
    }
    // The name refused carries the string routine's code and the text.
    guerjo();
    host::journal::fail("CRKCCT", 3);
    exe2("DELETE FROM &$VIEWD_ROWS WHERE X=1");
    EXPECT_EQ(host::pending_error(), 16410);
    EXPECT_NE(host::error_message(16410).find("_ROWS WHERE X=1"), std::string::npos) << host::error_message(16410);
}

TEST_P(Statements, IdentifiersFromTheLayer) {
    char a[8], b[8];
    dmsysi(a, 8);
    dmsysi(b, 8);
    EXPECT_NE(std::string(a, 8), std::string(b, 8));
    char env[8], table[18];
    std::memset(env, 'x', 8);
    std::memset(table, 'x', 18);
    dmcsta(env, table, 8, 18);
    EXPECT_NE(std::string(env, 8), std::string(8, 'x'));
    dmfini();
}

INSTANTIATE_TEST_SUITE_P(Backends, Statements, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
