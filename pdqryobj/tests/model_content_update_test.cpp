// New content for a stored model on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): the row's data-record columns read by its identifiers and handed to the
// model writer, whose queued update and data-record deletion then run; a missing row queues
// nothing, two rows and failing services end the call with the cursor gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdqryobj/tests/write_context_support.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;
using Rows = std::vector<std::vector<std::string>>;

const host::Bound<decltype(dmggum)> ggum{"PDQRYOBJ", "DMGGUM"};
using pdqrytest::open_context;
using pdqtest::hex;

// The fixture stores one model, MODEL001 with COMP0001 at version 3, whose data record DATA0001
// sits in MW_DATA. update runs the routine on host model 7. A successful call changes no row
// itself but leaves its statements queued in an open context, which a test inspects or applies
// with run_queue.
class ModelContentUpdate : public pdqtest::HostSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.MW_MODEL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TYPE_REP VARCHAR(60), "
             "C_LAST_REPOSITORY VARCHAR(256), C_COMPNAME_DATA VARCHAR(30), C_RESPONSIBLE CHAR(8), "
             "C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_VERSION INTEGER, C_COMPID_DATA CHAR(8), C_SOFT_VER CHAR(26), "
             "C_INTFORM CHAR(5), C_XMIN FLOAT, C_XMAX FLOAT, C_YMIN FLOAT, C_YMAX FLOAT, C_ZMIN FLOAT, "
             "C_ZMAX FLOAT, C_SIZE FLOAT);\n"
             "CREATE TABLE &ENV.MW_DATA ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, N INTEGER);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        forget_backup();
        ::setenv("VLKCSB_DBMS_LOCK", "YES", 1);
        const double box[6] = {-1.5, 123.456, 0.0, 2.0, -0.000012345, 1e7};
        host::dm::set_model_box(7, 0, box);
        host::dm::set_model_size(7, 4096.0);
        store("MODEL001", "COMP0001", "MW_DATA", "DATA0001", 3, "OWNER");
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".MW_DATA ($COID, $COMPID, N) VALUES ('MODEL001', 'DATA0001', 1)"), 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        ::unsetenv("VLKCSB_DBMS_LOCK");
        // A successful update leaves the DATMGT03 context open; it is freed here so that the next
        // test starts without it.
        int e = 0;
        envfre("DATMGT03", &e, 8);
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        // Drops the view names the calls may have defined for either table, such as
        // $VIEWS_MW_MODEL and $VIEWD_MW_DATA, so no later test finds them already there.
        for (const char* t : {"MW_MODEL", "MW_DATA"})
            for (const char* m : {"S", "I", "U", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + t);
        HostSession::TearDown();
    }
    // Clears a backup the module keeps between calls, so one made in an earlier test cannot reach
    // the next. The function is looked up once by its mangled symbol, and the static pointer is
    // reused.
    static void forget_backup() {
        static auto forget =
            reinterpret_cast<void (*)()>(pdqrytest::module_symbol("_ZN5pdqry19forget_model_backupEv"));
        forget();
    }
    // S_TYPE_REP is OLD in each row stored here, which lets a test see whether an update touched
    // that column. The values go between quotes as they are, so they must not contain one.
    void store(const std::string& coid, const std::string& compid, const std::string& data_table,
               const std::string& data_id, int version, const std::string& owner) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".MW_MODEL ($COID, $COMPID, S_TYPE_REP, C_COMPNAME_DATA, "
                       "C_COMPID_DATA, C_VERSION, C_RESPONSIBLE) VALUES ('" + coid + "', '" + compid + "', 'OLD', '" +
                       data_table + "', '" + data_id + "', " + std::to_string(version) + ", '" + owner + "')"),
                  0);
    }
    // coid and compid are handed over as writable eight-character buffers, so the tests can check
    // afterwards that compid still has its value.
    int update(const std::string& table = "MW_MODEL") {
        const int model = 7;
        ier = -1;
        return ggum(&model, env8_.data(), pad(table, 18).data(), coid.data(), compid.data(), pair_, &ier, 8, 18, 8, 8,
                    720);
    }
    // The routine only queues its statements; running them here in queue order shows their effect
    // on the tables.
    void run_queue() {
        for (const std::string& s : open_context().queue) ASSERT_EQ(exec(s), 0) << s;
    }

    std::string coid = "MODEL001", compid = "COMP0001";
    int ier = -1;
};

