// The row of a stored object deleted by its identifiers, a model first taken out of its assembly,
// and the test whether a row is there, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmtrace/dmtrace.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/areas.h"

namespace {

using pdqtest::pad;

// Deletes rows by their two identifiers through dob and asks through ese whether a row is there,
// then reads the tables back to see what remains. SetUp gives each row a number of its own, so a
// list of the numbers left names the missing row. The tests reach the handles through erase and
// exists, which pad the names and leave the code in the fixture's ier. Failures come from the host
// journal or the driver's refusals, and both must be lifted again before the next call.
const host::Bound<decltype(dmgdob)> dob{"PDQRYOBJ", "DMGDOB"};
const host::Bound<decltype(dmgese)> ese{"PDQRYOBJ", "DMGESE"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};

class ObjectDeletion : public pdqtest::HostSession {
protected:
    // The loops fix the numbers the tests rely on: VELKA_MODEL holds 1 to 4, OBJS 5 to 8 and the
    // single box 9. Within a table OBJECT01 comes before OBJECT02 and COMP0001 before COMP0002, so
    // OBJECT02 with COMP0001 is 3 in VELKA_MODEL and 7 in OBJS.
    void SetUp() override {
        qdb::drv::refuse_none();
        std::string schema;
        for (const char* table : {"OBJS", "OBJS_ELSEWHERE"})
            schema += std::string("CREATE TABLE &ENV.") + table +
                      " ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, K INTEGER);\n";
        open(schema);
        // A skip or fatal failure inside open returns from open alone, so it has to be asked for
        // here before the tables are used.
        if (IsSkipped() || HasFatalFailure()) return;
        int k = 0;
        for (const char* table : {"VELKA_MODEL", "OBJS"})
            for (const char* coid : {"OBJECT01", "OBJECT02"})
                for (const char* compid : {"COMP0001", "COMP0002"}) insert(table, coid, compid, ++k);
        insert("BOUNDING_BOX", "OBJECT01", "CSB ENC ", ++k);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        qdb::drv::refuse_none();
        HostSession::TearDown();
    }
    // The number is written as a quoted literal for each table, because the column it goes into
    // differs by table.
    void insert(const std::string& table, const std::string& coid, const std::string& compid, int k) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + "." + table + " ($COID, $COMPID, " + column(table) + ") VALUES ('" +
                       coid + "', '" + compid + "', '" + std::to_string(k) + "')"),
                  0);
    }
    int erase(const std::string& table, const std::string& coid, const std::string& compid,
              const std::string& env = "") {
        // Starting from -1, a call that never sets its code shows up as neither success nor an
        // expected failure.
        ier = -1;
        // Just the environment and table are padded here. The identifiers go in as they are with a
        // stated length of 8, so callers must pass exactly eight characters, as in "CSB ENC ".
        const std::string e = env.empty() ? env8_ : pad(env, 8), t = pad(table, 18);
        const int r = dob(e.data(), t.data(), coid.data(), compid.data(), pair_, &ier, 8, 18, 8, 8);
        // The result and the code must agree: zero with zero, nonzero with nonzero.
        EXPECT_EQ(r != 0, ier != 0);
        return r;
    }
    int exists(const std::string& table, const std::string& coid, const std::string& compid,
               const std::string& env = "") {
        ier = -1;
        const std::string e = env.empty() ? env8_ : pad(env, 8), t = pad(table, 18);
        // The identifiers come first here and the environment and table last, the reverse of the
        // deletion's order, and the trailing lengths follow suit.
        return ese(coid.data(), compid.data(), e.data(), t.data(), &ier, 8, 8, 8, 18);
    }
    // The column that tells the fixture's rows apart.
    static std::string column(const std::string& table) {
        return table == "VELKA_MODEL" ? "C_VERSION" : table == "BOUNDING_BOX" ? "TYPE" : "K";
    }
    // The K of every row left in a table, in order of $COMPID within $COID.
    std::vector<std::string> left(const std::string& table) {
        std::vector<std::string> out;
        for (const char* coid : {"OBJECT01", "OBJECT02"})
            for (const auto& row : rows(table, {column(table)}, 11, coid)) out.push_back(row[1]);
        return out;
    }
    using Ks = std::vector<std::string>;
    // Code of the latest erase or exists; the next call overwrites it, so it is read straight
    // after the call.
    int ier = -1;
};

