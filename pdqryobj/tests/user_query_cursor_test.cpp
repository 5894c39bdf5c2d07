// A select of the host's run through the user query cursor, its rows handed back in each mode,
// on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dbdriver/driver.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;
namespace journal = host::journal;

// Bound by module and entry name, so the calls go through the host's binder and not to a directly
// linked function.
const host::Bound<decltype(dmuqryc)> uqryc{"PDQRYOBJ", "DMUQRYC"};

// result and ier start at -1 so that a value never set cannot pass for success. stacks goes both
// ways: handles in modes 3 and 5, while modes 0 and 1 put the row count in its first entry.
struct Query {
    int result = -1, ier = -1;
    std::vector<int> stacks;
    std::string out;
};

// The elements of a host stack as texts.
std::vector<std::string> elements(int handle) {
    int size = 0, count = 0, ier = 0;
    gusinf(&handle, &size, &count, &ier);
    std::vector<std::string> out;
    // Host stack positions count from 1, so the last element is read at i == count.
    for (int i = 1; i <= count; ++i) {
        std::string e(std::size_t(size), '\0');
        gusrea(&handle, &i, e.data(), &ier);
        out.push_back(e);
    }
    return out;
}

class UserQueryCursor : public pdqtest::HostSession {
protected:
    void SetUp() override {
        // Taps and refusals outlive a test; one left set would strike the statements that build
        // the table.
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.QUERY_ROWS (NAME CHAR(8), N INTEGER, NOTE VARCHAR(80));\n");
        // A skip or a fatal failure inside open() leaves only open(), so it has to be asked for
        // here before rows are inserted.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const std::string v : {"'ALPHA', 1, 'A'", "'O''HARA', 2, NULL", "'%_', 3, 'C'"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".QUERY_ROWS (NAME, N, NOTE) VALUES (" + v + ")"), 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        // Faults are lifted first so that the cleanup below is not refused; the base class tears
        // down last, after the stacks are ended.
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        for (int h : made_) {
            int ier = 0;
            gusend(&h, &ier);
        }
        pdqtest::HostSession::TearDown();
    }

    // The blanks at both ends let a column list and a clause be joined to it directly.
    std::string from() const { return " FROM " + env_ + ".QUERY_ROWS "; }
    // Name and number of the rows, in the order of N.
    Query run(const std::string& select, int mode, std::vector<int> stacks = {0, 0}, std::size_t out_len = 36,
              std::vector<int> lengths = {8, 4}) {
        Query q;
        q.stacks = std::move(stacks);
        // The filler shows which bytes the entry wrote: whatever is still '?' was left alone.
        q.out.assign(out_len, '?');
        // One type per column in select order. lengths sets the column count, so it may have at
        // most three entries here.
        const std::vector<int> types{452, 496, 452};
        const int len = int(select.size()), n = int(lengths.size());
        q.result = uqryc(&len, select.data(), &n, lengths.data(), types.data(), &mode, q.stacks.data(), q.out.data(),
                         &q.ier, select.size(), q.out.size());
        // Handles are taken from the slots whatever the result, so stacks made before a failure
        // are ended too. In modes 0 and 1 the first slot is a count and must not be ended as a
        // stack.
        for (int h : q.stacks)
            if (h != 0 && mode >= 3) made_.push_back(h);
        return q;
    }
    // A four-byte big-endian integer as the row holds it: 2 gives 00 00 00 02. Only the low byte
    // is set, enough for the small numbers used here.
    static std::string number(int v) { return std::string{'\0', '\0', '\0', char(v)}; }

    std::vector<int> made_;
};

