// Column descriptions on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): the type and length of each kind of column, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "pdqryobj/tests/module_areas.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using Describe = int(const char*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t,
                     std::size_t);
// The two entries take the same arguments and differ in the code they report: DMBDE3 gives 110 for
// each refusal tested here, DMBDES the code of the layer below.
const host::Bound<Describe> dmbde3{"PDQRYOBJ", "DMBDE3"};
const host::Bound<Describe> dmbdes{"PDQRYOBJ", "DMBDES"};
// Has no type or length among its arguments: the description is left in a shared area, which the
// tests read through pdqrytest::table_area().
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbdtb{
    "PDQRYOBJ", "DMBDTB"};
const host::Bound<int(const char*, int*, char*, int*, int*, int*, std::size_t, std::size_t)> dmaddt{"PDQRYOBJ",
                                                                                                   "DMADDT"};
using Lookup = int(const int*, const char*, const char*, int*, std::size_t, std::size_t);
const host::Bound<Lookup> dmadte{"PDQRYOBJ", "DMADTE"};
const host::Bound<Lookup> dmadct{"PDQRYOBJ", "DMADCT"};

// The name is taken by its stored length, not up to a terminator.
std::string name_of(const qdb::SqlVar& v) { return std::string(v.name, std::size_t(std::int16_t(v.namelen))); }

// Appending n blanks before the cut makes the result exactly n characters for any input: "KINDS"
// at 8 gains three blanks. A longer text is cut without notice, so a test of an overlong name has
// to use a field wide enough to hold it.
std::string fixedColumnDescription(const std::string& s, std::size_t n) {
    return (s + std::string(n, ' ')).substr(0, n);
}

// The fixture makes one table, KINDS, with a column of each type under test, some NOT NULL so that
// both states of the null bit occur. The same class also serves as TableDescription, so those
// tests get the same table and members.
class ColumnDescription : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT(
            "CREATE TABLE &ENV.KINDS (S SMALLINT, I INTEGER NOT NULL, F FLOAT, C CHAR(20) NOT NULL, "
            "V VARCHAR(32));\n");
    }
    // The refusals leave their error pending for the caller to report: dropped here.
    void TearDown() override {
        guerjo();
        qdbtest::Connected::TearDown();
    }
    // The call as a caller makes it: blank-padded fields of 8 and 18.
    int describe(const std::string& env, const std::string& table, const std::string& column) {
        // The padded copies are named variables because the routine is given bare pointers, which
        // have to stay valid through the call.
        const std::string e = fixedColumnDescription(env, 8), t = fixedColumnDescription(table, 18),
                          c = fixedColumnDescription(column, 18);
        // Type and length are reset so that an earlier answer cannot pass for a new one. ier is
        // not reset: it keeps the last call's code until the routine writes it.
        type = length = -1;
        return dmbde3(e.data(), t.data(), c.data(), &type, &length, &ier, 8, 18, 18);
    }
    int type = 0, length = 0, ier = 0;
};

// The table described through its columns, and names found in lists the caller holds.
using TableDescription = ColumnDescription;

