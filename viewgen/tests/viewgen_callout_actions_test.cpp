// The names of the actions panel's choices and the callout actions that a view's callout state
// offers on the actions panel.
#include <string>

#include "host/drafting/view_records.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;
using KindStep = int (*)(const int*, int*);

// The first five characters of each name are its stem: SetUp turns "PDELC_C0" into the mode
// variable "PDELC_M0" and makes a choice under the full name. A choice that a test looks up has to
// stand in this list, since choice() dereferences what the panels find.
const char* const kCalloutChoices[] = {"PDELC_C0", "PADDC_C0", "PGRAP_C0", "PGAPS_C0", "PMOVC_C0",
                                       "LDELC_C0", "LADDC_C0", "LGRAP_C0", "LGAPS_C0", "UDELC_C0",
                                       "UADDC_C0", "UGRAP_C0", "UGAPS_C0", "UMOVC_C0"};

// Sets up one drafted view, a mode variable per choice and the choices themselves. A test then
// adjusts VAR_DRXE, the callout and the modes, runs a routine looked up by name, and reads the
// result from its arguments or from the flags of the choices.
class CalloutActions : public viewtest::ViewTest {
protected:
    void SetUp() override {
        std::vector<std::string> ints = {"VAR_DRXE", "VAR_VIEW"};
        for (const char* c : kCalloutChoices) ints.push_back(std::string(c, 5) + "_M0");
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", ints);
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        // Tests that do not set VAR_DRXE themselves run with 2, the value under which the view's
        // callout counts; with 1 it is ignored, as the first case of A1SIC2 below shows.
        put("VAR_DRXE", 2);
        for (const char* c : kCalloutChoices) hd::panels().create("", "CHOICE", c);
    }
    static hd::PanelObject& choice(const char* name) { return *hd::panels().find(name); }
    // Goes through a10cca twice with the same type: first with point 0, then with a point made in
    // between. An ASSERT here ends only this helper, so the calling test goes on after a failure.
    void callout(int type) {
        int ier = 0, point = 0;
        const int none = 0;
        const double dir[3] = {1, 0, 0};
        ASSERT_EQ(a10cca(&kModel, &view_, &none, &type, &point, dir, &ier), 0);
        // A callout on no element has no list: give it one.
        const double p[2] = {1, 1};
        ASSERT_EQ(host::model::make_draw_point(*host::model::slot(1), p, &point), 0);
        ASSERT_EQ(a10cca(&kModel, &view_, &none, &type, &point, dir, &ier), 0);
    }
    int view_ = 0;
};

TEST_F(CalloutActions, ChoiceNamesJoinTheObjectLetterTheActionAndC0) {
    using Name = int (*)(const int*, const int*, char*, int*, std::size_t);
    const struct {
        int kind, action;
        const char* name;
    } cases[] = {{2, 13, "PADDC_C0"}, {1, 9, "VSCHE_C0"}, {9, 19, "KANAL_C0"}, {1, 1, "VDELE_C0"}};
    for (const auto& c : cases) {
        // The name fills all 8 characters and leaves no room for a terminator, so the routine gets
        // the length as its last argument and the string below is built with an explicit 8.
        char name[8];
        // Starts at -1 so that the later 0 proves the routine wrote the code.
        int ier = -1;
        ASSERT_EQ(viewtest::routine<Name>("A1SIG1")(&c.kind, &c.action, name, &ier, sizeof name), 0);
        EXPECT_EQ(std::string(name, 8), c.name);
        EXPECT_EQ(ier, 0);
    }
}

// The result is 2 when the view's callout is of the kind asked for, otherwise 1. Type 1 goes with
// kind 2, type 3 with kind 6, and types 2 and 4 with kind 8; so {2, 1, 6} gives 1 and {2, 3, 6}
// gives 2.
TEST_F(CalloutActions, ACalloutBelongsToTheKindOfItsType) {
    using Belongs = int (*)(const int*, int*, int*);
    const struct {
        int drafting, type, kind, result;
    } cases[] = {{1, 1, 2, 1}, {2, 0, 2, 1}, {2, 1, 2, 2}, {2, 4, 8, 2}, {2, 2, 8, 2}, {2, 1, 6, 1}, {2, 3, 6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.drafting) + " " + std::to_string(c.type) + " " + std::to_string(c.kind));
        // The framework has run SetUp once already; running it for each case starts from a new
        // view, so that a callout made for one case does not decide the next.
        SetUp();
        put("VAR_DRXE", c.drafting);
        if (c.type) callout(c.type);
        int result = 0, ier = 0;
        ASSERT_EQ(viewtest::routine<Belongs>("A1SIC2")(&c.kind, &result, &ier), 0);
        EXPECT_EQ(result, c.result);
    }
}

// One row of the table: drafting goes into VAR_DRXE, a type of 0 makes no callout, a generation
// other than 0 records the option through a10cop, and kind is what A1SIC0 is asked about.
struct CalloutState {
    const char* name;
    int drafting, type, generation, kind;
    // Per choice of the kind: 1 available, 0 not, -1 untouched; 1 shown, 0 hidden, -1 untouched.
    std::vector<std::pair<const char*, std::pair<int, int>>> choices;
};

