// The view parameters of panel 20 applied to the current view: each field only when the user
// changed it, the fillet word, the hidden-line codes, the pattern, the layer of the earlier
// generation, the drawing setup, refused values and host failures.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "host/drafting/view_parameters.h"
#include "host/drafting/view_patterns.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step1 = int (*)(const int*);
namespace hd = host::dialogue;

const char* const kModelTextViewParameters =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "pattern HATCH1 1 3 2.5\n";

// Fixture for the step A1TGAP. The members are public because the lambdas in the table of cases
// reach them through a ViewParameters reference, which a class derived by TEST_F could not do with
// protected ones.
class ViewParameters : public viewtest::ViewTest {
public:
    void SetUp() override { begin(); }
    // Starts a new model and dialogue; tests call it again between cases. With drxe 2 the view
    // counts as computed from 3D and takes all parameters, with 1 it takes only those of its
    // definition.
    void begin(int drxe = 2) {
        start(kModelTextViewParameters,
              {"VAR_VIEW", "VAR_DRXE", "C0M_LAEC", "PAN20_DT", "PAN20_TR", "FIL_THK", "PAN20_L3"},
              {"PAN20_34", "INTE_AXE", "PAN20_21", "PAN20_22", "PAN20_23", "PAN20_24", "PAN20_PA", "PAN20_31",
               "PAN20_33", "PAN20_32", "S_PROJGA", "LISETUPS", "S_PROJVA"});
        // Scale and angle are reals, so they are declared apart from the integer and text fields
        // in the lists given to start().
        for (const char* k : {"PAN20_EC", "PAN20_RO"}) hd::fields().declare(k, 5, {hd::kReal});
        messages_.clear();
        // Panel objects are made for the fields whose availability the step changes or the tests
        // read; available() uses the object it finds unchecked, so its name has to be in this
        // list.
        hd::panels().create("", "PANEL", "PANEL20 ");
        for (const char* o : {"FIL_THK", "PAN20_21", "PAN20_22", "PAN20_23", "PAN20_24", "PAN20_L3", "LISETUPS",
                              "PAN20_EC"})
            hd::panels().create("PANEL20 ", "FIELD", o);
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        put("VAR_DRXE", drxe);
        // The search starts from 0, so it gives the model's first pattern, HATCH1.
        pattern_ = host::model::next_element(*host::model::slot(kModel), 0, host::model::kind::kPattern);
        step_ = viewtest::step_address<Step1>("A1TGAP");
        ASSERT_NE(step_, nullptr);
        // Taken after the model and dialogue stand, so that any later difference comes from lists
        // or tables the step took and did not give back.
        lists_ = host::host_storage_counts().lists;
        tables_ = host::host_storage_counts().tables;
    }
    // The step is given the address of the identifier of C0M_LAEC, not the field's value.
    int apply() {
        const int laec = id("C0M_LAEC");
        return step_(&laec);
    }
    // A value the user typed (changed) or one the panel was filled with (not changed).
    static void type(const char* key, const std::string& text, bool changed = true) {
        put(key, text);
        hd::fields().by_key(key)->user_changed = changed ? 1 : 0;
    }
    static void type(const char* key, int value, bool changed = true) {
        put(key, value);
        hd::fields().by_key(key)->user_changed = changed ? 1 : 0;
    }
    static void type_real(const char* key, double value, bool changed = true) {
        hd::fields().by_key(key)->values.assign(1, hd::Value{hd::kReal, 0, value, ""});
        hd::fields().by_key(key)->user_changed = changed ? 1 : 0;
    }
    static void tick(const char* key, bool changed = true) { type(key, 1, changed); }

