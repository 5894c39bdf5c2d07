// The read variants of the database function panel: arguments out of range refused before any
// work, a function text handed on, and the attributes of a stored object renamed by the panel's
// rename records only when both counts fit the room given.
#include <cstring>
#include <string>
#include <vector>

#include "host/lists/lists.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/stored_objects_fixture.h"

namespace {

using namespace pdhostif_test;

// The signatures come from the header's declarations, so a call with wrong argument types does not
// compile; which entry is called follows from the two names given.
const host::Bound<decltype(gdrena)> rena{"PDHOSTIF", "GDRENA"};
const host::Bound<decltype(gdrft5)> rft5{"PDHOSTIF", "GDRFT5"};

class PanelReads : public StoredObjects {
protected:
    // Googletest runs the constructor before SetUp, so the extra table is already set when the
    // base class's SetUp runs.
    PanelReads() {
        more_schema_ = "CREATE TABLE &ENV.PROJECT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PROJECT CHAR(20));\n";
    }
    void SetUp() override {
        StoredObjects::SetUp();
        // A skip or a fatal assertion inside the base SetUp ends only that function. Without this
        // test the inserts below would still run after it.
        if (IsSkipped() || HasFatalFailure()) return;
        // The object's project row and model row: the environment is its dictionary's, so
        // its master table is the project table.
        host::dmdict::set_master_table(env_, "PROJECT");
        // The project row and the model row share the object id OBJ00001 and differ in their
        // component ids, PRJ00001 and CMP00001, which is how the reads below can be told apart.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PROJECT ($COID, $COMPID, S_PROJECT) VALUES "
                       "('OBJ00001', 'PRJ00001', 'P-1')"),
                  0);
        // The doubled quote is SQL's escape: the value stored, and expected back, is O'HARA.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, C_NICKNAME) VALUES "
                       "('OBJ00001', 'CMP00001', 'O''HARA')"),
                  0);
        // An object type whose components are the two tables.
        int seq = 0;
        for (const std::string t : {"PROJECT", "VELKA_MODEL"}) {
            // Four letters of the table name complete an eight-character id: PROJECT gives
            // COMPPROJ with number 1, VELKA_MODEL gives COMPVELK with number 2. The two rows
            // inserted next must agree on both.
            const std::string c = "COMP" + t.substr(0, 4), n = std::to_string(++seq);
            ASSERT_EQ(exec("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
                           "VALUES ('" + env_ + "', '" + t + "', 'OBJTYPE1', '" + c + "', '" + t + "', NULL, " + n + ")"),
                      0);
            ASSERT_EQ(exec("INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, "
                           "$SEQNO) VALUES ('OBJTYPE1', 'OBJTYPE1', '" + c + "', '" + env_ + "', '" + t +
                           "', 'CO_COMPONENT', NULL, " + n + ")"),
                      0);
        }
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        // The model stands first here, yet the reads expect the project's attribute first. One
        // project attribute and two of the model make three entries in all.
        panel::set_rename_lists(env_, {{"VELKA_MODEL", {"C_NICKNAME", "$COMPID"}}, {"PROJECT", {"$COMPID"}}});
        // The names shown: each rename record names its table, so the model's $COMPID keeps its
        // name.
        records({{"PROJECT", "$COMPID", "PROJ_ID"}, {"VELKA_MODEL", "C_NICKNAME", "NICK"}});
    }

    // The name buffer goes to dqfcii and then, as that call left it, to dqfren, so the order of
    // the two calls matters. Googletest allows ASSERT only in functions returning void, hence no
    // result here.
    static void records(const std::vector<std::vector<std::string>>& rs) {
        char name[100];
        std::memset(name, ' ', sizeof name);
        const int kind = 5, dir = 1, count = int(rs.size());
        int ier = 0;
        ASSERT_EQ(dqfcii(&kind, name, name, &ier, 100, 100), 0);
        std::string recs;
        // Table, attribute and new name take 18 characters each, 54 in all, padded to a record of
        // 80. The two records of SetUp thus make 160 characters without separators.
        for (const auto& r : rs) recs += pad(pad(r[0], 18) + pad(r[1], 18) + pad(r[2], 18), 80);
        ASSERT_EQ(dqfren(&dir, name, &count, const_cast<int*>(&count), recs.data(), &ier, 100, recs.size()), 0);
    }

    // The starting values differ from the answers the tests expect, so an output the routine
    // leaves unset fails the comparison.
    struct Read {
        int r = -1, ier = -1, count1 = -9, count2 = -9;
        std::vector<std::string> names, values;
    };
    // Calls the routine with room for exactly capacity entries and cuts its flat, fixed-width
    // outputs into strings.
    Read read(int capacity, int option) {
        Read a;
        // Values are 512 wide from option 512 on and 256 below: 513 gives 512, 257 gives 256. The
        // cutting below must use the same width as the call.
        const std::size_t width = option >= 512 ? 512 : 256, n = std::size_t(capacity);
        // The # filler shows up in an entry that was not written, where blanks would be trimmed
        // away and look like an empty answer.
        std::string names(n * 18, '#'), values(n * width, '#');
        std::vector<int> types(n), lengths(n), indicators(n);
        a.r = rena(env8_.data(), pad("VELKA_MODEL", 18).data(), "OBJ00001", "CMP00001", &capacity, &option, &a.count1,
                   &a.count2, names.data(), types.data(), lengths.data(), indicators.data(), values.data(), &a.ier, 8,
                   18, 8, 8, 18, width);
        for (std::size_t i = 0; i < n; ++i) {
            a.names.push_back(std::string(host::rtrim(names.substr(i * 18, 18))));
            a.values.push_back(std::string(host::rtrim(values.substr(i * width, width))));
        }
        return a;
    }
};