TEST_P(ModelContentUpdate, TheStoredDataRecordGoesToTheModelWriter) {
    pdtest::clear_taps();
    ASSERT_EQ(update(), 0) << ier;
    const std::vector<std::string> texts = pdtest::tap("dbexec").texts;
    pdtest::clear_taps();
    EXPECT_EQ(compid, "COMP0001");
    // The select names $COMPID before $COID.
    std::string select;
    // Trailing blanks and the semicolon are cut, so the comparison does not depend on how the
    // statement is padded.
    for (const std::string& t : texts)
        if (t.starts_with("DECLARE CURS1")) select = t.substr(0, t.find_last_not_of(" ;") + 1);
    EXPECT_EQ(select, "DECLARE CURS1 CURSOR FOR SELECT $COMPID, C_COMPNAME_DATA,C_COMPID_DATA, C_VERSION, "
                      "C_RESPONSIBLE FROM &$VIEWS_MW_MODEL           WHERE $COMPID=" +
                          hex("COMP0001") + "  AND $COID=" + hex("MODEL001"));
    // The model writer's update of the existing row: no attributes, the stored data table as
    // the storage place, and the previous data record deleted.
    const pdqrytest::OpenContext c = open_context();
    ASSERT_TRUE(c.open);
    // Each cell holds eight characters, so a longer value is read by joining neighbours, and OWNER
    // comes with three blanks.
    EXPECT_EQ(c.cell(0) + c.cell(1), "DATMGT03WRTMODEL");
    EXPECT_EQ(c.cell(4) + c.cell(5), coid + compid);
    EXPECT_EQ(c.cell(6), "DATA0001");
    EXPECT_EQ(c.cell(7), "OWNER   ");
    ASSERT_EQ(c.queue.size(), 2u);
    EXPECT_TRUE(c.queue[0].starts_with("UPDATE &$VIEWU_MW_MODEL           SET  C_LAST_REPOSITORY='MW_DATA',"))
        << c.queue[0];
    EXPECT_TRUE(c.queue[0].ends_with("C_COMPID_DATA=" + hex("DATA0001") + " WHERE $COID=" + hex(coid) +
                                     " AND $COMPID=" + hex(compid)))
        << c.queue[0];
    EXPECT_EQ(c.queue[0].find("S_TYPE_REP"), std::string::npos);
    EXPECT_EQ(c.queue[1], "DELETE FROM &$VIEWD_MW_DATA WHERE $COID=" + hex(coid) + " AND $COMPID=" + hex("DATA0001"));
    run_queue();
    // The version goes from the stored 3 to 4, and OLD remains because the update does not name
    // S_TYPE_REP.
    EXPECT_EQ(rows("MW_MODEL", {"S_TYPE_REP", "C_VERSION", "C_COMPID_DATA", "C_RESPONSIBLE"}, 20, coid),
              (Rows{{compid, "OLD", "4", "DATA0001", "OWNER"}}));
    EXPECT_TRUE(rows("MW_DATA", {"N"}, 4, coid).empty());
}