TEST_P(ColumnDescription, TypeAndLengthOfEachKind) {
    struct Case {
        const char* column;
        int type;  // without the null bit
        int length;
        bool nullable;
    };
    // Type codes are even and the lowest bit marks a nullable column: S comes back as 501 and is
    // split into 500 and 1, while I, being NOT NULL, stays 496. The length of V is the declared
    // 32, without a length prefix.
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
    // The cases mix well-formed names that do not exist with texts that are not names at all: one
    // carrying further SQL, one with a semicolon, an empty one and one with a blank inside. All
    // have to end in the same code.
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

TEST_P(ColumnDescription, TheSecondEntryReportsTheLayersCode) {
    const std::string e = fixedColumnDescription(env_, 8), t = fixedColumnDescription("KINDS", 18),
                      c = fixedColumnDescription("NOSUCH", 18),
                      bad = fixedColumnDescription("S;", 18);
    // NOSUCH is a well-formed name, so the refusal comes from below. Its code may differ between
    // databases, and the test asks only that it is neither 0 nor the 110 of the other entry.
    EXPECT_EQ(dmbdes(e.data(), t.data(), c.data(), &type, &length, &ier, 8, 18, 18), 1);
    EXPECT_NE(ier, 0);
    EXPECT_NE(ier, 110);
    // "S;" is not a column name and gets the fixed code 16410 instead of a database code.
    EXPECT_EQ(dmbdes(e.data(), t.data(), bad.data(), &type, &length, &ier, 8, 18, 18), 1);
    EXPECT_EQ(ier, 16410);
    const std::string v = fixedColumnDescription("V", 18);
    ASSERT_EQ(dmbdes(e.data(), t.data(), v.data(), &type, &length, &ier, 8, 18, 18), 0) << ier;
    // V is nullable, so its 448 carries the null bit: 449.
    EXPECT_EQ(type, 449);
    EXPECT_EQ(length, 32);
}

TEST_P(TableDescription, OneColumnInTheFirstEntryTheTableAfterIt) {
    const std::string e = fixedColumnDescription(env_, 8), t = fixedColumnDescription("KINDS", 18);
    // Two columns in turn, so the second call has to replace what the first one put into entry 0.
    for (const char* column : {"F", "S"}) {
        SCOPED_TRACE(column);
        const std::string c = fixedColumnDescription(column, 18);
        ASSERT_EQ(dmbdtb(e.data(), t.data(), c.data(), &ier, 8, 18, 18), 0) << ier;
        const qdb::Sqlda* da = pdqrytest::table_area();
        // The count is 1 although entries beyond the first are still filled, so a reader that goes
        // by sqld sees just the column asked for.
        EXPECT_EQ(da->sqld, 1);
        EXPECT_EQ(name_of(da->var[0]), column);
        EXPECT_EQ(da->var[0].sqltype & ~1, std::string(column) == "F" ? 480 : 500);
        // The further entries keep the description of the whole table.
        EXPECT_EQ(name_of(da->var[1]), "I");
        // Entries 1 and 4 hold the second and the fifth column of KINDS, in the order of its
        // CREATE TABLE.
        EXPECT_EQ(name_of(da->var[4]), "V");
        EXPECT_EQ(da->var[4].sqllen, 32);
    }
    for (const auto& [table, column] : std::vector<std::pair<const char*, const char*>>{
             {"KINDS", "NOSUCH"}, {"NOSUCH", "S"}, {"KINDS", "S FROM X"}, {"KINDS;", "S"}}) {
        SCOPED_TRACE(std::string(table) + "/" + column);
        const std::string tb = fixedColumnDescription(table, 18),
                          c = fixedColumnDescription(column, 18);
        EXPECT_EQ(dmbdtb(e.data(), tb.data(), c.data(), &ier, 8, 18, 18), 1);
        EXPECT_EQ(ier, 110);
        // Nothing stays declared.
        ASSERT_EQ(
            dmbdtb(e.data(), t.data(), fixedColumnDescription("I", 18).data(), &ier, 8, 18, 18), 0)
            << ier;
    }
}

TEST_P(TableDescription, AllColumnsInTheirOrder) {
    // One field holds the qualified name: 8 for the environment, 1 for the point and 18 for the
    // table make 27.
    const std::string q = fixedColumnDescription(env_ + ".KINDS", 27);
    int ncol = -1;
    // Room for 255 names of 18 characters, filled with 'x' so that a write past the last column
    // shows.
    std::string names(18 * 255, 'x');
    std::vector<int> types(255, -1), lengths(255, -1);
    ASSERT_EQ(dmaddt(q.data(), &ncol, names.data(), types.data(), lengths.data(), &ier, 27, 18), 0) << ier;
    ASSERT_EQ(ncol, 5);
    const std::vector<std::string> want = {"S", "I", "F", "C", "V"};
    const std::vector<int> want_types = {500, 496, 480, 452, 448}, want_lengths = {2, 4, 8, 20, 32};
    for (int i = 0; i < 5; ++i) {
        // Names lie end to end without separators: name i starts at i * 18, so C, with i = 3,
        // takes characters 54 to 71.
        EXPECT_EQ(names.substr(std::size_t(i) * 18, 18),
                  fixedColumnDescription(want[std::size_t(i)], 18));
        EXPECT_EQ(types[std::size_t(i)] & ~1, want_types[std::size_t(i)]);
        EXPECT_EQ(lengths[std::size_t(i)], want_lengths[std::size_t(i)]);
    }
    // Character 90 is the first after the fifth name and has to be untouched.
    EXPECT_EQ(names[5 * 18], 'x');
    // A name that is none is refused before it reaches a statement; a table that is not there
    // gives the layer's code; neither leaves the cursor declared.
    for (const std::string& bad :
         {fixedColumnDescription(env_ + ".KINDS;--", 27), fixedColumnDescription("KINDS", 27),
          fixedColumnDescription(env_ + ".NOSUCH", 27)}) {
        SCOPED_TRACE(bad);
        // Set to -1 so that the 0 expected after a refusal must have been written by the call.
        ncol = -1;
        EXPECT_EQ(dmaddt(bad.data(), &ncol, names.data(), types.data(), lengths.data(), &ier, 27, 18), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(ncol, 0);
        ASSERT_EQ(dmaddt(q.data(), &ncol, names.data(), types.data(), lengths.data(), &ier, 27, 18), 0) << ier;
    }
}

TEST_P(TableDescription, AColumnNameLongerThanTheListsIsRefused) {
    // The second column's name has 20 characters, two more than an entry of the name list can
    // take. The first column would fit, which lets the test tell a refusal of the whole table from
    // a list cut short.
    const int n = qdb::drv::run_script("CREATE TABLE &ENV.LONGNAMES (A INTEGER, A_NAME_OF_NINETEEN_C INTEGER);\n", env_, &ca);
    ASSERT_EQ(ca.dbcod, 0) << "statement " << n + 1 << ": " << first_param(ca);
    const std::string q = fixedColumnDescription(env_ + ".LONGNAMES", 27);
    int ncol = -1;
    std::string names(18 * 255, 'x');
    std::vector<int> types(255, -1), lengths(255, -1);
    EXPECT_EQ(dmaddt(q.data(), &ncol, names.data(), types.data(), lengths.data(), &ier, 27, 18), 1);
    EXPECT_EQ(ier, 16410);
    // No partial answer: column A is not counted either.
    EXPECT_EQ(ncol, 0);
    // Reported to the host with the name that does not fit.
    EXPECT_EQ(host::pending_error(), 16410);
    // All 20 characters are reported, not the 18 that would have fitted.
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 20), "A_NAME_OF_NINETEEN_C");
    // The cursor is gone: the next description declares it again.
    const std::string kinds = fixedColumnDescription(env_ + ".KINDS", 27);
    // This succeeds although the error above is still pending; TearDown drops it.
    ASSERT_EQ(dmaddt(kinds.data(), &ncol, names.data(), types.data(), lengths.data(), &ier, 27, 18), 0) << ier;
    EXPECT_EQ(ncol, 5);
}

