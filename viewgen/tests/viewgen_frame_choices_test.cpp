// The frame's show and no-show choices of the actions panel, offered from their modes and the
// view's frame display.
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

// Shares one draft with a single view among the tests. A1SG34 is called directly for the mode
// table, and the A1TG34 step is run through the registered module. Both leave their result in the
// global panel objects, so each pass has to put those back first.
class FrameChoices : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"VAR_VIEW", "FVISU_M0", "FNVIS_M0", "FMODE_M0", "FMODE_C0"});
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        // These two are created as panel objects because the tests read their available and
        // visible flags; FMODE_C0 stays a plain field whose events are counted.
        for (const char* c : {"FVISU_C0", "FNVIS_C0"}) hd::panels().create("PANEL5", "CHOICE", c);
    }
    // Starts both choices as offered, so a withdrawal shows up as a change. Without it the {false,
    // false} of the first table row would carry into the second, which expects {true, true}.
    static void reset_choices() {
        for (const char* c : {"FVISU_C0", "FNVIS_C0"}) {
            hd::panels().find(c)->available = true;
            hd::panels().find(c)->visible = true;
        }
    }
    // Zero empties the field's values instead of storing a 0, which is how a row gets an unset
    // mode.
    static void mode(const char* key, int value) {
        if (value) put(key, value);
        else hd::fields().by_key(key)->values.clear();
    }
    static std::pair<bool, bool> state(const char* c) {
        const hd::PanelObject* o = hd::panels().find(c);
        return {o->available, o->visible};
    }
    int view_ = 0;
};

TEST_F(FrameChoices, TheChoiceOfTheFramesStateIsOfferedAndTheOtherWithdrawn) {
    using State = std::pair<bool, bool>;
    const struct {
        int which, show_mode, hide_mode;  // a mode 0 is unset
        // Each pair is {available, visible}. With which 1, a hide mode of 2 makes the hide choice
        // unavailable, and it also turns invisible only if the show mode is 2: modes 2, 2 give
        // {false, false}, modes 1, 2 give {false, true}. With which 2 the roles swap, and 3
        // changes neither.
        State show, hide;
    } cases[] = {
        {1, 2, 2, {true, true}, {false, false}}, {1, 2, 1, {true, true}, {true, true}},
        {1, 1, 2, {true, true}, {false, true}},  {1, 0, 0, {true, true}, {true, true}},
        {2, 2, 2, {false, false}, {true, true}}, {2, 0, 2, {true, true}, {true, true}},
        {2, 2, 0, {false, true}, {true, true}},  {3, 2, 2, {true, true}, {true, true}},
    };
    using Choice = int (*)(const int*, int*);
    const auto a1sg34 = viewtest::routine<Choice>("A1SG34");
    ASSERT_NE(a1sg34, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.which << " " << c.show_mode << " " << c.hide_mode);
        reset_choices();
        mode("FVISU_M0", c.show_mode);
        mode("FNVIS_M0", c.hide_mode);
        // Starts at -1 so that the 0 expected below must have been written by the routine.
        int ier = -1;
        EXPECT_EQ(a1sg34(&c.which, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(state("FVISU_C0"), c.show);
        EXPECT_EQ(state("FNVIS_C0"), c.hide);
    }
}

// The frame display word picks the action; the modify choice is raised only when offered.
TEST_F(FrameChoices, TheStepFollowsTheFrameDisplay) {
    const struct {
        int shown;  // the frame display's second word
        int modify_mode;
        bool show_offered;
        // The first and last rows share the same display word and differ only in the modify mode:
        // 2 raises one event, unset raises none.
        int modify_events;
    } cases[] = {{1, 2, true, 1}, {0, 1, false, 0}, {1, 0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        reset_choices();
        put("FVISU_M0", 2);
        put("FNVIS_M0", 2);
        mode("FMODE_M0", c.modify_mode);
        // The field outlives the pass, so an earlier event would be counted again.
        hd::fields().by_key("FMODE_C0")->events = 0;
        int ier = 0;
        const int detail = 0;
        ASSERT_EQ(gicdtl(&kModel, &view_, &detail, &c.shown, &ier), 0);
        int answer = -1;
        ASSERT_EQ(hd::call_step("VIEWGEN", "A1TG34", &answer, &ier), 0);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(state("FVISU_C0").first, c.show_offered);
        EXPECT_EQ(state("FNVIS_C0").first, !c.show_offered);
        EXPECT_EQ(hd::fields().by_key("FMODE_C0")->events, c.modify_events);
    }
    EXPECT_TRUE(messages_.empty());
}

// The step reports nothing: a failure only stops it before the choices change.
TEST_F(FrameChoices, AFailureLeavesTheChoicesAndIsNotReported) {
    for (const char* routine : {"GMIKEY", "GIRDTL", "HMKAVL"}) {
        SCOPED_TRACE(routine);
        reset_choices();
        put("FVISU_M0", 2);
        put("FNVIS_M0", 2);
        host::journal::fail(routine, 9708);
        int answer = -1, ier = 0;
        ASSERT_EQ(hd::call_step("VIEWGEN", "A1TG34", &answer, &ier), 0);
        // Ends the injected failure before the next pass sets up its own.
        host::journal::reset();
        guerjo();
        EXPECT_EQ(state("FNVIS_C0"), (std::pair<bool, bool>{true, true}));
    }
    // Checked once after the loop, as messages from any of the three passes would still be here.
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
