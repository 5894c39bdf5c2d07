// The catalogue columns of a table's selection view on a real database (SQLite, and PostgreSQL
// beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

const host::Bound<int(const char*, int*, void*, int*, std::size_t)> dmgqca{"PDQRYOBJ", "DMGQCA"};

using Flags = std::array<int, 7>;

class CatalogueColumns : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        QDB_CONNECT(
            "CREATE TABLE &ENV.ALLCAT (K INTEGER, C_MATURITY INTEGER, C_CREATE_USER CHAR(8), X CHAR(2), "
            "C_LASTMOD_USER CHAR(8), C_VERSION CHAR(4), C_RESPONSIBLE CHAR(8), C_CREATE TIMESTAMP, "
            "C_LASTMOD TIMESTAMP);\n"
            "CREATE TABLE &ENV.USERS (C_LASTMOD_USER CHAR(8), C_CREATE_USER CHAR(8), C_VERSIONS CHAR(4));\n"
            "CREATE TABLE &ENV.NONE (K INTEGER, C_CREATED TIMESTAMP);\n");
        // The view macros outlive a session: each test's name its own environment's tables.
        for (const char* table : {"ALLCAT", "USERS", "NONE"}) set_global(std::string("$VIEWS_") + table, t(table));
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        qdbtest::Connected::TearDown();
    }
    int query(const std::string& table) {
        flags.fill(-1);
        const std::string tab = (table + std::string(18, ' ')).substr(0, 18);
        return dmgqca(tab.data(), flags.data(), &pair, &ier, 18);
    }
    Flags flags{};
    int ier = -1;
    pdsql::ErrorPair pair{};
};

TEST_P(CatalogueColumns, FlagsOfTheColumnsTheViewCarries) {
    struct Case {
        const char* table;
        Flags flags;
    };
    // Names count only whole: C_VERSIONS and C_CREATED are none of them; the user columns set
    // their own flags only.
    for (const Case& c : {Case{"ALLCAT", {1, 1, 1, 1, 1, 1, 1}}, Case{"USERS", {0, 1, 0, 1, 0, 0, 0}},
                          Case{"NONE", {0, 0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.table);
        ASSERT_EQ(query(c.table), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST_P(CatalogueColumns, FailuresLeaveTheFlagsZeroAndNoCursor) {
    // The database refuses the declaration's select; the description meets its descriptor
    // gone, the purge a cursor purged already, as the front end itself answers them.
    struct Case {
        const char* statement;
        int ier;
    };
    for (const Case& c : {Case{"DECLARE CURS3", 410}, Case{"DESCRIBE CURS3", 840}, Case{"PURGE CURS3", 944}}) {
        SCOPED_TRACE(c.statement);
        bool hit = false;
        if (std::string_view(c.statement).starts_with("DECLARE")) {
            qdb::drv::refuse_statements({.match = "SELECT * FROM", .step = qdb::drv::Step::Prepare, .times = 1});
        } else {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(c.statement)) return;
                hit = true;
                EXPECT_EQ(s.starts_with("DESCRIBE") ? pdtest::front::drop_label("SQDA1")
                                                    : pdtest::front::exec("PURGE CURS3;"),
                          0);
            };
        }
        EXPECT_EQ(query("ALLCAT"), 1);
        pdtest::clear_taps();
        if (!hit) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(pair.detail.dbcod, c.ier);
        EXPECT_EQ(flags, (Flags{}));
        // The cursor is gone: the next call declares it again.
        ASSERT_EQ(query("ALLCAT"), 0) << ier;
    }
    // The descriptor cannot be registered: the label table has no room for it.
    {
        ASSERT_EQ(pdtest::front::drop_label("SQDA1"), 0);
        const pdtest::front::FullLabelTable full;
        ASSERT_TRUE(full.full());
        EXPECT_EQ(query("ALLCAT"), 1);
        EXPECT_EQ(ier, 855);
        EXPECT_EQ(flags, (Flags{}));
    }
    ASSERT_EQ(query("ALLCAT"), 0) << ier;
    // A table that does not exist, and a name that would change the statement.
    for (const char* table : {"NOSUCH", "ALLCAT WHERE 1=1", "ALL'CAT"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(query(table), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(flags, (Flags{}));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueColumns,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
