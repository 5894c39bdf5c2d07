// The callbacks called when a segment, panel or item is left: each undoes what the dialogue
// showed there (highlights, panels, temporary elements, list rows) and nothing else.
#include <string>
#include <vector>

#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using LeavingCallback = int (*)();
namespace hd = host::dialogue;

class LeavingCallbacks : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nview 1 0 0 0 -50 50 50 -50\n"
              "dline 0 0 5 5\n",
              {});
        open_view_function();
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        put("VAR_DRXE", 2);
        hd::panels().create("", "SESSION", "SESSION");
        for (const char* panel : {"PANEL9", "PANEL13", "PANEL14", "PNLUS", "PNL1"}) {
            hd::panels().create("SESSION", "PANEL", panel);
            hd::panels().find(panel)->visible = true;
        }
        line_ = host::model::next_element(*host::model::slot(kModel), 0, host::model::kind::kDrawLine);
        messages_.clear();
    }
    static LeavingCallback callback(const char* name) {
        LeavingCallback f = viewtest::step_address<LeavingCallback>(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f : [] { return -1; };
    }
    static bool visible(const char* panel) { return hd::panels().find(panel)->visible; }
    static bool lit(int elem) { return host::model::highlighted(*host::model::slot(kModel), elem); }
    static bool exists(int elem) { return host::model::record(*host::model::slot(kModel), elem) != nullptr; }
    static void light(int elem) {
        int ier = 0;
        const int on = 1;
        ASSERT_EQ(giihlt(&kModel, &elem, &on, &ier), 0);
    }
    static int draft_point(double x) {
        int e = 0, ier = 0;
        const int symbol = 1;
        const double y = 0;
        EXPECT_EQ(gcdtpt(&kModel, &symbol, &x, &y, &e, &ier), 0);
        return e;
    }
    static void rows(const char* key, const std::vector<int>& elements) {
        hd::Field* f = hd::fields().by_key(key);
        f->values.clear();
        for (int e : elements) f->values.push_back({hd::kInteger, e, 0, ""});
        f->pointer = int(elements.size());
    }
    int view_ = 0, line_ = 0;
};

// Leaving the plane function switches the callout's highlight off on a drafting view only; the
// callout panel is hidden in both cases.
TEST_F(LeavingCallbacks, TheCalloutHighlightGoesOffOnADraftingView) {
    int ier = 0;
    const int none = 0, type = 3;
    const double dir[3] = {1, 0, 0};
    ASSERT_EQ(a10cca(&kModel, &view_, &none, &type, &line_, dir, &ier), 0) << ier;
    for (int drxe : {2, 1}) {
        SCOPED_TRACE(drxe);
        put("VAR_DRXE", drxe);
        light(line_);
        hd::panels().find("PANEL9")->visible = true;
        EXPECT_EQ(callback("A1TBV9")(), 0);
        EXPECT_EQ(lit(line_), drxe != 2);
        EXPECT_FALSE(visible("PANEL9"));
    }
    EXPECT_TRUE(messages_.empty());
}

// Leaving the text function switches the text's highlight off; a view without text is left alone.
TEST_F(LeavingCallbacks, TheTextHighlightGoesOffWhenTheViewHasAText) {
    EXPECT_EQ(callback("A1TBV5")(), 0);
    EXPECT_TRUE(messages_.empty());
    int ier = 0, text = 0;
    const int point = draft_point(3), on = 1;
    double position[2];
    ASSERT_EQ(a10ctx(&kModel, &view_, &on, &on, &on, &point, &text, position, &ier), 0) << ier;
    for (int drxe : {1, 2}) {
        SCOPED_TRACE(drxe);
        put("VAR_DRXE", drxe);
        light(text);
        EXPECT_EQ(callback("A1TBV5")(), 0);
        EXPECT_EQ(lit(text), drxe != 2);
    }
    EXPECT_TRUE(messages_.empty());
}

// The frame outline that "Modify" showed goes with its words: called again, the callback has
// nothing left to delete. A deletion that fails is not reported.
TEST_F(LeavingCallbacks, TheFrameOutlineShownIsDeletedQuietly) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        int ier = 0;
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        const auto count = [] {
            int n = 0;
            const auto& m = *host::model::slot(kModel);
            for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++n;
            return n;
        };
        const int before = count();
        ASSERT_EQ(callback("A1TG32")(), 0);
        ASSERT_EQ(count(), before + 9);  // four sides, four corners and the centre
        if (failing) host::journal::fail("GIDELT", 9708, 1);
        EXPECT_EQ(callback("A1TBF0")(), 0);
        host::journal::reset();
        guerjo();
        EXPECT_EQ(count(), before + (failing ? 1 : 0));
        EXPECT_EQ(callback("A1TBF0")(), 0);
        EXPECT_EQ(count(), before + (failing ? 1 : 0));
        EXPECT_TRUE(messages_.empty());
    }
}

