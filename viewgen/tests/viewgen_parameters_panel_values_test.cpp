// The view parameters panel filled from the current view: the fillet code and its default, the
// hidden-line switches' availability, the default pattern, the layer of the earlier generation,
// the last-update date, a view not computed from 3D, and host failures at each call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/drafting/services.h"
#include "host/drafting/update_dates.h"
#include "host/drafting/view_parameters.h"
#include "host/drafting/view_patterns.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;
using FillParameters = int (*)(const int*, int*);

const char* const kModelTextPanelValues =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "pattern HATCH1 1 3 2.5\n";

const char* const kPanelValueIntegers[] = {"VAR_VIEW", "VAR_DRXE", "C0M_LAEC",
                                           "PAN20_DT", "PAN20_TR", "FIL_THK",
                                           "PAN20_L3", "VUPDA_M0", "VAR_POIN"};
const char* const kPanelValueTexts[] = {"PAN20_34", "INTE_AXE", "PAN20_21", "PAN20_22",
                                        "PAN20_23", "PAN20_24", "PAN20_PA", "PAN20_31",
                                        "PAN20_32", "PAN20_33", "PAN20_41"};

// Runs A1SIVP on a hand-made panel instead of one built by the definition routine, so a failure
// here points to the filling. Tests write the view's records, call fill, then compare fields,
// object availability and the records again.
class ParametersPanelValues : public viewtest::ViewTest {
  public:
    void SetUp() override { begin(); }
    // A drxe of 2 stands for a view computed from 3D and 1 for one that is not. With laec false
    // the production variable is not declared at all, which differs from being declared without a
    // value.
    void begin(int drxe = 2, bool laec = true) {
        std::vector<std::string> integers(std::begin(kPanelValueIntegers),
                                          std::end(kPanelValueIntegers));
        if (!laec) std::erase(integers, "C0M_LAEC");
        start(kModelTextPanelValues, integers,
              {std::begin(kPanelValueTexts), std::end(kPanelValueTexts)});
        for (const char* k : {"PAN20_EC", "PAN20_RO"}) hd::fields().declare(k, 5, {hd::kReal});
        messages_.clear();
        hd::panels().create("", "PANEL", "PANEL20 ");
        // The fill switches objects as well as fields, so each key needs a panel object of the
        // same name; available also dereferences the object found without a check.
        for (const char* o : kPanelValueIntegers) hd::panels().create("PANEL20 ", "FIELD", o);
        for (const char* o : kPanelValueTexts) hd::panels().create("PANEL20 ", "FIELD", o);
        for (const char* o : {"PAN20_EC", "PAN20_RO"}) hd::panels().create("PANEL20 ", "FIELD", o);
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        put("VAR_DRXE", drxe);
        // Starting from 0 gives the first pattern of the model, here HATCH1. Its element number is
        // what the view's pattern record holds.
        pattern_ =
            host::model::next_element(*host::model::slot(kModel), 0, host::model::kind::kPattern);
        // Fillet part 4 and axis part 1 combine to the default code 100 * 1 + 4 = 104.
        setting("I4BID2  ", 4);
        setting("ILISTVUE", 1);
        // A valid code, so the default is not applied unless a test overwrites it with 0 or an
        // out-of-range code.
        write(&a10mfi, 3);
        fill_ = viewtest::routine<FillParameters>("A1SIVP");
        ASSERT_NE(fill_, nullptr);
    }
    // Also checks on each call that the return value and the status agree: both zero or both
    // non-zero.
    int fill() {
        int ier = 0;
        const int laec = laec_id();
        const int r = fill_(&laec, &ier);
        EXPECT_EQ(r == 0, ier == 0) << ier;
        return r;
    }
    // Gives 0 for an undeclared variable instead of dereferencing a null field, as needed after
    // begin with laec false.
    static int laec_id() {
        const hd::Field* f = hd::fields().by_key("C0M_LAEC");
        return f ? f->id : 0;
    }
    // The fatal assertion leaves this helper only, not the test that called it, so a failed write
    // is reported and the test carries on.
    void write(int (*writer)(const int*, const int*, const int*, int*), int value) const {
        int ier = 0;
        ASSERT_EQ(writer(&kModel, &view_, &value, &ier), 0);
    }
    // Starts from -99, a value no test expects, so a reader that succeeds without delivering
    // anything is noticed.
    int record(int (*reader)(const int*, const int*, int*, int*)) const {
        int v = -99, ier = 0;
        EXPECT_EQ(reader(&kModel, &view_, &v, &ier), 0);
        return v;
    }
    // The four codes are packed by gbucoh into the words that the view's record keeps. The order
    // of the arguments matters, as all are plain integers.
    void codes(int hidden, int projection, int intensity, int texture) const {
        int c[4] = {hidden, projection, intensity, texture}, words[2] = {}, ier = 0;
        ASSERT_EQ(gbucoh(&c[0], &c[1], &c[2], &c[3], &words[0], &ier), 0);
        ASSERT_EQ(a10mpr(&kModel, &view_, words, &ier), 0);
    }
    static std::string text(const char* key) {
        const auto& v = hd::fields().by_key(key)->values;
        return v.empty() ? std::string("<none>") : v.at(0).text;
    }
    static bool available(const char* o) { return hd::panels().find(o)->available; }

