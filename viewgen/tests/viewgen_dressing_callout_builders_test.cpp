// The dressing panels built together and the callout panel of the plane functions: their type,
// offset and visibility, what the program hears of them, and failures reported with nothing
// told; the callout states set from the case, and the profile list handed to its display.
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
using DressingStep = int (*)(const int*);
using PlainStep = int (*)();

// Shared ground for the panel tests. Each test calls open itself, because the segment differs, and
// then compares the panel objects, the program's variables and the journal of host calls with what
// it expects.
class DressingCalloutBuilders : public viewtest::ViewTest {
protected:
    // The program's variables of the segment, with the session object made.
    void open(const char* segment) {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named(segment));
        // The panels under test are made as children of this object, so it has to exist before a
        // builder runs.
        hd::panels().create("", "SESSION", "SESSION");
        put("VAR_DRXE", 1);
    }
    void TearDown() override {
        int ier = 0;
        const host::Name8 area("MOTIF_EN");
        // The code returned is not looked at, so the base fixture is taken down whatever giadel
        // answers.
        giadel(area.data(), &ier, area.size());
        ViewTest::TearDown();
    }
    // Two different answers for nothing found: -100 when the panel does not exist, -1 when it
    // exists but the attribute was never set. The tests rely on -1 to show that PMTWIDTH was left
    // alone.
    static int attribute(const char* name, const char* attr) {
        const hd::PanelObject* o = hd::panels().find(name);
        if (!o) return -100;
        const auto it = o->ints.find(attr);
        return it == o->ints.end() ? -1 : it->second;
    }
    // The attributes set since recording began, in order.
    static std::vector<std::string> attributes_set() {
        std::vector<std::string> out;
        for (const auto& c : host::journal::calls())
            if (c.routine == "HMKATI") out.push_back(c.key);
        return out;
    }
    // Counts the hide calls made on one panel. It reads the journal, so recording must be on
    // before the builder is called.
    static int hidings_of(const char* name) {
        int n = 0;
        for (const auto& c : host::journal::calls()) n += c.routine == "HMKOBV" && c.key == name;
        return n;
    }
    static int creations() { return host::journal::count("HMKCRE"); }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
};

// The first two members are what the test sets, the other three what it expects: a type shared by
// both panels and an offset for each.
struct DressingPresentation {
    int transfer, presentation;
    int type, levels_offset, attributes_offset;
};

class DressingPanels : public DressingCalloutBuilders, public ::testing::WithParamInterface<DressingPresentation> {};

TEST_P(DressingPanels, AreBothBuiltHiddenWithTheirOffsetsAndTheProgramHearsOnce) {
    const DressingPresentation& c = GetParam();
    open("VIEW");
    put("VAR_TRAN", c.transfer);
    viewtest::set_presentation(c.presentation);
    // Recording starts after the segment is open and the session object made, so that just the
    // builder's own calls are examined.
    host::journal::record(true);
    const int drs = id("AFFI_DRS");
    EXPECT_EQ(viewtest::step_address<DressingStep>("A1TAV6")(&drs), 0);
    // front() is evaluated only when the check fails, which means there is a message to show.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    for (const auto& [panel, offset] : {std::pair{"PANEL18", c.levels_offset}, std::pair{"PANEL19", c.attributes_offset}}) {
        ASSERT_NE(hd::panels().find(panel), nullptr) << panel;
        EXPECT_EQ(hd::panels().find(panel)->parent, "SESSION");
        EXPECT_FALSE(hd::panels().find(panel)->visible) << panel;
        EXPECT_EQ(attribute(panel, "PNLLOC"), 1);
        EXPECT_EQ(attribute(panel, "PNLTYPE"), c.type);
        EXPECT_EQ(attribute(panel, "OFFSET"), offset) << panel;
        // Type 1 sets the width to 0. Type 2 must not set it at all, which attribute reports as
        // -1.
        EXPECT_EQ(attribute(panel, "PMTWIDTH"), c.type == 1 ? 0 : -1);
    }
    // Each panel's width comes after its offset, and the definitions fill them afterwards.
    const std::vector<std::string> typed = c.type == 1
                                               ? std::vector<std::string>{"PNLLOC", "PNLTYPE", "OFFSET", "PMTWIDTH"}
                                               : std::vector<std::string>{"PNLLOC", "PNLTYPE", "OFFSET"};
    const std::vector<std::string> set = attributes_set();
    // Two panels need at least two full groups, so 8 attributes for type 1 and 6 for type 2; the
    // definitions may add more. The order is compared for the first group alone.
    ASSERT_GE(set.size(), 2 * typed.size());
    EXPECT_EQ(std::vector<std::string>(set.begin(), set.begin() + std::ptrdiff_t(typed.size())), typed);
    EXPECT_NE(hd::panels().find("PAN18SW1"), nullptr);
    EXPECT_NE(hd::panels().find("PAN19VA1"), nullptr);
    // One event for the two panels together, not one for each.
    EXPECT_EQ(hd::fields().by_key("AFFI_DRS")->events, 1);
}