TEST_P(UserQueryCursor, RowsComeBackAsTheModeAsks) {
    const std::string all = "SELECT NAME, N" + from() + "ORDER BY N";
    // Each row image is 8 + 4 = 12 bytes, so the three rows fill the default 36-byte output
    // exactly.
    const std::string alpha = "ALPHA   " + number(1), ohara = "O'HARA  " + number(2), wild = "%_      " + number(3);
    // The first row, and the count of all.
    Query q = run(all, 0, {-5, 0});
    ASSERT_EQ(q.result, 0) << q.ier;
    // All three rows are fetched although only the first is copied out, and the -5 passed in is
    // overwritten.
    EXPECT_EQ(q.stacks[0], 3);
    EXPECT_EQ(q.out, alpha + std::string(24, '?'));
    // Every row end to end.
    q = run(all, 1, {-5, 0});
    ASSERT_EQ(q.result, 0) << q.ier;
    EXPECT_EQ(q.stacks[0], 3);
    EXPECT_EQ(q.out, alpha + ohara + wild);
    // Only counted.
    for (int mode : {2, 4, 9}) {
        q = run(all, mode, {-5, 0});
        ASSERT_EQ(q.result, 0) << q.ier;
        // These modes match no case in the fetch loop: the count stays inside the entry and the
        // caller's -5 survives.
        EXPECT_EQ(q.stacks[0], -5);
        EXPECT_EQ(q.out, std::string(36, '?'));
    }
    // Criteria with quotes and wildcards are the host's text: run as they stand.
    q = run("SELECT NAME, N" + from() + "WHERE NAME = 'O''HARA' OR NAME = '%_' ORDER BY N", 1,
            {-5, 0});
    ASSERT_EQ(q.result, 0) << q.ier;
    EXPECT_EQ(q.stacks[0], 2);
    EXPECT_EQ(q.out, ohara + wild + std::string(12, '?'));
    // No row: nothing written, and a count of 0 where the caller's array held another.
    for (int mode : {0, 1}) {
        q = run("SELECT NAME, N" + from() + "WHERE N > 9", mode, {-5, 0});
        ASSERT_EQ(q.result, 0) << q.ier;
        // The first fetch already ends the loop, so this 0 comes from the assignment after it, not
        // from one made per row.
        EXPECT_EQ(q.stacks[0], 0);
        EXPECT_EQ(q.out, std::string(36, '?'));
    }
}

TEST_P(UserQueryCursor, ColumnsAndRowsGoOnHostStacks) {
    const std::string all = "SELECT NAME, N, NOTE" + from() + "ORDER BY N";
    // New stacks of each column's length.
    Query q = run(all, 3, {0, 0, 0}, 1, {8, 4, 3});
    ASSERT_EQ(q.result, 0) << q.ier;
    // Each 15-byte row is cut at offsets 0, 8 and 12, giving elements of 8, 4 and 3 bytes.
    EXPECT_EQ(elements(q.stacks[0]), (std::vector<std::string>{"ALPHA   ", "O'HARA  ", "%_      "}));
    EXPECT_EQ(elements(q.stacks[1]), (std::vector<std::string>{number(1), number(2), number(3)}));
    // A null value reads as the blanks the row had.
    EXPECT_EQ(elements(q.stacks[2]), (std::vector<std::string>{"A  ", "   ", "C  "}));
    // Stacks given are appended to.
    const std::vector<int> given = q.stacks;
    // Nonzero handles are used as they are and no new stack is made, so one more row brings each
    // to 3 + 1 = 4 elements.
    q = run("SELECT NAME, N, NOTE" + from() + "WHERE N = 3", 3, given, 1, {8, 4, 3});
    ASSERT_EQ(q.result, 0) << q.ier;
    EXPECT_EQ(q.stacks, given);
    EXPECT_EQ(elements(given[0]).size(), 4u);
    EXPECT_EQ(elements(given[1]).back(), number(3));
    // The whole row on one stack made of the first column's length.
    q = run("SELECT NAME, N" + from() + "ORDER BY N", 5, {0, 0});
    ASSERT_EQ(q.result, 0) << q.ier;
    // The push is given the whole 12-byte row, but the stack's elements are 8 bytes long, so only
    // the name is kept.
    EXPECT_EQ(elements(q.stacks[0]), (std::vector<std::string>{"ALPHA   ", "O'HARA  ", "%_      "}));
    EXPECT_EQ(q.stacks[1], 0);
}

