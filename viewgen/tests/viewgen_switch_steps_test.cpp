// The steps of the switches panel: the chosen switch as its number, its elements shown and taken
// away, the fall-back to the first switch when the chosen list is empty, and failures reported
// once with nothing shown left behind.
#include "host/drafting/view_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

class SwitchSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 1 0 0\nline 0 0 0 0 1 0\n",
              {"VAR_VIEW", "VAR_SWSL", "SWSL_NON", "VAR_PILE"});
        hd::fields().declare("SWI1_SEL", 5, {hd::kName});
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        hd::panels().create("PANEL13", "RADIO", "SWI1_SEL");
        for (const char* c : {"REPJ_SWI", "UNCU_SWI", "RECU_SWI", "HLR_SWI", "NHR_SWI"})
            hd::panels().create("SWI1_SEL", "CHOICE", c);
        const auto& m = *host::model::slot(1);
        for (int e = host::model::next_element(m, 0, host::model::kind::kLine); e;
             e = host::model::next_element(m, e, host::model::kind::kLine))
            lines_.push_back(e);
    }
    void TearDown() override {
        free_pile();
        ViewTest::TearDown();
    }
    void free_pile() {
        if (!has("VAR_PILE")) return;
        int stack = get("VAR_PILE"), ier = 0;
        gusend(&stack, &ier);
        hd::fields().by_key("VAR_PILE")->values.clear();
        guerjo();
    }
    static int step(const char* name) {
        int answer = -1, ier = 0;
        EXPECT_EQ(hd::call_step("VIEWGEN", name, &answer, &ier), 0) << ier;
        return answer;
    }
    static void choose(const char* name) { hd::fields().by_key("SWI1_SEL")->values.assign(1, hd::Value{hd::kName, 0, 0, name}); }
    static std::string chosen() { return hd::fields().by_key("SWI1_SEL")->values.at(0).text; }
    void switch_list(int (*write)(const int*, const int*, const int*, int*)) {
        int stack = 0, ier = 0, at = 0;
        const int size = 4;
        gusini(&size, &stack, &ier);
        for (int e : lines_) host::push_handle(stack, e, &ier, &at);
        ASSERT_EQ(write(&kModel, &view_, &stack, &ier), 0);
        gusend(&stack, &ier);
    }
    int pile_count() {
        int stack = get("VAR_PILE"), size = 0, count = -1, ier = 0;
        EXPECT_EQ(gusinf(&stack, &size, &count, &ier), 0);
        return count;
    }
    int view_ = 0;
    std::vector<int> lines_;
};

TEST_F(SwitchSteps, EachChoiceGivesItsNumber) {
    const std::pair<const char*, int> cases[] = {{"UNPJ_SWI", 1}, {"REPJ_SWI", 2}, {"UNCU_SWI", 3}, {"RECU_SWI", 4},
                                                 {"HLR_SWI ", 5}, {"NHR_SWI ", 6}, {"OTHER", 6}};
    for (const auto& [name, number] : cases) {
        SCOPED_TRACE(name);
        choose(name);
        EXPECT_EQ(step("A1TG14"), 0);
        EXPECT_EQ(get("VAR_SWSL"), number);
        EXPECT_EQ(pile_count(), 0);
        free_pile();
    }
    EXPECT_TRUE(messages_.empty());
}

// The newly picked number goes to "SWSL_NON"; the showing taken away is of the switch in
// "VAR_SWSL"; a text of no switch keeps the number before it.
TEST_F(SwitchSteps, ThePickedSwitchIsNotedAndTheOldShowingTakenAway) {
    switch_list(a10msp);
    put("VAR_SWSL", 2);
    EXPECT_EQ(step("A1TG10"), 0);
    for (int e : lines_) EXPECT_TRUE(host::model::highlighted(*host::model::slot(1), e));
    choose("RECU_SWI");
    EXPECT_EQ(step("A1TG12"), 0);
    EXPECT_EQ(get("SWSL_NON"), 4);
    for (int e : lines_) EXPECT_FALSE(host::model::highlighted(*host::model::slot(1), e));
    choose("NONE_SWI");
    EXPECT_EQ(step("A1TG12"), 0);
    EXPECT_EQ(get("SWSL_NON"), 4);
    EXPECT_EQ(get("VAR_SWSL"), 2);
}