class CalloutStates : public CalloutActions, public ::testing::WithParamInterface<CalloutState> {};

// The modes of the delete and add choices are 2 (offered); the others are left without a value,
// so that their choices stay as they were (available, hidden).
TEST_P(CalloutStates, OfferTheCalloutActions) {
    const CalloutState& c = GetParam();
    put("VAR_DRXE", c.drafting);
    if (c.type) callout(c.type);
    if (c.generation) {
        int ier = 0;
        const int record = 1, text = 1, display = 0, text_size = 80;
        // The trailing 1, 8 and 8 are the lengths of the three strings, which are passed apart
        // from the text; the two names are padded with blanks to 8.
        ASSERT_EQ(a10cop(&kModel, &view_, &record, "A", &text, &display, "IEXACTP ", "IGRATT  ", &text_size, &ier, 1,
                         8, 8), 0);
    }
    // The letter must match the kind, as the modes set next belong to the choices of that letter:
    // kind 6 sets LDELC_M0 and LADDC_M0.
    const char letter = c.kind == 2 ? 'P' : c.kind == 6 ? 'L' : 'U';
    for (const char* code : {"DELC", "ADDC"}) put((std::string(1, letter) + code + "_M0").c_str(), 2);
    int ier = 0;
    ASSERT_EQ(viewtest::routine<KindStep>("A1SIC0")(&c.kind, &ier), 0) << ier;
    for (const auto& [name, flags] : c.choices) {
        EXPECT_EQ(choice(name).available, flags.first == 1) << name;
        EXPECT_EQ(choice(name).visible, flags.second == 1) << name;
    }
}

// Delete is available only with a callout of the kind asked for, and add is shown only when the
// view has no callout. Without one, add is available if the option is recorded or VAR_DRXE is 1;
// otherwise it is shown but not available. A callout of another kind (type 3 against kind 2) shows
// delete without making it available.
const CalloutState kCalloutStates[] = {
    {"WithItsCallout", 2, 1, 0, 2,
     {{"PDELC_C0", {1, 1}}, {"PADDC_C0", {1, 0}}, {"PGRAP_C0", {1, 0}}, {"PGAPS_C0", {1, 0}}}},
    {"WithoutCalloutNorOption", 2, 0, 0, 2, {{"PDELC_C0", {0, 0}}, {"PADDC_C0", {0, 1}}}},
    {"WithoutCalloutWithOption", 2, 0, 1, 2, {{"PDELC_C0", {0, 0}}, {"PADDC_C0", {1, 1}}}},
    {"NotADraftingView", 1, 0, 0, 2, {{"PDELC_C0", {0, 0}}, {"PADDC_C0", {1, 1}}}},
    {"ACalloutOfAnotherKind", 2, 3, 0, 2, {{"PDELC_C0", {0, 1}}, {"PADDC_C0", {1, 0}}}},
    {"KindSixWithItsCallout", 2, 3, 0, 6, {{"LDELC_C0", {1, 1}}, {"LADDC_C0", {1, 0}}, {"LGAPS_C0", {1, 0}}}},
    {"KindEightWithItsCallout", 2, 4, 0, 8, {{"UDELC_C0", {1, 1}}, {"UADDC_C0", {1, 0}}, {"UMOVC_C0", {1, 0}}}},
};
// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(A1SIC0, CalloutStates, ::testing::ValuesIn(kCalloutStates),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CalloutActions, OfferedChoicesBesideDeleteAndAddFollowTheirOwnMode) {
    put("PGRAP_M0", 2);
    put("PGAPS_M0", 1);
    const int kind = 2;
    int ier = 0;
    ASSERT_EQ(viewtest::routine<KindStep>("A1SIC0")(&kind, &ier), 0);
    // Without a callout graphing is not offered; a mode of 1 leaves the choice alone.
    EXPECT_FALSE(choice("PGRAP_C0").available);
    EXPECT_TRUE(choice("PGAPS_C0").available);
}

// Kind 3 is none of 2, 6 and 8, and both routines refuse it with 21008, yet the two refusals leave
// a single message between them.
TEST_F(CalloutActions, AnotherKindOrAMissingModeVariableIsReported) {
    const int other = 3;
    int ier = 0;
    EXPECT_EQ(viewtest::routine<KindStep>("A1SIC0")(&other, &ier), 1);
    EXPECT_EQ(ier, 21008);
    const int mode = 2, state = 1, fit = 2;
    EXPECT_EQ(viewtest::routine<int (*)(const int*, const int*, const int*, const int*, int*)>("A1SIC1")(
                  &other, &mode, &state, &fit, &ier),
              1);
    EXPECT_EQ(ier, 21008);
    EXPECT_EQ(messages_.size(), 1u);
    hd::reset();
    // Starts again with only two variables, so that kind 6 is valid but has no mode variables. The
    // test asks just for some error code here, not a particular one.
    start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {"VAR_DRXE", "VAR_VIEW"});
    put("VAR_DRXE", 1);
    const int kind = 6;
    EXPECT_EQ(viewtest::routine<KindStep>("A1SIC0")(&kind, &ier), 1);
    EXPECT_NE(ier, 0);
}

}  // namespace