TEST_P(UserQueryCursor, ARowAboveEightyBytesTakesStorageThatIsFreed) {
    journal::record(true);
    const std::size_t tables = host::host_storage_counts().tables;
    // 76 + 4 = 80 still fits the module's fixed row buffer; 77 + 4 = 81 is the first length that
    // takes a host table.
    for (const auto& [lengths, taken] : std::vector<std::pair<std::vector<int>, int>>{{{76, 4}, 0}, {{77, 4}, 1}}) {
        SCOPED_TRACE(lengths[0]);
        const int before = journal::count("ALTES");
        const Query q = run("SELECT NAME, N" + from() + "ORDER BY N", 1, {0, 0}, 3 * 81, lengths);
        ASSERT_EQ(q.result, 0) << q.ier;
        EXPECT_EQ(journal::count("ALTES") - before, taken);
        EXPECT_EQ(host::host_storage_counts().tables, tables);
        // The second row starts one row length in, at 80 or 81. Its name is padded to the length
        // the caller gave, not to the column's 8 characters.
        const std::size_t t = std::size_t(lengths[0] + 4);
        EXPECT_EQ(q.out.substr(t, t), pad("O'HARA", std::size_t(lengths[0])) + number(2));
    }
}

TEST_P(UserQueryCursor, AColumnWrittenWiderThanItsLengthStaysInTheRowStorage) {
    // A number given a single byte at the end of an 88-byte row: the layer writes all its width.
    const std::vector<int> lengths{87, 1}, types{452, 480};
    std::vector<unsigned char> past, after;
    pdtest::tap("dbexec").outcome = [&](std::string_view s, const qdb::Dbca*, const qdb::Dbca*) {
        // The first sample is taken at OPEN, when the descriptor already points at the row, and
        // the second at the first FETCH, which writes into it. Later fetches are passed over.
        if (!s.starts_with("OPEN DMUQRYC") && !(s.starts_with("FETCH DMUQRYC") && after.empty())) return;
        const auto* d = reinterpret_cast<const qdb::Sqlda*>(pdqrytest::areas().dmcda1);
        // The first column lies at offset 0, so its data address is also the start of the row's
        // block.
        const host::A32 row = d->var[0].sqldata;
        const auto* end = static_cast<const unsigned char*>(host::ptr(row)) + host::arena_block_size(row);
        (past.empty() ? past : after).assign(end, end + 8);
    };
    const std::string select = "SELECT NAME, N" + from() + "ORDER BY N";
    // Mode 2 writes neither stacks nor output, so one byte of output is enough. The call is made
    // directly because run() fixes the column types.
    const int len = int(select.size()), n = 2, mode = 2;
    std::vector<int> stacks{0, 0};
    int ier = -1;
    char out[1];
    const int r = uqryc(&len, select.data(), &n, lengths.data(), types.data(), &mode, stacks.data(), out, &ier,
                        select.size(), sizeof out);
    // The tap refers to locals of this test, so it is removed before an assertion can leave the
    // function.
    pdtest::clear_taps();
    ASSERT_EQ(r, 0) << ier;
    ASSERT_EQ(past.size(), 8u);
    EXPECT_EQ(after, past);
}