// A plain TEST, as the lookups work on lists in memory and need no connection.
TEST(NamesInLists, TablesAndColumnsAreFoundByAllTheirCharacters) {
    // Three entries of 27 characters, two with a qualifier and one without; the lookup compares
    // the part after the point, or the whole entry where there is none.
    const std::string tables = fixedColumnDescription("VELKA.PART_LIST", 27) +
                               fixedColumnDescription("MODEL", 27) +
                               fixedColumnDescription("P1.PART", 27);
    struct Case {
        const char* table;
        int n, result, ier;
    };
    // PART is found in the third entry and must not match the start of PART_LIST: with n = 2 the
    // third entry is out of reach and the answer is 30415. A shortened name and a bare qualifier
    // are not found either.
    for (const Case& c : {Case{"PART_LIST", 3, 0, 0}, Case{"MODEL", 3, 0, 0}, Case{"PART", 3, 0, 0},
                          Case{"PART", 2, 1, 30415}, Case{"PART_LIS", 3, 1, 30415}, Case{"VELKA", 3, 1, 30415},
                          Case{"MODEL", 0, 1, 30415}}) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.n));
        int ier = -1;
        EXPECT_EQ(
            dmadte(&c.n, tables.data(), fixedColumnDescription(c.table, 18).data(), &ier, 27, 18),
            c.result);
        EXPECT_EQ(ier, c.ier);
    }
    // A table part longer than a table name cannot be cut to one.
    const std::string long_part = fixedColumnDescription("E.PART_LIST_AND_MORE_X", 27);
    int one = 1, ier = 0;
    EXPECT_EQ(dmadte(&one, long_part.data(),
                     fixedColumnDescription("PART_LIST_AND_MORE", 18).data(), &ier, 27, 18),
              1);
    EXPECT_EQ(ier, 16410);

    const std::string columns =
        fixedColumnDescription("C_NICKNAME", 18) + fixedColumnDescription("S_NAME", 18);
    // The same Case type is used again, its table field now holding a column name. Columns not
    // found give 30412, where tables give 30415; with n = 1 the second entry, S_NAME, is not
    // looked at.
    for (const Case& c : {Case{"S_NAME", 2, 0, 0}, Case{"S_NAM", 2, 1, 30412}, Case{"S_NAME", 1, 1, 30412},
                          Case{"C_NICKNAME", 0, 1, 30412}}) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.n));
        ier = -1;
        EXPECT_EQ(
            dmadct(&c.n, columns.data(), fixedColumnDescription(c.table, 18).data(), &ier, 18, 18),
            c.result);
        EXPECT_EQ(ier, c.ier);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ColumnDescription,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// The alias makes a suite of its own name in GoogleTest, so it needs its own instantiation for its
// tests to run.
INSTANTIATE_TEST_SUITE_P(Backends, TableDescription,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
