// A new version of an object with the content rows of its basis version copied, on SQLite and
// PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// These tests call the bound CSBCNV entry against a real VERSION table and its VERSION_CONTENT
// rows, then read both tables back to see what the call left. The fixture stores object A1 with
// version V1 and puts V0 in the session's context as the current version. Each test goes through
// make() or cnv, often rolls back so that just committed work remains, and compares versions() and
// content() with the expected rows. Calls that are refused must leave both tables as they stood.
const host::Bound<decltype(csbcnv)> cnv{"SPACEOPS", "CSBCNV"};

// Every key that make(), content() and versions() use belongs to object A1, so rows of another
// object show up in a result only if the copy mixed objects.
class Versions : public SpaceSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.VERSION_CONTENT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "VERSION_ID CHAR(8), ITEM_TYPE INTEGER, ITEM_COMPID CHAR(8), ITEM_ENV CHAR(8), ITEM_COID CHAR(8), "
             "ITEM_INFO CHAR(8));\n");
        // A skip or a fatal failure inside open() returns from open() alone, so SetUp has to stop
        // here itself before it uses tables that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::reset();
        host::spacereq::set_project(id("PRJ"), env8_);
        // V0 is deliberately not a row of VERSION: a test can then tell an untouched context (V0)
        // from one that a successful call has moved on.
        host::dm::set_partial_assembly(env8_, id("ASSY"), "V0      ");
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION ($COID, $COMPID, IDENTIFIER, DESCRIPTION) VALUES (" +
                       hexs(id("A1")) + ", " + hexs(id("R1")) + ", 'V1', 'basis')"),
                  0);
        // Only C1 and C2 belong to both A1 and V1, so a correct copy of V1 has exactly two rows.
        // C3 differs in version and C4 in object, and either would show a missing condition in the
        // selection. The quote in O'K checks that copied text survives.
        item("A1", "C1", "V1", 1, "M1", "O'K");
        item("A1", "C2", "V1", 1, "M2", "INFO");
        item("A1", "C3", "V7", 1, "M3", "OTHER");
        item("A2", "C4", "V1", 1, "M4", "OTHER");
        commit();
    }
    // The ASSERT inside returns from this helper only; a failed insert marks the test as failed
    // but does not stop its caller at once.
    void item(const std::string& object, const std::string& row, const std::string& version, int type,
              const std::string& model, const std::string& info) {
        std::string quoted;
        // Quotes are doubled for the SQL literal, so O'K is sent as 'O''K' and stored as O'K.
        for (char c : info) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION_CONTENT ($COID, $COMPID, VERSION_ID, ITEM_TYPE, ITEM_COMPID, "
                       "ITEM_ENV, ITEM_COID, ITEM_INFO) VALUES (" +
                       hexs(id(object)) + ", " + hexs(id(row)) + ", '" + version + "', " + std::to_string(type) + ", " +
                       hexs(id(model)) + ", '" + env_ + "', " + hexs(id("P1")) + ", '" + quoted + "')"),
                  0);
    }
    // Pads the texts to the fixed widths 8, 8 and 80 and passes those widths as the trailing
    // lengths. A based_on of 0 asks for a version without content, even when a basis is named. The
    // return value is the call's own code, with the detail in ier.
    int make(int based_on, const std::string& version, const std::string& basis, const std::string& text, int* ier) {
        const std::string v = pad(version, 8), b = pad(basis, 8), d = pad(text, 80);
        return cnv(&based_on, id("A1").data(), v.data(), d.data(), b.data(), pair_, ier, 8, 8, 80, 8);
    }
    // The content of a version of A1: item model and information, in order.
    std::vector<std::string> content(const std::string& version) {
        std::vector<std::string> out;
        // The first element of a row precedes the requested columns, so VERSION_ID is r[1] and
        // ITEM_COMPID is r[2]. The sort makes comparisons independent of the order in which the
        // database returns rows.
        for (const auto& r : rows("VERSION_CONTENT", {"VERSION_ID", "ITEM_COMPID", "ITEM_INFO", "ITEM_ENV"}, 8,
                                  id("A1")))
            if (r[1] == version) out.push_back(r[2] + "/" + r[3] + "/" + r[4]);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::vector<std::string>> versions() {
        return rows("VERSION", {"IDENTIFIER", "BASED_ON_VERSION", "DESCRIPTION"}, 8, id("A1"));
    }
};