// Deleting OBJECT01 with COMP0002 takes number 2 out of VELKA_MODEL and leaves 1, 3 and 4.
TEST_P(ObjectDeletion, TheNamedRowGoesAndEveryOtherStays) {
    struct Case {
        const char* table;
        const char* coid;
        const char* compid;
        Ks left;
    };
    for (const Case& c : {Case{"VELKA_MODEL", "OBJECT01", "COMP0002", {"1", "3", "4"}},
                          Case{"OBJS", "OBJECT02", "COMP0001", {"5", "6", "8"}},
                          // The box's row is tested under its own identifier and deleted under the caller's.
                          Case{"BOUNDING_BOX", "OBJECT01", "CSB ENC ", {}}}) {
        SCOPED_TRACE(c.table);
        ASSERT_EQ(erase(c.table, c.coid, c.compid), 0) << ier;
        EXPECT_EQ(left(c.table), c.left);
    }
    // Read again at the end, to show that the later deletions did not touch the tables handled
    // earlier.
    EXPECT_EQ(left("VELKA_MODEL"), (Ks{"1", "3", "4"}));
    EXPECT_EQ(left("OBJS"), (Ks{"5", "6", "8"}));
}

TEST_P(ObjectDeletion, AModelLeavesItsAssemblyFirst) {
    host::dm::add_to_assembly(env8_, "OBJECT01", "COMP0001", "MODEL", "ASM1", "REV1", true);
    // The second member of the same assembly is the control: it must still be there when the first
    // has gone.
    host::dm::add_to_assembly(env8_, "OBJECT01", "COMP0002", "MODEL", "ASM1", "REV1", false);
    ASSERT_EQ(erase("VELKA_MODEL", "OBJECT01", "COMP0001"), 0) << ier;
    const host::dm::AssemblyMember gone = host::dm::assembly_member("ASM1", "REV1", "COMP0001");
    EXPECT_FALSE(gone.member);
    EXPECT_FALSE(gone.volumes);
    EXPECT_TRUE(host::dm::assembly_member("ASM1", "REV1", "COMP0002").member);
    EXPECT_EQ(left("VELKA_MODEL"), (Ks{"2", "3", "4"}));

    // Another table's row leaves the assemblies alone.
    host::journal::record(true);
    ASSERT_EQ(erase("OBJS", "OBJECT01", "COMP0002"), 0) << ier;
    EXPECT_EQ(host::journal::count("GDGTP1"), 0);
    EXPECT_TRUE(host::dm::assembly_member("ASM1", "REV1", "COMP0002").member);
}

TEST_P(ObjectDeletion, AssemblyServicesThatFailDoNotStopTheDeletion) {
    // A model of no assembly (430, then 440 twice) and each service failing in turn.
    for (const char* routine : {"", "GDGTP1", "GDADEL", "GDVDEL"}) {
        SCOPED_TRACE(routine);
        // The empty name of the first round sets no failure, so that round runs with the services
        // as they are.
        if (*routine) host::journal::fail(routine, 777);
        ASSERT_EQ(erase("VELKA_MODEL", "OBJECT02", "COMP0001"), 0) << ier;
        EXPECT_EQ(left("VELKA_MODEL"), (Ks{"1", "2", "4"}));
        // Puts row 3 back, so that each round starts from the same four rows.
        insert("VELKA_MODEL", "OBJECT02", "COMP0001", 3);
        host::journal::reset();
    }
}