TEST_P(UserQueryCursor, FailuresCloseTheCursor) {
    struct Case {
        const char* routine;
        int mode, ier;
        std::vector<int> lengths;
    };
    // ALTES is called only for rows above 80 bytes, hence 90 + 4, and the entry answers with its
    // own code 36. The codes of the stack routines are passed on unchanged.
    for (const Case& c : {Case{"ALTES", 1, 36, {90, 4}}, Case{"GUSINI", 3, 777, {8, 4}},
                          Case{"GUSPUS", 3, 777, {8, 4}}, Case{"GUSPUS", 5, 777, {8, 4}}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.mode));
        journal::fail(c.routine, 777, c.routine == std::string_view("GUSPUS") ? 2 : 1);
        const Query q = run("SELECT NAME, N" + from() + "ORDER BY N", c.mode, {0, 0}, 300, c.lengths);
        journal::reset();
        EXPECT_EQ(q.result, 1);
        EXPECT_EQ(q.ier, c.ier);
        // This run declares the same cursor name again, so a cursor left open by the failed run
        // would get in its way.
        const Query again = run("SELECT NAME, N" + from() + "ORDER BY N", 0, {0, 0});
        EXPECT_EQ(again.result, 0) << again.ier;
    }
    using qdb::drv::Step;
    // The database refuses the select at a step; the describe meets its descriptor gone, the
    // close and the purge a cursor ended already, as the front end itself answers them; the
    // descriptor finds no room in the label table ("VLK_SQDA1"). A row over 80 bytes takes
    // storage that the failure gives back, with the label.
    struct Statement {
        // Matched as a prefix of the statement sent, so the leading blank of CLOSE and PURGE
        // counts. An empty refused means the fault is made by the tap or by the full label table.
        const char* text;
        std::optional<Step> refused;
        int ier;
    };
    const std::size_t tables = host::host_storage_counts().tables;
    for (const Statement& c : {Statement{"DECLARE DMUQRYC", Step::Prepare, 410}, Statement{"DESCRIBE DMUQRYC", {}, 840},
                               Statement{"OPEN DMUQRYC", Step::Run, 410}, Statement{"FETCH DMUQRYC", Step::Fetch, 410},
                               Statement{" CLOSE DMUQRYC", {}, 948}, Statement{" PURGE DMUQRYC", {}, 944},
                               Statement{"VLK_SQDA1", {}, 855}})
        for (const std::vector<int>& lengths : {std::vector<int>{8, 4}, std::vector<int>{90, 4}}) {
            SCOPED_TRACE(std::string(c.text) + " " + std::to_string(lengths[0]));
            const std::string_view st(c.text);
            bool hit = false;
            std::optional<pdtest::front::FullLabelTable> full;
            if (c.refused) {
                // from() ends in a blank, so the select contains exactly this text. One refusal
                // only, which leaves the follow-up run free.
                qdb::drv::refuse_statements({.match = "QUERY_ROWS ORDER BY N", .step = *c.refused, .times = 1});
            } else if (st == "VLK_SQDA1") {
                full.emplace();
                hit = full->full();
            } else {
                pdtest::tap("dbexec").before = [&](std::string_view s) {
                    // The fault is made once: the failure path sends CLOSE and PURGE again, and
                    // these would match too. hit is set before the inner statement, which begins
                    // with the same text.
                    if (hit || !s.starts_with(st)) return;
                    hit = true;
                    // DESCRIBE loses its label just before it runs. For CLOSE and PURGE the same
                    // statement is run ahead of the entry's own, which then finds the cursor
                    // already ended.
                    EXPECT_EQ(st.starts_with("DESCRIBE") ? pdtest::front::drop_label("VLK_SQDA1")
                                                         : pdtest::front::exec(std::string(st) + " ;"),
                              0);
                };
            }
            pdtest::tap("dbexec").texts.clear();
            const Query q = run("SELECT NAME, N" + from() + "ORDER BY N", 1, {0, 0}, 300, lengths);
            // Copied before the taps are cleared, and before the follow-up run adds its own
            // statements.
            const std::vector<std::string> ran = pdtest::tap("dbexec").texts;
            pdtest::clear_taps();
            // The label table needs room again before the follow-up run, which writes the same
            // label.
            full.reset();
            if (c.refused) hit = qdb::drv::refuse_none() == 1;
            EXPECT_TRUE(hit);
            // The label is written between DECLARE and DESCRIBE, so when it finds no room DECLARE
            // is the last statement before the cleanup.
            EXPECT_TRUE(pdtest::front::only_cleanup_after(ran, st == "VLK_SQDA1" ? "DECLARE DMUQRYC" : c.text));
            EXPECT_EQ(q.result, 1);
            EXPECT_EQ(q.ier, c.ier);
            EXPECT_EQ(host::host_storage_counts().tables, tables);
            // A drop that finds the label answers 0, as in the tap above; 840 shows that the entry
            // had already removed it.
            EXPECT_EQ(pdtest::front::drop_label("VLK_SQDA1"), 840);
            EXPECT_EQ(run("SELECT NAME, N" + from() + "ORDER BY N", 0, {0, 0}).result, 0);
        }
    // A select the layer refuses, and counts out of range.
    EXPECT_EQ(run("SELEC NAME" + from(), 0).result, 1);
    // A length must lie in 1 to 32767 and the column count in 1 to 256. Both are checked before
    // any storage is taken or statement sent; the empty list below gives a count of 0.
    EXPECT_EQ(run("SELECT NAME, N" + from(), 0, {0, 0}, 36, {8, 0}).ier, 16267);
    EXPECT_EQ(run("SELECT NAME, N" + from(), 0, {0, 0}, 36, {}).ier, 16267);
    EXPECT_EQ(run("SELECT NAME, N" + from() + "ORDER BY N", 0, {0, 0}).result, 0);
}

// Every test above runs once per dialect, with the dialect's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, UserQueryCursor,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
