// Columns of a panel list written back into an object's attribute table.
#include <string>
#include <vector>

#include "pipspc/tests/project_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Drives ptbsat and ptbsar, which take the lines of one panel list column into the caller's array
// and write them into a column of an object's attribute table. The fixture gives the object a
// two-row table and the panel a two-column list; a test then sets the list lines, makes the call
// and reads the table back through the host. The journal is shared state that records host calls
// or makes one fail, so it is reset before it is used again.
class AttributeColumns : public ProjectFixture {
  protected:
    // The base set-up has to run first, because make and table work on the project it prepares.
    // The two columns start with two rows, the count against which the tests' line counts are
    // measured.
    void SetUp() override {
        ProjectFixture::SetUp();
        object_ = make("PSPEC", "EDITED");
        table(object_, "PRJDATA ", {texts("NAME", {"A", "B"}), reals("LEN", {1.0, 2.0})});
        host::piping::make_panel_list(20, 1, 2);
    }
    // Needs an object that already holds the table. A column that is absent comes back as an empty
    // vector, just like one that was emptied.
    std::vector<host::objects::Value> column(const char* name) {
        for (const auto& c : *host::objects::table(kDocument, object_, "PRJDATA"))
            if (c.name == name) return c.values;
        return {};
    }
    Lines names() {
        Lines out;
        for (const auto& v : column("NAME")) out.push_back(std::get<std::string>(v));
        return out;
    }
    // The array gets one spare element in front, filled with '#', because first is 1: with 2 lines
    // it holds 3 elements of 16 characters, and the lines belong at offsets 16 and 32. The closing
    // 8, 8, 16 are the lengths of the two names and of one array element.
    int write_texts(int mode, int lines, std::vector<char>* array, int* ier) {
        const int first = 1, panel = 20, list = 1, list_column = 1;
        array->assign(std::size_t(first + lines) * 16, '#');
        return ptbsat(&mode, &object_, "PRJDATA ", "NAME    ", &lines, array->data(), &first, &panel, &list,
                      &list_column, ier, 8, 8, 16);
    }
    int object_ = 0;
};

TEST_F(AttributeColumns, TextColumnIsAddedReplacedOrRewrittenByTheRowCount) {
    struct Case {
        int mode;
        Lines list;
        Lines want;
        bool deleted;  // the column was emptied before it was written
    };
    // Mode 1 appends, so A, B plus C gives three rows. Mode 2 replaces: two lines over two rows
    // are rewritten in place, while three lines over two rows make the column be emptied and then
    // filled again.
    const Case cases[] = {
        {1, {"C"}, {"A", "B", "C"}, false},
        {2, {"X", "Y"}, {"X", "Y"}, false},
        {2, {"X", "Y", "Z"}, {"X", "Y", "Z"}, true},
    };
    for (const Case& c : cases) {
        // Put back for each case, since the previous one changed the row count that decides
        // between rewriting and emptying.
        table(object_, "PRJDATA ", {texts("NAME", {"A", "B"}), reals("LEN", {1.0, 2.0})});
        host::piping::set_list_lines(20, 1, {c.list});
        // Reset comes after the table is set up and just before recording, so the calls searched
        // below belong to this write.
        host::journal::reset();
        host::journal::record(true);
        std::vector<char> array;
        int ier = -1;
        EXPECT_EQ(write_texts(c.mode, int(c.list.size()), &array, &ier), 0);
        EXPECT_EQ(names(), c.want);
        bool deleted = false;
        // GTBDAE is the host call that empties the column; seeing it in the journal tells the two
        // ways of replacing apart, which the final contents alone could not.
        for (const auto& call : host::journal::calls()) deleted |= call.routine == "GTBDAE";
        EXPECT_EQ(deleted, c.deleted) << c.mode << " " << c.list.size();
        // The lines read stay in the caller's array, after its first element.
        EXPECT_EQ(std::string(array.data() + 16, 16), host::Fixed<16>(c.list[0]).raw());
        EXPECT_EQ(std::string(array.data(), 16), std::string(16, '#'));
    }
}

TEST_F(AttributeColumns, RealColumnWithANegativeModeOnlyAdds) {
    host::piping::set_list_lines(20, 1, {{"n"}, {"3.5"}});
    const int mode = -1, lines = 1, first = 0, panel = 20, list = 1, list_column = 2;
    double reals[1] = {0};
    int ier = -1;
    EXPECT_EQ(ptbsar(&mode, &object_, "PRJDATA ", "LEN     ", &lines, reals, &first, &panel, &list, &list_column,
                     &ier, 8, 8),
              0);
    EXPECT_DOUBLE_EQ(reals[0], 3.5);
    const auto len = column("LEN");
    // The two rows 1.0 and 2.0 stay and 3.5 becomes the third, so mode -1 adds just as mode 1
    // does.
    ASSERT_EQ(len.size(), 3u);
    EXPECT_DOUBLE_EQ(std::get<double>(len[2]), 3.5);
}