TEST_P(Versions, NewVersionWithItsBasisContent) {
    int ier = -1;
    ASSERT_EQ(make(1, "V2", "V1", "it's new", &ier), 0) << ier;
    rbk();  // what the call wrote is committed
    const auto v = versions();
    ASSERT_EQ(v.size(), 2u);
    // The query promises no order between the two rows, so the new one is found by its identifier.
    const auto& made = v[0][1] == "V2" ? v[0] : v[1];
    EXPECT_EQ(made[2], "V1");
    // The description is read again at its full width of 80, as versions() asks for 8 only.
    EXPECT_EQ(rows("VERSION", {"DESCRIPTION"}, 80, id("A1")).size(), 2u);
    bool described = false;
    for (const auto& r : rows("VERSION", {"DESCRIPTION"}, 80, id("A1"))) described |= r[1] == "it's new";
    EXPECT_TRUE(described) << "a quote in the description is stored unchanged";
    const std::string e = env_;
    EXPECT_EQ(content("V2"), (std::vector<std::string>{"M1/O'K/" + e, "M2/INFO/" + e}));
    EXPECT_EQ(content("V1").size(), 2u) << "the basis stays as it was";
    char env[8], assy[8], name[20], current[8];
    host::pad(name, sizeof name);
    ASSERT_EQ(csbrpal(env, assy, name, current, &ier, 8, 8, 20, 8), 0);
    EXPECT_EQ(std::string(current, 8), pad("V2", 8)) << "the new version is the context's current one";
    // A version made from a copied one finds the copied rows as its basis.
    ASSERT_EQ(make(1, "V3", "V2", "", &ier), 0) << ier;
    // V3 can match only if the rows written for V2 carry V2 as their own version identifier, and
    // not that of V1.
    EXPECT_EQ(content("V3"), content("V2"));
}

TEST_P(Versions, BasisMissingOrNotAsked) {
    int ier = 0;
    EXPECT_EQ(make(1, "V3", "V9", "", &ier), 1);
    EXPECT_EQ(ier, 20706);
    guerjo();
    EXPECT_EQ(versions().size(), 1u);
    // V1 has two content rows and is named as the basis, yet the flag 0 must keep them from being
    // copied.
    ASSERT_EQ(make(0, "V4", "V1", "alone", &ier), 0) << ier;
    rbk();
    const auto v = versions();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(content("V4").empty());
    // A basis without content rows gives a version without them.
    ASSERT_EQ(make(1, "V5", "V4", "", &ier), 0) << ier;
    EXPECT_TRUE(content("V5").empty());
    EXPECT_EQ(versions().size(), 3u);
    // Identifiers given shorter than eight are blank-padded: what follows them is not read.
    const std::string held = "V6XXXXXX", basis = "V1YYYYYY", d = pad("", 80);
    int based_on = 1;
    // The lengths 2 cut "V6XXXXXX" to V6 and "V1YYYYYY" to V1. If the call read all eight
    // characters, the basis would not be found.
    ASSERT_EQ(cnv(&based_on, id("A1").data(), held.data(), d.data(), basis.data(), pair_, &ier, 8, 2, 80, 2), 0)
        << ier;
    EXPECT_EQ(content("V6").size(), 2u);
    bool made = false;
    for (const auto& v : versions()) made |= v[1] == "V6" && v[2] == "V1";
    EXPECT_TRUE(made);
}

// The insert names only the optional columns the table has.
TEST_P(Versions, TheInsertNamesOnlyTheOptionalColumnsTheTableHas) {
    // The extra text is spliced into the column list, so the first pass has no C_CREATE column and
    // the second one has it.
    for (const std::string extra : {"", ", C_CREATE TIMESTAMP"}) {
        SCOPED_TRACE(extra);
        qdb::Dbca ca{};
        qdb::drv::run_script("DROP TABLE &ENV.VERSION;\nCREATE TABLE &ENV.VERSION ($COID CHAR(8) NOT NULL, $COMPID "
                             "CHAR(8) NOT NULL, IDENTIFIER CHAR(8), BASED_ON_VERSION CHAR(8), DESCRIPTION VARCHAR(80)" +
                                 extra + ");\n",
                             env_, &ca);
        ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION ($COID, $COMPID, IDENTIFIER, DESCRIPTION) VALUES (" +
                       hexs(id("A1")) + ", " + hexs(id("R1")) + ", 'V1', 'basis')"),
                  0);
        commit();
        int ier = -1;
        ASSERT_EQ(make(1, "V2", "V1", "", &ier), 0) << ier;
        rbk();
        EXPECT_EQ(versions().size(), 2u);
        EXPECT_EQ(content("V2").size(), 2u);
        if (!extra.empty()) {
            for (const auto& r : rows("VERSION", {"IDENTIFIER", "C_CREATE"}, 26, id("A1")))
                if (r[1].starts_with("V2")) {
                    // Where the column exists, the new version must have a creation time in it.
                    EXPECT_NE(r[2], "<null>");
                }
        }
        // VERSION is recreated on each pass but VERSION_CONTENT is not. Without this delete the
        // second pass would find four rows for V2 instead of two.
        ASSERT_EQ(exec("DELETE FROM " + env_ + ".VERSION_CONTENT WHERE VERSION_ID = 'V2'"), 0);
        commit();
    }
}

