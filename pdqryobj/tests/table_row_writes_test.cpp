// Single table rows written as table writes on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg): the one statement each call queues, the rows it leaves once the
// write is completed, values with quotes, percent signs and NULL stored as given, refused texts
// and failures that queue nothing, and the host's guarded update that keeps the system's own
// columns out of reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/write_context_support.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/error_params.h"

namespace {

using pdqtest::pad;
using Rows = std::vector<std::vector<std::string>>;
using Columns = std::vector<std::pair<std::string, std::string>>;

const host::Bound<decltype(dmggin)> ggin{"PDQRYOBJ", "DMGGIN"};
const host::Bound<decltype(dmggut)> ggut{"PDQRYOBJ", "DMGGUT"};
const host::Bound<decltype(dmgupt)> gupt{"PDQRYOBJ", "DMGUPT"};
using pdqtest::gwz;
using pdsql::dmgcvu;

const auto hex = pdqrytest::identifier_literal;
using pdqrytest::open_context;

class TableRowWrites : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, U_NOTE VARCHAR(60), "
             "U_CODE VARCHAR(20), CX_FLAG VARCHAR(4), C_CREATE TIMESTAMP, C_VERSION INTEGER, C_LASTMOD TIMESTAMP);\n"
             "CREATE TABLE &ENV.VELKA_PLOT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, U_TITLE VARCHAR(60), "
             "C_NICKNAME VARCHAR(80), C_NICKNAME2 VARCHAR(80), C_MATURITY VARCHAR(16));\n"
             "CREATE TABLE &ENV.VELKA_PLOTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "C_NICKNAME VARCHAR(80));\n");
        if (HasFatalFailure() || IsSkipped()) return;
        exec("INSERT INTO " + env_ + ".NOTES ($COID, $COMPID, U_NOTE, U_CODE, C_VERSION) VALUES ('ROW00001', "
             "'PART0001', 'old', 'A', 3)");
        exec("INSERT INTO " + env_ + ".NOTES ($COID, $COMPID, U_NOTE, U_CODE, C_VERSION) VALUES ('ROW00001', "
             "'PART0002', 'other', 'B', 5)");
        exec("INSERT INTO " + env_ + ".VELKA_PLOT ($COID, $COMPID, U_TITLE) VALUES ('PLOT0001', 'SHEET001', 'T')");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        int e = 0;
        envfre("DATMGT03", &e, 8);
        qdb::drv::refuse_none();
        HostSession::TearDown();
    }

    struct Arrays {
        std::string names, values;
        int n = 0;
    };
    static Arrays arrays(const Columns& columns) {
        Arrays a;
        for (const auto& [name, value] : columns) a.names += pad(name, 18), a.values += pad(value, 512), ++a.n;
        if (a.n == 0) a.names = pad("", 18), a.values = pad("", 512);
        return a;
    }
    int insert(const Columns& columns, const std::string& table = "NOTES", const std::string& env = "") {
        const Arrays a = arrays(columns);
        ier = -1;
        return ggin(&a.n, a.names.data(), a.values.data(), env.empty() ? env8_.data() : pad(env, 8).data(),
                    pad(table, 18).data(), coid.data(), compid.data(), pair_, &ier, 18, 512, 8, 18, 8, 8);
    }
    int update(decltype(ggut)& routine, const Columns& columns, const std::string& table = "NOTES", int n = -1) {
        const Arrays a = arrays(columns);
        const int count = n < 0 ? a.n : n;
        ier = -1;
        return routine(&count, a.names.data(), a.values.data(), env8_.data(), pad(table, 18).data(), coid.data(),
                       compid.data(), &ier, 18, 512, 8, 18, 8, 8);
    }
    void define(const std::string& table, const char* mode) {
        ASSERT_NE(dmgcvu(env8_.data(), pad(table, 18).data(), mode, &ier, 8, 18, 1), 1) << ier;
    }
    int complete() {
        ier = -1;
        return gwz(pair_, &ier);
    }
    Rows notes(const std::string& id) { return rows("NOTES", {"U_NOTE", "U_CODE", "C_VERSION", "C_CREATE"}, 60, id); }

    std::string coid = "ROW00002", compid = "GIVEN001";
    int ier = -1;
};

const std::string kNotes = pad("NOTES", 18);

