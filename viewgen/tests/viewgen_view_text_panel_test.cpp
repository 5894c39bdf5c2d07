// The current-view panel (7) filled from the view's identification text: its switches shown and
// chosen by the parts the text shows, the view's name, and each prefix from the text, from the
// drawing's setting or from a message prompt; host failures at each call.
#include <cstring>
#include <string>

#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;
using PanelStep = int (*)();
namespace hd = host::dialogue;

// Each test runs A1TIV5 on a one-view model with a hand-built panel 7. begin() sets up the model,
// the dialogue variables, the panel objects and the two prefix settings, and make_text() then
// gives the view its identification text. The step reads these and fills the panel, and the tests
// compare the fields, the event counts and the objects' visible and available flags with what the
// text shows.
class ViewTextPanel : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(2); }
    // Tests call this again to change the mode or to start a new case from the same setup. It
    // returns void because the ASSERT macros need that.
    void begin(int drxe) {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"VAR_VIEW", "VAR_DRXE", "TDELE_M0", "PAN7_SW1", "PAN7_SW2", "PAN7_SW3"},
              {"PAN7_NOM", "PAN7_PR1", "PAN7_PR2", "MESSAG01", "MESSAG02"});
        // The two prompts are the strings the cases expect back in the prefix fields, so they have
        // to match the table below word for word.
        hd::fields().by_key("MESSAG01")->prompt = "Not a DRAW extract view";
        hd::fields().by_key("MESSAG02")->prompt = "<Unable to analyse the sub_text>";
        // Names are padded with blanks to eight characters, and the fields below name their panel
        // in the same padded form.
        hd::panels().create("", "PANEL", "PANEL7  ");
        for (const char* o : {"PAN7_SW1", "PAN7_NOM", "PAN7_SW2", "PAN7_PR1", "PAN7_SW3", "PAN7_PR2", "TDELE_C0"})
            hd::panels().create("PANEL7  ", "FIELD", o);
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        put("VAR_DRXE", drxe);
        prefix_setting("NSCALE  ", "CSCALE  ", "SCALE");
        prefix_setting("NROTAT  ", "CROTAT  ", "ROT");
        int ier = 0;
        const std::string name = "FRONT";
        const int len = int(name.size());
        // The length goes in twice: through the pointer among the arguments, and by value at the
        // end as the size of the character argument.
        ASSERT_EQ(gicide(&kModel, &view_, &len, name.data(), &ier, name.size()), 0);
        step_ = viewtest::step_address<PanelStep>("A1TIV5");
        ASSERT_NE(step_, nullptr);
        // Cleared last, so that a message from the setup cannot fail a test that expects none from
        // the step.
        messages_.clear();
    }
    static void prefix_setting(const char* length_key, const char* chars_key, const std::string& text) {
        viewtest::set_text_prefix(length_key, chars_key, text);
    }
    void make_text(int name, int scale, int rotation) { viewtest::make_view_text(view_, name, scale, rotation); }
    static std::string field_text(const char* key) {
        const auto& v = hd::fields().by_key(key)->values;
        return v.empty() ? std::string("<none>") : v.at(0).text;
    }
    static const hd::PanelObject& object(const char* key) { return *hd::panels().find(key); }
    static int events(const char* key) { return hd::fields().by_key(key)->events; }
    std::string all_messages() const {
        std::string all;
        for (const auto& m : messages_) all += m + "\n";
        return all;
    }

    int view_ = 0;
    PanelStep step_ = nullptr;
};