// VAR_TRAN 1 leads to type 1 and 0 to type 2, and the presentation then chooses between two
// offsets. The attribute panel lies 11 above the level panel for type 1 (18 - 7) and 12 above it
// for type 2 (21 - 9).
const DressingPresentation kDressingPresentations[] = {
    {1, 3, 1, 7, 18},
    {1, 0, 1, 6, 17},
    {0, 2, 2, 9, 21},
    {0, 1, 2, 8, 20},
};
INSTANTIATE_TEST_SUITE_P(A1TAV6, DressingPanels, ::testing::ValuesIn(kDressingPresentations));

TEST_F(DressingCalloutBuilders, DressingPanelsAlreadyBuiltAreNotBuiltAgain) {
    open("VIEW");
    put("VAR_TRAN", 1);
    // A value in AFFI_DRS is what tells the builder that the panels exist; no panel has really
    // been made here.
    put("AFFI_DRS", 1);
    host::journal::record(true);
    const int drs = id("AFFI_DRS");
    EXPECT_EQ(viewtest::step_address<DressingStep>("A1TAV6")(&drs), 0);
    EXPECT_EQ(creations(), 0);
    EXPECT_EQ(hd::fields().by_key("AFFI_DRS")->events, 0);
}

// A failing call ends the build silently: the error stays with the builder and the program is
// not told of the panels.
TEST_F(DressingCalloutBuilders, AFailingCallOfTheDressingPanelsTellsNothing) {
    open("VIEW");
    const int drs = id("AFFI_DRS");
    // Makes the listed calls fail and repeats the whole build for each failure: the first function
    // prepares the state, the second runs the step and the third checks the result.
    viewtest::sweep(
        {"GMIQVA", "GIAREA", "HMKCRE", "HMKATI", "HMKOBV", "GMIKEY"},
        [this] {
            hd::panels().clear();
            hd::panels().create("", "SESSION", "SESSION");
            // Without this a value left by an earlier round would make the step return as already
            // built, and the call meant to fail would not be reached.
            hd::fields().by_key("AFFI_DRS")->values.clear();
            hd::fields().by_key("AFFI_DRS")->events = 0;
            put("VAR_TRAN", 1);
            messages_.clear();
        },
        [drs](int* ier) {
            *ier = 0;
            return viewtest::step_address<DressingStep>("A1TAV6")(&drs);
        },
        [this](int r, int, const char*) {
            // The step answers 0 even when a call inside it fails, so the return value cannot show
            // the failure.
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(messages_.empty());
            EXPECT_EQ(hd::fields().by_key("AFFI_DRS")->events, 0);
        });
}

// A value of CAS_PLAN and whether the builder must hide the panel it has just made.
struct CalloutPanelCase {
    int callout_case;
    bool hidden;
};

class CalloutPresentationPanel : public DressingCalloutBuilders,
                                 public ::testing::WithParamInterface<CalloutPanelCase> {};

