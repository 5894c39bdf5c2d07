// A model write that the query panel described, prepared for the validating writer: its tables,
// counts, values and storage place; a panel with no description or an empty one, sections that
// name other tables and host services that fail; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/panel/panel.h"
#include "pdhostif/pdhostif.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;

// Stores a description of a model write in the panel with describe(), runs GDPWMO on it through
// prepare(), and compares the outputs gathered in a Prepared with the described lines. The fixture
// makes the session's environment current first. The panel's description, the batch owner and the
// armed failures live in the host, not in the fixture, so they carry over from one call to the
// next until they are reset or replaced.
const host::Bound<decltype(gdpwmo)> pwmo{"PDHOSTIF", "GDPWMO"};
const host::Bound<decltype(::gdienv)> make_current{"PDHOSTIF", "GDIENV"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};

// The numbers start at -1, a value no test expects, so an output the call leaves unset shows up.
struct Prepared {
    int result = -1, ier = -1, nbmst = -1, nbobj = -1;
    std::string master, object, place;
    std::vector<std::string> values;
};

class ModelWritePreparation : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.SPARE_MODEL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n");
        // open() can skip or fail the test, but that ends only open() itself; without this return
        // the set-up would go on without a session.
        if (IsSkipped() || HasFatalFailure()) return;
        host::panel::reset();
        // The session's environment is the current one.
        int ier = -1;
        ASSERT_EQ(make_current(env8_.data(), &ier, 8), 0) << ier;
    }
    void TearDown() override {
        host::panel::reset();
        HostSession::TearDown();
    }
    // The panel's description of the write, one line of 80 characters each.
    static void describe(const std::vector<std::string>& lines) {
        std::string records;
        for (const std::string& l : lines) records += pad(l, 80);
        const std::string name = pad(host::panel::list_name(6), 100);
        // The length counts units of eight characters, ten to a line: the seven lines of
        // kDescription give 70 for 560 characters, and no lines give 0.
        const int mode = 0, length = int(lines.size()) * 10;
        char item[100];
        int status = -1, ier = -1;
        ASSERT_EQ(dmqbwr(&mode, name.data(), &length, item, records.data(), &status, &ier, name.size(), sizeof item,
                         records.size()),
                  0)
            << ier;
    }
    static Prepared prepare(const std::string& table, int capacity) {
        Prepared p;
        char master[18], object[18], place[263];
        // One entry of 512 characters more than the capacity, all marked '#'. With capacity 6
        // there are seven, and a value written past the sixth would be read back as one too many.
        // A negative capacity counts as 0.
        std::vector<char> values(std::size_t(std::max(capacity, 0)) * 512 + 512, '#');
        p.result = pwmo(table.data(), &capacity, master, object, &p.nbmst, &p.nbobj, values.data(), place, &p.ier,
                        table.size(), sizeof master, sizeof object, values.size(), sizeof place);
        p.master = host::rtrim({master, 18});
        p.object = host::rtrim({object, 18});
        p.place = host::rtrim({place, 263});
        for (std::size_t i = 0; i < values.size() / 512; ++i) {
            const std::string v(values.data() + i * 512, 512);
            // The first entry still marked ends the list, so a described value must not begin with
            // '#'.
            if (v[0] == '#') break;
            p.values.push_back(std::string(host::rtrim(v)));
        }
        return p;
    }
    // The line beginning with '*' gives no value. The other six give their text after the table
    // name and the number, quotes included: two for PART_LIST, the master table, and four for
    // VELKA_MODEL.
    const std::vector<std::string> kDescription = {"* the write of a model",       "PART_LIST 1 'P-100'",
                                                   "PART_LIST 1 'wheel'",          "VELKA_MODEL 1 'front'",
                                                   "VELKA_MODEL 1 3",              "VELKA_MODEL 1 'DRAWING'",
                                                   "VELKA_MODEL 1 'first version'"};
};

TEST_P(ModelWritePreparation, TheDescribedValuesComeMasterFirst) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int capacity;
        V values;
        const char* place;
    };
    const std::vector<std::string> object_first = {kDescription[3], kDescription[4], kDescription[5],
                                                   kDescription[6], kDescription[1], kDescription[2]};
    const V all = {"'P-100'", "'wheel'", "'front'", "3", "'DRAWING'", "'first version'"};
    for (const Case& c : {Case{"master section first", kDescription, 100, all, "LF00001"},
                          Case{"object section first", object_first, 100, all, "LF00001"},
                          Case{"capacity filled", kDescription, 6, all, "LF00001"},
                          // The call ends once capacity values are out: no storage place.
                          Case{"capacity short", kDescription, 3, {"'P-100'", "'wheel'", "'front'"}, ""},
                          Case{"no capacity", kDescription, 0, {}, ""}}) {
        SCOPED_TRACE(c.what);
        // The panel is not reset between cases: the counts below stay 2 and 4 only if a new
        // description replaces the one before it.
        describe(c.lines);
        const Prepared p = prepare("VELKA_MODEL", c.capacity);
        ASSERT_EQ(p.result, 0) << p.ier;
        EXPECT_EQ(p.ier, 0);
        EXPECT_EQ(p.master, "PART_LIST");
        EXPECT_EQ(p.object, "VELKA_MODEL");
        // The counts cover the whole description, not what fitted: with capacity 3 they are still
        // 2 and 4, though only two master values and one object value come out.
        EXPECT_EQ(p.nbmst, 2);
        EXPECT_EQ(p.nbobj, 4);
        EXPECT_EQ(p.values, c.values);
        EXPECT_EQ(p.place, c.place);
    }
}