TEST_F(SwitchSteps, WithoutASwitchNothingIsTakenAway) {
    host::journal::record(true);
    EXPECT_EQ(step("A1TG13"), 0);
    EXPECT_EQ(host::journal::count("A10RSP") + host::journal::count("A10RSS") + host::journal::count("A10RSH"), 0);
    EXPECT_TRUE(messages_.empty());
    switch_list(a10msp);
    put("VAR_SWSL", 2);
    EXPECT_EQ(step("A1TG10"), 0);
    EXPECT_EQ(step("A1TG13"), 0);
    for (int e : lines_) EXPECT_FALSE(host::model::highlighted(*host::model::slot(1), e));
}

// Only the chosen lists 2 and 4 fall back to switch 1 when empty.
TEST_F(SwitchSteps, AnEmptyRetainedListFallsBackToTheFirstSwitch) {
    const struct {
        int number;
        bool projection_list, cut_list;
        int number_after;
        bool fell_back;
        int shown;
    } cases[] = {
        {2, false, false, 1, true, 0}, {2, true, false, 2, false, 2}, {4, false, false, 1, true, 0},
        {4, false, true, 4, false, 2}, {4, true, false, 1, true, 2},  {5, false, false, 5, false, 0},
        {6, false, false, 6, false, 0}, {3, false, true, 3, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        int ier = 0;
        a10dsp(&kModel, &view_, &ier);
        a10dss(&kModel, &view_, &ier);
        guerjo();
        if (c.projection_list) switch_list(a10msp);
        if (c.cut_list) switch_list(a10mss);
        choose("KEPT_SWI");
        hd::fields().by_key("SWI1_SEL")->modified = 0;
        put("VAR_SWSL", c.number);
        EXPECT_EQ(step("A1TG10"), 0);
        EXPECT_EQ(get("VAR_SWSL"), c.number_after);
        EXPECT_EQ(chosen(), c.fell_back ? "UNPJ_SWI" : "KEPT_SWI");
        EXPECT_EQ(hd::fields().by_key("SWI1_SEL")->modified, c.fell_back ? 1 : 0);
        EXPECT_EQ(pile_count(), c.shown);
        free_pile();
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SwitchSteps, TheChoicesFollowTheViewsLists) {
    switch_list(a10msp);
    hd::panels().find("REPJ_SWI")->available = false;
    EXPECT_EQ(step("A1TG09"), 0);
    EXPECT_TRUE(hd::panels().find("REPJ_SWI")->available);
    EXPECT_FALSE(hd::panels().find("UNCU_SWI")->available);
}

// Every host call of the fall-back and of the showing, failing in turn: the step reports it once
// and leaves no stack behind.
TEST_F(SwitchSteps, AFailingCallIsReportedOnceAndLeavesNoStack) {
    const struct {
        bool list;
        std::initializer_list<const char*> routines;
    } runs[] = {{false, {"GMIKEY", "A10RSP", "GUSINF", "GMOKEY", "HMKHLT", "GMOMDR"}},
                {true, {"GMIKEY", "A10RSP", "GUSINF", "GUSREA", "GIIHLT", "GMOKEY"}}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.list ? "with a list" : "falling back");
        int ier = 0;
        a10dsp(&kModel, &view_, &ier);
        if (run.list) switch_list(a10msp);
        viewtest::sweep(
            run.routines,
            [&] {
                free_pile();
                put("VAR_SWSL", 2);
                messages_.clear();
            },
            [&](int* reported) {
                const int r = step("A1TG10");
                *reported = int(messages_.size());
                return r;
            },
            [&](int r, int reported, const char*) {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(reported, 1);
                EXPECT_FALSE(has("VAR_PILE"));
            });
    }
}

}  // namespace