// Attribute and column names passed shorter than eight characters count by their length.
TEST_F(AttributeColumns, ShortNamesCountByTheirLength) {
    host::piping::set_list_lines(20, 1, {{"C"}});
    const int mode = 1, lines = 1, first = 0, panel = 20, list = 1, list_column = 1;
    // The '#' lies beyond the lengths 7 and 4 passed below. If a name were read to its full eight
    // characters, neither the attribute nor the column would be found.
    const std::string attribute = "PRJDATA#", column = "NAME####";
    char texts[16];
    int ier = -1;
    EXPECT_EQ(ptbsat(&mode, &object_, attribute.data(), column.data(), &lines, texts, &first, &panel, &list,
                     &list_column, &ier, 7, 4, sizeof texts),
              0)
        << ier;
    EXPECT_EQ(names(), (Lines{"A", "B", "C"}));
}

// An object whose table does not hold the column yet gets the lines at the column's own width.
TEST_F(AttributeColumns, ColumnNotYetHeldIsWrittenAtItsOwnWidth) {
    // No table is set for this object, so there are no existing values from which a width could be
    // taken.
    const int fresh = make("PSPEC", "FRESH");
    host::piping::set_list_lines(20, 1, {{"X", "Y"}});
    const int mode = 1, lines = 2, first = 0, panel = 20, list = 1, list_column = 1;
    char texts[2 * 16];
    int ier = -1;
    EXPECT_EQ(ptbsat(&mode, &fresh, "PRJDATA ", "NAME    ", &lines, texts, &first, &panel, &list, &list_column,
                     &ier, 8, 8, 16),
              0)
        << ier;
    Lines got;
    const auto* t = host::objects::table(kDocument, fresh, "PRJDATA");
    ASSERT_NE(t, nullptr);
    for (const auto& c : *t)
        if (c.name == "NAME")
            for (const auto& v : c.values) got.push_back(std::get<std::string>(v));
    EXPECT_EQ(got, (Lines{"X", "Y"}));
}

TEST_F(AttributeColumns, AFailureLeavesWhatWasWrittenAndTheHostsCode) {
    host::piping::set_list_lines(20, 1, {{"X", "Y", "Z"}});
    // The order matters: GTBAAE comes last, so the check after the loop sees the column as it
    // stands when emptying succeeded and adding failed.
    for (const char* routine : {"PU9CLG1", "GJ0ANJ", "GTBDAE", "GTBAAE"}) {
        // Restores two rows, so that three lines again take the path that empties and adds,
        // whatever the previous failure left behind.
        table(object_, "PRJDATA ", {texts("NAME", {"A", "B"}), reals("LEN", {1.0, 2.0})});
        host::journal::reset();
        host::journal::fail(routine, 4711);
        std::vector<char> array;
        int ier = 0;
        EXPECT_EQ(write_texts(2, 3, &array, &ier), 1) << routine;
        EXPECT_EQ(ier, 4711);
    }
    // The column was emptied before the add failed: what was deleted stays deleted.
    EXPECT_TRUE(names().empty());
    int ier = 0;
    std::vector<char> array;
    // Clears the planned failure; otherwise the next call could report 4711 instead of the host's
    // own code for an unknown column.
    host::journal::reset();
    const int mode = 1, lines = 1, first = 0, panel = 20, list = 1, list_column = 1;
    array.assign(16, ' ');
    EXPECT_EQ(ptbsat(&mode, &object_, "PRJDATA ", "NOSUCH  ", &lines, array.data(), &first, &panel, &list,
                     &list_column, &ier, 8, 8, 16),
              1);
    EXPECT_EQ(ier, host::objects::err::kNoSuchAttribute);
}

// A negative line count reads nothing and is refused by the host, with the table left whole.
TEST_F(AttributeColumns, NegativeLineCountIsRefused) {
    const int panel = 20, list = 1, first = 0;
    for (int mode : {1, 2}) {
        const int lines = -1, list_column = 2;
        double reals[1] = {0};
        int ier = 0;
        EXPECT_EQ(ptbsar(&mode, &object_, "PRJDATA ", "LEN     ", &lines, reals, &first, &panel, &list,
                         &list_column, &ier, 8, 8),
                  1)
            << mode;
        EXPECT_NE(ier, 0);
        char texts[16];
        ier = 0;
        // The variable list is passed twice: its value 1 serves both as the list number and as the
        // list column.
        EXPECT_EQ(ptbsat(&mode, &object_, "PRJDATA ", "NAME    ", &lines, texts, &first, &panel, &list, &list,
                         &ier, 8, 8, sizeof texts),
                  1)
            << mode;
        EXPECT_NE(ier, 0);
    }
    EXPECT_EQ(names(), (Lines{"A", "B"}));
}

}  // namespace