TEST_P(ModelContentUpdate, NullColumnsGiveWhatANewRowHasNotAnEarlierFetch) {
    // The first call fetches a complete row, so any value wrongly carried over would be DATA0001.
    // The row added next has nulls in C_COMPID_DATA, C_VERSION and C_RESPONSIBLE.
    ASSERT_EQ(update(), 0) << ier;
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".MW_MODEL ($COID, $COMPID, S_TYPE_REP, C_COMPNAME_DATA) VALUES "
                   "('MODEL002', 'COMP0002', 'OLD', 'MW_DATA')"),
              0);
    coid = "MODEL002";
    compid = "COMP0002";
    ASSERT_EQ(update(), 0) << ier;
    const pdqrytest::OpenContext c = open_context();
    // No data record of its own: the earlier model's is not deleted in its name.
    EXPECT_NE(c.cell(6), "DATA0001");
    // The search uses the hex form because the statements carry identifiers that way; the plain
    // text would not find them.
    for (const std::string& s : c.queue) EXPECT_EQ(s.find(hex("DATA0001")), std::string::npos) << s;
}

TEST_P(ModelContentUpdate, AMissingRowQueuesNothingAndLeavesNoContext) {
    ASSERT_EQ(update(), 0) << ier;  // a context left by an earlier write
    // Each pair has one identifier right and the other wrong, so a select that left out either
    // condition would find the stored row.
    for (const auto& [c, k] : {std::pair{"MODEL001", "COMP0009"}, {"MODEL009", "COMP0001"}}) {
        SCOPED_TRACE(std::string(c) + k);
        coid = c;
        compid = k;
        const int abends = host::dmtrace::abends();
        EXPECT_EQ(update(), 0);
        EXPECT_EQ(ier, 0);
        // To the caller a missing row is no error, with result and ier both 0; the one trace it
        // leaves is a single abend.
        EXPECT_EQ(host::dmtrace::abends(), abends + 1);
        EXPECT_EQ(compid, k);
        EXPECT_FALSE(open_context().open);
    }
    // The cursor is gone: the next call runs.
    coid = "MODEL001";
    compid = "COMP0001";
    ASSERT_EQ(update(), 0) << ier;
    EXPECT_TRUE(open_context().open);
}