TEST_F(ViewTextPanel, TheSwitchesAndPrefixesFollowTheTextAndTheMode) {
    const struct Case {
        const char* what;
        int drxe;
        bool text;
        // The name, scale and rotation flags handed to make_text(). They are not used when text is
        // false.
        int shown[3];
        const char* scale_setting;
        // Expected for the three switches alike: they are hidden when the mode is 1 and visible
        // when it is 2, even when the view has no text.
        bool visible;
        int chosen[3];  // events raised on the switches
        const char *pr1, *pr2;
        bool pr1_available, pr2_available;
    } cases[] = {
        {"not a drafting view", 1, true, {1, 1, 1}, "SCALE", false, {0, 0, 0},
         "Not a DRAW extract view", "Not a DRAW extract view", false, false},
        {"no text", 2, false, {0, 0, 0}, "SCALE", true, {0, 0, 0}, "SCALE", "ROT", false, false},
        {"every part", 2, true, {1, 1, 1}, "SCALE", true, {1, 1, 1}, "SCALE", "ROT", true, true},
        {"the name only", 2, true, {1, 0, 0}, "SCALE", true, {1, 0, 0}, "SCALE", "ROT", false, false},
        // No prefix stands before the scale: its switch stays off and the prompt says why.
        {"a scale first on its line", 2, true, {0, 1, 1}, "", true, {0, 0, 1},
         "<Unable to analyse the sub_text>", "ROT", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(c.drxe);
        // Replaces the "SCALE" that begin() has just set, and does so before the text is made, so
        // that the last case gets a scale with no prefix in front of it.
        prefix_setting("NSCALE  ", "CSCALE  ", c.scale_setting);
        if (c.text) make_text(c.shown[0], c.shown[1], c.shown[2]);
        // A switch left chosen from before is emptied first.
        put("PAN7_SW1", 1);
        EXPECT_EQ(step_(), 0) << all_messages();
        EXPECT_TRUE(messages_.empty()) << all_messages();
        const char* const switches[] = {"PAN7_SW1", "PAN7_SW2", "PAN7_SW3"};
        for (int k = 0; k < 3; ++k) {
            // Choosing a switch raises an event and leaves no value behind. With every part shown,
            // the three switches each count one event and still hold nothing.
            EXPECT_FALSE(has(switches[k])) << k;
            EXPECT_EQ(object(switches[k]).visible, c.visible) << k;
            // In the last case the scale is shown, yet PAN7_SW2 counts 0 events because its prefix
            // cannot be read, while PAN7_SW3 counts 1.
            EXPECT_EQ(events(switches[k]), c.chosen[k]) << k;
        }
        EXPECT_EQ(field_text("PAN7_NOM"), "FRONT");
        EXPECT_EQ(field_text("PAN7_PR1"), c.pr1);
        EXPECT_EQ(field_text("PAN7_PR2"), c.pr2);
        // A prefix taken from the drawing's setting is displayed but not available. With the name
        // only, PAN7_PR1 reads "SCALE" and is still unavailable.
        EXPECT_EQ(object("PAN7_PR1").available, c.pr1_available);
        EXPECT_EQ(object("PAN7_PR2").available, c.pr2_available);
    }
}

// Every failing host call ends the fill with a report; the step says it failed.
TEST_F(ViewTextPanel, AFailingCallIsReportedAndTheStepFails) {
    // The text shows its three parts, so the fill has both a scale and a rotation prefix to look
    // for.
    const auto setup = [this] {
        begin(2);
        make_text(1, 1, 1);
    };
    viewtest::sweep({"A10RTX", "A10STX", "GIIHLT", "GYNAXI", "GYNAIX", "GYXAXT", "GMORAZ", "HMKOBV", "GMOEVT",
                     "GIRIDE", "HMKCUR", "GYRAXA", "GMOKCH", "HMKAVL", "GMOMDR"},
                    setup, [this](int*) { return step_(); },
                    [this](int r, int, const char*) {
                        // This step returns 1 on a failure, unlike A1TGA7, which reports the error
                        // and returns 0.
                        EXPECT_EQ(r, 1);
                        // The blank after the number keeps a longer number that starts with the
                        // same digits from matching.
                        EXPECT_NE(all_messages().find("Error 9708 "), std::string::npos) << all_messages();
                    });
}

// Has no begin() of its own: the test registers the VIEWGEN module and lets a script drive it.
class TextModifyRoad : public viewtest::ViewTest {};

// "ACT TEXT", "Modify": the panel filled and applied as it stands, then the text moved to the
// point picked, which the script names by its number in this model.
TEST_F(TextModifyRoad, TheScriptFillsThePanelAndMovesTheText) {
    start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
    const int view = views().at(0);
    int ier = 0, text = 0, target = 0;
    const int symbol = 1;
    const double tx = 30, ty = 40;
    // Name and scale on, rotation off: the same three values are expected back at the end, since
    // the panel is applied without a change.
    viewtest::make_view_text(view, 1, 1, 0);
    ASSERT_EQ(gcdtpt(&kModel, &symbol, &tx, &ty, &target, &ier), 0);
    // The number depends on how many elements were made before the point. Another element created
    // earlier in this test would shift it, and the script would then pick the wrong one.
    ASSERT_EQ(target, 7) << "the script picks element 7";
    viewtest::made_from_3d(view);
    ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
    const std::string script = viewtest::read_script(std::string(kScriptDir) + "/text_modify.dlg");
    ASSERT_EQ(hd::play("VIEWGEN", script, "text_modify.dlg", &ier), 0) << host::error_message(ier);
    std::string all;
    for (const auto& m : messages_) all += m + "\n";
    EXPECT_EQ(all.find("Error"), std::string::npos) << all;
    int present = 0, shown[3] = {};
    ASSERT_EQ(a10rtx(&kModel, &view, &present, shown, &ier), 0);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[2], 0);
    ASSERT_EQ(a10stx(&kModel, &view, &text, &ier), 0);
    // The first two reals of the text's data are its position. They are compared exactly with the
    // target point, (30, 40).
    const auto b = host::model::block(host::model::record(*host::model::slot(kModel), text));
    EXPECT_EQ(host::model::get_real(b[0]), tx);
    EXPECT_EQ(host::model::get_real(b[1]), ty);
}

}  // namespace
