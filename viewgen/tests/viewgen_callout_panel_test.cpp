// The callout panel: its objects by the case and the presentation, its fields filled from the
// current view's callout (what each shows, which are offered), and a host failure at each call
// leaving no work copy behind.
#include <array>
#include <string>

#include "host/lists/lists.h"
#include "viewgen/tests/callout_test_fixture.h"

namespace {

namespace hd = host::dialogue;
namespace kind = host::model::kind;
using CalloutPanelFill = int (*)(const int*, int*);
using CalloutPanelDefinition = int (*)(const char*, const int*, int*, std::size_t);

constexpr const char* kCalloutPanelModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -10 10 10 -10\n"
    "dline 0 0 5 5\n"
    "dpoint 3 4\n"
    "dpoint 5 6\n";

class CalloutPanelValues : public viewtest::CalloutTest {
protected:
    void SetUp() override {
        start_callout(kCalloutPanelModel);
        view_ = views_[0];
        fill_ = viewtest::routine<CalloutPanelFill>("A1SIV9");
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null pointer when the routine is not found.
        ASSERT_TRUE(fill_);
    }
    // Gives a field's first value as text so that one table can hold names, texts and reals. Reals
    // go through std::to_string, which writes six decimals: 12.5 is compared as "12.500000". The
    // dash tells a field that was left unwritten from one that holds a blank text. The key must
    // belong to a declared field.
    static std::string shown(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        if (f->values.empty()) return "-";
        const hd::Value& v = f->values.at(0);
        return v.kind == hd::kReal ? std::to_string(v.real) : v.text;
    }
    static bool available(const char* key) { return hd::panels().find(key)->available; }
    int view_ = 0;
    CalloutPanelFill fill_ = nullptr;
};

struct CalloutPanelCase {
    const char* name;
    int type;  // 0: no callout
    int drxe;
    int callout_case;
    // What each field shows ("-": nothing written) and whether it is offered, in field order.
    std::array<const char*, 5> values;
    // Without callout values the representation, the length and the identifier are withdrawn,
    // while the arrow and the anchor stay offered.
    std::array<bool, 5> offered;
};

const CalloutPanelCase kCalloutPanelCases[] = {
    {"PointCallout", 1, 2, 2, {"PAN9_TS3", "PAN9_FL5", "PAN9_AN2", "12.500000", "B"}, {true, true, true, true, true}},
    {"SectionCallout", 2, 2, 8, {"PAN9_TS3", "PAN9_FL5", "PAN9_AN2", "12.500000", "B"}, {true, true, true, true, true}},
    {"DetailCalloutShowsItsRadius", 3, 2, 2, {"PAN9_TS3", "PAN9_FL5", "PAN9_AN2", "12.500000", "B"},
     {true, true, true, true, true}},
    {"CaseSixLeavesTheAnchor", 1, 2, 6, {"PAN9_TS3", "PAN9_FL5", "-", "12.500000", "B"}, {true, true, true, true, true}},
    {"NoCallout", 0, 2, 2, {"-", "PAN9_FL1", "PAN9_AN1", "0.000000", "B"}, {false, true, true, false, false}},
    {"NotAComputedView", 1, 1, 2, {"-", "-", "-", "0.000000", "A"}, {false, true, true, false, false}},
};

class CalloutPanelCases : public CalloutPanelValues, public ::testing::WithParamInterface<CalloutPanelCase> {};

TEST_P(CalloutPanelCases, FillTheFieldsFromTheCallout) {
    const CalloutPanelCase& c = GetParam();
    if (c.type != 0) callout(c.type, {3, 5, 2}, 12.5);
    put("VAR_DRXE", c.drxe);
    // Counted after the callout is made, so that its own points are in the number the fill must
    // come back to.
    const int before = draw_points();
    int ier = 0;
    ASSERT_EQ(fill_(&c.callout_case, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown(kFields[i]), c.values[i]) << kFields[i];
        EXPECT_EQ(available(kFields[i]), c.offered[i]) << kFields[i];
    }
    // The work copies are gone; the callout's own points stand.
    EXPECT_EQ(draw_points(), before);
    if (c.type == 1) {
        // An equal count would also result if a callout point were erased and a work copy left, so
        // the points are looked up one by one.
        for (int p : points_) EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), p, kind::kDrawPoint));
    }
}
INSTANTIATE_TEST_SUITE_P(A1SIV9, CalloutPanelCases, ::testing::ValuesIn(kCalloutPanelCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CalloutPanelValues, ValuesOutsideTheirChoicesShowTheFirst) {
    // 7, 9 and 0 lie outside the choices of the representation, the arrow and the anchor in turn,
    // and the fill answers with option 1 for each of them.
    callout(1, {7, 9, 0}, 1.0);
    const int callout_case = 2;
    int ier = 0;
    ASSERT_EQ(fill_(&callout_case, &ier), 0) << ier;
    EXPECT_EQ(shown("PAN9_RG2"), "PAN9_TS1");
    EXPECT_EQ(shown("PAN9_FLE"), "PAN9_FL1");
    EXPECT_EQ(shown("PAN9_ANC"), "PAN9_AN1");
    callout(1, {2, 7, 1}, 1.0);
    ASSERT_EQ(fill_(&callout_case, &ier), 0) << ier;
    EXPECT_EQ(shown("PAN9_RG2"), "PAN9_TS2");
    EXPECT_EQ(shown("PAN9_FLE"), "PAN9_FL7");
}

TEST_F(CalloutPanelValues, AHostFailureIsHandedBackAndLeavesNoWorkCopy) {
    // Both live outside the lambdas: the setup writes the count and the check compares with it.
    // The tally guards against a sweep that hardly reaches its calls; the floor below is 5 * 4 + 2
    // = 22 failures.
    int before = 0, failed_calls = 0;
    viewtest::sweep(
        {"GMIQID", "GMIKEY", "GMOKEY", "HMKAVL", "HMKHLT", "GMOMDR", "A10RCA", "A10RCT", "GUSINF", "GUSREA", "GIIHLT",
         "GUSEND", "A10RCR", "GIERAS", "A10RIS"},
        [&] {
            callout(1, {3, 5, 2}, 12.5);
            before = draw_points();
        },
        [&](int* ier) {
            const int callout_case = 2;
            return fill_(&callout_case, ier);
        },
        [&](int r, int ier, const char* routine) {
            ++failed_calls;
            EXPECT_EQ(r, 1);
            // The host's code comes back unchanged through ier, and the return value tells only
            // that something failed.
            EXPECT_EQ(ier, 9708);
            // A failed erasure leaves its own copy; every other copy goes.
            EXPECT_EQ(draw_points(), before + (std::string(routine) == "GIERAS" ? 1 : 0));
            for (int p : points_) EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), p, kind::kDrawPoint));
        });
    // Every field's calls and both erasures were reached.
    EXPECT_GE(failed_calls, 5 * 4 + 2);
}