TEST_P(ModelContentUpdate, FailuresEndTheCallWithTheCursorGone) {
    using qdb::drv::Step;
    struct Case {
        const char* label;
        // The statement that fails: the database refuses the select at a step, else the front end
        // meets the describe's descriptor gone or the close's cursor closed already; "SQDA2": the
        // descriptor finds no room in the label table.
        const char* statement;
        std::optional<Step> refused;
        const char* routine;  // the host routine that fails
        int ier;
        std::string table = "MW_MODEL";
        int after = 0;  // the refused step's statements let through first
    };
    // A refusal by the database gives 410 at each of its steps. The 55 of DBC2AE is passed on
    // unchanged, while a failing ENVGET is reported as 16263. The second fetch is the one that can
    // reveal a duplicate row, so its case lets one fetch through first.
    const std::vector<Case> cases = {
        {"two rows carry the identifiers", "", {}, "", 16274},
        {"the declaration", "DECLARE CURS1", Step::Prepare, "", 410},
        {"the describe", "DESCRIBE CURS1", {}, "", 840},
        {"the open", "OPEN CURS1", Step::Run, "", 410},
        {"the fetch", "FETCH CURS1", Step::Fetch, "", 410},
        {"the second fetch", "FETCH CURS1", Step::Fetch, "", 410, "MW_MODEL", 1},
        {"the descriptor's registration", "SQDA2", {}, "", 855},
        {"the close", "CLOSE CURS1", {}, "", 948},
        {"the statement text", "", {}, "DBC2AE", 55},
        {"the model writer's context", "", {}, "ENVGET", 16263},
        {"a table that is no name", "", {}, "", 16410, "MW_MODEL;--"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // The data table name X is what the DELETE further down finds this duplicate by.
        if (std::string(k.label) == "two rows carry the identifiers") store("MODEL001", "COMP0001", "X", "X", 1, "X");
        const std::string failing = k.statement;
        // hit records that the failure set up really took place; cases without a failing statement
        // have nothing to prove and start true.
        bool hit = failing.empty();
        std::optional<pdtest::front::FullLabelTable> full;
        if (k.refused) {
            qdb::drv::refuse_statements(
                {.match = "C_RESPONSIBLE FROM", .step = *k.refused, .after = k.after, .times = 1});
        } else if (failing == "SQDA2") {
            // The label is dropped before the table is filled, so the descriptor has to ask for a
            // new place; one already registered could still be used in a full table.
            ASSERT_EQ(pdtest::front::drop_label("SQDA2"), 0);
            full.emplace();
            hit = full->full();
        } else if (!failing.empty()) {
            // hit is set before the nested call, so the hook acts once even if its own CLOSE comes
            // through it.
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(failing)) return;
                hit = true;
                EXPECT_EQ(s.starts_with("DESCRIBE") ? pdtest::front::drop_label("SQDA2")
                                                    : pdtest::front::exec("CLOSE CURS1;"),
                          0);
            };
        }
        if (*k.routine) host::journal::fail(k.routine, 55);
        pdtest::tap("dbexec").texts.clear();
        EXPECT_EQ(update(k.table), 1);
        const std::vector<std::string> ran = pdtest::tap("dbexec").texts;
        pdtest::clear_taps();
        // The failing routine and the full label table are both undone before the follow-up
        // update, which has to succeed.
        host::journal::reset();
        full.reset();
        // For a refused step the proof is the driver's own count, which has to be exactly 1.
        if (k.refused) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        // k.after + 1 is the occurrence that fails, 2 for the second fetch. The label case has no
        // statement of its own, so the check starts from the DECLARE.
        if (!failing.empty()) {
            EXPECT_TRUE(pdtest::front::only_cleanup_after(ran, failing == "SQDA2" ? "DECLARE CURS1" : failing,
                                                             k.after + 1));
        }
        EXPECT_EQ(ier, k.ier);
        EXPECT_FALSE(open_context().open);
        guerjo();
        if (std::string(k.label) == "two rows carry the identifiers") {
            ASSERT_EQ(exec("DELETE FROM " + env_ + ".MW_MODEL WHERE C_COMPNAME_DATA = 'X'"), 0);
        }
        // The next call runs, and nothing was stored meanwhile.
        ASSERT_EQ(update(), 0) << ier;
        // The successful call's queue is not run in this test, so the version has to stay at 3.
        EXPECT_EQ(rows("MW_MODEL", {"C_VERSION"}, 4, "MODEL001"), (Rows{{"COMP0001", "3"}}));
        // Frees the context of the successful call, so the next case starts with none open.
        int e = 0;
        envfre("DATMGT03", &e, 8);
    }
}

TEST_P(ModelContentUpdate, AStoredDataTableThatIsNoNameNeverBecomesStatementText) {
    // The stored name becomes the storage place of the model update, a literal there.
    ASSERT_EQ(exec("UPDATE " + env_ + ".MW_MODEL SET C_COMPNAME_DATA = 'X'',S_TYPE_REP=''Y' WHERE $COID = 'MODEL001'"),
              0);
    // The doubled quotes store the text X',S_TYPE_REP='Y, which would end the literal in the model
    // update and add an assignment. It is refused with 16410, the same code as a table argument
    // that is no name.
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_FALSE(open_context().open);
    EXPECT_EQ(rows("MW_MODEL", {"S_TYPE_REP"}, 20, coid), (Rows{{compid, "OLD"}}));
}

TEST_P(ModelContentUpdate, AFailingPurgeLeavesNothingQueued) {
    // The purge that ends a prepared update fails (its cursor is purged already): the call fails,
    // and its queue goes with it.
    bool hit = false;
    pdtest::tap("dbexec").before = [&](std::string_view s) {
        // The flag goes up before the nested purge, whose text has the same beginning and would
        // match again if it came through the hook.
        if (hit || !s.starts_with("PURGE CURS1")) return;
        hit = true;
        EXPECT_EQ(pdtest::front::exec("PURGE CURS1;"), 0);
    };
    EXPECT_EQ(update(), 1);
    pdtest::clear_taps();
    EXPECT_TRUE(hit);
    EXPECT_EQ(ier, 944);
    EXPECT_FALSE(open_context().open);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelContentUpdate,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
