// Column descriptions on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): the type and length of each kind of column, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using Describe = int(const char*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t,
                     std::size_t);
const host::Bound<Describe> dmbde3{"PDQRYOBJ", "DMBDE3"};

std::string fixed(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

class ColumnDescription : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT(
            "CREATE TABLE &ENV.KINDS (S SMALLINT, I INTEGER NOT NULL, F FLOAT, C CHAR(20) NOT NULL, "
            "V VARCHAR(32));\n");
    }
    // The call as a caller makes it: blank-padded fields of 8 and 18.
    int describe(const std::string& env, const std::string& table, const std::string& column) {
        const std::string e = fixed(env, 8), t = fixed(table, 18), c = fixed(column, 18);
        type = length = -1;
        return dmbde3(e.data(), t.data(), c.data(), &type, &length, &ier, 8, 18, 18);
    }
    int type = 0, length = 0, ier = 0;
};

TEST_P(ColumnDescription, TypeAndLengthOfEachKind) {
    struct Case {
        const char* column;
        int type;  // without the null bit
        int length;
        bool nullable;
    };
    for (const Case& k : {Case{"S", 500, 2, true}, Case{"I", 496, 4, false}, Case{"F", 480, 8, true},
                          Case{"C", 452, 20, false}, Case{"V", 448, 32, true}}) {
        SCOPED_TRACE(k.column);
        ASSERT_EQ(describe(env_, "KINDS", k.column), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(type & ~1, k.type);
        EXPECT_EQ(type & 1, k.nullable ? 1 : 0);
        EXPECT_EQ(length, k.length);
    }
}

TEST_P(ColumnDescription, WhatCannotBeDescribedGives110AndLeavesNoCursor) {
    struct Case {
        const char* env;  // null: the session's environment
        const char* table;
        const char* column;
    };
    for (const Case& k : {Case{nullptr, "KINDS", "NOSUCH"}, Case{nullptr, "NOSUCH", "S"},
                          Case{"NOENV", "KINDS", "S"}, Case{nullptr, "KINDS", "S FROM X;--"},
                          Case{nullptr, "KINDS;", "S"}, Case{nullptr, "KINDS", ""},
                          Case{nullptr, "KI NDS", "S"}}) {
        SCOPED_TRACE(std::string(k.table) + "/" + k.column);
        EXPECT_EQ(describe(k.env ? k.env : env_, k.table, k.column), 1);
        EXPECT_EQ(ier, 110);
        // The cursor of the failed call is gone: the next description declares it again.
        ASSERT_EQ(describe(env_, "KINDS", "I"), 0) << ier;
        EXPECT_EQ(type, 496);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ColumnDescription,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
