// The catalogue columns of a table's selection view on a real database (SQLite, and PostgreSQL
// beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/binder/binder.h"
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
    for (const char* statement : {"DECLARE CURS3", "DESCRIBE CURS3", "PURGE CURS3"}) {
        SCOPED_TRACE(statement);
        bool hit = false;
        // The layer does not run the declaration or description that fails; a purge that fails
        // is one the layer ran and reported failing.
        const bool runs = std::string_view(statement).starts_with("PURGE");
        pdtest::tap("dbexec").skip_if = [&](std::string_view s) {
            return !runs && !hit && s.starts_with(statement);
        };
        pdtest::tap("dbexec").outcome = [&](std::string_view s, qdb::Dbca* summary, qdb::Dbca* detail) {
            if (hit || !s.starts_with(statement)) return;
            hit = true;
            summary->dbcod = detail->dbcod = 321;
        };
        EXPECT_EQ(query("ALLCAT"), 1);
        pdtest::clear_taps();
        EXPECT_TRUE(hit);
        EXPECT_EQ(ier, 321);
        EXPECT_EQ(pair.detail.dbcod, 321);
        EXPECT_EQ(flags, (Flags{}));
        // The cursor is gone: the next call declares it again.
        ASSERT_EQ(query("ALLCAT"), 0) << ier;
    }
    pdtest::tap("dblabw").outcome = [](std::string_view s, qdb::Dbca* d, qdb::Dbca*) {
        if (s.starts_with("SQDA1")) d->dbcod = 555;
    };
    EXPECT_EQ(query("ALLCAT"), 1);
    pdtest::clear_taps();
    EXPECT_EQ(ier, 555);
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