    int view_ = 0, pattern_ = 0;
    FillParameters fill_ = nullptr;
};

TEST_F(ParametersPanelValues, TheFilletCodeShowsItsKindThicknessAndAxis) {
    struct Case {
        // The nearest hundred gives the axis and the signed rest the fillet. 185 is 200 - 15:
        // third axis, no fillet, thickness 15. 99 is 100 - 1: second axis, no fillet, thickness 1.
        // -5 is 0 - 5: first axis. 0 and 650 are replaced by the default 104.
        int code;
        const char* kind;
        int thickness;
        // False for the kind PAN20H51, which a negative rest gives; the thickness is still shown,
        // but cannot be changed.
        bool thickness_available;
        const char* axis;
        int stored;  // the code the view holds afterwards
    };
    // The default from the settings: fillet part 4, axis part 1.
    const Case cases[] = {
        {0, "PAN20H52", 4, true, "INTE_AX2", 104},     {650, "PAN20H52", 4, true, "INTE_AX2", 104},
        {99, "PAN20H51", 1, false, "INTE_AX2", 99},    {209, "PAN20H53", 3, true, "INTE_AX3", 209},
        {3, "PAN20H52", 3, true, "INTE_AX1", 3},       {-5, "PAN20H51", 5, false, "INTE_AX1", -5},
        {185, "PAN20H51", 15, false, "INTE_AX3", 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting afresh restores the settings and empties the messages, so a default stored by
        // one case cannot leak into the next.
        begin();
        write(&a10mfi, c.code);
        ASSERT_EQ(fill(), 0);
        EXPECT_EQ(text("PAN20_34"), c.kind);
        EXPECT_EQ(get("FIL_THK"), c.thickness);
        EXPECT_EQ(available("FIL_THK"), c.thickness_available);
        EXPECT_EQ(text("INTE_AXE"), c.axis);
        EXPECT_EQ(record(&a10rfi), c.stored);
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(ParametersPanelValues, TheDefaultFilletTakesNoFilletAndAFirstAxisFromOutOfRangeSettings) {
    // Neither value is usable: fillet 0 turns into no fillet with thickness 1, and axis 7 into the
    // first axis, so the stored code is 100 * 0 - 1 = -1.
    setting("I4BID2  ", 0);
    setting("ILISTVUE", 7);
    write(&a10mfi, 0);
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(record(&a10rfi), -1);
    EXPECT_EQ(text("PAN20_34"), "PAN20H51");
    EXPECT_EQ(text("INTE_AXE"), "INTE_AX1");
}

TEST_F(ParametersPanelValues, SettingsTooFarOutForADefaultFilletAreRefusedAndNothingStored) {
    struct Case {
        int fillet, axis;
        const char* refused;
    };
    // Neither sum fits a 32-bit integer: 100 * INT32_MIN is far below the range, and 100 * 5 +
    // INT32_MAX lies 500 above it. The message has to quote the setting that caused the refusal.
    const Case cases[] = {{4, INT32_MIN, "-2147483648"}, {INT32_MAX, 5, "2147483647"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        begin();
        setting("I4BID2  ", c.fillet);
        setting("ILISTVUE", c.axis);
        write(&a10mfi, 0);
        EXPECT_EQ(fill(), 1);
        // Still the 0 written above: a refused default must not leave a partial or wrapped code in
        // the view.
        EXPECT_EQ(record(&a10rfi), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_.front().find(c.refused), std::string::npos) << messages_.front();
    }
}

TEST_F(ParametersPanelValues, IntensityNeedsHiddenLinesChosenAndTextureANormalIntensity) {
    // Intensity opens with hidden code 1, and texture with an intensity other than 0. The two
    // rules are independent: the second case has texture open while intensity is closed.
    struct Case {
        int hidden, intensity, texture;
        bool intensity_available, texture_available;
        const char* hidden_name;
    };
    const Case cases[] = {
        {0, 0, 0, false, false, "PAN20H11"},
        {0, 2, 3, false, true, "PAN20H11"},
        {1, 1, 2, true, true, "PAN20H12"},
        {1, 0, 1, true, false, "PAN20H12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hidden << " " << c.intensity);
        begin();
        codes(c.hidden, 1, c.intensity, c.texture);
        ASSERT_EQ(fill(), 0);
        EXPECT_EQ(text("PAN20_21"), c.hidden_name);
        // Object names count from 1 while codes count from 0, so the projection code 1 passed
        // above appears as PAN20H22.
        EXPECT_EQ(text("PAN20_22"), "PAN20H22");
        EXPECT_EQ(available("PAN20_23"), c.intensity_available);
        EXPECT_EQ(available("PAN20_24"), c.texture_available);
        static const char* const kTextures[] = {"PAN20H41", "PAN20H42", "PAN20H43", "PAN20H44"};
        // A closed field must have no value at all, even though the view still holds a code for
        // it, as with texture 1 in the last case.
        EXPECT_EQ(text("PAN20_24"), c.texture_available ? kTextures[c.texture] : "<none>");
        static const char* const kIntensities[] = {"PAN20H31", "PAN20H32", "PAN20H33"};
        EXPECT_EQ(text("PAN20_23"), c.intensity_available ? kIntensities[c.intensity] : "<none>");
    }
}

TEST_F(ParametersPanelValues, TheDefaultPatternShowsItsNameAndOneUnreadableIsCleared) {
    struct Case {
        int pattern;  // 1000 above the model's pattern: none such
        std::string shown;
        int stored;
    };
    for (const Case& c : {Case{-1, "NO SHAPE", -1}, Case{0, "NONE", 0}, Case{1, "HATCH1", 1},
                          Case{1000, "NONE", 0}}) {
        SCOPED_TRACE(c.pattern);
        begin();
        // 1 stands for the model's own pattern and 1000 for the element number 999 above it, where
        // there is no pattern. 0 and -1 are special codes and go through unchanged.
        const int number = c.pattern > 0 ? pattern_ + c.pattern - 1 : c.pattern;
        write(&a10mpa, number);
        ASSERT_EQ(fill(), 0);
        EXPECT_EQ(text("PAN20_PA"), c.shown);
        EXPECT_TRUE(available("PAN20_PA"));
        // The unreadable pattern is also reset to 0 in the view, not just shown as NONE. A
        // positive expectation stands for the element number of HATCH1.
        EXPECT_EQ(record(&a10rpa), c.stored > 0 ? pattern_ : c.stored);
        // The streamed text is evaluated only when the check fails, so front is not called on an
        // empty list.
        EXPECT_TRUE(messages_.empty()) << messages_.front();
    }
}

TEST_F(ParametersPanelValues, TheLayerSwitchesAndTheLastUpdateAreShown) {
    write(&a10mla, 5);
    write(&a10mps, 1);
    int ier = 0, mark = 1;
    ASSERT_EQ(a10mlu(&kModel, &view_, &mark, &ier), 0);
    ASSERT_EQ(
        host::drafting::set_update_time(*host::model::slot(kModel), view_, "2026.362", "10:15:00"),
        0);
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(text("PAN20_33"), "PAN20_L2");
    EXPECT_EQ(get("PAN20_L3"), 5);
    EXPECT_TRUE(available("PAN20_L3"));
    EXPECT_TRUE(hd::panels().find("PAN20_L3")->visible);
    EXPECT_EQ(text("PAN20_31"), "PAN20_ST");
    EXPECT_EQ(text("PAN20_32"), "PAN20_LK");
    // The stored day counts within the year: 334 days precede December in a common year, so day
    // 362 is shown as 362 - 334 = 28 of month 12.
    EXPECT_EQ(text("PAN20_41"), "12/28/2026 - 10:15:00");
    EXPECT_FALSE(available("PAN20_41"));

    // The second half starts from a new view without the switch and update mark written above, so
    // PAN20_31 and PAN20_32 have to show their other choices.
    begin();
    // -1 means no layer: the choice changes to PAN20_L1, and the layer number is both emptied and
    // hidden, where 5 was shown.
    write(&a10mla, -1);
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(text("PAN20_33"), "PAN20_L1");
    EXPECT_FALSE(has("PAN20_L3"));
    EXPECT_FALSE(hd::panels().find("PAN20_L3")->visible);
    EXPECT_EQ(text("PAN20_31"), "PAN20_SA");
    EXPECT_EQ(text("PAN20_32"), "PAN20_UN");
}

TEST_F(ParametersPanelValues, AViewNotComputedFrom3DShowsOnlyItsDefinition) {
    begin(1);
    int ier = 0;
    const double scale = 2.5, angle = 30.0, origin[2] = {0, 0}, window[4] = {-50, 50, 50, -50};
    const int mirror = 0, flag = 1;
    // Scale and angle get values unlike those of a plain view, so finding 2.5 and 30 in the fields
    // proves they were read from this view.
    ASSERT_EQ(gicdvi(&kModel, &view_, &scale, &mirror, &angle, origin, window, &flag, &ier), 0);
    // In a view computed from 3D this 0 would be replaced by the default 104; the check at the end
    // relies on it staying 0.
    write(&a10mfi, 0);
    ASSERT_EQ(fill(), 0);
    EXPECT_DOUBLE_EQ(hd::fields().by_key("PAN20_EC")->values.at(0).real, 2.5);
    EXPECT_DOUBLE_EQ(hd::fields().by_key("PAN20_RO")->values.at(0).real, 30.0);
    for (const char* o :
         {"PAN20_21", "PAN20_22", "PAN20_23", "PAN20_24", "PAN20_34", "FIL_THK", "INTE_AXE",
          "PAN20_PA", "PAN20_31", "PAN20_32", "PAN20_33", "PAN20_L3", "PAN20_41"}) {
        EXPECT_FALSE(available(o)) << o;
    }
    for (const char* o : {"PAN20_21", "PAN20_34", "INTE_AXE", "PAN20_31", "PAN20_33"})
        EXPECT_FALSE(has(o)) << o;
    // Blanks written, kept without their padding.
    EXPECT_EQ(text("PAN20_PA"), "");
    EXPECT_EQ(text("PAN20_41"), "");
    EXPECT_EQ(record(&a10rfi), 0);  // the records are not touched
}

TEST_F(ParametersPanelValues, TheFlagBoxesAreClearedAndRaisedFromTheView) {
    int ier = 0, detail[3] = {};
    // Read once from the view SetUp made; begin rebuilds the same model for each flag, so the
    // detail still applies.
    ASSERT_EQ(girdtl(&kModel, &view_, detail, &ier), 0);
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        begin();
        // Both boxes are ticked beforehand, otherwise the check that the fill clears them would
        // pass without it doing anything.
        put("PAN20_TR", 1);
        put("PAN20_DT", 1);
        const double scale = 1, angle = 0, origin[2] = {0, 0}, window[4] = {-50, 50, 50, -50};
        const int mirror = 0;
        ASSERT_EQ(gicdvi(&kModel, &view_, &scale, &mirror, &angle, origin, window, &flag, &ier), 0);
        ASSERT_EQ(fill(), 0);
        EXPECT_FALSE(has("PAN20_TR"));
        EXPECT_FALSE(has("PAN20_DT"));
        // The flag given to gicdvi comes back as the event state of the field, while its value
        // stays cleared in both rounds.
        EXPECT_EQ(hd::fields().by_key("PAN20_TR")->events, flag);
        EXPECT_EQ(hd::fields().by_key("PAN20_DT")->events, detail[0] == 1 ? 1 : 0);
    }
}

TEST_F(ParametersPanelValues, AHostFailureEndsTheFillReportedAndKeepsTheRecords) {
    viewtest::sweep(
        {"GMIQVA", "GICAXM", "GIRVIE", "GIRDTL", "A10RPR", "A10RPA", "A10RPS", "A10RLU",
         "A10RED", "A10RLA", "A10RFI", "A10RST", "A10MFI", "GMOKCH", "GMOKEY", "GMOEVT",
         "HMKAVL", "HMKHLT", "HMKOBV", "HMKCUR", "GMOMDR", "GMIQID"},
        [this] {
            begin();
            // Code 0 forces the fill to compute and store the default fillet, which brings the
            // writing routine A10MFI into the path being failed.
            write(&a10mfi, 0);
            messages_.clear();
        },
        [this](int* ier) {
            // Calls the routine directly because the sweep needs the status, which fill keeps to
            // itself.
            const int laec = id("C0M_LAEC");
            return fill_(&laec, ier);
        },
        [this](int r, int ier, const char* routine) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 9708);
            EXPECT_FALSE(messages_.empty());
            // The default fillet is written whole or not at all.
            const int stored = record(&a10rfi);
            EXPECT_TRUE(stored == 0 || stored == 104) << routine << " " << stored;
        });
}

TEST_F(ParametersPanelValues, TheRefreshStepsFillThePanelAndReportEachFailureOnce) {
    // The two steps take different arguments, so each is wrapped as a call without any. The first
    // is handed the id of the production variable, the second has to look it up itself.
    const std::function<int()> steps[] = {
        [] {
            const int laec = laec_id();
            return viewtest::step_address<int (*)(const int*)>("A1TIVP")(&laec);
        },
        [] { return viewtest::step_address<int (*)()>("A1TNVK")(); },
    };
    for (const auto& step : steps) {
        begin();
        ASSERT_EQ(step(), 0);
        EXPECT_EQ(text("PAN20_34"), "PAN20H52");
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        begin();
        // Armed after begin, so that preparing the view is not what fails. The step still returns
        // 0: the failure shows only in the message and in the fields left unfilled.
        host::journal::fail("A10RFI", 9708, 1);
        EXPECT_EQ(step(), 0);
        // Disarmed before the next round, which begins by filling successfully.
        host::journal::reset();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_.front().find("9708"), std::string::npos) << messages_.front();
        EXPECT_FALSE(has("PAN20_34"));
    }
}

TEST_F(ParametersPanelValues, WithoutTheProductionVariableTheRefreshStopsAtItsLookUp) {
    // The variable is not declared, so the step's own look-up finds nothing. One message is given,
    // and the scale field stays empty because the filling is never reached.
    begin(2, false);
    EXPECT_EQ(viewtest::step_address<int (*)()>("A1TNVK")(), 0);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(has("PAN20_EC"));
}

}  // namespace