    struct Definition {
        double scale, angle;
        int flag;
    };
    Definition definition() const {
        Definition d{};
        int draft, ws, filter, bplane, set, mirror, ier = 0;
        double origin[2], window[4];
        girvie(&kModel, &view_, &draft, &ws, &filter, &bplane, &set, &d.scale, &mirror, &d.angle, origin, window,
               &d.flag, &ier);
        return d;
    }
    // Reads one word of the view's record with the reader passed in. It starts at -99 because 0
    // and -1 are both real answers in these tests and would hide a reader that wrote nothing.
    int record(int (*reader)(const int*, const int*, int*, int*)) const {
        int v = -99, ier = 0;
        EXPECT_EQ(reader(&kModel, &view_, &v, &ier), 0);
        return v;
    }
    // The first of the two words packs four codes, which gbrcoh splits; index 0 to 3 goes with the
    // fields PAN20_21 to PAN20_24.
    int code(int i) const {
        int words[2] = {}, ier = 0, codes[4] = {};
        a10rpr(&kModel, &view_, words, &ier);
        gbrcoh(&words[0], codes);
        return codes[i];
    }
    // Stores a word directly in the view's record, so a test can start from a state other than
    // that of a new view.
    void write(int (*writer)(const int*, const int*, const int*, int*), int value) const {
        int ier = 0;
        ASSERT_EQ(writer(&kModel, &view_, &value, &ier), 0);
    }
    bool shown(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
    static bool available(const char* o) { return hd::panels().find(o)->available; }

    int view_ = 0, pattern_ = 0;
    std::size_t lists_ = 0, tables_ = 0;  // host storage standing before the step
    Step1 step_ = nullptr;
};

// Each row enters a value twice, once as shown by the panel and once as changed by the user, and
// reads the stored result. Results are read as double so that flags, codes and scales fit one
// table; for the pattern the value is 1 when the stored element is HATCH1, typed in lower case.
TEST_F(ViewParameters, EachFieldIsAppliedOnlyWhenTheUserChangedIt) {
    struct Case {
        const char* field;
        std::function<void(ViewParameters&, bool)> enter;
        std::function<double(ViewParameters&)> read;
        double before, after;
    };
    const Case cases[] = {
        // The plane of the model is detailed: the user clears the box.
        {"PAN20_DT",
         [](ViewParameters&, bool c) {
             hd::fields().by_key("PAN20_DT")->values.clear();
             hd::fields().by_key("PAN20_DT")->user_changed = c ? 1 : 0;
         },
         [](ViewParameters& t) {
             int w[3] = {}, ier = 0;
             girdtl(&kModel, &t.view_, w, &ier);
             return double(w[0]);
         },
         1, 0},
        {"PAN20_TR", [](ViewParameters&, bool c) { tick("PAN20_TR", c); },
         [](ViewParameters& t) { return double(t.definition().flag); }, 0, 1},
        {"PAN20_EC", [](ViewParameters&, bool c) { type_real("PAN20_EC", 2.5, c); },
         [](ViewParameters& t) { return t.definition().scale; }, 1, 2.5},
        {"PAN20_RO", [](ViewParameters&, bool c) { type_real("PAN20_RO", 30.0, c); },
         [](ViewParameters& t) { return t.definition().angle; }, 0, 30},
        {"PAN20_34", [](ViewParameters&, bool c) { type("PAN20_34", "PAN20H52", c); },
         [](ViewParameters& t) { return double(t.record(&a10rfi)); }, 0, 1},
        {"FIL_THK", [](ViewParameters&, bool c) { type("FIL_THK", 4, c); },
         [](ViewParameters& t) { return double(t.record(&a10rfi)); }, 0, 1},
        {"INTE_AXE", [](ViewParameters&, bool c) { type("INTE_AXE", "INTE_AX3", c); },
         [](ViewParameters& t) { return double(t.record(&a10rfi)); }, 0, 200},
        {"PAN20_21", [](ViewParameters&, bool c) { type("PAN20_21", "PAN20H12", c); },
         [](ViewParameters& t) { return double(t.code(0)); }, 0, 1},
        {"PAN20_22", [](ViewParameters&, bool c) { type("PAN20_22", "PAN20H22", c); },
         [](ViewParameters& t) { return double(t.code(1)); }, 0, 1},
        {"PAN20_23", [](ViewParameters&, bool c) { type("PAN20_23", "PAN20H33", c); },
         [](ViewParameters& t) { return double(t.code(2)); }, 0, 2},
        {"PAN20_24", [](ViewParameters&, bool c) { type("PAN20_24", "PAN20H44", c); },
         [](ViewParameters& t) { return double(t.code(3)); }, 0, 3},
        {"PAN20_PA", [](ViewParameters&, bool c) { type("PAN20_PA", "hatch1", c); },
         [](ViewParameters& t) { return double(t.record(&a10rpa) == t.pattern_); }, 0, 1},
        {"PAN20_31", [](ViewParameters&, bool c) { type("PAN20_31", "PAN20_ST", c); },
         [](ViewParameters& t) { return double(t.record(&a10rps)); }, 0, 1},
        {"PAN20_33", [](ViewParameters&, bool c) { type("PAN20_33", "PAN20_L1", c); },
         [](ViewParameters& t) { return double(t.record(&a10rla)); }, 5, -1},
        {"PAN20_L3", [](ViewParameters&, bool c) { type("PAN20_L3", 7, c); },
         [](ViewParameters& t) { return double(t.record(&a10rla)); }, 5, 7},
        {"PAN20_32", [](ViewParameters&, bool c) { type("PAN20_32", "PAN20_LK", c); },
         [](ViewParameters& t) { return double(t.record(&a10rlu)); }, 0, 1},
    };
    for (const Case& c : cases)
        for (bool changed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.field << (changed ? " changed" : " as shown"));
            begin();
            // The layer is set to 5 before each case, which is why the layer rows start from 5: a
            // field left unchanged must not overwrite it.
            write(&a10mla, 5);
            c.enter(*this, changed);
            EXPECT_EQ(apply(), 0);
            EXPECT_EQ(c.read(*this), changed ? c.after : c.before);
            // The step marks a field as modified when it has applied it, and leaves the mark alone
            // otherwise.
            EXPECT_EQ(hd::fields().by_key(c.field)->modified > 0, changed);
            // The streamed message is evaluated only when the check fails, and then there is a
            // first message to show.
            EXPECT_TRUE(messages_.empty()) << messages_.front();
        }
}