TEST_P(ObjectDeletion, ARowNotDeletedIsToldApart) {
    struct Case {
        const char* what;
        const char* table;
        const char* coid;
        const char* compid;
        int ier;
    };
    // Deletes reach another table than the select view shows.
    const std::string view = "0 " + env_ + ".OBJS_ELSEWHERE";
    const int global = 2;
    int e = 0;
    // Points the delete view of OBJS at OBJS_ELSEWHERE, which has no rows, while the select view
    // still shows OBJS. The existence test then passes and the delete finds nothing.
    ASSERT_EQ(dmparw(&global, "0 $VIEWD_OBJS", view.data(), &e, 13, view.size()), 0) << e;
    // 16278 means the existence test found no row, 16292 that it found one but the delete removed
    // none. The box OBJECT01 with COMP0001 gives 16292, since the test finds the "CSB ENC " row
    // and the delete looks for COMP0001.
    for (const Case& c : {Case{"not there", "VELKA_MODEL", "OBJECT09", "COMP0001", 16278},
                          Case{"there but out of the delete view's reach", "OBJS", "OBJECT01", "COMP0001", 16292},
                          Case{"a box of no row under the caller's identifier", "BOUNDING_BOX", "OBJECT01", "COMP0001",
                               16292},
                          Case{"no box at all", "BOUNDING_BOX", "OBJECT02", "CSB ENC ", 16278}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(erase(c.table, c.coid, c.compid), 1);
        EXPECT_EQ(ier, c.ier);
    }
    EXPECT_EQ(left("VELKA_MODEL"), (Ks{"1", "2", "3", "4"}));
    EXPECT_EQ(left("OBJS"), (Ks{"5", "6", "7", "8"}));
    EXPECT_EQ(left("BOUNDING_BOX"), (Ks{"9"}));
}

TEST_P(ObjectDeletion, FailuresDeleteNothing) {
    // Names refused by the text test: its code, reported as an abnormal end.
    for (auto [env, table] : {std::pair{std::string("E;"), std::string("OBJS")}, {"", "OBJS X"}, {"", "OBJS;--"}}) {
        SCOPED_TRACE(env + "/" + table);
        // The count runs on from round to round, so it is taken anew before each call.
        const int abends = host::dmtrace::abends();
        EXPECT_EQ(erase(table, "OBJECT01", "COMP0001", env), 1);
        EXPECT_EQ(ier, 3);
        EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    }
    for (const char* routine : {"DMOWTB", "CRKTST"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 777);
        EXPECT_EQ(erase("OBJS", "OBJECT01", "COMP0001"), 1);
        // The deletion hands on the code of the failing routine unchanged.
        EXPECT_EQ(ier, 777);
        host::journal::reset();
    }
    // The database refuses the delete: the front end's code for it, and the row stays.
    qdb::drv::Refusal r;
    r.match = "DELETE FROM";
    r.times = 1;
    qdb::drv::refuse_statements(r);
    EXPECT_EQ(erase("OBJS", "OBJECT01", "COMP0001"), 1);
    // The refusal is lifted before the rows are read back; the 1 stands for the one delete that
    // was to be refused.
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
    EXPECT_EQ(ier, 410);
    EXPECT_EQ(left("OBJS"), (Ks{"5", "6", "7", "8"}));
}

TEST_P(ObjectDeletion, ExistenceInTheSelectView) {
    // Zero means that the row is there. A missing row and a failed test both give 1, and only the
    // code tells them apart: 16278 against 16410.
    EXPECT_EQ(exists("OBJS", "OBJECT02", "COMP0002"), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(exists("OBJS", "OBJECT02", "COMP0003"), 1);
    EXPECT_EQ(ier, 16278);
    EXPECT_EQ(exists("OBJS X", "OBJECT02", "COMP0002"), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(exists("OBJS", "OBJECT02", "COMP0002", "E'--"), 1);
    EXPECT_EQ(ier, 16410);
    // Unlike the deletion, which reports this routine's own code, the existence test replaces the
    // 55 by 16410.
    host::journal::fail("CRKTST", 55);
    EXPECT_EQ(exists("OBJS", "OBJECT02", "COMP0002"), 1);
    EXPECT_EQ(ier, 16410);
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectDeletion,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