TEST_P(TableRowWrites, AnInsertQueuesOneStatementWithTheCatalogueColumnsOfTheView) {
    ASSERT_EQ(insert({{"U_NOTE", "'it''s 100% _done_'"}, {"U_CODE", "NULL"}}), 0) << ier;
    // The caller's COMPID gives way to a new one; the COID stays.
    EXPECT_EQ(coid, "ROW00002");
    EXPECT_NE(compid, "GIVEN001");
    EXPECT_NE(compid, std::string(8, ' '));
    const pdqrytest::OpenContext c = open_context();
    ASSERT_TRUE(c.open);
    EXPECT_EQ(c.cell(0) + c.cell(1), "DATMGT03WRTTABLE");
    ASSERT_EQ(c.queue.size(), 1u);
    EXPECT_EQ(c.queue[0], "INSERT INTO &$VIEWI_" + kNotes +
                              " (U_NOTE,U_CODE,C_CREATE,C_LASTMOD,C_VERSION,$COID,$COMPID) VALUES "
                              "('it''s 100% _done_',NULL,CURRENT TIMESTAMP,CURRENT TIMESTAMP,1," +
                              hex(coid) + "," + hex(compid) + ")");
    EXPECT_TRUE(notes(coid).empty());
    ASSERT_EQ(complete(), 0) << ier;
    const Rows got = notes(coid);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ((std::vector<std::string>{got[0][0], got[0][1], got[0][2], got[0][3]}),
              (std::vector<std::string>{compid, "it's 100% _done_", "<null>", "1"}));
    EXPECT_NE(got[0][4], "<null>");

    // A blank COID is new as well.
    coid = std::string(8, ' ');
    ASSERT_EQ(insert({{"U_NOTE", "'n'"}}), 0) << ier;
    EXPECT_NE(coid, std::string(8, ' '));
    ASSERT_EQ(complete(), 0) << ier;
    EXPECT_EQ(notes(coid).size(), 1u);
    EXPECT_EQ(notes("ROW00001").size(), 2u);
}

TEST_P(TableRowWrites, AnUpdateSetsOnlyTheGivenColumnsOfTheOneRow) {
    define("NOTES", "U");
    coid = "ROW00001";
    compid = "PART0001";
    ASSERT_EQ(update(ggut, {{"U_NOTE", "'O''Hara 50%'"}, {"U_CODE", "NULL"}}), 0) << ier;
    const pdqrytest::OpenContext c = open_context();
    ASSERT_EQ(c.queue.size(), 1u);
    // The view has C_LASTMOD and C_VERSION: neither is stamped.
    EXPECT_EQ(c.queue[0], "UPDATE &$VIEWU_" + kNotes + " SET U_NOTE='O''Hara 50%',U_CODE=NULL WHERE $COID=" +
                              hex(coid) + " AND $COMPID=" + hex(compid));
    ASSERT_EQ(complete(), 0) << ier;
    const Rows got = notes(coid);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{got[0][1], got[0][2], got[0][3], got[0][4]}),
              (std::vector<std::string>{"O'Hara 50%", "<null>", "3", "<null>"}));
    EXPECT_EQ((std::vector<std::string>{got[1][1], got[1][2], got[1][3]}),
              (std::vector<std::string>{"other", "B", "5"}));
}

TEST_P(TableRowWrites, NoAttributesOpenNoContext) {
    ASSERT_EQ(insert({{"U_NOTE", "'earlier'"}}), 0) << ier;
    const pdqrytest::OpenContext before = open_context();
    for (bool inserting : {true, false}) {
        for (int n : {0, -3}) {
            SCOPED_TRACE(n);
            const Arrays a = arrays({});
            ier = -1;
            const int r = inserting ? ggin(&n, a.names.data(), a.values.data(), env8_.data(), kNotes.data(),
                                           coid.data(), compid.data(), pair_, &ier, 18, 512, 8, 18, 8, 8)
                                    : update(ggut, {}, "NOTES", n);
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 16267);
            EXPECT_TRUE(pdtest::error_params().ints.empty());
            EXPECT_TRUE(pdtest::error_params().texts.empty());
            EXPECT_EQ(open_context().queue, before.queue);
            guerjo();
        }
    }
}

