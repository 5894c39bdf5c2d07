// Objects written from the host's lists of names and values on a real database (SQLite, and
// PostgreSQL beside the private server of scripts/pg): the writer the object table calls for,
// the rows a part write leaves once completed, and failures that free the arrays and store
// nothing.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/global_pool.h"

namespace {

using pdqtest::pad;
using Rows = std::vector<std::vector<std::string>>;
using Columns = std::vector<std::pair<std::string, std::string>>;

const host::Bound<decltype(dmwpob)> wpob{"PDQRYOBJ", "DMWPOB"};
using pdqtest::gwz;

// A host list of fixed-size elements, ended with its owner.
class List {
public:
    // gusini writes the new handle through the pointer, and the destructor ends that handle. Pass
    // a List by reference: a copy would carry the same handle, and both destructors would end it.
    explicit List(int size) : size_(size) { gusini(&size_, &handle, &e_); }
    ~List() { gusend(&handle, &e_); }
    void push(const std::string& text) {
        // guspus is given an address and no length, so the text is first brought to the list's
        // element size: "NULL" for a list of 18 is handed over as 18 bytes.
        const std::string element = pad(text, std::size_t(size_));
        int position = 0;
        guspus(&handle, element.data(), &position, &e_);
    }
    int handle = 0;

private:
    int size_, e_ = 0;
};

class HostListObjectWrite : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("DROP TABLE &ENV.PART_LIST;\nCREATE TABLE &ENV.PART_LIST ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT "
             "NULL, S_PART_NUMBER VARCHAR(30), U_NOTE VARCHAR(30));\n"
             "CREATE TABLE &ENV.PART_ITEM ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_ITEM VARCHAR(30), "
             "U_QTY INTEGER);\n");
    }
    void TearDown() override {
        int e = 0;
        envfre("DATMGT03", &e, 8);
        // The names run from "$VIEWS_PART_LIST" to "$VIEWD_PART_ITEM", eight in all. They sit in a
        // pool that outlives the fixture, so a later test could otherwise find them.
        for (const char* t : {"PART_LIST", "PART_ITEM"})
            for (const char* m : {"S", "I", "U", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + t);
        HostSession::TearDown();
    }
    // Pushes the master columns, then the object columns, into one pair of lists; na and nb tell
    // the routine where the first group ends. One master and two object columns give na 1, nb 2
    // and three elements in each list. The outputs and ier start at -1, so a value the routine
    // leaves alone shows.
    int write(const Columns& master, const Columns& object, const std::string& table = "PART_ITEM",
              int name_size = 18) {
        List names(name_size), values(512);
        for (const Columns* c : {&master, &object})
            for (const auto& [n, v] : *c) names.push(n), values.push(v);
        const int na = int(master.size()), nb = int(object.size()), dkind = 2;
        out = {-1, -1, -1};
        ier = -1;
        // The four numbers at the end are the lengths of the four texts in their order:
        // environment 8, PART_LIST 18, table 18, the last 263. The padded temporaries live until
        // the call has returned.
        return wpob(&na, &nb, &names.handle, &values.handle, env8_.data(), pad("PART_LIST", 18).data(),
                    pad(table, 18).data(), pad("$EXT_LF", 263).data(), &dkind, &out[0], &out[1], &out[2], &ier, 8, 18,
                    18, 263);
    }
    int complete() {
        ier = -1;
        return gwz(pair_, &ier);
    }
    // The routine on lists as they stand, with counts that need not match them.
    int call(int na, int nb, List& names, List& values) {
        const int dkind = 0;
        return wpob(&na, &nb, &names.handle, &values.handle, env8_.data(), pad("PART_LIST", 18).data(),
                    pad("PART_ITEM", 18).data(), pad("", 263).data(), &dkind, &out[0], &out[1], &out[2], &ier, 8, 18,
                    18, 263);
    }

    // The routine's three outputs. The method call takes the addresses of the elements without
    // filling the vector, so a test must give it three elements, directly or through write, before
    // using call.
    std::vector<int> out;
    int ier = -1;
};

TEST_P(HostListObjectWrite, APartAndItsTableRowAreWrittenFromTheLists) {
    ASSERT_EQ(write({{"S_PART_NUMBER", "'P''1 100%'"}, {"U_NOTE", "NULL"}}, {}), 0) << ier;
    EXPECT_EQ(out, (std::vector<int>{1, 1, 1}));
    ASSERT_EQ(complete(), 0) << ier;
    const Rows parts = rows("PART_LIST", {"S_PART_NUMBER", "U_NOTE"}, 30);
    ASSERT_EQ(parts.size(), 1u);
    // Index 0 of a row is $COMPID, so the columns start at 1. The values are SQL literals: the
    // doubled quote is stored as one, and the bare word NULL gives a null, which rows shows as
    // "<null>".
    EXPECT_EQ((std::vector<std::string>{parts[0][1], parts[0][2]}), (std::vector<std::string>{"P'1 100%", "<null>"}));

    // The same part found by its number, a row of the object table written under it.
    ASSERT_EQ(write({{"S_PART_NUMBER", "'P''1 100%'"}}, {{"S_ITEM", "'I-1'"}, {"U_QTY", "4"}}), 0) << ier;
    EXPECT_EQ(out, (std::vector<int>{0, 1, 1}));
    ASSERT_EQ(complete(), 0) << ier;
    EXPECT_EQ(rows("PART_LIST", {"S_PART_NUMBER"}, 30).size(), 1u);
    const Rows items = rows("PART_ITEM", {"S_ITEM", "U_QTY"}, 30);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ((std::vector<std::string>{items[0][1], items[0][2]}), (std::vector<std::string>{"I-1", "4"}));
}