// Swaps the ready-made panel of the base for an empty PANEL9 that the definition routine has to
// furnish. The fields and the callout helpers of the base stay in use.
class CalloutPanelDefinitionTest : public CalloutPanelValues {
protected:
    void SetUp() override {
        CalloutPanelValues::SetUp();
        hd::fields().declare("PAN9_RAD", 5, {hd::kReal});
        // The definition for case 6 gives the length field the prompt held here, which is how
        // "Radius" gets into the build table.
        hd::fields().by_key("PAN9_RAD")->prompt = "Radius";
        hd::fields().enter(5);
        // The panel is made by the definition.
        hd::panels().clear();
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PANEL9");
        define_ = viewtest::routine<CalloutPanelDefinition>("A1SAC0");
        ASSERT_TRUE(define_);
    }
    void TearDown() override {
        int ier = 0;
        const host::Name8 area("MOTIF_EN");
        giadel(area.data(), &ier, area.size());
        guerjo();
        CalloutPanelValues::TearDown();
    }
    static void presentation(int value) { viewtest::set_presentation(value); }
    // Keeps two outcomes apart: "?" for an object that was not made and an empty text for one made
    // without a picture. Trailing blanks are cut, so that padding in the stored name does not
    // upset the comparison.
    static std::string image(const char* name) {
        const hd::PanelObject* o = hd::panels().find(name);
        if (!o) return "?";
        const auto it = o->texts.find("IMGMBER");
        return it == o->texts.end() ? "" : std::string(host::rtrim(it->second));
    }
    CalloutPanelDefinition define_ = nullptr;
};

struct CalloutPanelBuild {
    const char* name;
    int callout_case, presentation;
    std::array<const char*, 3> pictures;  // of the three representation choices
    const char* arrow_picture;           // of "PAN9_FL6"
    bool anchor;
    const char* length_prompt;
};

// The case picks the picture family: 2 gives a1calp, 8 gives a1cals, and 1 and 6 give a1cald.
// Presentation 1 leaves the pictures out, while 2 and 3 both show them.
const CalloutPanelBuild kCalloutPanelBuilds[] = {
    {"PointCaseWithPictures", 2, 3, {"a1calp01", "a1calp02", "a1calp03"}, "a1arrow6", true, ""},
    {"SectionCaseWithPictures", 8, 2, {"a1cals01", "a1cals02", "a1cals03"}, "a1arrow6", true, ""},
    {"OtherCaseWithPictures", 1, 3, {"a1cald01", "a1cald02", "a1cald03"}, "a1arrow6", true, ""},
    {"PlainPresentationHasNoPictures", 2, 1, {"", "", ""}, "", true, ""},
    {"CaseSixHasNoAnchorAndARadius", 6, 3, {"a1cald01", "a1cald02", "a1cald03"}, "a1arrow6", false, "Radius"},
};

class CalloutPanelBuilds : public CalloutPanelDefinitionTest,
                           public ::testing::WithParamInterface<CalloutPanelBuild> {};

