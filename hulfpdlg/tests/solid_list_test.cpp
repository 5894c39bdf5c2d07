// The list of solids of the conversion panel: picks toggle rows of the four parallel columns,
// only solids the conversion takes are listed, "Select All" and "Deselect All" prepare the pick
// that lists or unlists every solid, and a failing host call leaves the columns as they were.
#include <algorithm>
#include <string>
#include <vector>

#include "host/ship/ship_services.h"
#include "hulfpdlg/tests/conversion_fixture.h"

namespace conversion_test {
namespace {

// Drives the three steps that maintain the list of solids and checks the parallel columns
// COLM_CMP, COLM_JEL, COLM_AEC and COLM_RES together with highlights, the CONVERT button and the
// message. The list step is the one that adds and removes rows, by toggling what is in EQU_SOL.
// The select and deselect steps only prepare EQU_SOL and, for selecting, empty the columns, so
// list() has to follow them before rows change as the user expects. One index in the four columns
// stands for one solid.
class SolidList : public ConversionFixture {
protected:
    int list() {
        const int sel = id("EQU_SOL"), cmp = id("COLM_CMP"), jel = id("COLM_JEL"), aec = id("COLM_AEC"),
                  res = id("COLM_RES");
        return step<Step5>("SHHSLIS")(&sel, &cmp, &jel, &aec, &res);
    }
    int select_all() {
        const int sel = id("EQU_SOL"), cmp = id("COLM_CMP"), jel = id("COLM_JEL"), aec = id("COLM_AEC"),
                  res = id("COLM_RES");
        return step<Step5>("SHHSSOL")(&sel, &cmp, &jel, &aec, &res);
    }
    int deselect_all() {
        // Only the selection and the row column are handed over; zero takes the place of the name,
        // label and result columns.
        const int sel = id("EQU_SOL"), jel = id("COLM_JEL"), none = 0;
        return step<Step5>("SHHDSOL")(&sel, &none, &jel, &none, &none);
    }
    // The control is dereferenced without a check, so the fixture's panel must contain CONVERT.
    bool convert_available() { return dlg::panels().find("CONVERT")->available; }
};

TEST_F(SolidList, PicksToggleRowsOfTheFourColumns) {
    const int a = prism("SOLID A"), b = prism("SOLID B"), c = prism("SOLID C"), d = prism("SOLID D");
    struct Case {
        const char* what;
        std::vector<int> picked;
        std::vector<std::string> names;
    };
    // The cases build on each other and must stay in this order: the rows go from A B to B, then B
    // A C, then A C D. In the last one B is toggled off and D is appended.
    const Case cases[] = {
        {"two new solids", {a, b}, {"SOLID A", "SOLID B"}},
        {"a listed solid again goes", {a}, {"SOLID B"}},
        {"again it comes back at the end", {a, c}, {"SOLID B", "SOLID A", "SOLID C"}},
        {"one off and one on in one pick", {b, d}, {"SOLID A", "SOLID C", "SOLID D"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        pick(k.picked);
        ASSERT_EQ(list(), 0);
        EXPECT_EQ(texts("COLM_CMP"), k.names);
        const std::vector<int> rows = integers("COLM_JEL");
        ASSERT_EQ(rows.size(), k.names.size());
        EXPECT_EQ(texts("COLM_AEC"), std::vector<std::string>(k.names.size(), ""));
        EXPECT_EQ(texts("COLM_RES"), std::vector<std::string>(k.names.size(), ""));
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(highlighted(rows[i]));
        // Together with the loop above this checks that a solid is highlighted exactly while it is
        // listed, so toggling a row off must also clear its highlight.
        for (int e : {a, b, c, d}) {
            if (std::find(rows.begin(), rows.end(), e) == rows.end()) {
                EXPECT_FALSE(highlighted(e));
            }
        }
        EXPECT_TRUE(convert_available());
        EXPECT_EQ(messages().back(), line80("    " + std::to_string(k.names.size()) + " SELECTED PARTS").substr(0, 35));
    }
}

TEST_F(SolidList, OnlySolidsTheConversionTakesAreListed) {
    // A solid that belongs to no part is accepted and gets an empty label.
    const int loose = prism("LOOSE");
    const int plate_solid = prism("PLATE SOLID");
    const int plate = holder("F2BPLATE", plate_solid, "PLATE 7");
    host::ship::set_design_words(kModel, plate, 11, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    const int member_solid = prism("MEMBER SOLID");
    const int member = holder("F8MEMPHY", member_solid, "MEMBER 3");
    host::ship::set_design_words(kModel, member, 11, {2, 0, 0, 0, 0, 0, 0, 0, 0});
    const int user_solid = prism("USER SOLID");
    // No design words are set for this part and its solid is still listed, so that condition does
    // not apply to R6USRPRT as it does to F2BPLATE.
    holder("R6USRPRT", user_solid, "USER 1");
    // A plate without design items, and an object of another class with them, are not taken.
    const int bare_solid = prism("BARE PLATE SOLID");
    holder("F2BPLATE", bare_solid, "BARE");
    const int other_solid = prism("OTHER SOLID");
    const int other = holder("F2STRUCT", other_solid, "OTHER");
    host::ship::set_design_words(kModel, other, 11, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    const int line = rect[0];

    // Three refusals in one pick: a line, a plate without design words, and an F2STRUCT that has
    // them. The step still returns 0 and leaves CONVERT unavailable.
    pick({line, bare_solid, other_solid});
    ASSERT_EQ(list(), 0);
    EXPECT_TRUE(texts("COLM_CMP").empty());
    EXPECT_FALSE(convert_available());
    EXPECT_EQ(messages().back(), line80("    0 SELECTED PARTS").substr(0, 35));

    // Nothing was listed by the first pick, so these four are all added and none is toggled off.
    pick({loose, plate_solid, member_solid, user_solid});
    ASSERT_EQ(list(), 0);
    EXPECT_EQ(texts("COLM_CMP"), (std::vector<std::string>{"LOOSE", "PLATE SOLID", "MEMBER SOLID", "USER SOLID"}));
    EXPECT_EQ(texts("COLM_AEC"), (std::vector<std::string>{"", "PLATE 7", "MEMBER 3", "USER 1"}));
    EXPECT_EQ(integers("COLM_JEL"), (std::vector<int>{loose, plate_solid, member_solid, user_solid}));
    EXPECT_TRUE(convert_available());
}

TEST_F(SolidList, SelectAllListsEverySolidAndDeselectAllUnlistsThem) {
    const int a = prism("SOLID A"), b = prism("SOLID B");
    // A solid of another form is no solid of the selection.
    const int shell = element(17, 1);
    pick({a});
    ASSERT_EQ(list(), 0);
    // Gives the listed row a result, so that the checks below can tell a cleared column from one
    // that was already blank.
    set_text("COLM_RES", "S");

    // The columns have to be emptied here: SOLID A is already listed, and with its row still
    // present the list step would toggle it off and leave only SOLID B.
    ASSERT_EQ(select_all(), 0);
    EXPECT_TRUE(field("COLM_JEL").values.empty());
    EXPECT_TRUE(field("COLM_RES").values.empty());
    EXPECT_EQ(integers("EQU_SOL"), (std::vector<int>{a, b}));
    ASSERT_EQ(list(), 0);
    EXPECT_EQ(texts("COLM_CMP"), (std::vector<std::string>{"SOLID A", "SOLID B"}));
    EXPECT_EQ(texts("COLM_RES"), (std::vector<std::string>{"", ""}));

    // Copies the listed rows into the selection. As every one of them is listed, the next list
    // step toggles them all off.
    ASSERT_EQ(deselect_all(), 0);
    EXPECT_EQ(integers("EQU_SOL"), (std::vector<int>{a, b}));
    // The columns stay until the list step toggles the rows off.
    EXPECT_EQ(integers("COLM_JEL").size(), 2u);
    ASSERT_EQ(list(), 0);
    EXPECT_TRUE(field("COLM_JEL").values.empty());
    EXPECT_FALSE(highlighted(a));
    EXPECT_FALSE(highlighted(b));
    EXPECT_FALSE(convert_available());
    (void)shell;

    // With nothing listed, "Deselect All" only empties the selection.
    pick({a});
    // The pick of SOLID A is replaced by the listed rows, which are none. Otherwise the next list
    // step would add it.
    ASSERT_EQ(deselect_all(), 0);
    EXPECT_TRUE(field("EQU_SOL").values.empty());
}

TEST_F(SolidList, AFailingHostCallLeavesTheColumnsAsTheyWere) {
    const int a = prism("SOLID A"), b = prism("SOLID B"), c = prism("SOLID C");
    // SOLID C sits in a labelled plate, so the new rows differ from the old ones in the label
    // column as well as in the name.
    const int plate = holder("F2BPLATE", c, "PLATE 7");
    host::ship::set_design_words(kModel, plate, 11, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    pick({a, b});
    ASSERT_EQ(list(), 0);
    std::vector<std::vector<dlg::Value>> before;
    for (const char* k : {"COLM_JEL", "COLM_CMP", "COLM_AEC", "COLM_RES"}) before.push_back(field(k).values);
    const std::size_t live = host::live_lists();
    // Turns the element numbers into text so that all four columns fit one type and a whole state
    // can be compared with ==.
    auto columns = [] {
        std::vector<std::vector<std::string>> c;
        for (const char* key : {"COLM_CMP", "COLM_AEC", "COLM_RES"}) c.push_back(texts(key));
        std::vector<std::string> rows;
        for (int e : integers("COLM_JEL")) rows.push_back(std::to_string(e));
        c.push_back(rows);
        return c;
    };
    const auto old_columns = columns();
    std::vector<std::vector<std::string>> new_columns;
    each_call_failing([&](const std::string& routine, int nth) {
        int k = 0;
        // k walks the saved values in the order in which they were stored above; both key lists
        // must stay the same.
        for (const char* key : {"COLM_JEL", "COLM_CMP", "COLM_AEC", "COLM_RES"}) field(key).values = before[k++];
        // From rows A B this pick gives A C, so one run covers both a removal and an addition.
        pick({b, c});
        const int r = list();
        call_made();
        EXPECT_EQ(host::live_lists(), live) << routine << " " << nth;
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(texts("COLM_CMP"), (std::vector<std::string>{"SOLID A", "SOLID C"}));
            EXPECT_EQ(texts("COLM_AEC"), (std::vector<std::string>{"", "PLATE 7"}));
            // The run without a failure supplies the new state. It has to come before any failing
            // run that may already have written its columns.
            new_columns = columns();
            return;
        }
        // Unlike the conversion, this step has to return 1 for each call that fails, even if the
        // new rows are already in place.
        EXPECT_EQ(r, 1) << routine << " " << nth;
        // The columns are the old rows or the new ones, never a half-written mix.
        const auto now = columns();
        EXPECT_TRUE(now == old_columns || now == new_columns) << routine << " " << nth;
    });
}

}  // namespace
}  // namespace conversion_test