TEST_P(PanelReads, OptionsOutOfRangeAreRefusedBeforeAnyRead) {
    // All six stand in the list of the error text and are still refused by this entry. The other
    // three listed, 1, 257 and 513, are the ones the next test reads with.
    for (int option : {0, 2, 256, 258, 512, 514}) {
        SCOPED_TRACE(option);
        journal::record(true);
        const Read a = read(4, option);
        EXPECT_EQ(a.r, 1);
        EXPECT_EQ(a.ier, 16552);
        EXPECT_EQ(parameter(80), pad("ARGUMENT OUT OF RANGE (0,1,2,256,257,258,512,513,514)", 80));
        EXPECT_EQ(journal::count("DQFPRO"), 0);
        journal::reset();
        guerjo();
    }
}

TEST_P(PanelReads, EntriesTakeTheNamesOfTheirOwnTablesRenameRecords) {
    for (int option : {1, 257, 513}) {
        SCOPED_TRACE(option);
        // Room for three is exactly the sum of the two counts, 1 and 2, so the renaming still
        // takes place.
        const Read a = read(3, option);
        ASSERT_EQ(a.ier, 0) << parameter(80);
        EXPECT_EQ(a.count1, 1);
        EXPECT_EQ(a.count2, 2);
        // $COMPID comes from both tables. Only the project's becomes PROJ_ID, since no record
        // names the model's.
        EXPECT_EQ(a.names, (std::vector<std::string>{"PROJ_ID", "NICK", "$COMPID"}));
        EXPECT_EQ(a.values, (std::vector<std::string>{"PRJ00001", "O'HARA", "CMP00001"}));
    }
}

TEST_P(PanelReads, CountsPastTheRoomAreGivenWithoutRenaming) {
    journal::record(true);
    // Three entries do not fit a room of two. The call still succeeds and gives the full counts,
    // so a caller can learn the room it needs.
    const Read a = read(2, 1);
    EXPECT_EQ(a.ier, 0);
    EXPECT_EQ(a.count1 + a.count2, 3);
    EXPECT_EQ(journal::count("DQSTRE"), 0);
    EXPECT_EQ(journal::count("DQFCII"), 0);
}

TEST_P(PanelReads, FailingStepsOfTheRenamingAreTheRoutinesFailure) {
    const std::size_t tables = host::host_storage_counts().tables;
    for (const char* step : {"DQFCII", "DQFREN", "DMBQMS", "DQSTRE"}) {
        SCOPED_TRACE(step);
        journal::fail(step, 9701);
        // The room of three matters: with less, the renaming would be left out and its steps not
        // reached. The planted code must arrive unchanged.
        EXPECT_EQ(read(3, 1).ier, 9701);
        journal::reset();
        guerjo();
    }
    EXPECT_EQ(host::host_storage_counts().tables, tables);  // every record table given back
    // Without rename records the names stay as the lists give them.
    panel::reset();
    // Only the lists are set again after the reset, not the records.
    panel::set_rename_lists(env_, {{"VELKA_MODEL", {"C_NICKNAME", "$COMPID"}}, {"PROJECT", {"$COMPID"}}});
    EXPECT_EQ(read(3, 1).names, (std::vector<std::string>{"$COMPID", "C_NICKNAME", "$COMPID"}));
}

TEST_P(PanelReads, AFunctionTextWithANegativeCountIsRefused) {
    const std::string text = pad("*DATABASE   PROD", 80);
    struct Case {
        // The valid case comes last; the check after the loop relies on it.
        int length, count, ier;
    } cases[] = {{-1, 1, 16552}, {80, -1, 16552}, {80, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.count));
        int ier = -1;
        EXPECT_EQ(rft5(text.data(), &c.length, &c.count, &ier, text.size()), c.ier ? 1 : 0);
        EXPECT_EQ(ier, c.ier);
        if (c.ier) {
            EXPECT_EQ(parameter(80), pad("ARGUMENT OUT OF RANGE", 80));
        }
        guerjo();
    }
    // The DATABASE line of the text has become the current database. A missing token reads as
    // (none) and fails the comparison.
    EXPECT_EQ(host::dm::token("C_BATCH%", "%CURRENT_DATABASE").value_or("(none)"), "PROD");
}

// Each test above runs once per dialect, so its expectations have to hold for SQLite and
// PostgreSQL alike.
INSTANTIATE_TEST_SUITE_P(Backends, PanelReads, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