// Leaving "Update" hides its panel and empties the list of views to update; when the panel
// cannot be hidden the list is left.
TEST_F(LeavingCallbacks, TheUpdatePanelIsHiddenAndItsListEmptied) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        hd::panels().find("PNLUS")->visible = true;
        rows("LST_US", {1, 2});
        if (failing) host::journal::fail("HMKOBV", 9708, 1);
        EXPECT_EQ(callback("A1TBUS")(), 0);
        host::journal::reset();
        guerjo();
        EXPECT_EQ(visible("PNLUS"), failing);
        EXPECT_EQ(hd::fields().by_key("LST_US")->values.size(), failing ? 2u : 0u);
        EXPECT_TRUE(messages_.empty());
    }
}

// Leaving "Del" switches every view's highlight off and hides the deletion panel; a panel that
// cannot be hidden makes the callback answer 1.
TEST_F(LeavingCallbacks, TheDeletionListIsLeftWithNoViewHighlighted) {
    host::journal::record(true);
    EXPECT_EQ(callback("A1TBVD")(), 0);
    EXPECT_EQ(host::journal::count("VEMSEL"), 2);
    EXPECT_FALSE(visible("PNL1"));
    host::journal::reset();
    host::journal::fail("HMKOBV", 9708, 1);
    EXPECT_EQ(callback("A1TBVD")(), 1);
    host::journal::reset();
    guerjo();
    EXPECT_TRUE(messages_.empty());
    // A highlight that cannot be switched off is reported, and stands; the panel goes all the same.
    hd::panels().find("PNL1")->visible = true;
    host::journal::fail("VEMSEL", 9708, 1);
    EXPECT_EQ(callback("A1TBVD")(), 1);
    host::journal::reset();
    guerjo();
    EXPECT_FALSE(visible("PNL1"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Error 9708 "), std::string::npos);
}

// Leaving "Filter" hides its panel, frees the stack of the chosen switch's elements and forgets
// the switch.
TEST_F(LeavingCallbacks, TheFilterPanelIsHiddenAndItsSwitchForgotten) {
    const int lists = host::host_storage_counts().lists;
    int stack = 0, ier = 0;
    const int size = 4;
    ASSERT_EQ(gusini(&size, &stack, &ier), 0);
    put("VAR_PILE", stack);
    put("VAR_SWSL", 5);
    EXPECT_EQ(callback("A1TBV2")(), 0);
    EXPECT_FALSE(visible("PANEL13"));
    EXPECT_FALSE(has("VAR_PILE"));
    EXPECT_FALSE(has("VAR_SWSL"));
    EXPECT_EQ(host::host_storage_counts().lists, lists);
    EXPECT_TRUE(messages_.empty());
}

// The temporary line of a creation goes unless the caller handed an element in; the element of
// "JELE_NON" goes in any case.
TEST_F(LeavingCallbacks, TheTemporaryLineGoesUnlessAnElementWasHandedIn) {
    for (bool handed_in : {false, true}) {
        SCOPED_TRACE(handed_in);
        const int line = draft_point(1), other = draft_point(2);
        if (handed_in) put("C0M_JELE", 7);
        else hd::fields().by_key("C0M_JELE")->values.clear();
        put("DROITEMP", line);
        put("JELE_NON", other);
        EXPECT_EQ(callback("A1TBVA")(), 0);
        EXPECT_EQ(exists(line), handed_in);
        EXPECT_EQ(has("DROITEMP"), handed_in);
        EXPECT_FALSE(exists(other));
        EXPECT_FALSE(has("JELE_NON"));
    }
}

// The two profile callbacks of the header empty the profile list; the one of a clipped view also
// deletes the points, clears the view's clipping flag and forgets the radius.
TEST_F(LeavingCallbacks, TheProfileCallbacksEmptyTheListAndOneDeletesThePoints) {
    for (const char* name : {"A1TBV8", "A1TBVM"}) {
        SCOPED_TRACE(name);
        const bool clipped = std::string(name) == "A1TBVM";
        int ier = 0, draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 1;
        double scale = 1, angle = 0, origin[2] = {}, frame[4] = {-50, 50, 50, -50};
        ASSERT_EQ(gicdvi(&kModel, &view_, &scale, &mirror, &angle, origin, frame, &flag, &ier), 0);
        const std::vector<int> points = {draft_point(4), draft_point(5), draft_point(6)};
        rows("PROF_LST", points);
        hd::fields().by_key("MOD_RAD")->values.assign(1, hd::Value{hd::kReal, 0, 2.5, ""});
        auto f = viewtest::routine<int (*)()>(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f(), 0);
        EXPECT_TRUE(hd::fields().by_key("PROF_LST")->values.empty());
        for (int p : points) EXPECT_EQ(exists(p), !clipped) << p;
        ASSERT_EQ(girvie(&kModel, &view_, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, frame,
                         &flag, &ier), 0);
        EXPECT_EQ(flag, clipped ? 0 : 1);
        EXPECT_EQ(has("MOD_RAD"), !clipped);
        EXPECT_TRUE(messages_.empty());
    }
}

}  // namespace
