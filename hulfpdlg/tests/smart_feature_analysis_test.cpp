// The analysis of a free part's solid into the rows of the smart feature panel.
#include "hulfpdlg/tests/features_fixture.h"

namespace hulfpdlg_test {
namespace {

// Builds solids from known primitives, selects an element, runs analyse() and reads the panel
// columns back, where the same row of each column describes one primitive. The order matters: the
// solid and its ship data first, then the selection, then the analysis. The numbers of the new
// primitives collect in the shared primitives vector, which supplies the expected COL_JPRI and has
// to be cleared when a test builds its stores again.
class SmartFeatureAnalysis : public FeaturesFixture {};

TEST_F(SmartFeatureAnalysis, FillsOneRowPerPrimitiveInTheSolidsOrder) {
    // An entry holds the solid type, the smart code, the identifier and whether the primitive is
    // inactive. Type 777 and smart code 42 have no text, so their cells are blank, but the row is
    // still there.
    const int solid = solid_of(plate, {{9, 1, "CUTOUT_OF_THE_DECK_OPENING_7", false},
                                       {33, 0, "THK", true},
                                       {1, 19, "SPLIT", false},
                                       {777, 42, "", false}});
    // The second primitive is left out of the design view, so its row alone shows M.
    host::ship::set_design_view(kModel, plate, {primitives[0], primitives[2], primitives[3]});
    select_solid(solid);
    ASSERT_EQ(analyse(), 0) << reported();
    EXPECT_EQ(integers("COL_JPRI"), primitives);
    // A name is cut at 16 characters: "CUTOUT_OF_THE_DECK_OPENING_7" ends at "CUTOUT_OF_THE_DE".
    EXPECT_EQ(trimmed("COL_PRIM"), (std::vector<std::string>{"CUTOUT_OF_THE_DE", "THK", "SPLIT", ""}));
    EXPECT_EQ(trimmed("COL_SOTY"), (std::vector<std::string>{"CUBOID", "THICKNESS", "PLANAR SPLIT", ""}));
    EXPECT_EQ(trimmed("COL_FLAG"), (std::vector<std::string>{"SMART CUTOUT", "UNKNOWN", "SPECIAL CHAMFER", ""}));
    EXPECT_EQ(texts("COL_ACTI"), (std::vector<std::string>{"A", "I", "A", "A"}));
    EXPECT_EQ(texts("COL_VIEW"), (std::vector<std::string>{"D", "M", "D", "D"}));
    // A fresh analysis has no pending choice, which is the code -1 together with a blank mark.
    EXPECT_EQ(integers("COL_FLNB"), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(trimmed("COL_MODI"), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(texts("SOL_NAME"), std::vector<std::string>{"DECK 2 PLATE 7"});
    EXPECT_EQ(texts("SOL_VIEW"), std::vector<std::string>{"Free Part in Design View"});
    EXPECT_TRUE(host::model::highlighted(*host::model::slot(kModel), solid));
}

TEST_F(SmartFeatureAnalysis, TellsThePartsViewAndMarksEveryPrimitiveDesignWithoutAViewList) {
    struct Case {
        int state;
        const char* text;
    };
    // States 0 and 1 give the same text, and 3 gives one empty value rather than no value.
    for (const Case c : {Case{0, "Free Part in Design View"}, Case{1, "Free Part in Design View"},
                         Case{2, "Free Part in Manufacturing View"}, Case{3, ""}}) {
        SCOPED_TRACE(c.state);
        primitives.clear();
        const int solid = solid_of(member, {{24, 0, "A", false}, {17, 0, "B", false}});
        host::ship::set_revision_count(kModel, member, c.state);
        select_solid(solid);
        ASSERT_EQ(analyse(), 0) << reported();
        EXPECT_EQ(texts("SOL_VIEW"), std::vector<std::string>{c.text});
        // No design view list was set, so the rows show D even where the part's text says
        // manufacturing.
        EXPECT_EQ(texts("COL_VIEW"), (std::vector<std::string>{"D", "D"}));
    }
}

TEST_F(SmartFeatureAnalysis, TakesThePartElementForItsSolid) {
    const int solid = solid_of(plate, {{9, 0, "ONLY", false}});
    // Ties the part to its solid, so that the analysis can get from the selected part to the
    // solid.
    host::ship::set_geometry_word(kModel, plate, solid);
    select_solid(plate);
    ASSERT_EQ(analyse(), 0) << reported();
    // The selection field held the part; the analysis has put the solid in its place.
    EXPECT_EQ(integers("SEL_SOL"), std::vector<int>{solid});
    EXPECT_EQ(integers("COL_JPRI"), primitives);
}

TEST_F(SmartFeatureAnalysis, ANewAnalysisReplacesEveryRow) {
    const int solid = solid_of(plate, {{9, 0, "ONE", false}, {9, 0, "TWO", false}});
    select_solid(solid);
    ASSERT_EQ(analyse(), 0) << reported();
    // A mark set by hand shows whether the second analysis really writes the column anew.
    put_texts("COL_MODI", {"*", " "});
    ASSERT_EQ(analyse(), 0) << reported();
    // Rows added to the old ones would make 4 values here instead of 2.
    for (const char* column : kColumns) EXPECT_EQ(field(column).values.size(), 2u) << column;
    EXPECT_EQ(trimmed("COL_MODI"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(texts("SOL_NAME").size(), 1u);
}

TEST_F(SmartFeatureAnalysis, LeavesThePanelAsItWasWithoutAFreePartOrASolid) {
    const int solid = solid_of(plate, {{9, 0, "ONE", false}});
    // A line is an element of the model that is neither a part nor a solid.
    const int line = [] {
        int e = 0;
        const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0};
        host::model::make_line(*host::model::slot(kModel), p, 1, q, 1, &e);
        return e;
    }();
    // The number 99 belongs to no analysis here, so finding it again proves that the column was
    // not rewritten.
    put_integers("COL_JPRI", {99});
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    // The cases share one set of stores and run in this order: the first needs a panel where
    // nothing has been selected yet.
    for (const Case& c : {Case{"nothing selected", [] {}},
                          Case{"not a free part", [&] {
                                   host::ship::set_free_values(kModel, plate, 0, 0);
                                   select_solid(solid);
                               }},
                          Case{"neither part nor solid", [&] { select_solid(line); }}}) {
        SCOPED_TRACE(c.what);
        c.set();
        ASSERT_EQ(analyse(), 0) << reported();
        EXPECT_EQ(integers("COL_JPRI"), std::vector<int>{99});
        EXPECT_TRUE(field("SOL_NAME").values.empty());
    }
}

// The rows of the member's analysis stand while the plate's is made: a failure leaves them as
// they were, unless it is the host's own write of a column, once the column is cleared.
TEST_F(SmartFeatureAnalysis, AFailingHostCallEndsTheStepReportedAndFreesItsLists) {
    int solid = 0;
    std::map<std::string, std::vector<std::string>> shown;
    std::map<std::string, std::vector<int>> numbers;
    each_call_failing(
        [&] {
            // The set-up starts from empty stores and columns, so it can be repeated for each
            // failing routine without rows from the run before.
            reset_stores();
            primitives.clear();
            for (const char* c : kColumns) field(c).values.clear();
            analysed_panel(member, {{9, 0, "M1", false}, {9, 0, "M2", false}, {9, 0, "M3", false}});
            // Taken after the member's analysis and before the plate is selected: these are the
            // rows that a failure has to leave.
            for (const char* k : kColumns) shown[k] = texts(k), numbers[k] = integers(k);
            solid = solid_of(plate, {{9, 1, "ONE", false}, {33, 0, "TWO", false}});
            // The member's three primitives hold places 0 to 2 of the vector, so place 3 is the
            // plate's first.
            host::ship::set_design_view(kModel, plate, {primitives[3]});
            select_solid(solid);
        },
        [&] { return analyse(); },
        [&](const std::string& routine, int result) {
            EXPECT_EQ(result, 1) << routine;
            EXPECT_EQ(lists(), lists_before_) << routine;
            // A failure in one of these may come once a column is cleared, so the comparison of
            // the rows is skipped; the result and the lists are checked for them too.
            for (const char* r : {"GMORAL", "IBOMI4", "IBOMCH", "GUSINF", "GUSREA", "HMKHLT"})
                if (routine == r) return;
            for (const char* k : kColumns) {
                EXPECT_EQ(texts(k), shown[k]) << routine << " " << k;
                EXPECT_EQ(integers(k), numbers[k]) << routine << " " << k;
            }
        });
}

}  // namespace
}  // namespace hulfpdlg_test
