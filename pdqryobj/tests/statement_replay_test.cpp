// Replay of the statements listed in the host work area, on SQLite and PostgreSQL: they run in
// order, a failure stops the replay with the earlier statements done, and a damaged or missing
// area runs nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"

namespace {

namespace journal = host::journal;

// Both arguments are pointers to integers, so no lengths follow them in the call.
const host::Bound<decltype(dmbrop)> brop{"PDQRYOBJ", "DMBROP"};

// Byte offset of the list in the area. It equals 17 cells of 8 bytes, so the count lies in the
// 18th cell and a shorter area cannot hold it.
constexpr std::size_t kList = 136;

// Fixture that builds a work area by hand, replays it and looks at the table. The list is a
// big-endian count followed by records, each a word count and a text.
class StatementReplay : public pdqtest::HostSession {
protected:
    void SetUp() override {
        // The unique index makes a second row with the same A fail, which is how a test stops a
        // replay halfway.
        open("CREATE TABLE &ENV.ITEMS ($COMPID CHAR(8), A INTEGER NOT NULL, B CHAR(8));\n"
             "CREATE UNIQUE INDEX &ENV.ITEMS_X ON &ENV.ITEMS (A);\n");
        if (IsSkipped() || HasFatalFailure()) return;
    }
    // The area is freed before the base class closes the session. Some tests end without one, so
    // the code of the call is ignored.
    void TearDown() override {
        int e = 0;
        envfre("DATMGT03", &e, 8);
        HostSession::TearDown();
    }
    // The text goes between the quotes unchanged, so a quote in it must already be doubled.
    std::string insert(int a, const std::string& b) {
        return "INSERT INTO " + env_ + ".ITEMS (A, B) VALUES (" + std::to_string(a) + ", '" + b + "')";
    }
    // The work area of that kind and size in cells, its list the statements given.
    unsigned char* area(const std::vector<std::string>& statements, int cells = 0, int kind = 3) {
        std::string list(4, '\0');
        host::store_be32(list.data(), std::uint32_t(statements.size()));
        for (std::string s : statements) {
            // Blanks fill the text up to whole words of four bytes: 41 characters become 44.
            s.resize((s.size() + 3) / 4 * 4, ' ');
            std::string w(4, '\0');
            // The count includes its own word, so those 44 bytes are recorded as 12.
            host::store_be32(w.data(), std::uint32_t(s.size() / 4 + 1));
            list += w + s;
        }
        // Rounded up to whole cells: an empty list needs 136 + 4 bytes, which gives 18 cells.
        if (cells == 0) cells = int((kList + list.size() + 7) / 8);
        int pos = 0, ier = 0;
        // Any earlier area goes first, so the new one has the size and kind asked for.
        envfre("DATMGT03", &ier, 8);
        EXPECT_EQ(envget(&kind, &cells, &pos, "DATMGT03", &ier, 8), 0);
        // Positions count cells from 1, hence the subtraction.
        unsigned char* at = host::ensor().bytes().data() + std::size_t(pos - 1) * 8;
        // A list longer than the area is cut at its end. The size must be at least 17 cells, where
        // nothing is copied; below that the unsigned subtraction would wrap.
        std::memcpy(at + kList, list.data(), std::min(list.size(), std::size_t(cells) * 8 - kList));
        return at;
    }
    int replay(int free, int* ier) { return brop(&free, ier); }
    bool area_there() {
        int kind = 0, size = 0, pos = 0, e = 0;
        const bool there = envinq("DATMGT03", &kind, &size, &pos, &e, 8) == 0;
        guerjo();
        return there;
    }
    std::vector<std::string> items() {
        std::vector<std::string> out;
        // The first column of a row is the component, which these inserts leave null, so A and B
        // are at 1 and 2.
        for (const auto& r : rows("ITEMS", {"A", "B"}, 8)) out.push_back(r[1] + "=" + r[2]);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(StatementReplay, StatementsRunInOrderAndTheAreaIsFreedOnRequest) {
    // The update and the delete each need an earlier insert, so the final rows prove the order.
    // The third insert holds a question mark and comment signs that must stay plain text.
    area({insert(1, "ONE"), insert(2, "TWO"), "UPDATE " + env_ + ".ITEMS SET B = 'TWO''S' WHERE A = 2",
          insert(3, "TH?--/*"), "DELETE FROM " + env_ + ".ITEMS WHERE A = 1"});
    int ier = -1;
    EXPECT_EQ(replay(0, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(items(), (std::vector<std::string>{"2=TWO'S", "3=TH?--/*"}));
    EXPECT_TRUE(area_there());
    // No statement: nothing runs, and the area is freed.
    area({});
    EXPECT_EQ(replay(1, &ier), 0) << ier;
    EXPECT_FALSE(area_there());
    EXPECT_EQ(items().size(), 2u);
}

TEST_P(StatementReplay, AFailureStopsTheReplayAndKeepsTheArea) {
    // The third statement repeats A = 1 and is refused; the two after it would show in the table
    // if the replay went on.
    area({insert(1, "ONE"), insert(2, "TWO"), insert(1, "AGAIN"), insert(4, "FOUR"), insert(5, "FIVE")});
    int ier = -1;
    EXPECT_EQ(replay(1, &ier), 1);
    EXPECT_EQ(ier, 16264);
    EXPECT_EQ(items(), (std::vector<std::string>{"1=ONE", "2=TWO"}));
    // The area remains although the call asked for it to be freed, because the replay failed.
    EXPECT_TRUE(area_there());
    // The failed statement stays prepared until its name is purged.
    EXPECT_EQ(exec("PURGE VLK_STAT1"), 0);
    // A statement the database refuses.
    area({insert(6, "SIX"), "UPDATE " + env_ + ".NO_SUCH SET B = 'X'"});
    EXPECT_EQ(replay(1, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_NE(ier, 16264);
    // The list is sorted, so 6=SIX is last and shows that the insert before the refused update was
    // kept.
    EXPECT_EQ(items().back(), "6=SIX") << ier << " " << pdqtest::pad("", 0);
}

// 4071 characters fill the statement buffer behind the PREPARE words; the blank that pads the
// record to whole words is no part of the statement.
TEST_P(StatementReplay, AStatementThatFillsTheBufferRuns) {
    const std::string head = "INSERT INTO " + env_ + ".ITEMS (A, B)", tail = "VALUES (7, 'FULL')";
    // The filling blanks stand between the column list and VALUES, outside any literal, so the
    // statement keeps its meaning.
    const std::string full = head + std::string(4071 - head.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(full.size(), 4071u);
    area({full});
    int ier = -1;
    EXPECT_EQ(replay(1, &ier), 0) << ier;
    EXPECT_EQ(items(), (std::vector<std::string>{"7=FULL"}));
}

TEST_P(StatementReplay, ADamagedOrMissingAreaRunsNothing) {
    // Overwrites one word of a finished area: the list's count is at kList, the first record's
    // length at kList + 4.
    const auto word = [](unsigned char* at, std::size_t byte, std::int32_t v) { host::store_be32(at + byte, std::uint32_t(v)); };
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"negative count", [&] { word(area({insert(1, "A")}), kList, -1); }},
        {"count past the area", [&] { word(area({insert(1, "A")}), kList, 2); }},
        {"record of no words", [&] { word(area({insert(1, "A"), insert(2, "B")}), kList + 4, 0); }},
        {"record past the area", [&] { word(area({insert(1, "A")}), kList + 4, 1000); }},
        {"text cut by the area", [&] { area({insert(1, "A"), insert(2, std::string(200, 'B'))}, 30); }},
        {"text longer than the buffer", [&] { area({insert(1, "A"), "-- " + std::string(4072, 'x')}); }},
        {"area shorter than 18 cells", [&] { area({}, 17); }},
        {"area of another kind", [&] { area({insert(1, "A")}, 0, 2); }},
        {"no area", [&] {
             int e = 0;
             envfre("DATMGT03", &e, 8);
         }},
        {"host answers nothing", [&] {
             // The area itself is sound here, so the failing inquiry alone must stop the replay.
             area({insert(1, "A")});
             journal::fail("ENVINQ", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        int ier = -1;
        EXPECT_EQ(replay(1, &ier), 1);
        EXPECT_EQ(ier, 21110);
        journal::reset();
        // Several cases begin with a valid insert; an empty table shows that the whole list is
        // checked before its first statement runs.
        EXPECT_TRUE(items().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementReplay,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
