// The distinct values of a column, on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;

// Both entries are looked up by module and routine name, while decltype takes the signature from
// their declarations, so a changed parameter list stops the calls below from compiling.
const host::Bound<decltype(dmenqa)> enqa{"PDQRYOBJ", "DMENQA"};
const host::Bound<decltype(dmerqa)> erqa{"PDQRYOBJ", "DMERQA"};

struct Values {
    // The numbers start at -1, so an output the entry never sets cannot pass for a success or an
    // empty list.
    int result = -1, ier = -1, count = -1;
    std::vector<std::string> values;  // sorted, trailing blanks dropped
    std::string room;                 // the array past the values given
};

class DistinctValues : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.PARTS ($COID CHAR(8), $COMPID CHAR(8), C_NAME CHAR(20), C_KIND VARCHAR(70), "
             "C_SAME CHAR(8));\n"
             "CREATE TABLE &ENV.EMPTY ($COID CHAR(8), $COMPID CHAR(8), C_NAME CHAR(20));\n");
        // A skip or a fatal failure inside open only leaves open itself, so it is asked for here
        // before rows go into tables that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        // The five rows give known distinct counts: C_NAME has three (O'NEIL is in C_KIND, not
        // here), C_KIND four with its null, C_SAME one. The quote, percent sign, column name and
        // view macro are there as data that must come back unchanged.
        for (const char* row : {"'P1', 'ONE', 'O''NEIL', 'X'", "'P2', 'TWO', '50%', 'X'", "'P3', 'TWO', NULL, 'X'",
                                "'P4', '&$VIEWS_PARTS', '$COID', 'X'", "'P5', 'ONE', 'O''NEIL', 'X'"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".PARTS ($COID, C_NAME, C_KIND, C_SAME) VALUES (" + row + ")"), 0);
        // Once committed, the rows outlast a rollback of later work; the failure test lists them
        // again after each refusal.
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        // Taps and refusals go before the base class cleans up, so that its own statements meet
        // neither.
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        pdqtest::HostSession::TearDown();
    }

    // DMERQA into an array of room entries, and DMENQA beside it, which must give the same count.
    Values list(const std::string& table, const std::string& column, int room = 8, const std::string& env = "") {
        Values v;
        // The entry is not told room, so the array must be large enough for the column's values.
        // The question marks show afterwards which bytes were written.
        std::string values(70 * std::size_t(room), '?');
        const std::string e = env.empty() ? env8_ : pad(env, 8), t = pad(table, 18), c = pad(column, 18);
        v.result = erqa(e.data(), t.data(), c.data(), &v.count, values.data(), pair_, &v.ier, 8, 18, 18, 70);
        // A count still at -1 gives no values, and a count above room cannot lead the reading past
        // the array.
        for (int i = 0; i < std::max(v.count, 0) && i < room; ++i)
            v.values.emplace_back(host::rtrim(std::string_view(values).substr(70 * std::size_t(i), 70)));
        // The query's order is not part of the check, so the expected lists are written in byte
        // order too.
        std::sort(v.values.begin(), v.values.end());
        // With 3 values in a room of 8 this starts at byte 210 and keeps the last 350 bytes.
        v.room = values.substr(70 * std::size_t(std::clamp(v.count, 0, room)));
        return v;
    }
    Values count(const std::string& table, const std::string& column) {
        Values v;
        const std::string t = pad(table, 18), c = pad(column, 18);
        v.result = enqa(env8_.data(), t.data(), c.data(), &v.count, pair_, &v.ier, 8, 18, 18);
        return v;
    }
};

TEST_P(DistinctValues, EachDistinctValueOnceBlankPadded) {
    struct Case {
        const char* table;
        const char* column;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"EMPTY", "C_NAME", {}},
        {"PARTS", "C_SAME", {"X"}},
        {"PARTS", "C_NAME", {"&$VIEWS_PARTS", "ONE", "TWO"}},
        // A null counts as a value, blank.
        {"PARTS", "C_KIND", {"", "$COID", "50%", "O'NEIL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const Values v = list(c.table, c.column);
        ASSERT_EQ(v.result, 0) << v.ier;
        EXPECT_EQ(v.ier, 0);
        EXPECT_EQ(v.count, int(c.values.size()));
        // Values lose only trailing blanks, so an entry not padded to its full 70 bytes would
        // still end in question marks and differ.
        EXPECT_EQ(v.values, c.values);
        EXPECT_EQ(v.room, std::string(v.room.size(), '?'));
        const Values n = count(c.table, c.column);
        EXPECT_EQ(n.result, 0);
        EXPECT_EQ(n.count, v.count);
    }
    // The environment stays current, and the label registered.
    char owner[8];
    int e = 0;
    dmcqow(owner, &e, sizeof owner);
    EXPECT_EQ(std::string(owner, 8), env8_);
    // Cleared here so that the taps hold the calls of the next list alone: no dblabd, and a single
    // dblabw.
    pdtest::clear_taps();
    ASSERT_EQ(list("PARTS", "C_SAME").count, 1);
    EXPECT_TRUE(pdtest::tap("dblabd").texts.empty());
    EXPECT_EQ(pdtest::tap("dblabw").texts, std::vector<std::string>{pad("VLK03SQDA2", 18)});
}

TEST_P(DistinctValues, NamesThatAreNoNamesRunNothing) {
    struct Case {
        const char* table;
        const char* column;
    };
    for (const Case& c : {Case{"PARTS", "C_NAME FROM X"}, Case{"PARTS", "C_NAME;DROP"}, Case{"PARTS", ""},
                          Case{"PARTS", "C_NAME'"}, Case{"PARTS WHERE", "C_NAME"}, Case{"PARTS;", "C_NAME"}}) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        pdtest::clear_taps();
        const Values v = list(c.table, c.column);
        EXPECT_EQ(v.result, 1);
        EXPECT_EQ(v.ier, 16410);
        EXPECT_EQ(v.count, 0);
        // The count must have been set to 0, and no statement may have reached dbexec since the
        // taps were cleared.
        EXPECT_TRUE(pdtest::tap("dbexec").texts.empty());
    }
    // A failing CRKCCT is reported as 16410 and not as its own 7, whereas the 777 of DMCCEV
    // reaches the caller unchanged.
    host::journal::fail("CRKCCT", 7);
    const Values refused = list("PARTS", "C_NAME");
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.ier, 16410);
    host::journal::fail("DMCCEV", 777);
    const Values current = list("PARTS", "C_NAME");
    EXPECT_EQ(current.result, 1);
    EXPECT_EQ(current.ier, 777);
}