// The word is 100 times the axis part plus a fillet part, which may be negative. 205 is 200 + 5;
// PAN20H53 makes it 200 + 5 + 6 = 211; PAN20H51 turns that into 200 - 5 = 195; thickness 3 then
// gives 200 - 3 = 197. The axis part stays 200 throughout.
TEST_F(ViewParameters, TheFilletWordFollowsModeThicknessAndAxis) {
    write(&a10mfi, 205);
    type("PAN20_34", "PAN20H53");
    apply();
    EXPECT_EQ(record(&a10rfi), 211);
    EXPECT_TRUE(available("FIL_THK"));
    begin();
    write(&a10mfi, 211);
    type("PAN20_34", "PAN20H51");
    apply();
    EXPECT_EQ(record(&a10rfi), 195);
    // PAN20H51 makes the thickness field unavailable, while PAN20H53 above makes it available.
    EXPECT_FALSE(available("FIL_THK"));
    begin();
    write(&a10mfi, 195);
    type("FIL_THK", 3);
    apply();
    EXPECT_EQ(record(&a10rfi), 197);
    EXPECT_TRUE(messages_.empty());
}

// A stored word may be any integer: near the top of the range it splits as any other.
TEST_F(ViewParameters, AFilletWordAtTheTopOfItsRangeSplitsWithoutOverflow) {
    const int top = std::numeric_limits<int>::max();  // axis 21474836, fillet 47
    write(&a10mfi, top);
    type("PAN20_34", "PAN20H53");
    apply();
    // The fillet part 47 already stands for this choice, so the word comes back as it was.
    // Rounding the word up before dividing it would pass the largest int.
    EXPECT_EQ(record(&a10rfi), top);
    begin();
    write(&a10mfi, top);
    type("INTE_AXE", "INTE_AX2");
    apply();
    // The new axis gives 100 and the fillet part 47 is kept, hence 147.
    EXPECT_EQ(record(&a10rfi), 147);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ViewParameters, AThicknessOutOfRangeShowsTheCurrentOneAndStops) {
    // 9 is thickness 3 plus 6 with no axis part, so 3 is the value the refused 7 is replaced with
    // on the panel.
    write(&a10mfi, 9);
    type("FIL_THK", 7);
    type("INTE_AXE", "INTE_AX2");
    EXPECT_EQ(apply(), 0);
    EXPECT_EQ(get("FIL_THK"), 3);
    EXPECT_TRUE(shown("Error 21154 "));
    // The axis was changed as well, yet the word is still 9 and not 109: the refused thickness
    // ends the step before the axis is applied, though the step returns 0.
    EXPECT_EQ(record(&a10rfi), 9);
}

// The flag and the scale belong to the view's definition and are applied. The hidden-line code,
// PAN20_32 and the axis belong to the record of a computed view and stay at 0, without any test of
// a message.
TEST_F(ViewParameters, AViewNotComputedFrom3DTakesOnlyItsDefinition) {
    begin(1);
    tick("PAN20_TR");
    type_real("PAN20_EC", 4.0);
    type("PAN20_21", "PAN20H12");
    type("PAN20_32", "PAN20_LK");
    type("INTE_AXE", "INTE_AX3");
    EXPECT_EQ(apply(), 0);
    EXPECT_EQ(definition().flag, 1);
    EXPECT_EQ(definition().scale, 4.0);
    EXPECT_EQ(code(0), 0);
    EXPECT_EQ(record(&a10rlu), 0);
    EXPECT_EQ(record(&a10rfi), 0);
}

