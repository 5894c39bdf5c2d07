// Rows inserted, updated and deleted by their identifiers on a real database (SQLite, and
// PostgreSQL beside the private server of scripts/pg), through the environment's view macros:
// values stored as given, texts that would change the statement refused before anything runs,
// and the host's string routines and the statements failing on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;
namespace journal = host::journal;

using pdqtest::ins;
const host::Bound<decltype(dmbupd)> upd{"PDQRYOBJ", "DMBUPD"};
const host::Bound<decltype(dmbdel)> del{"PDQRYOBJ", "DMBDEL"};
const host::Bound<decltype(dmbde2)> de2{"PDQRYOBJ", "DMBDE2"};

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Identifiers with bytes that are not text (a stored text holds no zero byte).
const std::string kObject("\x01\x0A\x1F\x7F\x80\xFE\xFF\x30", 8), kPart("PART0001"), kOther("OTHER001");

class RowStatements : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.ITEMS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME VARCHAR(60), "
             "U_NOTE VARCHAR(60), N_SIZE INTEGER);\n"
             "CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, U_NOTE VARCHAR(60));\n");
    }

    // Columns and values as the caller lays them out: 18 and 512 characters each.
    struct Columns {
        std::string names, values;
        int n = 0;
        Columns(std::initializer_list<std::pair<std::string, std::string>> cv) {
            for (const auto& [c, v] : cv) {
                names += pad(c, 18);
                values += pad(v, 512);
                ++n;
            }
        }
    };
    int insert(const std::string& table, const Columns& c, std::string& coid, std::string& compid,
               const std::string& env = "") {
        ier = -1;
        const int r = ins(pad(env.empty() ? env_ : env, 8).data(), pad(table, 18).data(), &c.n, c.names.data(),
                          c.values.data(), coid.data(), compid.data(), &ier, 8, 18, 18, 512, 8, 8);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    int update(const std::string& table, const Columns& c, const std::string& coid, const std::string& compid) {
        ier = -1;
        const int r = upd(env8_.data(), pad(table, 18).data(), &c.n, c.names.data(), c.values.data(), coid.data(),
                          compid.data(), &ier, 8, 18, 18, 512, 8, 8);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    int remove(const std::string& table, const std::string& coid, const std::string& compid) {
        ier = -1;
        const int r = del(env8_.data(), pad(table, 18).data(), coid.data(), compid.data(), &ier, 8, 18, 8, 8);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    int remove_all(const std::vector<std::string>& tables, const std::string& coid, const std::string& env = "") {
        std::string names;
        for (const std::string& t : tables) names += pad(t, 18);
        const int n = int(tables.size());
        ier = -1;
        const int r = de2(pad(env.empty() ? env_ : env, 8).data(), &n, names.data(), coid.data(), &ier, 8, 18, 8);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    Rows items(const std::string& coid = "") { return rows("ITEMS", {"S_NAME", "U_NOTE"}, 60, coid); }
    // Two rows of the object and one of another, as the starting point of a test.
    void three_rows() {
        for (const auto& [coid, compid, name] : {std::tuple{kObject, std::string("COMP0001"), "'A'"},
                                                 std::tuple{kObject, std::string("COMP0002"), "'B'"},
                                                 std::tuple{kOther, std::string("COMP0003"), "'C'"}}) {
            std::string o = coid, p = compid;
            ASSERT_EQ(insert("ITEMS", {{"S_NAME", name}}, o, p), 0);
        }
    }
    int ier = 0;
};

TEST_P(RowStatements, ARowIsInsertedUpdatedAndDeletedByItsIdentifiers) {
    // A blank component comes back new, the given object stays.
    std::string coid = kObject, compid(8, ' ');
    ASSERT_EQ(insert("ITEMS", {{"S_NAME", "'FIRST'"}, {"U_NOTE", "'N1'"}, {"N_SIZE", "12"}}, coid, compid), 0);
    EXPECT_EQ(coid, kObject);
    EXPECT_NE(compid, std::string(8, ' '));
    // Both blank: two new identifiers. No columns: the identifiers alone.
    std::string other(8, ' '), other_comp(8, ' ');
    ASSERT_EQ(insert("ITEMS", {}, other, other_comp), 0);
    EXPECT_NE(other, std::string(8, ' '));
    EXPECT_NE(other_comp, compid);
    EXPECT_EQ(items(other), (Rows{{other_comp, "<null>", "<null>"}}));
    EXPECT_EQ(items(kObject), (Rows{{compid, "FIRST", "N1"}}));

    ASSERT_EQ(update("ITEMS", {{"S_NAME", "'SECOND'"}, {"U_NOTE", "NULL"}}, kObject, compid), 0);
    EXPECT_EQ(items(kObject), (Rows{{compid, "SECOND", "<null>"}}));
    EXPECT_EQ(items(other), (Rows{{other_comp, "<null>", "<null>"}}));
    // No row of that component: nothing changes, and it is no failure.
    ASSERT_EQ(update("ITEMS", {{"S_NAME", "'THIRD'"}}, kObject, "NOSUCH00"), 0);
    ASSERT_EQ(remove("ITEMS", kObject, "NOSUCH00"), 0);
    EXPECT_EQ(items(kObject), (Rows{{compid, "SECOND", "<null>"}}));

    ASSERT_EQ(remove("ITEMS", kObject, compid), 0);
    EXPECT_TRUE(items(kObject).empty());
    EXPECT_EQ(items(other).size(), 1u);
}

TEST_P(RowStatements, EveryRowOfTheObjectIsDeletedFromEachTable) {
    three_rows();
    std::string coid = kObject, compid = "NOTE0001";
    ASSERT_EQ(insert("NOTES", {{"U_NOTE", "'X'"}}, coid, compid), 0);
    ASSERT_EQ(remove_all({"ITEMS", "NOTES"}, kObject), 0);
    EXPECT_TRUE(items(kObject).empty());
    EXPECT_TRUE(rows("NOTES", {"U_NOTE"}, 60).empty());
    EXPECT_EQ(items(kOther), (Rows{{"COMP0003", "C", "<null>"}}));
    // No tables: nothing is asked, not even the environment.
    EXPECT_EQ(remove_all({}, kOther, "NO;ENV"), 0);
    // The first table's deletes stay when a later one fails.
    EXPECT_NE(remove_all({"ITEMS", "NO_SUCH_TABLE"}, kOther), 0);
    EXPECT_TRUE(items(kOther).empty());
}

TEST_P(RowStatements, ValuesAreStoredAsGivenWithoutChangingTheStatement) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'O''HARA'", "O'HARA"},
        {"'$COID'", "$COID"},
        {"'&$VIEWS_ITEMS'", "&$VIEWS_ITEMS"},
        {"'x''); DELETE FROM ITEMS;--'", "x'); DELETE FROM ITEMS;--"},
        {"''", ""},
    };
    int k = 0;
    for (const auto& [value, stored] : cases) {
        SCOPED_TRACE(value);
        std::string coid = kObject, compid = "COMP000" + std::to_string(++k);
        ASSERT_EQ(insert("ITEMS", {{"S_NAME", value}}, coid, compid), 0);
        ASSERT_EQ(update("ITEMS", {{"U_NOTE", value}}, coid, compid), 0);
        const Rows back = items(kObject);
        ASSERT_EQ(back.size(), std::size_t(k));
        EXPECT_EQ(back.back(), (Row{compid, stored, stored}));
    }
}

TEST_P(RowStatements, TextsThatWouldChangeTheStatementAreRefusedAndNothingRuns) {
    three_rows();
    const Rows before = items();
    struct Case {
        const char* what;
        std::string env, table, column, value;
    };
    const std::vector<Case> cases = {
        {"unpaired quote", "", "ITEMS", "S_NAME", "'O'HARA'"},
        {"statement after the value", "", "ITEMS", "S_NAME", "'A'); DELETE FROM ITEMS;--"},
        {"expression", "", "ITEMS", "S_NAME", "1+1"},
        {"sub-select", "", "ITEMS", "S_NAME", "(SELECT S_NAME FROM ITEMS)"},
        {"column with an assignment", "", "ITEMS", "S_NAME=1,U_NOTE", "'A'"},
        {"table with a terminator", "", "ITEMS;", "S_NAME", "'A'"},
        {"environment not a name", "E;X", "ITEMS", "S_NAME", "'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string coid = kObject, compid = "COMP0009";
        EXPECT_EQ(insert(c.table, {{c.column, c.value}}, coid, compid, c.env), 16410);
        if (c.env.empty()) {
            EXPECT_EQ(update(c.table, {{c.column, c.value}}, kObject, "COMP0001"), 16410);
        }
        EXPECT_EQ(items(), before);
    }
}

// The calls of a routine that a call makes, counted once its views are defined: the last ones are
// the statement's own.
template <class F>
int calls_of(const char* routine, F f) {
    f();
    journal::reset();
    journal::record(true);
    f();
    const int n = journal::count(routine);
    journal::reset();
    return n;
}

TEST_P(RowStatements, FailuresOfTheHostAndOfTheStatementWriteNothing) {
    three_rows();
    const Rows before = items();
    const auto insert_z = [&](const std::string& column) {
        std::string coid = kObject, compid = "COMP0009";
        return insert("ITEMS", {{column, "'Z'"}}, coid, compid);
    };
    // The same insert with nothing to store: the column does not exist.
    const int vf = calls_of("DBC2VF", [&] { insert_z("NO_SUCH_COLUMN"); });
    const int ae = calls_of("DBC2AE", [&] { insert_z("NO_SUCH_COLUMN"); });
    struct Case {
        const char* routine;  // null: the statement fails
        int nth;              // from the end: 0 the last call
        int want;             // 0: the database's code, not 0
    };
    // The insert's own pieces: five converted (opening, column, two identifiers, value) and nine
    // appended.
    for (const Case& c : {Case{"DBC2VF", 4, 91}, Case{"DBC2VF", 0, 92}, Case{"DBC2AE", 8, 93}, Case{"DBC2AE", 0, 94},
                          Case{"CRKTST", -1, 16410}, Case{nullptr, 0, 0}}) {
        SCOPED_TRACE(c.routine ? c.routine + std::to_string(c.nth) : "statement");
        const int abends = host::dmtrace::abends();
        const bool building = c.routine && c.nth >= 0;
        if (building) journal::fail(c.routine, c.want, (std::string(c.routine) == "DBC2VF" ? vf : ae) - c.nth);
        if (!building && c.routine) journal::fail(c.routine, 7);
        const int got = insert_z(c.routine ? "S_NAME" : "NO_SUCH_COLUMN");
        if (c.want) {
            EXPECT_EQ(got, c.want);
        } else {
            EXPECT_NE(got, 0);
            EXPECT_NE(got, 16410);
        }
        // A building step that fails ends through the abnormal-end report.
        EXPECT_EQ(host::dmtrace::abends() - abends, building ? 1 : 0);
        EXPECT_EQ(items(), before);
        journal::reset();
    }
    // The delete and update fail at their own last pieces too.
    const auto remove_one = [&] { return remove("ITEMS", kObject, "COMP0001"); };
    const auto update_one = [&] { return update("ITEMS", {{"S_NAME", "'Z'"}}, kObject, "COMP0001"); };
    const auto remove_object = [&] { return remove_all({"ITEMS"}, kObject); };
    const int del_ae = calls_of("DBC2AE", [&] { remove("ITEMS", kObject, "NOSUCH00"); });
    const int upd_ae = calls_of("DBC2AE", [&] { update("ITEMS", {{"S_NAME", "'Z'"}}, kObject, "NOSUCH00"); });
    const int de2_vf = calls_of("DBC2VF", [&] { remove_all({"ITEMS"}, std::string("NOSUCH00")); });
    journal::fail("DBC2AE", 95, del_ae);
    EXPECT_EQ(remove_one(), 95);
    journal::fail("DBC2AE", 96, upd_ae);
    EXPECT_EQ(update_one(), 96);
    journal::fail("DBC2VF", 97, de2_vf - 1);
    EXPECT_EQ(remove_object(), 97);
    EXPECT_EQ(items(), before);
}

TEST_P(RowStatements, AStatementThatWouldNotFitIsNotRun) {
    three_rows();
    const Rows before = items();
    // Eight values of 510 characters each overflow the 4096 of the text.
    std::string names, values;
    const std::string big = "'" + std::string(508, 'V') + "'";
    for (int i = 0; i < 8; ++i) {
        names += pad("S_NAME", 18);
        values += pad(big, 512);
    }
    const int n = 8;
    std::string coid = kObject, compid = "COMP0009";
    ier = -1;
    EXPECT_EQ(ins(env8_.data(), pad("ITEMS", 18).data(), &n, names.data(), values.data(), coid.data(),
                  compid.data(), &ier, 8, 18, 18, 512, 8, 8),
              1);
    EXPECT_EQ(ier, 7);
    ier = -1;
    EXPECT_EQ(upd(env8_.data(), pad("ITEMS", 18).data(), &n, names.data(), values.data(), kObject.data(),
                  "COMP0001", &ier, 8, 18, 18, 512, 8, 8),
              1);
    EXPECT_EQ(ier, 7);
    EXPECT_EQ(items(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, RowStatements,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
