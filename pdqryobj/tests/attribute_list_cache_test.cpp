// The attribute list of a table from its description kept in the host's text store, on SQLite
// and PostgreSQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;
namespace journal = host::journal;

// The type comes from dmqlpc itself, so a signature that no longer fits the call in list() fails
// to compile.
const host::Bound<decltype(dmqlpc)> qlpc{"PDQRYOBJ", "DMQLPC"};

// The counters start at -1, so an ier or count that the call never sets is not mistaken for
// success or an empty list. count may exceed the number of names, which holds stored entries only.
struct Listed {
    int result = -1, ier = -1, count = -1;
    std::vector<std::string> names;
    std::vector<int> types, lengths;
};

class AttributeListCache : public pdqtest::HostSession {
protected:
    // The columns of ATT_TABLE differ in prefix and type so that each code's selection shows in
    // the names. The one-column tables are named after the routines that FailuresEndTheCall makes
    // fail, and that test builds their names from the routine.
    void SetUp() override {
        open("CREATE TABLE &ENV.ATT_TABLE ($COID CHAR(8) NOT NULL, S_NAME CHAR(20), U_NOTE VARCHAR(40), "
             "C_LAST_REPOSITORY VARCHAR(254), S_SIZE INTEGER, X_OTHER CHAR(4));\n"
             "CREATE TABLE &ENV.T_DMQCII (S_ONE CHAR(2));\nCREATE TABLE &ENV.T_DMQBRE (S_ONE CHAR(2));\n"
             "CREATE TABLE &ENV.T_DMQBWR (S_ONE CHAR(2));\nCREATE TABLE &ENV.T_CRKCOP (S_ONE CHAR(2));\n");
    }
    void TearDown() override {
        pdtest::clear_taps();
        pdqtest::HostSession::TearDown();
    }

    // The arrays are sized by capacity, 18 characters to a name, and prefilled with values that
    // reveal an entry left unwritten.
    Listed list(int code, int capacity = 8, const std::string& table = "ATT_TABLE") {
        Listed l;
        std::string names(std::size_t(capacity) * 18, '?');
        std::vector<int> types(std::size_t(capacity), -1), lengths(std::size_t(capacity), -1);
        l.result = qlpc(&code, env8_.data(), pad(table, 18).data(), &capacity, names.data(), types.data(),
                        lengths.data(), &l.count, &l.ier, 8, 18, names.size());
        // count can be larger than the arrays: with 6 columns and a capacity of 2, only two
        // entries are read. A count still at -1 reads none.
        for (int i = 0; i < std::min(l.count, capacity); ++i) {
            l.names.emplace_back(host::rtrim(std::string_view(names).substr(std::size_t(i) * 18, 18)));
            l.types.push_back(types[std::size_t(i)]);
            l.lengths.push_back(lengths[std::size_t(i)]);
        }
        return l;
    }
    // Counts the recorded statements that contain DESCRIBE, each once, over the whole tap and not
    // since the last call.
    int describes() const {
        int n = 0;
        for (const std::string& s : pdtest::tap("dbexec").texts) n += s.find("DESCRIBE") != std::string::npos;
        return n;
    }
};

TEST_P(AttributeListCache, TheCodeSelectsTheColumns) {
    struct Case {
        int code;
        std::vector<std::string> names;
    };
    // Codes -3 and 0 give the same list. Code 1 adds U_NOTE, code 2 adds C_LAST_REPOSITORY and
    // code 3 adds both; $COID and X_OTHER appear only with code 7. Names are expected in the order
    // of the table's columns.
    for (const Case& c : {
             Case{-3, {"S_NAME", "S_SIZE"}},
             Case{0, {"S_NAME", "S_SIZE"}},
             Case{1, {"S_NAME", "U_NOTE", "S_SIZE"}},
             Case{2, {"S_NAME", "C_LAST_REPOSITORY", "S_SIZE"}},
             Case{3, {"S_NAME", "U_NOTE", "C_LAST_REPOSITORY", "S_SIZE"}},
             Case{7, {"$COID", "S_NAME", "U_NOTE", "C_LAST_REPOSITORY", "S_SIZE", "X_OTHER"}},
         }) {
        SCOPED_TRACE(c.code);
        const Listed l = list(c.code);
        ASSERT_EQ(l.result, 0) << l.ier;
        EXPECT_EQ(l.count, int(c.names.size()));
        EXPECT_EQ(l.names, c.names);
    }
    // The three arrays run in parallel: S_NAME CHAR(20) gives 453 and 20, U_NOTE VARCHAR(40) gives
    // 449 and 40, S_SIZE INTEGER gives 497 and 4.
    const Listed l = list(1);
    EXPECT_EQ(l.types, (std::vector<int>{453, 449, 497}));
    EXPECT_EQ(l.lengths, (std::vector<int>{20, 40, 4}));
}

TEST_P(AttributeListCache, ATableIsDescribedOnce) {
    pdtest::tap("dbexec");
    const Listed first = list(3);
    ASSERT_EQ(first.result, 0) << first.ier;
    // The first listing may take more than one DESCRIBE, so its count becomes the baseline and
    // later calls must not raise it.
    const int once = describes();
    EXPECT_GE(once, 1);
    // A different code on purpose: code 7 needs columns that code 3 left out, so the kept
    // description has to cover the whole table and not just the first selection.
    const Listed again = list(7);
    ASSERT_EQ(again.result, 0) << again.ier;
    EXPECT_EQ(describes(), once);
    EXPECT_EQ(again.count, 6);
    // Columns beyond the capacity are counted, not stored.
    const Listed few = list(7, 2);
    EXPECT_EQ(few.count, 6);
    EXPECT_EQ(few.names, (std::vector<std::string>{"$COID", "S_NAME"}));
    EXPECT_EQ(describes(), once);
}

TEST_P(AttributeListCache, FailuresEndTheCall) {
    struct Case {
        const char* routine;
        int ier;
    };
    for (const Case& c : {Case{"DMQCII", 777}, Case{"DMQBRE", 777}, Case{"DMQBWR", 777}, Case{"CRKCOP", 777}}) {
        SCOPED_TRACE(c.routine);
        // A table of its own for each case, so that none is kept when its case begins.
        const std::string table = std::string("T_") + c.routine;
        // The name copy is the list's own once the description is kept: the describe copies names too.
        const bool copy = c.routine == std::string_view("CRKCOP");
        if (copy) {
            ASSERT_EQ(list(0, 8, table).result, 0);
        }
        // The abend counter runs on across the cases, so each case compares the difference.
        const int abends = host::dmtrace::abends();
        journal::fail(c.routine, 777);
        const Listed l = list(0, 8, table);
        // The injected failure is lifted before the checks, so that the second listing below runs
        // normally.
        journal::reset();
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(l.ier, c.ier);
        EXPECT_EQ(host::dmtrace::abends() - abends, copy ? 1 : 0);
        // A failed call must leave nothing behind that spoils the next one: the same table lists
        // its single column.
        const Listed again = list(0, 8, table);
        ASSERT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(again.names, std::vector<std::string>{"S_ONE"});
    }
    // A table that is not there.
    EXPECT_EQ(list(0, 8, "NO_SUCH_TABLE").result, 1);
}

// Each test runs once per dialect, with the dialect in its name.
INSTANTIATE_TEST_SUITE_P(Backends, AttributeListCache,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
