// The synonym of a table from the "GLOBAL" pool, on SQLite and PostgreSQL: the variable's value,
// the name itself without one, and the failures of the look-up.
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmqsyt{"PDQRYOBJ", "DMQSYT"};

std::string fixedTableSynonym(const std::string& s, std::size_t n) {
    return (s + std::string(n, ' ')).substr(0, n);
}

class TableSynonym : public qdbtest::Connected {
protected:
    void SetUp() override {
        host::journal::reset();
        // A refusal an earlier call made stays pending until someone drops it.
        guerjo();
        QDB_CONNECT("CREATE TABLE &ENV.ITEMS (K INTEGER);\n");
    }
    void TearDown() override {
        host::journal::reset();
        qdbtest::Connected::TearDown();
    }
    std::string synonym(const std::string& table) {
        std::string out(18, '#');
        ier = -1;
        result = dmqsyt(fixedTableSynonym(table, 18).data(), out.data(), &ier, 18, 18);
        return out;
    }
    int ier = 0, result = -1;
};

TEST_P(TableSynonym, TheVariableElseTheName) {
    set_global("$SYNONYM_ITEMS", "ARTICLES");
    struct Case {
        const char* table;
        std::string synonym;
    };
    for (const Case& c : {Case{"ITEMS", fixedTableSynonym("ARTICLES", 18)},
                          Case{"OTHER", fixedTableSynonym("OTHER", 18)},
                          Case{"ITEMS_2", fixedTableSynonym("ITEMS_2", 18)}}) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(synonym(c.table), c.synonym);
        EXPECT_EQ(result, 0) << ier;
        EXPECT_EQ(ier, 0);
        // No error is left pending for a table without a synonym.
        EXPECT_EQ(host::pending_error(), 0);
    }
}

TEST_P(TableSynonym, FailuresOfTheLookUpAreTheCallersToSee) {
    struct Case {
        const char* routine;
        int ier;
    };
    for (const Case& c : {Case{"CRKCCT", 16410}, Case{"CRKCOP", 16410}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 777);
        const std::string out = synonym("OTHER");
        host::journal::reset();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(ier, c.ier);
        // The refused-name report: the string routine's code and the name.
        EXPECT_EQ(host::gmacer().int_at(host::gm::kIntCount), 1);
        EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), 777);
        EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 5), "OTHER");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TableSynonym, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