// Angle and PAN20_32 are entered along with the bad scale to show that nothing after the scale is
// applied. The message names the limits 0.001 and 1000, and the field to be corrected becomes the
// current one.
TEST_F(ViewParameters, AScaleNotAboveZeroIsRefusedWithItsRangeAndStops) {
    for (double scale : {0.0, -2.0}) {
        SCOPED_TRACE(scale);
        begin();
        type_real("PAN20_EC", scale);
        type_real("PAN20_RO", 45.0);
        type("PAN20_32", "PAN20_LK");
        EXPECT_EQ(apply(), 0);
        EXPECT_TRUE(shown("Error 21100 "));
        EXPECT_TRUE(shown("0.001")) << messages_.front();
        EXPECT_TRUE(shown("1000")) << messages_.front();
        EXPECT_EQ(hd::panels().current(), "PAN20_EC");
        EXPECT_EQ(definition().scale, 1.0);
        EXPECT_EQ(definition().angle, 0.0);
        EXPECT_EQ(record(&a10rlu), 0);
    }
}

// PAN20H11 makes both PAN20_23 and PAN20_24 unavailable. PAN20H12 opens PAN20_23, but PAN20_24
// also depends on the choice made there and stays closed with PAN20H31.
TEST_F(ViewParameters, HiddenLineChoicesMakeTheirDependentFieldsAvailable) {
    type("PAN20_21", "PAN20H11");
    apply();
    EXPECT_FALSE(available("PAN20_23"));
    EXPECT_FALSE(available("PAN20_24"));
    begin();
    type("PAN20_21", "PAN20H12");
    type("PAN20_23", "PAN20H31");
    apply();
    EXPECT_TRUE(available("PAN20_23"));
    EXPECT_FALSE(available("PAN20_24"));
    EXPECT_EQ(code(0), 1);
    EXPECT_EQ(code(2), 0);
}

TEST_F(ViewParameters, APatternIsTakenByNameOrNoneAndAnUnknownOneStops) {
    // This text means no pattern: -1 is stored and nothing is reported, whereas a name that no
    // pattern bears is an error.
    type("PAN20_PA", "no shape");
    apply();
    EXPECT_EQ(record(&a10rpa), -1);
    EXPECT_TRUE(messages_.empty());
    begin();
    // A pattern is stored first so that the refusal can be seen to keep it; PAN20_32 shows that
    // the step stops there.
    write(&a10mpa, pattern_);
    type("PAN20_PA", "CROSSES");
    type("PAN20_32", "PAN20_LK");
    apply();
    EXPECT_TRUE(shown("Error 21101 "));
    EXPECT_EQ(record(&a10rpa), pattern_);
    EXPECT_EQ(record(&a10rlu), 0);
    // The table taken for the look-up has to be given back on the refusal as well.
    EXPECT_EQ(host::host_storage_counts().tables, tables_);
}

// The step remembers the choice of PAN20_L2 between calls, even across begin(), so the parts of
// this test depend on their order. It ends with scratch chosen, and the remembered choice does not
// reach a later test.
TEST_F(ViewParameters, ChoosingALayerAppliesTheLayerFieldUntilScratchIsChosen) {
    type("PAN20_33", "PAN20_L2");
    apply();
    EXPECT_EQ(record(&a10rla), 0);
    EXPECT_TRUE(available("PAN20_L3"));
    EXPECT_TRUE(hd::panels().find("PAN20_L3")->visible);
    // A later call applies the layer shown, changed or not.
    begin();
    type("PAN20_L3", 12, false);
    apply();
    EXPECT_EQ(record(&a10rla), 12);
    begin();
    // 255 is refused and named in the message, and the new view's -1 stays.
    type("PAN20_L3", 255);
    apply();
    EXPECT_TRUE(shown("Error 21102 "));
    EXPECT_TRUE(shown("255"));
    EXPECT_EQ(record(&a10rla), -1);
    begin();
    type("PAN20_33", "PAN20_L1");
    apply();
    EXPECT_EQ(record(&a10rla), -1);
    EXPECT_FALSE(available("PAN20_L3"));
    begin();
    // The same entry as the 12 applied above, but after PAN20_L1: the unchanged layer field is now
    // ignored and -1 stays.
    type("PAN20_L3", 12, false);
    apply();
    EXPECT_EQ(record(&a10rla), -1);
}

