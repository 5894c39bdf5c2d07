// Steps between panels: the callout operation or mode chosen, why a view is not deleted, the
// current view's drafting records handed to the dialogue and ended again, the cut options offered
// for a section, and the frame's display choices.
#include <string>

#include "host/drafting/record_tables.h"
#include "host/drafting/view_records.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step1 = int (*)(const int*);
namespace hd = host::dialogue;

// The two models differ in the second plane and view alone, so a different outcome between them
// comes from the number of views.
const char* const kModelTextTwoViews =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n";
const char* const kModelTextOneView =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n";

// Fixture whose starting state can be built again inside a test, once for each case or failed
// call.
class PanelChoiceSteps : public viewtest::ViewTest {
protected:
    // Restarts the dialogue on the given model. With name_panel false PANEL21 does not exist at
    // all, which is not the same as being hidden.
    void begin(const char* model, bool name_panel = true) {
        start(model,
              {"DEL_KO", "ALOC_DRE", "NIVEAUX0", "C0M_LAEC", "VAR_VIEW", "VAR_DRXE", "PMODE_M0", "PMODE_C0",
               "PMOVC_C0", "PGRAP_C0", "PLANE1", "FVISU_M0", "FNVIS_M0"},
              {"SWI1_CUT", "C0M_VCRE"});
        // A test may call this several times; messages of the previous case would otherwise
        // satisfy or spoil the checks of the next.
        messages_.clear();
        hd::panels().create("", "PANEL", "PANEL14 ");
        if (name_panel) {
            hd::panels().create("", "PANEL", "PANEL21 ");
            // Shown at the start, so that a step hiding it makes a difference that can be seen.
            hd::panels().find("PANEL21 ")->visible = true;
        }
        for (const char* choice : {"FVISU_C0", "FNVIS_C0"}) hd::panels().create("", "FIELD", choice);
        for (const char* option : {"SWI1_CUT", "DROI_SWI", "ALIG_SWI"}) {
            hd::panels().create("PANEL14 ", "FIELD", option);
            // Unavailable at the start, so that availability found later was given by the step.
            hd::panels().find(option)->available = false;
        }
    }
    void SetUp() override { begin(kModelTextTwoViews); }
    static Step1 step(const char* name) {
        Step1 s = viewtest::step_address<Step1>(name);
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    // Looks for a part of a message. A number followed by a blank, as in "Error 21175 ", matches
    // that number alone, while "Error 2118" matches the whole range 21180 to 21189.
    bool shown(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PanelChoiceSteps, TheDeletionMessageSaysWhyTheViewStays) {
    struct Case {
        const char* model;
        bool listed;
        const char* error;
    };
    // A value in DEL_KO decides first and gives 21175 for either model. Without it the number of
    // views decides: 21174 when there is one view, 21189 when there are two.
    for (const Case& c : {Case{kModelTextTwoViews, true, "Error 21175 "}, Case{kModelTextTwoViews, false, "Error 21189 "},
                          Case{kModelTextOneView, false, "Error 21174 "}, Case{kModelTextOneView, true, "Error 21175 "}}) {
        SCOPED_TRACE(c.error);
        begin(c.model);
        if (c.listed) put("DEL_KO", 7);
        const int refused = id("DEL_KO");
        EXPECT_EQ(step("A1TGMS")(&refused), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(shown(c.error)) << messages_.front();
    }
}

TEST_F(PanelChoiceSteps, AFailingHostCallIsShownInsteadOfTheDeletionMessage) {
    // Read once, before the sweep restarts the dialogue for each failure, so the test relies on
    // the variable getting the same id each time.
    const int refused = id("DEL_KO");
    viewtest::sweep(
        {"GMIQVA", "GISVI1"}, [this] { begin(kModelTextTwoViews); },
        [&refused](int*) { return step("A1TGMS")(&refused); },
        [this](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(shown("Error 9708 "));
            // With two views and DEL_KO empty the ordinary message would be 21189, which this
            // prefix covers.
            EXPECT_FALSE(shown("Error 2118"));
        });
}

TEST_F(PanelChoiceSteps, TheDraftingRecordsHandedToTheDialogueAreEndedOnce) {
    int ier = 0;
    const int records = id("ALOC_DRE");
    EXPECT_EQ(step("A1TGPR")(&records), 0);
    const int table = get("ALOC_DRE");
    ASSERT_NE(table, 0);
    int count = 0;
    ASSERT_EQ(yutinf(&table, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(step("A1TGDE")(&records), 0);
    // The information call must now fail, which shows that the table is gone although the variable
    // still holds its number.
    EXPECT_NE(yutinf(&table, &count, &ier), 0);
    guerjo();
    EXPECT_TRUE(messages_.empty());
    // The variable keeps the handle; with 0 nothing is freed and nothing reported.
    EXPECT_EQ(get("ALOC_DRE"), table);
    put("ALOC_DRE", 0);
    EXPECT_EQ(step("A1TGDE")(&records), 0);
    EXPECT_TRUE(messages_.empty());
    // A handle that names no table is reported.
    put("ALOC_DRE", table);
    // The table was ended above, so the same handle given a second time must lead to a message,
    // unlike 0.
    EXPECT_EQ(step("A1TGDE")(&records), 0);
    EXPECT_FALSE(messages_.empty());
}

TEST_F(PanelChoiceSteps, AVariableHoldingNoHandleEndsNoTable) {
    int ier = 0, count = 0;
    const int records = id("ALOC_DRE");
    EXPECT_EQ(step("A1TGPR")(&records), 0);
    const int table = get("ALOC_DRE");
    ASSERT_NE(table, 0);
    // The variable now holds a text: the handle the step read last is not its value.
    put("ALOC_DRE", std::string("X"));
    EXPECT_EQ(step("A1TGDE")(&records), 0);
    // The table must still answer; the step may not fall back on a handle from an earlier read. As
    // the step did not end it, the test does so itself.
    EXPECT_EQ(yutinf(&table, &count, &ier), 0);
    EXPECT_EQ(yutend(&table, &ier), 0);
}

// The handle of a fresh record table: tables are numbered in turn, so those made after one
// probe and before the next are the ones a step made.
int probe_table() {
    int handle = 0, ier = 0;
    const int size = 4, one = 1;
    EXPECT_EQ(yutini(&size, &one, &handle, &ier), 0);
    EXPECT_EQ(yutend(&handle, &ier), 0);
    return handle;
}

TEST_F(PanelChoiceSteps, AFailingRecordCopyLeavesTheVariableAloneAndNoTable) {
    const int records = id("ALOC_DRE");
    int before = 0;
    viewtest::sweep(
        {"A10EPR", "YUTINI", "YUTWRI", "GMOKEY"},
        [this, &before] {
            begin(kModelTextTwoViews);
            // Taken after begin(), so that tables made while starting the dialogue are not counted
            // as the step's.
            before = probe_table();
        },
        [&records](int*) { return step("A1TGPR")(&records); },
        [this, &before](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(shown("Error 9708 "));
            EXPECT_FALSE(has("ALOC_DRE"));
            const int after = probe_table();
            // With a probe of 4 before and 6 after, table 5 was made by the step and must have
            // size 0, that is, be ended. If the step made none, the second probe is 5 and the loop
            // does not run.
            for (int h = before + 1; h < after; ++h) EXPECT_EQ(host::drafting::record_table_size(h), 0) << h;
        });
}

TEST_F(PanelChoiceSteps, TheCutOptionsAreOfferedAtTheSecondLevelOnly) {
    struct Case {
        int levels;
        bool one_laec;
        const char* option;  // what SWI1_CUT holds before, "" for nothing
        bool offered;
        const char* after;
    };
    // Level 2 offers the options unless C0M_LAEC is 1. An empty SWI1_CUT is then given DROI_SWI,
    // while ALIG_SWI already chosen is kept. In the refused cases the variable stays without a
    // value.
    for (const Case& c : {Case{2, false, "", true, "DROI_SWI"}, Case{2, false, "ALIG_SWI", true, "ALIG_SWI"},
                          Case{2, true, "", false, "<none>"}, Case{1, false, "", false, "<none>"},
                          Case{3, false, "", false, "<none>"}}) {
        SCOPED_TRACE(testing::Message() << c.levels << " " << c.one_laec << " " << c.option);
        begin(kModelTextTwoViews);
        put("NIVEAUX0", c.levels);
        if (c.one_laec) put("C0M_LAEC", 1);
        if (*c.option) put("SWI1_CUT", std::string(c.option));
        const int levels = id("NIVEAUX0");
        EXPECT_EQ(step("A1TGG4")(&levels), 0);
        const hd::Field* cut = hd::fields().by_key("SWI1_CUT");
        EXPECT_EQ(cut->values.empty() ? std::string("<none>") : cut->values.at(0).text, c.after);
        EXPECT_EQ(hd::panels().find("PANEL14 ")->visible, c.offered);
        // The two panels change places: the name panel is hidden exactly when the cut options are
        // shown.
        EXPECT_EQ(hd::panels().find("PANEL21 ")->visible, !c.offered);
        EXPECT_EQ(hd::panels().find("ALIG_SWI")->available, c.offered);
        EXPECT_EQ(cut->modified > 0, c.offered);
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(PanelChoiceSteps, TheCutPanelOpensWithoutTheNamePanelAndFailuresStaySilent) {
    begin(kModelTextTwoViews, false);
    put("NIVEAUX0", 2);
    const int levels = id("NIVEAUX0");
    EXPECT_EQ(step("A1TGG4")(&levels), 0);
    EXPECT_TRUE(hd::panels().find("PANEL14 ")->visible);
    EXPECT_TRUE(messages_.empty());
    // Unlike the steps above, this one shows no message when a host call fails; the sign of
    // failure is that the cut panel stays hidden.
    viewtest::sweep(
        {"GMIKEY", "GMIQVA", "GMOKEY", "GMOMDR", "HMKAVL", "HMKHLT"},
        [this] {
            begin(kModelTextTwoViews, false);
            put("NIVEAUX0", 2);
        },
        [&levels](int*) { return step("A1TGG4")(&levels); },
        [this](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_FALSE(hd::panels().find("PANEL14 ")->visible);
            EXPECT_TRUE(messages_.empty());
        });
}

TEST_F(PanelChoiceSteps, TheOperationChosenIsRaisedUnlessTheCalloutIsNotThePlanes) {
    using Step0 = int (*)();
    const Step0 dispatch = viewtest::step_address<Step0>("A1TGP0");
    ASSERT_NE(dispatch, nullptr);
    struct Case {
        const char* chosen;  // "" for nothing chosen
        int callout;         // the view's callout type, 0 for none
        int mode;
        const char* raised;  // "" for no event
    };
    // With nothing chosen, or PMOVC_C0 without a callout of type 1, mode 2 raises PMODE_C0 and
    // mode 1 raises nothing. With a callout of type 1 the chosen operation raises its own event in
    // either mode. PLANE1 is raised even without a callout.
    for (const Case& c : {Case{"", 0, 2, "PMODE_C0"}, Case{"", 0, 1, ""}, Case{"PMOVC_C0", 0, 2, "PMODE_C0"},
                          Case{"PMOVC_C0", 2, 1, ""}, Case{"PMOVC_C0", 1, 1, "PMOVC_C0"}, Case{"PGRAP_C0", 1, 2, "PGRAP_C0"},
                          Case{"PLANE1", 0, 2, "PLANE1"}}) {
        SCOPED_TRACE(testing::Message() << c.chosen << " " << c.callout << " " << c.mode);
        begin(kModelTextTwoViews);
        const int view = views().at(0);
        put("VAR_VIEW", view);
        put("VAR_DRXE", 2);
        put("PMODE_M0", c.mode);
        if (*c.chosen) put("C0M_VCRE", std::string(c.chosen));
        if (c.callout) {
            int ier = 0, line = 0;
            const int none = 0;
            const double direction[3] = {0, 1, 0}, from[2] = {0, 0};
            ASSERT_EQ(gidpt(&kModel, from, &line, &ier), 0);
            ASSERT_EQ(a10cca(&kModel, &view, &none, &c.callout, &line, direction, &ier), 0);
        }
        EXPECT_EQ(dispatch(), 0);
        // All four variables are checked, so an event raised on the wrong one fails the case as
        // well as a missing one.
        for (const char* e : {"PMODE_C0", "PMOVC_C0", "PGRAP_C0", "PLANE1"})
            EXPECT_EQ(hd::fields().by_key(e)->events, std::string(e) == c.raised ? 1 : 0) << e;
        // The choice is used up by the step, even when it raised no event, so it cannot act again
        // on the next call.
        EXPECT_FALSE(has("C0M_VCRE"));
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(PanelChoiceSteps, TheFrameChoicesFollowTheViewsFrame) {
    using Step0 = int (*)();
    const Step0 frame = viewtest::step_address<Step0>("A1TGF0");
    ASSERT_NE(frame, nullptr);
    for (int shown : {1, 2}) {
        SCOPED_TRACE(shown);
        begin(kModelTextTwoViews);
        const int view = views().at(0);
        put("VAR_VIEW", view);
        // Both states are set alike, so the difference between the two choices can come from the
        // view's frame alone.
        put("FVISU_M0", 2);
        put("FNVIS_M0", 2);
        int ier = 0;
        const int detailed = 1;
        ASSERT_EQ(gicdtl(&kModel, &view, &detailed, &shown, &ier), 0);
        EXPECT_EQ(frame(), 0);
        // The choice matching the frame's present setting is the one left on display: 1 goes with
        // FVISU_C0, 2 with FNVIS_C0.
        const char* self = shown == 1 ? "FVISU_C0" : "FNVIS_C0";
        const char* other = shown == 1 ? "FNVIS_C0" : "FVISU_C0";
        EXPECT_TRUE(hd::panels().find(self)->available);
        EXPECT_TRUE(hd::panels().find(self)->visible);
        EXPECT_FALSE(hd::panels().find(other)->available);
        EXPECT_FALSE(hd::panels().find(other)->visible);
    }
}

}  // namespace