TEST_P(HostListObjectWrite, TheObjectTableChoosesTheWriter) {
    struct Case {
        std::string table;
        int nb;
        const char* writer;
    };
    // VELKA_MODEL counts as a whole name and needs an object attribute, hence GDWPPR for a count
    // of 0 and for VELKA_MODELS. DOC works as a prefix: DOC_LIST and DOCUMENTS share a writer,
    // DO_LIST falls to GDWPPR.
    const std::vector<Case> cases = {
        {"VELKA_MODEL", 0, "GDWPPR"},      {"VELKA_MODEL", 1, "GDWPMO"},   {"VELKA_MODELS", 1, "GDWPPR"},
        {"VELKA_DETAIL", 1, "GDWPEX"},     {"DOC_LIST", 1, "GDWPDO"},      {"DOCUMENTS", 1, "GDWPDO"},
        {"DO_LIST", 1, "GDWPPR"},          {"PART_ITEM", 1, "GDWPPR"},
    };
    std::vector<std::string> lines;
    // The sink refers to lines, so it must be taken away before the test returns. The checks in
    // between are EXPECTs, which go on after a failure and so reach that step.
    host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + " " + std::to_string(c.nb));
        lines.clear();
        const Columns object = c.nb == 0 ? Columns{} : Columns{{"S_ITEM", "'x'"}};
        write({{"S_PART_NUMBER", "'P'"}}, object, c.table);
        guerjo();
        std::vector<std::string> writers;
        for (const std::string& l : lines)
            for (const char* w : {"GDWPPR", "GDWPMO", "GDWPEX", "GDWPDO"})
                if (l == std::string("DMT -> ") + w) writers.push_back(w);
        EXPECT_EQ(writers, std::vector<std::string>{c.writer});
    }
    // No attributes at all: the arrays are empty and the part writer is still asked.
    lines.clear();
    EXPECT_EQ(write({}, {}), 1);
    EXPECT_EQ(ier, 16267);
    guerjo();
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DMT -> GDWPPR"), lines.end());
}

TEST_P(HostListObjectWrite, FailuresFreeTheArraysAndStoreNothing) {
    struct Case {
        const char* label;
        const char* routine;
        int nth, ier;
        Columns master;
        int name_size = 18;
    };
    const Columns good = {{"S_PART_NUMBER", "'P'"}, {"U_NOTE", "'n'"}};
    // A failed allocation is reported as 16609 instead of the injected 77, while a failed read
    // keeps 77. The good columns make two names and two values, so the fourth GUSREA call reads
    // the second value. An empty master marks the case that goes through call with a count of -1.
    const std::vector<Case> cases = {
        {"no storage for the names", "ALTES", 1, 16609, good},
        {"no storage for the values", "ALTES", 2, 16609, good},
        {"a value that cannot be read", "GUSREA", 4, 77, good},
        {"a list of elements of another size", "", 0, 593, good, 20},
        {"a name the writer refuses", "", 0, 16410, {{"S_PART_NUMBER", "'P'"}, {"U_NOTE;--", "'n'"}}},
        {"a negative count", "", 0, 16267, {}},
    };
    const host::HostStorageCounts before = host::host_storage_counts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (*c.routine) host::journal::fail(c.routine, 77, c.nth);
        int r;
        if (c.master.empty()) {
            // This block ends before the storage is counted again, so the test's own two lists are
            // gone by then, as those inside write are.
            List names(18), values(512);
            r = call(-1, 1, names, values);
        } else {
            out = {0, 0, 0};
            r = write(c.master, {}, "PART_ITEM", c.name_size);
        }
        host::journal::reset();
        EXPECT_EQ(r, 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(out, (std::vector<int>{0, 0, 0}));
        const host::HostStorageCounts after = host::host_storage_counts();
        EXPECT_EQ(after.tables, before.tables);
        EXPECT_EQ(after.lists, before.lists);
        guerjo();
    }
    // A list shorter than its count: the list's own refusal.
    List names(18), values(512);
    names.push("S_PART_NUMBER");
    values.push("'P'");
    EXPECT_EQ(call(2, 0, names, values), 1);
    EXPECT_EQ(ier, 596);
    guerjo();
    // Counts far beyond the lists take no storage: the lists are measured first.
    host::journal::fail("ALTES", 77);
    EXPECT_EQ(call(3000000, 0, names, values), 1);
    host::journal::reset();
    EXPECT_EQ(ier, 596);
    guerjo();
    EXPECT_TRUE(rows("PART_LIST", {"S_PART_NUMBER"}, 30).empty());
}

TEST_P(HostListObjectWrite, CountsBeyondTheHostsIntegersAreRefused) {
    List names(18), values(512);
    out = {-1, -1, -1};
    // The sum INT_MAX + 1 does not fit an int, and the refusal has the same code as a negative
    // count.
    EXPECT_EQ(call(INT_MAX, 1, names, values), 1);
    EXPECT_EQ(ier, 16267);
    guerjo();
}

INSTANTIATE_TEST_SUITE_P(Backends, HostListObjectWrite,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