// First part: the drawing has no setup, so the list LISETUPS is unavailable and the view takes
// fixed hidden-line codes instead. PAN20_31's word is set to 1 beforehand to show that it is put
// back to 0.
TEST_F(ViewParameters, TheDrawingTypeTakesTheDefaultSetupAndSameOrStandardRemovesIt) {
    put("C0M_LAEC", 1);
    type("S_PROJGA", "H_GASETU");
    write(&a10mps, 1);
    apply();
    EXPECT_FALSE(available("LISETUPS"));
    EXPECT_FALSE(available("PAN20_21"));
    EXPECT_EQ(code(0), 1);
    EXPECT_EQ(code(2), 1);
    EXPECT_EQ(code(3), 2);
    EXPECT_EQ(record(&a10rps), 0);
    EXPECT_EQ(hd::fields().by_key("S_PROJVA")->values.at(0).text, "H_GASETU");

    begin();
    put("C0M_LAEC", 1);
    int ier = 0;
    const int seven = 7;
    // The pattern element is renamed DEFAULT and added to the drawing's setups; the step finds the
    // default setup by that name and stores the element for the view.
    ASSERT_EQ(gicide(&kModel, &pattern_, &seven, "DEFAULT", &ier, 7), 0);
    ASSERT_EQ(host::drafting::add_drawing_setup(*host::model::slot(kModel), pattern_), 0);
    type("S_PROJGA", "H_GASETU");
    apply();
    EXPECT_TRUE(available("LISETUPS"));
    EXPECT_EQ(record(&g6arsu), pattern_);
    EXPECT_EQ(host::host_storage_counts().lists, lists_);

    // No begin() here: the view still has the setup from the call before, and this choice has to
    // remove it, empty LISETUPS and make the hidden-line fields available again.
    type("S_PROJGA", "H_GASTAN");
    apply();
    EXPECT_EQ(record(&g6arsu), 0);
    EXPECT_EQ(record(&a10rps), 1);
    EXPECT_EQ(hd::fields().by_key("LISETUPS")->values.at(0).text, "");
    EXPECT_TRUE(available("PAN20_21"));
    EXPECT_TRUE(messages_.empty());

    // Without C0M_LAEC the choice is not read.
    put("C0M_LAEC", 0);
    // An integer 0 is still a value, so the field is emptied to count as not given. The word keeps
    // the 1 of the call before.
    hd::fields().by_key("C0M_LAEC")->values.clear();
    type("S_PROJGA", "H_GASAME");
    apply();
    EXPECT_EQ(record(&a10rps), 1);
}

TEST_F(ViewParameters, AFailingHostCallEndsTheStepAndFreesWhatItTook) {
    // Fills in many fields and a default setup so that one run passes through the calls listed
    // below; leaving out a field could mean that its calls are not reached and their failure not
    // tried.
    auto setup = [this] {
        begin();
        put("C0M_LAEC", 1);
        int ier = 0;
        const int seven = 7;
        gicide(&kModel, &pattern_, &seven, "DEFAULT", &ier, 7);
        host::drafting::add_drawing_setup(*host::model::slot(kModel), pattern_);
        tick("PAN20_DT");
        type_real("PAN20_EC", 2.0);
        type("PAN20_34", "PAN20H52");
        type("INTE_AXE", "INTE_AX2");
        type("PAN20_21", "PAN20H12");
        type("PAN20_PA", "HATCH1");
        type("PAN20_31", "PAN20_ST");
        type("PAN20_33", "PAN20_L1");
        type("PAN20_32", "PAN20_LK");
        type("S_PROJGA", "H_GASETU");
    };
    viewtest::sweep({"GMIQID", "GMIMDQ", "GMIKEY", "GMIKCH", "GMIQVA", "GMOMDR", "GICAXM", "GIRVIE", "GIRDTL",
                     "GICDTL", "GICDVI", "A10RPR", "A10MPR", "GBUCOH", "A10RPA", "A10RPS", "A10RLU", "A10RFI",
                     "A10MFI", "A10MPA", "A10MPS", "A10MLA", "A10MLU", "REMPID", "REMPDE", "PTTST1", "KJMAJU",
                     "IBIKCH", "G6ASSU", "GUSINF", "GUSREA", "GIRIDE", "G6AASU", "HMKAVL", "HMKHLT", "HMKOBV",
                     "GMOKEY"},
                    setup, [this](int*) { return apply(); },
                    [this](int r, int, const char*) {
                        // The step returns 0 in spite of the failure, so the message is the only
                        // sign of it. Lists and tables are compared with the counts begin() took
                        // for the same pass.
                        EXPECT_EQ(r, 0);
                        EXPECT_TRUE(shown("Error 9708 "));
                        EXPECT_EQ(host::host_storage_counts().lists, lists_);
                        EXPECT_EQ(host::host_storage_counts().tables, tables_);
                    });
}

}  // namespace