TEST_P(DistinctValues, FailuresKeepTheValuesFetchedAndTheCallersPair) {
    // The database refuses the query where a statement reaches it; a close or a purge meets the
    // cursor ended under it; the label finds the label table full.
    using qdb::drv::Step;
    struct Case {
        const char* text;
        // The occurrence that fails, and how many values the caller must still get: a refusal at
        // the third fetch leaves 2, one at the close leaves all 3.
        int nth, count;
        Step step;  // where the database refuses, for the declaration, the opening and the fetches
        int ier;
    };
    for (const Case& c : {Case{"DECLARE CURS2", 1, 0, Step::Prepare, 410}, Case{"VLK03SQDA2", 1, 0, Step::Run, 855},
                          Case{"OPEN CURS2", 1, 0, Step::Run, 410}, Case{"FETCH CURS2", 1, 0, Step::Fetch, 410},
                          Case{"FETCH CURS2", 3, 2, Step::Fetch, 410}, Case{"CLOSE CURS2", 1, 3, Step::Run, 948},
                          Case{"PURGE CURS2", 1, 3, Step::Run, 944}}) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.nth));
        const std::string_view t(c.text);
        const bool ends = t.starts_with("CLOSE") || t.starts_with("PURGE");
        // Shows that the planned failure really took place.
        bool hit = false;
        std::vector<std::string> fillers;
        if (t.starts_with("VLK")) {
            // An earlier list left the label defined.
            pdqtest::dmlabd(c.text, pair_, t.size());
            qdbtest::Da area(1);
            const int len = int(qdb::sqlda_size(1));
            for (int i = 0;; ++i) {
                // The table is filled until a definition is refused; the bound ends the test if
                // that never happens. The refused name is not kept among the fillers.
                ASSERT_LT(i, 1000);
                std::string name = pad("FILL" + std::to_string(i), 18);
                if (pdqtest::dmlabw("DESCRIPTOR", name.data(), area.get(), &len, pair_, 10, 18, std::size_t(len)))
                    break;
                fillers.push_back(std::move(name));
            }
            hit = true;
        } else if (ends) {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(t)) return;
                // Set before the statement is run ahead of the entry's own, so the hook acts once
                // even if that statement comes through the tap again. Its separate areas leave the
                // caller's pair alone.
                hit = true;
                qdb::Dbca a{}, d{};
                const std::string first(s);
                pdqtest::layer_exec(first.data(), &a, &d, first.size());
            };
        } else {
            qdb::drv::Refusal r;
            r.match = "SELECT DISTINCT";
            r.step = c.step;
            // The refusal passes over nth - 1 matches: for the third fetch, two succeed first.
            r.after = c.nth - 1;
            r.times = 1;
            qdb::drv::refuse_statements(r);
        }
        const Values v = list("PARTS", "C_NAME");
        // Read before the clean-up, which hands the same pair to dmlabd.
        const int detail = int(host::load_be32(pair_ + 8));
        // The fillers must go before the last list of this round, which needs room for its label.
        for (const std::string& name : fillers) pdqtest::dmlabd(name.data(), pair_, 18);
        // The hook refers to variables of this round, so it must not outlive them.
        pdtest::clear_taps();
        // Disarms the refusal and tells how often it struck; the label and cursor cases set hit
        // themselves.
        if (!ends && fillers.empty()) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(v.result, 1);
        EXPECT_EQ(v.ier, c.ier);
        EXPECT_EQ(v.count, c.count);
        EXPECT_EQ(int(v.values.size()), c.count);
        EXPECT_EQ(detail, c.ier);
        // After each failure a plain list must work again, with no cursor, label or refusal left
        // in its way.
        EXPECT_EQ(list("PARTS", "C_NAME").count, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DistinctValues, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
