// The view texts of panel 7 applied to the current view: its text's parts switched (the text made
// when it has none), the prefix fields refreshed, the rotation reported, the view renamed with the
// identifier its name shows, the prefixes changed for the drawing or for this view only, and host
// failures at each call.
#include <cstring>
#include <string>
#include <vector>

#include "host/drafting/internal.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"
#include "host/drafting/view_texts.h"
#include "host/errors/state.h"
#include "host/model/internal.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step0 = int (*)();
namespace hd = host::dialogue;

// Two views with the same definition: the first is the current view, and the second is there to
// bear an identifier that the first may ask for.
const char* const kModelTextViewTexts =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "view 1 0 0 0 -50 50 50 -50\n";

// Tests play the user by writing a field's value and setting its user_changed flag, then run
// A1TGA7 through step_. Results are read back from the model (text record, sub-texts, settings,
// name, identifier), from the panel fields and from messages_. The step returns 0 even after a
// failure, so the messages are what tells success from error. begin() rebuilds this state for each
// case of a loop.
class ViewTexts : public viewtest::ViewTest {
public:
    void SetUp() override { begin(); }
    // The default of 2 is the mode in which a rename also updates the identifier; with 1 the name
    // changes alone.
    void begin(int drxe = 2) {
        start(kModelTextViewTexts, {"VAR_VIEW", "VAR_DRXE", "PAN7_SW1", "PAN7_SW2", "PAN7_SW3"},
              {"PAN7_NOM", "PAN7_PR1", "PAN7_PR2", "MESSAG02"});
        // Messages from a test's own preparation come after this point, so tests that need an
        // empty list clear it again.
        messages_.clear();
        hd::fields().by_key("MESSAG02")->prompt = "<Unable to analyse the sub_text>";
        hd::panels().create("", "PANEL", "PANEL7  ");
        for (const char* o : {"PAN7_SW1", "PAN7_NOM", "PAN7_SW2", "PAN7_PR1", "PAN7_SW3", "PAN7_PR2"})
            hd::panels().create("PANEL7  ", "FIELD", o);
        view_ = views().at(0);
        other_ = views().at(1);
        put("VAR_VIEW", view_);
        put("VAR_DRXE", drxe);
        prefix("NSCALE  ", "CSCALE  ", "SCALE");
        prefix("NROTAT  ", "CROTAT  ", "ROT");
        // Made from 3D: the identifier check decides.
        made_from_3d(view_);
        made_from_3d(other_);
        give_axis(view_);
        step_ = viewtest::step_address<Step0>("A1TGA7");
        ASSERT_NE(step_, nullptr);
    }
    // Sets the type and display words of the view's operation record to 1. The blank text has
    // length 0, and the closing 1, 8, 8 are the sizes of the three character arguments.
    static void made_from_3d(int view) {
        const int type = 1, display = 1, len = 0, size = 80;
        int ier = 0;
        ASSERT_EQ(a10cop(&kModel, &view, &type, " ", &len, &display, "IEXACT  ", "IATTR   ", &size, &ier, 1, 8, 8), 0)
            << ier;
    }
    // The axis system a view computed from 3D has: a point standing for it, along x.
    static void give_axis(int view) {
        host::model::Model& m = *host::model::slot(kModel);
        const double p[3] = {1.0, 0.0, 0.0};
        int e = 0;
        ASSERT_EQ(host::model::make_point(m, p, &e), 0);
        // The point's element number goes at offset 4 of the view's first data block, which ties
        // the axis to the view.
        host::model::set32(host::model::block(host::model::record(m, view))[0], 4, e);
    }
    static void prefix(const char* length_key, const char* chars_key, const std::string& text) {
        viewtest::set_text_prefix(length_key, chars_key, text);
    }
    // Reads the setting from the model, not from the panel, so a test can tell a change to the
    // drawing from a change to one view.
    static std::string setting_text(const char* length_key, const char* chars_key) {
        int ier = 0, len = 0;
        char chars[80];
        EXPECT_EQ(a10rst(&kModel, length_key, &len, &ier, 8, sizeof len), 0);
        EXPECT_EQ(a10rst(&kModel, chars_key, chars, &ier, 8, sizeof chars), 0);
        // The clamp keeps a length outside 0 to 80 from reading beyond the buffer.
        return std::string(chars, std::size_t(std::clamp(len, 0, 80)));
    }
    // Gives the view a text showing the three switches.
    void make_text(int name, int scale, int rotation) { viewtest::make_view_text(view_, name, scale, rotation); }
    // The view's text as the model records it: whether there is one, and the name, scale and
    // rotation switches in that order.
    struct TextRecord {
        int present = 0, shown[3] = {};
    };
    TextRecord text_record() const {
        TextRecord r;
        int ier = 0;
        EXPECT_EQ(a10rtx(&kModel, &view_, &r.present, r.shown, &ier), 0);
        return r;
    }
    // The characters of a sub-text of the view's text.
    std::string sub_text(int line, int item) const {
        int ier = 0, text = 0, len = 0;
        char chars[80];
        EXPECT_EQ(a10stx(&kModel, &view_, &text, &ier), 0);
        // The first two words stay 0; line and item count from 1. With the scale as the sole part
        // shown, (1, 1) is its prefix.
        const int position[4] = {0, 0, line, item};
        EXPECT_EQ(gyraxa(&kModel, &text, position, &len, chars, &ier, sizeof chars), 0) << ier;
        return std::string(chars, std::size_t(len));
    }
    // The step acts on this flag and not on the value alone. Passing false leaves the field as if
    // the panel had filled it.
    static void change(const char* key, bool on_or_changed = true) { hd::fields().by_key(key)->user_changed = on_or_changed; }
    // A switch that is off has no value at all, so turning it off empties the field instead of
    // writing 0.
    static void turn(const char* key, bool on) {
        if (on)
            put(key, 1);
        else
            hd::fields().by_key(key)->values.clear();
        change(key);
    }
    static void type(const char* key, const std::string& text) {
        put(key, text);
        change(key);
    }
    static std::string field_text(const char* key) { return hd::fields().by_key(key)->values.at(0).text; }
    static bool available(const char* o) { return hd::panels().find(o)->available; }
    // Sets the name and nothing else. The identifier is a separate record, so a test that needs
    // both also calls identify().
    static void name_view(int view, const std::string& name) {
        int ier = 0;
        const int len = int(name.size());
        ASSERT_EQ(gicide(&kModel, &view, &len, name.data(), &ier, name.size()), 0);
    }
    static void identify(int view, const std::string& ident) {
        int ier = 0;
        const int len = int(ident.size());
        ASSERT_EQ(a10mis(&kModel, &view, ident.data(), &len, &ier, ident.size()), 0) << ier;
    }
    // The buffer holds eight characters, the longest identifier a view can have.
    static std::string identifier(int view) {
        int ier = 0, len = 0;
        char ident[8];
        EXPECT_EQ(a10ris(&kModel, &view, ident, &len, &ier, sizeof ident), 0);
        return std::string(ident, std::size_t(len));
    }
    static std::string name_of(int view) {
        int ier = 0, len = 0;
        char name[80];
        EXPECT_EQ(giride(&kModel, &view, &len, name, &ier, sizeof name), 0);
        return std::string(name, std::size_t(len));
    }
    // Looks for a substring in any message. "Error 9" therefore matches every error number that
    // starts with 9, 9708 among them.
    bool shown(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
    std::string all_messages() const {
        std::string all;
        for (const auto& m : messages_) all += m + "\n";
        return all;
    }

    int view_ = 0, other_ = 0;
    Step0 step_ = nullptr;
};

TEST_F(ViewTexts, EachSwitchIsAppliedOnlyWhenTheUserChangedIt) {
    const char* const switches[] = {"PAN7_SW1", "PAN7_SW2", "PAN7_SW3"};
    for (int i = 0; i < 3; ++i)
        for (bool changed : {false, true}) {
            SCOPED_TRACE(testing::Message() << switches[i] << (changed ? " changed" : " as filled"));
            begin();
            // The text starts with its three parts off, so a part found shown afterwards was
            // switched by the step.
            make_text(0, 0, 0);
            put(switches[i], 1);
            change(switches[i], changed);
            EXPECT_EQ(step_(), 0);
            const TextRecord r = text_record();
            // The condition groups as (k == i && changed). With PAN7_SW2 changed the record must
            // read 0, 1, 0, and with it merely filled 0, 0, 0.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(r.shown[k], k == i && changed ? 1 : 0) << k;
            EXPECT_FALSE(shown("Error 9")) << all_messages();
            // Only the rotation switch brings message 21161, and only when the user changed it.
            EXPECT_EQ(shown("Message 21161 "), i == 2 && changed);
        }
}

// make_text() is not called here, so the view starts with no text and present must go from 0 to 1.
TEST_F(ViewTexts, TurningTheScaleOnForAViewWithoutTextMakesItAndShowsItsPrefix) {
    turn("PAN7_SW2", true);
    EXPECT_EQ(step_(), 0);
    const TextRecord r = text_record();
    EXPECT_EQ(r.present, 1);
    EXPECT_EQ(r.shown[1], 1);
    EXPECT_EQ(field_text("PAN7_PR1"), "SCALE");
    EXPECT_TRUE(available("PAN7_PR1"));
    EXPECT_EQ(sub_text(1, 1), "SCALE");
    EXPECT_FALSE(shown("Error")) << all_messages();
}

// With the scale hidden its sub-text is gone, so the field falls back to the drawing's setting and
// cannot be edited.
TEST_F(ViewTexts, TurningTheScaleOffShowsTheDrawingsPrefixInAnUnavailableField) {
    make_text(1, 1, 0);
    turn("PAN7_SW2", false);
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(text_record().shown[1], 0);
    EXPECT_EQ(field_text("PAN7_PR1"), "SCALE");
    EXPECT_FALSE(available("PAN7_PR1"));
}

// With the national-language switch on, the prefix shown is the one rendered through its
// sub-text's reference: the same characters here, where no sub-text has one.
TEST_F(ViewTexts, WithTheLanguageSwitchThePrefixIsRenderedThroughItsReference) {
    // The destructor turns the level off again, also when a failed assertion leaves the test
    // early, so that later tests do not run with it on.
    struct LanguageSwitch {
        LanguageSwitch() { host::drafting::set_functional_level("VLK_DRAW_NLS_FR4", true); }
        ~LanguageSwitch() { host::drafting::set_functional_level("VLK_DRAW_NLS_FR4", false); }
    } on;
    const auto setup = [this] {
        begin();
        make_text(0, 0, 0);
        turn("PAN7_SW2", true);
        messages_.clear();
    };
    setup();
    // Recording starts after the setup, so the counts below cover the step alone.
    host::journal::record(true);
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(host::journal::count("GYMACC"), 1);
    // The applying step asks the host under its own entry; the panel's first values use the other.
    EXPECT_EQ(host::journal::count("A10GY1"), 1);
    EXPECT_EQ(host::journal::count("A1IGY1"), 0);
    // The recording is dropped before the sweep starts injecting failures of its own.
    host::journal::reset();
    EXPECT_EQ(field_text("PAN7_PR1"), "SCALE");
    EXPECT_TRUE(available("PAN7_PR1"));
    viewtest::sweep({"A10GY1", "GYMACC"}, setup, [this](int*) { return step_(); }, [this](int r, int, const char*) {
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(shown("Error 9708 ")) << all_messages();
    });
}

TEST_F(ViewTexts, AScaleWithoutPrefixShowsTheMessagePrompt) {
    // Replaces the "SCALE" set by begin(). The text is then generated with no characters before
    // the scale, and there is no prefix to pick out.
    prefix("NSCALE  ", "CSCALE  ", "");
    make_text(0, 0, 0);
    turn("PAN7_SW2", true);
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(field_text("PAN7_PR1"), "<Unable to analyse the sub_text>");
    EXPECT_FALSE(available("PAN7_PR1"));
}

TEST_F(ViewTexts, TheRotationSwitchReportsTheViewsRotation) {
    struct Case {
        // Angles of 9.0E-6 of either sign count as zero and print as "   0". Others print with two
        // decimals, as 30 does in "  30.00", and 12345.6 goes over to exponent form.
        double angle;
        const char* text;
    };
    // The message shows each text without its trailing blanks.
    const Case cases[] = {{0.0, "   0"}, {9.0E-6, "   0"}, {-9.0E-6, "   0"}, {30.0, "  30.00"}, {-12.5, " -12.50"},
                          {12345.6, " 0.1235E+05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        begin();
        {
            int draft, ws, filter, bplane, set, mirror, flag, ier = 0;
            double scale, angle, origin[2], window[4];
            // The parameters are read first because the writing call takes the full set. Only the
            // angle differs from what the view had.
            ASSERT_EQ(girvie(&kModel, &view_, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin,
                             window, &flag, &ier),
                      0);
            ASSERT_EQ(gicdvi(&kModel, &view_, &scale, &mirror, &c.angle, origin, window, &flag, &ier), 0);
        }
        make_text(0, 0, 0);
        turn("PAN7_SW3", true);
        EXPECT_EQ(step_(), 0);
        EXPECT_TRUE(shown("Message 21161 ")) << all_messages();
        // The colon and blank fix where the text begins, so its leading blanks are tested too: 30
        // must appear as ":   30.00".
        EXPECT_TRUE(shown(": " + std::string(c.text))) << all_messages();
        EXPECT_FALSE(shown("Error 9")) << all_messages();
    }
}

// The typed name is put in capitals and its ending gives the identifier: "detail b" becomes
// "DETAIL B" with identifier "B". "section a-a" gives the "A" the view already has. The ten
// letters of "abcdefghij" are more than an identifier holds, so "A" stays. In mode 1 the name
// changes and the identifier is not touched.
TEST_F(ViewTexts, RenamingAViewGivesItTheIdentifierItsNameShows) {
    struct Case {
        int drxe;
        const char* typed;
        const char* name;
        const char* ident;  // afterwards
        bool reported;      // 21169
    };
    const Case cases[] = {
        {2, "detail b", "DETAIL B", "B", true},
        {2, "section a-a", "SECTION A-A", "A", false},  // the identifier it has
        {2, "view abcdefghij", "VIEW ABCDEFGHIJ", "A", false},
        {1, "detail b", "DETAIL B", "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        begin(c.drxe);
        name_view(view_, "DETAIL A");
        identify(view_, "A");
        type("PAN7_NOM", c.typed);
        // The list of reported errors keeps growing from case to case, so the step's own are those
        // after this position.
        const std::size_t before = host::errors_reported().size();
        EXPECT_EQ(step_(), 0);
        // A rename is a step done: the dialogue counts none of its numbers as an error.
        std::vector<int> errors;
        // Numbers that the dialogue treats as closing messages are passed over; what remains would
        // count as errors.
        for (auto it = host::errors_reported().begin() + std::ptrdiff_t(before); it != host::errors_reported().end(); ++it)
            if (!host::closing_message("VIEWGEN", *it)) errors.push_back(*it);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors) << "\n" << all_messages();
        EXPECT_EQ(field_text("PAN7_NOM"), c.name);
        EXPECT_EQ(name_of(view_), c.name);
        EXPECT_EQ(identifier(view_), c.ident);
        // 21169 tells of a new identifier, not of a new name: three of the four cases rename the
        // view without it.
        EXPECT_EQ(shown("Message 21169 "), c.reported) << all_messages();
        EXPECT_FALSE(shown("Error 9")) << all_messages();
    }
}

// The identifier is checked before the name is written, and a clash ends the whole step. Nothing
// is half applied: name, identifier and prefix keep their old values.
TEST_F(ViewTexts, AnIdentifierThatAnotherViewBearsEndsTheStepBeforeTheName) {
    name_view(view_, "DETAIL A");
    identify(view_, "A");
    name_view(other_, "VIEW B");
    identify(other_, "B");
    type("PAN7_NOM", "detail b");
    // A second change, handled after the name, shows that the step really stopped and did not just
    // skip the rename.
    type("PAN7_PR1", "NEW");
    EXPECT_EQ(step_(), 0);
    EXPECT_TRUE(shown("Error 21214 ")) << all_messages();
    // The message names the view that already bears the identifier.
    EXPECT_TRUE(shown("VIEW B")) << all_messages();
    EXPECT_EQ(name_of(view_), "DETAIL A");
    EXPECT_EQ(identifier(view_), "A");
    // The prefix came after the name: not applied.
    EXPECT_EQ(setting_text("NSCALE  ", "CSCALE  "), "SCALE");
}

// A view not made from 3D (its operation record's type and display words 0) takes the check's
// answer only when the identifier is free: one another view bears leaves the identifier as it is
// and the step goes on with the name; a free one is taken as for any view.
TEST_F(ViewTexts, AViewNotFrom3dTakesOnlyAFreeIdentifier) {
    // Writes the same operation record as made_from_3d(), with type and display 0, over what
    // begin() stored.
    const auto not_from_3d = [](int view) {
        const int type = 0, display = 0, len = 0, size = 80;
        int ier = 0;
        ASSERT_EQ(a10cop(&kModel, &view, &type, " ", &len, &display, "IEXACT  ", "IATTR   ", &size, &ier, 1, 8, 8), 0)
            << ier;
    };
    struct Case {
        const char* other;  // the identifier the other view bears
        const char* ident;  // the view's afterwards
        bool renamed;       // 21169
    };
    // "detail b" asks for "B". When the other view bears "B", this view keeps "A" and there is no
    // 21169; when the other bears "C", "B" is free and is taken. The name becomes "DETAIL B" both
    // times.
    for (const Case& c : {Case{"B", "A", false}, Case{"C", "B", true}}) {
        SCOPED_TRACE(c.other);
        begin();
        not_from_3d(view_);
        name_view(view_, "DETAIL A");
        identify(view_, "A");
        name_view(other_, std::string("VIEW ") + c.other);
        identify(other_, c.other);
        type("PAN7_NOM", "detail b");
        EXPECT_EQ(step_(), 0);
        EXPECT_FALSE(shown("Error 21214 ")) << all_messages();
        EXPECT_EQ(shown("Message 21169 "), c.renamed) << all_messages();
        EXPECT_EQ(identifier(view_), c.ident);
        EXPECT_EQ(name_of(view_), "DETAIL B");
    }
}

// Whether the scale is shown decides where the prefix goes. Hidden, it becomes the drawing's
// setting; shown, it replaces the characters in this view's text and the setting stays "SCALE".
TEST_F(ViewTexts, APrefixChangesTheDrawingWhileHiddenAndOnlyTheViewWhileShown) {
    for (int shown_scale : {0, 1}) {
        SCOPED_TRACE(shown_scale);
        begin();
        make_text(0, shown_scale, 0);
        // Typed with a trailing blank, which must be gone from both the setting and the sub-text.
        type("PAN7_PR1", "ECH ");
        EXPECT_EQ(step_(), 0);
        EXPECT_FALSE(shown("Error")) << all_messages();
        EXPECT_EQ(setting_text("NSCALE  ", "CSCALE  "), shown_scale ? "SCALE" : "ECH");
        if (shown_scale) {
            EXPECT_EQ(sub_text(1, 1), "ECH");
        }
    }
}

TEST_F(ViewTexts, AHostFailureIsReportedAndTheDrawingsPrefixStays) {
    // Changes the name, the rotation switch and a prefix in one go, so that a single run of the
    // step reaches the routines of the three branches.
    const auto setup = [this] {
        begin();
        name_view(view_, "DETAIL A");
        identify(view_, "A");
        // The scale is shown, so the new prefix is meant for this view alone. That is why the
        // drawing's setting must still read "SCALE" after a failure.
        make_text(1, 1, 0);
        turn("PAN7_SW3", true);
        type("PAN7_NOM", "detail b");
        type("PAN7_PR1", "ECH");
        messages_.clear();
    };
    viewtest::sweep({"GMIQID", "GMIMDQ", "GMIKEY", "GMIQVA", "GMOKCH", "GMOMDR", "GMIPRO", "HMKAVL", "HMKHLT",
                     "A10RTX", "A10MTX", "A10STX", "GIIHLT", "GYNAXI", "GYNAIX", "GYXAXT", "GYRAXA", "GYUAXX",
                     "RAVARO", "A10RST", "A10MST", "GIRVIE", "KJMAJU", "GUMKHN", "A10RIS", "A10MIS", "A10AIV",
                     "A10RJO", "A10ROP", "A10MID", "A10MIV", "GICIDE"},
                    setup, [this](int*) { return step_(); },
                    [this](int r, int, const char* routine) {
                        EXPECT_EQ(r, 0);
                        EXPECT_TRUE(shown("Error 9708 ")) << all_messages();
                        // A failure to write the kept prefix back cannot put it back.
                        if (std::string(routine) != "A10MST") {
                            // The step changes the setting for a while to generate this view's
                            // text and then writes the kept one back, which has to happen on the
                            // failing paths too.
                            EXPECT_EQ(setting_text("NSCALE  ", "CSCALE  "), "SCALE");
                        }
                    });
}

// Making a text takes a point first and the text on it second. When the second call fails, the
// point already made has to be removed again.
TEST_F(ViewTexts, ACreationThatFailsLeavesNoPoint) {
    const auto setup = [this] {
        begin();
        turn("PAN7_SW1", true);
        messages_.clear();
    };
    int before = 0;
    // The count is taken after each setup, because begin() starts a new model and an earlier count
    // would not apply to it.
    viewtest::sweep({"GCDTPT", "A10CTX"}, [&] { setup(); before = elements_but_parameters(); },
                    [this](int*) { return step_(); },
                    [&](int r, int, const char*) {
                        EXPECT_EQ(r, 0);
                        EXPECT_TRUE(shown("Error 9708 ")) << all_messages();
                        EXPECT_EQ(text_record().present, 0);
                        // An equal count shows that no element remains from the attempt.
                        EXPECT_EQ(elements_but_parameters(), before);
                    });
}

// A damaged rotation prefix setting refuses the text's generation: the view's text record is
// left as it was, not naming a point that is gone nor showing a switch that was refused.
TEST_F(ViewTexts, ADamagedPrefixSettingLeavesTheTextRecordAsItWas) {
    // Stores the text "ABC" under the key where the length of the rotation prefix is expected as
    // an integer.
    const auto damage = [] {
        ASSERT_EQ(host::model::set_parameter(*host::model::slot(kModel), "NROTAT", host::drafting::kTextBase + 3, 1,
                                             "ABC"),
                  0);
    };
    for (bool had_text : {false, true}) {
        SCOPED_TRACE(had_text);
        begin();
        if (had_text) make_text(1, 0, 0);
        // Comes after make_text(), so that the text the view already has is made from good
        // settings.
        damage();
        // The switch turned is the scale, while the damaged setting belongs to the rotation:
        // generating the text fails as a whole, not part by part.
        turn("PAN7_SW2", true);
        EXPECT_EQ(step_(), 0);
        EXPECT_TRUE(shown("Error")) << all_messages();
        const TextRecord r = text_record();
        // A view without a text must not be left with a record that claims one, and a view with a
        // text keeps it with the name still shown.
        EXPECT_EQ(r.present, had_text ? 1 : 0);
        EXPECT_EQ(r.shown[0], had_text ? 1 : 0);
        EXPECT_EQ(r.shown[1], 0);
    }
}

// The line and item counts of the text are host calls like the others: their failure ends the step.
TEST_F(ViewTexts, AFailingCountOfTheTextsLinesOrItemsIsReported) {
    for (const char* routine : {"GYNAXI", "GYNAIX"}) {
        SCOPED_TRACE(routine);
        begin();
        // No field is marked as changed here, so the step counts the lines and items even when the
        // user asked for nothing.
        make_text(1, 1, 0);
        messages_.clear();
        host::journal::fail(routine, 9708, 1);
        EXPECT_EQ(step_(), 0);
        // Removes the injected failure, so that it reaches neither the next round nor a later
        // test.
        host::journal::reset();
        EXPECT_TRUE(shown("Error 9708 ")) << all_messages();
    }
}

}  // namespace