TEST_P(ModelWritePreparation, TheStoragePlaceAndTheOwnerOfTheBatch) {
    describe(kDescription);
    // The leading "0 " is not part of the place: the call gives back only "/models/store". Without
    // this variable the place is LF00001, as in the test above.
    const std::string place = "0 /models/store";
    const int global = 2;
    int ier = -1;
    ASSERT_EQ(dmparw(&global, "0 $REPOSITORY", place.data(), &ier, 13, place.size()), 0) << ier;
    Prepared p = prepare("VELKA_MODEL", 100);
    ASSERT_EQ(p.result, 0) << p.ier;
    EXPECT_EQ(p.place, "/models/store");

    // Without an owner of the batch the current environment stays; with one it becomes current.
    host::journal::record(true);
    p = prepare("VELKA_MODEL", 100);
    ASSERT_EQ(p.result, 0) << p.ier;
    EXPECT_EQ(host::journal::count("DMCCEV"), 0);
    const int write = 1;
    int word = 8;
    ASSERT_EQ(dmstok(&write, "C_BATCH%", "%CURRENT_OWNER", &word, env8_.data(), &ier, 8, 14, 8), 0) << ier;
    p = prepare("VELKA_MODEL", 100);
    ASSERT_EQ(p.result, 0) << p.ier;
    EXPECT_GT(host::journal::count("DMCCEV"), 0);
    // An owner that cannot be made current fails the call.
    char unknown[] = "NOSUCH  ";
    ASSERT_EQ(dmstok(&write, "C_BATCH%", "%CURRENT_OWNER", &word, unknown, &ier, 8, 14, 8), 0) << ier;
    p = prepare("VELKA_MODEL", 100);
    EXPECT_EQ(p.result, 1);
    EXPECT_NE(p.ier, 0);
}

TEST_P(ModelWritePreparation, NoDescriptionOrOneOfOtherTables) {
    struct Case {
        const char* what;
        bool stored;
        std::vector<std::string> lines;
        const char* table;
        int ier;
    };
    // Two errors are told apart: 16554 when there is no line to read, 16568 when the lines do not
    // cover both the master table and the object table asked for. SetUp() creates SPARE_MODEL, so
    // its case does not rest on a missing table.
    for (const Case& c :
         {Case{"nothing stored", false, {}, "VELKA_MODEL", 16554}, Case{"an empty description", true, {}, "VELKA_MODEL", 16554},
          Case{"another object table", true, kDescription, "SPARE_MODEL", 16568},
          Case{"no master section", true, {"VELKA_MODEL 1 'front'", "SPARE_MODEL 1 'x'"}, "VELKA_MODEL", 16568},
          Case{"one section only", true, {"VELKA_MODEL 1 'front'"}, "VELKA_MODEL", 16568}}) {
        SCOPED_TRACE(c.what);
        host::panel::reset();
        if (c.stored) describe(c.lines);
        // Called before the preparation so that the pending error tested below comes from this
        // call and not from the case before.
        guerjo();
        const Prepared p = prepare(c.table, 100);
        EXPECT_EQ(p.result, 1);
        EXPECT_EQ(p.ier, c.ier);
        EXPECT_EQ(p.nbmst, 0);
        EXPECT_EQ(p.master, "");
        if (c.ier == 16554) {
            EXPECT_EQ(host::pending_error(), 16554);
        }
    }
}

TEST_P(ModelWritePreparation, FailingHostServicesFailTheCall) {
    // Stored once for all cases: a preparation, failed or not, must leave the description in place
    // for the next one.
    describe(kDescription);
    struct Case {
        const char* routine;
        int nth;
        int ier;
    };
    // The reading of the description takes the first table; the work tables follow.
    for (const Case& c : {Case{"DQFCII", 1, 777}, Case{"DMQBRE", 1, 777}, Case{"ALTES", 2, 16510},
                          Case{"ALTES", 5, 16510}, Case{"DBCMAQ", 1, 777}, Case{"DMBQMS", 1, 777}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        // Makes the nth call of the routine fail with 777. That code comes back unchanged, except
        // for ALTES, whose failure is reported as 16510.
        host::journal::fail(c.routine, 777, c.nth);
        const Prepared p = prepare("VELKA_MODEL", 100);
        host::journal::reset();
        EXPECT_EQ(p.result, 1);
        EXPECT_EQ(p.ier, c.ier);
        // Empty means that the first entry still carries its '#': a failing call hands out no
        // partial list.
        EXPECT_TRUE(p.values.empty());
        // The next preparation is not hindered.
        ASSERT_EQ(prepare("VELKA_MODEL", 100).result, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelWritePreparation,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