TEST_P(CalloutPanelBuilds, MakeTheObjectsOfTheCase) {
    const CalloutPanelBuild& c = GetParam();
    // Set before the definition runs, since the pictures are chosen while the objects are made.
    presentation(c.presentation);
    callout(1, {2, 3, 2}, 4.0);
    int ier = 0;
    ASSERT_EQ(define_("PANEL9  ", &c.callout_case, &ier, 8), 0) << ier;
    const char* const choices[3] = {"PAN9_TS1", "PAN9_TS2", "PAN9_TS3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hd::panels().find(choices[i])->parent, "PAN9_RG2");
        EXPECT_EQ(image(choices[i]), c.pictures[i]) << choices[i];
    }
    EXPECT_EQ(image("PAN9_FL6"), c.arrow_picture);
    EXPECT_EQ(hd::panels().find("PAN9_FL6")->parent, "PAN9_FLE");
    EXPECT_EQ(hd::panels().find("PAN9_ANC") != nullptr, c.anchor);
    EXPECT_EQ(hd::panels().find("PAN9_AN2") != nullptr, c.anchor);
    if (c.anchor) {
        EXPECT_EQ(image("PAN9_AN2"), c.presentation == 1 ? "" : "a1anciso");
    }
    const hd::PanelObject* length = hd::panels().find("PAN9_LNG");
    ASSERT_NE(length, nullptr);
    const auto prompt = length->texts.find("PROMPT");
    EXPECT_EQ(prompt == length->texts.end() ? "" : std::string(host::rtrim(prompt->second)), c.length_prompt);
    EXPECT_EQ(hd::panels().find("PAN9_IDE")->parent, "PAN9_REG");
    EXPECT_EQ(hd::panels().find("PAN9_REG")->parent, "PANEL9");
    // Filled at once from the callout.
    EXPECT_EQ(shown("PAN9_RG2"), "PAN9_TS2");
    EXPECT_EQ(shown("PAN9_FLE"), "PAN9_FL3");
    // In case 6 the callout still holds anchor 2, but there is no object to show it and the field
    // stays unwritten.
    EXPECT_EQ(shown("PAN9_ANC"), c.anchor ? "PAN9_AN2" : "-");
    EXPECT_EQ(shown("PAN9_LNG"), "4.000000");
}
INSTANTIATE_TEST_SUITE_P(A1SAC0, CalloutPanelBuilds, ::testing::ValuesIn(kCalloutPanelBuilds),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CalloutPanelDefinitionTest, AFailureIsReportedAndGivesOne) {
    presentation(3);
    // Case 6 takes over the Radius prompt, which brings the prompt read into the sweep.
    const int callout_case = 6;
    int failed_calls = 0;
    viewtest::sweep(
        {"HMKCRE", "HMKATI", "HMKATT", "GMIPRP", "A10RCR"},
        [&] {
            // Each run needs an empty panel again, because the run before may have made objects
            // under PANEL9.
            hd::panels().clear();
            hd::panels().create("", "SESSION", "SESSION");
            hd::panels().create("SESSION", "PANEL", "PANEL9");
            callout(1, {2, 3, 2}, 4.0);
            messages_.clear();
        },
        [&](int* ier) { return define_("PANEL9  ", &callout_case, ier, 8); },
        [&](int r, int ier, const char*) {
            ++failed_calls;
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 9708);
            EXPECT_FALSE(messages_.empty());
        });
    // Every object made, each attribute set, the prompt read and the fill reached.
    EXPECT_GE(failed_calls, 16 + 1 + 1);
}

// The steps that fill the panel again: the case from its variable, and a failure as the answer.
TEST_F(CalloutPanelValues, TheStepsFillThePanelAndAnswerItsFailure) {
    callout(1, {3, 5, 2}, 12.5);
    hd::fields().declare("CAS_PLAN", 5, {hd::kInteger});
    hd::fields().enter(5);
    // The step with a parameter gets the identifier of this field and reads the case from it, so
    // changing the field changes the case.
    put("CAS_PLAN", 6);
    using CaseStep = int (*)(const int*);
    using Step = int (*)();
    const auto fill_for_case = viewtest::step_address<CaseStep>("A1TIV9");
    const auto fill_again = viewtest::step_address<Step>("A1TNC5");
    ASSERT_TRUE(fill_for_case && fill_again);
    const int case_id = id("CAS_PLAN");
    EXPECT_EQ(fill_for_case(&case_id), 0);
    EXPECT_EQ(shown("PAN9_RG2"), "PAN9_TS3");
    // Case 6 leaves the anchor alone.
    EXPECT_EQ(shown("PAN9_ANC"), "-");
    // This step takes no case, and the anchor it now writes shows that it does not keep to the 6
    // held in CAS_PLAN.
    EXPECT_EQ(fill_again(), 0);
    EXPECT_EQ(shown("PAN9_ANC"), "PAN9_AN2");
    for (const char* routine : {"A10RCR", "GMOKEY"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 9708, 1);
        EXPECT_EQ(fill_for_case(&case_id), 1);
        // Armed anew, because the failure set above has already been met by the first step.
        host::journal::fail(routine, 9708, 1);
        EXPECT_EQ(fill_again(), 1);
        host::journal::reset();
        guerjo();
    }
    // The steps answer with 1 and show no message themselves. The streamed front() is evaluated
    // only when the check fails, that is when there is a message to print.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

}  // namespace