TEST_P(TableRowWrites, RefusedTextsQueueNothingAndStoreNothing) {
    struct Case {
        const char* label;
        Columns columns;
        std::string table, env;
        int code;
        std::string text;  // the refused text, its significant length
    };
    const std::string value = "'" + std::string(100, 'v') + "'";
    const std::vector<Case> cases = {
        {"a name that would add a column", {{"U_NOTE,U_CODE", "'x'"}}, "NOTES", "", 3, pad("U_NOTE,U_CODE", 18)},
        {"a blank name", {{"U_NOTE", "'x'"}, {"", "'y'"}}, "NOTES", "", 2, pad("", 18)},
        {"an environment with a quote", {{"U_NOTE", "'x'"}}, "NOTES", "E'--", 3, "E'--    "},
        {"a table that runs on", {{"U_NOTE", "'x'"}}, "NOTES;DROP", "", 3, pad("NOTES;DROP", 18)},
        {"a table with a blank", {{"U_NOTE", "'x'"}}, "NOTES X", "", 3, pad("NOTES X", 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        compid = "GIVEN001";
        EXPECT_EQ(insert(c.columns, c.table, c.env), 1);
        EXPECT_EQ(ier, 16410);
        const pdtest::Params p = pdtest::error_params();
        EXPECT_EQ(p.ints, std::vector<int>{c.code});
        ASSERT_EQ(p.texts.size(), 1u);
        EXPECT_EQ(p.texts[0], c.text.substr(0, 80));
        EXPECT_FALSE(open_context().open);
        EXPECT_EQ(compid, "GIVEN001");  // refused before it is blanked
        guerjo();
    }
    // The value's own test refuses the second text; the attribute writer refuses a value that is
    // no single literal.
    host::journal::fail("CRKTST", 55, 2);
    EXPECT_EQ(insert({{"U_NOTE", value}}), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(pdtest::error_params().ints, std::vector<int>{55});
    EXPECT_EQ(pdtest::error_params().texts, std::vector<std::string>{value.substr(0, 80)});
    guerjo();
    for (const char* v : {"'x'); DELETE FROM NOTES; --", "1 OR 1=1", "'a' || (SELECT 1)"}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(insert({{"U_NOTE", v}}), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_TRUE(open_context().queue.empty());
        guerjo();
    }
    // A NUL inside a literal is refused by the value test, for a new row and for an update.
    const std::string nul("'ab\0cd'", 7);
    EXPECT_EQ(insert({{"U_NOTE", nul}}), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(pdtest::error_params().texts, std::vector<std::string>{nul});
    EXPECT_TRUE(open_context().queue.empty());
    guerjo();
    define("NOTES", "U");
    coid = "ROW00001";
    compid = "PART0001";
    EXPECT_EQ(update(ggut, {{"U_CODE", "'C'"}, {"U_NOTE", nul}}), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_TRUE(open_context().queue.empty());
    guerjo();
    EXPECT_EQ(rows("NOTES", {"U_NOTE"}, 60).size(), 2u);
    EXPECT_EQ(notes("ROW00001")[0][1], "old");
}

TEST_P(TableRowWrites, FailuresOfTheServicesItCallsQueueNothing) {
    // The database refuses the catalogue query: the front end's code, the COMPID already blank.
    qdb::drv::Refusal r;
    r.match = "SELECT * FROM";
    r.step = qdb::drv::Step::Prepare;
    qdb::drv::refuse_statements(r);
    EXPECT_EQ(insert({{"U_NOTE", "'x'"}}), 1);
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
    EXPECT_EQ(ier, 410);
    EXPECT_EQ(compid, std::string(8, ' '));
    EXPECT_FALSE(open_context().open);
    guerjo();
    // The host gives no area for the write context.
    for (bool inserting : {true, false}) {
        SCOPED_TRACE(inserting);
        host::journal::fail("ENVGET", 9);
        coid = "ROW00001";
        compid = "PART0001";
        EXPECT_EQ(inserting ? insert({{"U_NOTE", "'x'"}}) : update(ggut, {{"U_NOTE", "'x'"}}), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 16263);
        EXPECT_FALSE(open_context().open);
        guerjo();
    }
    // The view macros cannot be defined: a pool failure.
    host::journal::fail("DMCCEV", 77);
    EXPECT_EQ(insert({{"U_NOTE", "'x'"}}, "NOTES", "OTHER"), 1);
    host::journal::reset();
    EXPECT_NE(ier, 0);
    EXPECT_FALSE(open_context().open);
    guerjo();
    EXPECT_EQ(rows("NOTES", {"U_NOTE"}, 60).size(), 2u);
}

TEST_P(TableRowWrites, TheGuardedUpdateKeepsTheSystemsColumnsOutOfReach) {
    struct Case {
        const char* label;
        std::string table;
        Columns columns;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"the plot's nickname", "VELKA_PLOT", {{"U_TITLE", "'t'"}, {"C_NICKNAME", "'Nick'"}}, false},
        {"a name that begins with the nickname", "VELKA_PLOT", {{"C_NICKNAME2", "'N2'"}}, false},
        {"the plot's maturity", "VELKA_PLOT", {{"U_TITLE", "'t'"}, {"C_MATURITY", "'OK'"}}, true},
        {"a column macro of the plot", "VELKA_PLOT", {{"$COMPID", "X'4141414141414141'"}}, true},
        {"a nickname elsewhere", "NOTES", {{"C_NICKNAME", "'Nick'"}}, true},
        {"the stamp of the last change", "NOTES", {{"U_NOTE", "'x'"}, {"C_LASTMOD", "CURRENT TIMESTAMP"}}, true},
        {"the row's identifier", "NOTES", {{"$COID", "X'4141414141414141'"}}, true},
        {"a name with C and no underscore", "NOTES", {{"CX_FLAG", "'y'"}}, false},
        {"a table that only begins as the plot table", "VELKA_PLOTS", {{"C_NICKNAME", "'Nick'"}}, true},
        // The database folds the case of names.
        {"the plot's maturity in small letters", "VELKA_PLOT", {{"c_maturity", "'OK'"}}, true},
        {"the stamp in mixed case", "NOTES", {{"U_NOTE", "'x'"}, {"c_LastMod", "CURRENT TIMESTAMP"}}, true},
        {"the plot's nickname in small letters", "VELKA_PLOT", {{"c_Nickname", "'Nick'"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int e = 0;
        envfre("DATMGT03", &e, 8);
        define(c.table, "U");
        coid = c.table == "NOTES" ? "ROW00001" : "PLOT0001";
        compid = c.table == "NOTES" ? "PART0001" : "SHEET001";
        EXPECT_EQ(update(gupt, c.columns, c.table), c.refused ? 1 : 0) << ier;
        if (c.refused) {
            EXPECT_EQ(ier, 21127);
            EXPECT_TRUE(pdtest::error_params().ints.empty());
            EXPECT_TRUE(pdtest::error_params().texts.empty());
            EXPECT_FALSE(open_context().open);
            guerjo();
            continue;
        }
        EXPECT_EQ(ier, 0);
        ASSERT_EQ(open_context().queue.size(), 1u);
        ASSERT_EQ(complete(), 0) << ier;
    }
    EXPECT_EQ(rows("VELKA_PLOT", {"U_TITLE", "C_NICKNAME", "C_NICKNAME2", "C_MATURITY"}, 60, "PLOT0001"),
              (Rows{{"SHEET001", "t", "Nick", "N2", "<null>"}}));
    EXPECT_EQ(rows("NOTES", {"U_NOTE", "CX_FLAG"}, 60, "ROW00001"),
              (Rows{{"PART0001", "old", "y"}, {"PART0002", "other", "<null>"}}));
    // No names to examine: the table-row update answers for the count.
    EXPECT_EQ(update(gupt, {}, "NOTES", 0), 1);
    EXPECT_EQ(ier, 16267);
    guerjo();
}

TEST_P(TableRowWrites, AGuardedUpdateThatLosesTheRaceToADeletionChangesNothing) {
    define("NOTES", "U");
    coid = "ROW00001";
    compid = "PART0001";
    ASSERT_EQ(update(gupt, {{"U_NOTE", "'late'"}}), 0) << ier;
    // Another writer removes the row before the write is completed: the completion reports that
    // the update found no row, and the update neither brings the row back nor touches the row
    // beside it.
    ASSERT_EQ(exec("DELETE FROM " + env_ + ".NOTES WHERE $COID = 'ROW00001' AND $COMPID = 'PART0001'"), 0);
    EXPECT_EQ(complete(), 1);
    EXPECT_EQ(ier, 430);
    EXPECT_FALSE(open_context().open);
    guerjo();
    EXPECT_EQ(rows("NOTES", {"U_NOTE"}, 60, "ROW00001"), (Rows{{"PART0002", "other"}}));
    // A caller cannot set the stamp a later check would compare: it is the system's column.
    EXPECT_EQ(update(gupt, {{"U_NOTE", "'x'"}, {"C_LASTMOD", "CURRENT TIMESTAMP"}}), 1);
    EXPECT_EQ(ier, 21127);
}

INSTANTIATE_TEST_SUITE_P(Backends, TableRowWrites,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