TEST_P(CalloutPresentationPanel, IsHiddenOnlyInTheCasesWhoseCallersShowIt) {
    const CalloutPanelCase& c = GetParam();
    open("PLANE");
    put("VAR_TRAN", 0);
    put("CAS_PLAN", c.callout_case);
    viewtest::set_presentation(2);
    const int plan = id("CAS_PLAN");
    host::journal::record(true);
    EXPECT_EQ(viewtest::routine<DressingStep>("A1TAC0")(&plan), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ASSERT_NE(hd::panels().find("PANEL9"), nullptr);
    EXPECT_EQ(hidings_of("PANEL9"), c.hidden ? 1 : 0);
    EXPECT_EQ(attribute("PANEL9", "PNLLOC"), 1);
    EXPECT_EQ(attribute("PANEL9", "PNLTYPE"), 2);
    // VAR_TRAN 0 and presentation 2 give type 2 and offset 9, the same pair as for the level panel
    // of the dressing.
    EXPECT_EQ(attribute("PANEL9", "OFFSET"), 9);
    EXPECT_NE(hd::panels().find("PAN9_IDE"), nullptr);
    // The program hears of the panel through its variable, not through an event.
    EXPECT_EQ(hd::fields().by_key("PANEL9")->modified, 1);
    EXPECT_EQ(hd::fields().by_key("PANEL9")->events, 0);
}

// Case 3 is the one case here in which the panel stays shown.
const CalloutPanelCase kCalloutPanelCases[] = {{2, true}, {3, false}, {6, true}, {8, true}};
INSTANTIATE_TEST_SUITE_P(A1TAC0, CalloutPresentationPanel, ::testing::ValuesIn(kCalloutPanelCases));

TEST_F(DressingCalloutBuilders, AFailingCallOfTheCalloutPanelIsReportedAndMarksNothing) {
    open("PLANE");
    const int plan = id("CAS_PLAN");
    // Unlike the dressing panels, this builder reports its failures: each round expects message
    // 9708, while the return value stays 0.
    viewtest::sweep(
        {"GIAREA", "GMIKEY", "HMKCRE", "HMKATI", "HMKOBV", "GMOMDR"},
        [this] {
            hd::panels().clear();
            hd::panels().create("", "SESSION", "SESSION");
            // Set back to 0 in each round, since a mark left from a round before would look like
            // one made after the failure.
            hd::fields().by_key("PANEL9")->modified = 0;
            put("VAR_TRAN", 1);
            put("CAS_PLAN", 2);
            messages_.clear();
        },
        [plan](int* ier) {
            *ier = 0;
            return viewtest::routine<DressingStep>("A1TAC0")(&plan);
        },
        [this](int r, int, const char* routine) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(reported(9708));
            // When GMOMDR itself fails, only the report is required; for the other calls the
            // variable must also stay unmarked.
            if (std::string(routine) != "GMOMDR") {
                EXPECT_EQ(hd::fields().by_key("PANEL9")->modified, 0);
            }
        });
}

// The case its variable holds chooses the callout actions; one that has none is refused.
TEST_F(DressingCalloutBuilders, TheCalloutStatesFollowTheCaseAndAnUnknownOneIsReported) {
    open("PLANE");
    const int plan = id("CAS_PLAN");
    // The step receives the number of the variable and reads the case through it, so changing
    // CAS_PLAN between calls is enough to change what it does.
    const DressingStep states = viewtest::routine<DressingStep>("A1TIC0");
    ASSERT_NE(states, nullptr);
    put("CAS_PLAN", 2);
    EXPECT_EQ(states(&plan), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    put("CAS_PLAN", 5);
    // Case 5 has no callout actions: message 21008 is given, yet the step still returns 0.
    EXPECT_EQ(states(&plan), 0);
    EXPECT_TRUE(reported(21008));
    // A case that cannot be read sets no state.
    messages_.clear();
    host::journal::record(true);
    host::journal::fail("GMIKEY", 9708, 1);
    EXPECT_EQ(states(&plan), 0);
    EXPECT_TRUE(reported(9708));
    // The failed read must end the step before its first HMKAVL call, so the states stay as they
    // were.
    EXPECT_EQ(host::journal::count("HMKAVL"), 0);
    host::journal::reset();
}

TEST_F(DressingCalloutBuilders, TheProfileListStepReportsAListItCannotFind) {
    open("VIEW");
    const PlainStep hand = viewtest::step_address<PlainStep>("A1TALD");
    ASSERT_NE(hand, nullptr);
    // The same step is run first without a failure and must stay silent, which ties the message
    // below to the failing GMIQID.
    EXPECT_EQ(hand(), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    host::journal::record(true);
    host::journal::fail("GMIQID", 9708, 1);
    EXPECT_EQ(hand(), 0);
    EXPECT_TRUE(reported(9708));
    host::journal::reset();
}

}  // namespace