// A version identifier the object has already is refused, with or without a basis: the content
// is not copied twice.
TEST_P(Versions, AVersionThatStandsIsNotMadeAgain) {
    int ier = -1;
    ASSERT_EQ(make(1, "V2", "V1", "", &ier), 0) << ier;
    // V2 was made by the call above and V1 by the fixture; the pair {1, "V1"} also names a version
    // as its own basis.
    for (const auto& [based_on, version] : {std::pair{1, "V2"}, {0, "V2"}, {1, "V1"}, {0, "V1"}}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(make(based_on, version, "V1", "again", &ier), 1);
        EXPECT_EQ(ier, 101063);
        EXPECT_EQ(host::error_message(host::pending_error()),
                  "Version " + std::string(version) + " of the object stands already");
        guerjo();
    }
    rbk();
    EXPECT_EQ(versions().size(), 2u);
    // A repeated copy would give four rows here.
    EXPECT_EQ(content("V2").size(), 2u);
    EXPECT_EQ(content("V1").size(), 2u);
}

// A basis row with an empty column, or an item type its field cannot hold, cannot be copied: the
// call fails before it writes anything or changes the context's current version.
TEST_P(Versions, ABasisRowThatCannotBeCopiedLeavesNoVersion) {
    struct Case {
        const char* column;
        const char* value;
        int ier;
    };
    // The values go into the UPDATE unquoted, so NULL and numbers both work. 12345 and -1000 each
    // take five characters as text, one for too many digits and one because of its sign.
    for (const Case& c : {Case{"ITEM_INFO", "NULL", 101064}, Case{"ITEM_TYPE", "NULL", 101064},
                          Case{"ITEM_ENV", "NULL", 101064}, Case{"ITEM_TYPE", "12345", 16410},
                          Case{"ITEM_TYPE", "-1000", 16410}}) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value);
        ASSERT_EQ(exec("UPDATE " + env_ + ".VERSION_CONTENT SET " + c.column + " = " + c.value +
                       " WHERE $COMPID = " + hexs(id("C2"))),
                  0);
        // The damaged row is committed first, so a rollback within the call cannot restore the
        // good one.
        commit();
        int ier = -1;
        EXPECT_EQ(make(1, "V3", "V1", "", &ier), 1);
        EXPECT_EQ(ier, c.ier);
        if (c.ier == 101064) {
            EXPECT_EQ(host::error_message(host::pending_error()),
                      "Column " + std::string(c.column) +
                          " of a content row of the basis version is empty: the version is not made");
        }
        guerjo();
        // Nothing is pending: what the caller's transaction would keep is what stood before.
        EXPECT_EQ(versions().size(), 1u);
        EXPECT_TRUE(content("V3").empty());
        commit();
        EXPECT_EQ(versions().size(), 1u);
        char env[8], assy[8], name[20], current[8];
        host::pad(name, sizeof name);
        ASSERT_EQ(csbrpal(env, assy, name, current, &ier, 8, 8, 20, 8), 0);
        EXPECT_EQ(std::string(current, 8), pad("V0", 8));
        // C2 is replaced as a whole, so the next case starts with a row damaged in its own column
        // only.
        ASSERT_EQ(exec("DELETE FROM " + env_ + ".VERSION_CONTENT WHERE $COMPID = " + hexs(id("C2"))), 0);
        item("A1", "C2", "V1", 1, "M2", "INFO");
        commit();
    }
}

// Each test runs once per database, with the dialect as the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Backends, Versions, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
