// The panel builders and the definitions of the actions, view-kind and switch panels: the objects
// made under the session, their location, type and offset by the caller's panel type and the
// presentation, the panels not made twice, the actions offered by their states, and failures.
#include <algorithm>

#include "host/drafting/services_applications.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;

using Sag = int (*)(const char*, const int*, int*, std::size_t);
using Sav = int (*)(const char*, int*, std::size_t);
using Builder1 = int (*)(const int*);
using Builder2 = int (*)(const int*, const int*);

// Common ground of the builder tests: a one-view drawing, the program's variables opened at the
// dialogue, and helpers that read back what a step left in the panel tree, the variables and the
// host journal.
class PanelBuilders : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        // The module has to be registered before its program can be looked up, and the program's
        // segments opened before a test puts values in its variables.
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("VIEW"));
        // These three switch variables are declared by hand, at the same number 5 that is entered
        // just below; the tests hand their ids to the builders by address.
        for (const char* k : {"AFFI_LCK", "AFFI_FIL", "AFFI_SEC"}) hd::fields().declare(k, 5, {});
        hd::fields().enter(5);
        presentation(0);
        // The sheet metal answers are kept outside the fixture object, so they are put back here
        // and again in TearDown; otherwise the parts set by one test would change the list size
        // seen in the next.
        host::drafting::set_sheet_metal(false, false, 0, 0);
    }
    void TearDown() override {
        int ier = 0;
        const host::Name8 area("MOTIF_EN");
        // The result is not checked, because a test that built no panel may have no such area to
        // delete.
        giadel(area.data(), &ier, area.size());
        host::drafting::set_sheet_metal(false, false, 0, 0);
        ViewTest::TearDown();
    }
    static void presentation(int value) { viewtest::set_presentation(value); }
    // Makes the root under which the panels hang. Names are padded with blanks to eight
    // characters, and the three lengths follow the other arguments in the order of the names.
    static void session() {
        int ier = 0;
        ASSERT_EQ(hmkcre("        ", "SESSION ", "SESSION ", &ier, 8, 8, 8), 0);
    }
    // The builder's variable as it was before any panel was built: its raised events forgotten.
    static void forget_built(const char* key) {
        hd::Field* f = hd::fields().by_key(key);
        // The counter itself is not reset; the cleared mark is moved up to it. With 3 events both
        // become 3, built() gives 0, and one further event makes it 4 - 3 = 1.
        f->events_cleared = f->events;
    }
    // The events raised on the variable since.
    static int built(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        return f->events - f->events_cleared;
    }
    static const hd::PanelObject* object(const char* name) { return hd::panels().find(name); }
    // Tells two absences apart: -100 when there is no such object, -1 when the object exists
    // without the attribute. An expected -1 therefore also proves that the object was made.
    static int attribute(const char* name, const char* attr) {
        const hd::PanelObject* o = object(name);
        if (!o) return -100;
        const auto it = o->ints.find(attr);
        return it == o->ints.end() ? -1 : it->second;
    }
    // Gives the same empty text for a missing object and for one without an image, so a test
    // expecting no image needs another check that the object exists.
    static std::string image(const char* name) {
        const hd::PanelObject* o = object(name);
        // Without an object the iterator is a mere placeholder; the test of o comes first below,
        // so it is not compared or read.
        const auto it = o ? o->texts.find("IMGMBER") : decltype(o->texts.end()){};
        return o && it != o->texts.end() ? it->second : "";
    }
    // The objects created since recording began, in order.
    static std::vector<std::string> created() {
        // Reads the journal, so a test must start recording before the step whose creations it
        // wants, and reset it to leave out earlier ones.
        std::vector<std::string> out;
        for (const auto& c : host::journal::calls())
            if (c.routine == "HMKCRE") out.push_back(c.key);
        return out;
    }
    static int step(const char* name) {
        // The answer starts at -1, so a step that gives none is not mistaken for one that answered
        // 0.
        int answer = -1, ier = 0;
        EXPECT_EQ(hd::call_step("VIEWGEN", name, &answer, &ier), 0) << name << " " << ier;
        return answer;
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
};

// One run of a builder: the state it starts from and the attributes its panel must then have.
struct BuiltPanel {
    const char* builder;
    const char* panel;
    const char* variable;  // the first argument, whose event tells the program
    // The first goes into VAR_TRAN, the second is set as the presentation; together they select
    // the type and offset expected below.
    int transfer, presentation;
    int type, offset, location;  // -1: not set
    bool shown;
};

class EachBuilder : public PanelBuilders, public ::testing::WithParamInterface<BuiltPanel> {};

TEST_P(EachBuilder, MakesItsPanelWithItsTypeOffsetAndLocation) {
    const BuiltPanel& c = GetParam();
    // A1TAG0 is run without a session made here, yet the parent check below holds for its panel
    // too.
    if (std::string(c.builder) != "A1TAG0") session();
    put("VAR_TRAN", c.transfer);
    put("CAS_VIEW", 1);
    put("VIEW_VLI", std::string("VIEW_PRO0001"));
    presentation(c.presentation);
    EXPECT_EQ(step(c.builder), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // Stops the test here, since the checks that follow dereference the object.
    ASSERT_NE(object(c.panel), nullptr);
    EXPECT_EQ(object(c.panel)->parent, "SESSION");
    EXPECT_EQ(object(c.panel)->cls, "PANEL");
    EXPECT_EQ(attribute(c.panel, "PNLTYPE"), c.type);
    EXPECT_EQ(attribute(c.panel, "OFFSET"), c.offset);
    EXPECT_EQ(attribute(c.panel, "PNLLOC"), c.location);
    // The prompt width is set, to 0, just for type 1; with type 2 the attribute must stay absent,
    // which reads as -1.
    EXPECT_EQ(attribute(c.panel, "PMTWIDTH"), c.type == 1 ? 0 : -1);
    EXPECT_EQ(object(c.panel)->visible, c.shown);
    // The A1TAG0 rows name no variable, so there is no event to count for them.
    if (*c.variable) {
        EXPECT_EQ(hd::fields().by_key(c.variable)->events, 1);
    }
}

// The type follows the transfer value: 1 gives type 1, 0 gives type 2. The offset also depends on
// the presentation: A1TAV0 with transfer 1 gets 7 in presentation 3 but 6 in presentation 4.
// PANEL21 gets no offset and has location 4 instead of 1.
const BuiltPanel kBuiltPanels[] = {
    {"A1TAV0", "PANEL8", "AFFI_NEW", 1, 3, 1, 7, 1, false},
    {"A1TAV0", "PANEL8", "AFFI_NEW", 0, 1, 2, 8, 1, false},
    {"A1TAV0", "PANEL8", "AFFI_NEW", 1, 4, 1, 6, 1, false},
    {"A1TAV4", "PANEL16", "AFFI_INF", 0, 2, 2, 9, 1, false},
    {"A1TAG0", "PANEL5", "", 1, 2, 1, 4, 1, false},
    {"A1TAG0", "PANEL5", "", 0, 0, 2, 4, 1, false},
    {"A1TAG0", "PANEL5", "", 0, 3, 2, 5, 1, false},
    {"A1TAVI", "PANEL21", "AFFI_NOM", 0, 3, 2, -1, 4, false},
    {"A1TAVI", "PANEL21", "AFFI_NOM", 1, 3, 1, -1, 4, false},
};
INSTANTIATE_TEST_SUITE_P(Builders, EachBuilder, ::testing::ValuesIn(kBuiltPanels), [](const auto& i) {
    // The index keeps the names unique, as a builder has several rows: the first is A1TAV0_0, the
    // next A1TAV0_1.
    return std::string(i.param.builder) + "_" + std::to_string(i.index);
});

// The builders of the switch panels, which the program does not call with the variables of the
// road: each with its own variable, by address.
TEST_F(PanelBuilders, SwitchPanelsShowImagesOnlyInTheSpecialPresentation) {
    for (const int value : {2, 1}) {
        // Each round starts from an empty panel tree, so what is found afterwards was made under
        // that round's presentation.
        hd::panels().clear();
        session();
        put("VAR_TRAN", 1);
        presentation(value);
        const int lock = id("AFFI_LCK"), filter = id("AFFI_FIL");
        // Clearing the panels does not touch the variables. Without this the second round would
        // still carry the first round's events, and built() would not count from zero.
        forget_built("AFFI_LCK");
        forget_built("AFFI_FIL");
        ASSERT_EQ(viewtest::step_address<Builder1>("A1TAV1")(&lock), 0);
        ASSERT_EQ(viewtest::step_address<Builder1>("A1TAV2")(&filter), 0);
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        ASSERT_NE(object("PANEL12"), nullptr);
        ASSERT_NE(object("PANEL13"), nullptr);
        EXPECT_EQ(attribute("PANEL12", "OFFSET"), value == 2 ? 7 : 6);
        EXPECT_FALSE(object("PANEL12")->visible);
        EXPECT_EQ(object("SWI1_LOC")->parent, "LOCK_REG");
        EXPECT_EQ(object("HARD_SWI")->parent, "SWI1_LOC");
        EXPECT_EQ(image("FREE_SWI"), value == 2 ? "a1unlock" : "");
        EXPECT_EQ(attribute("FREE_SWI", "OFFSET"), value == 2 ? 1 : -1);
        EXPECT_EQ(image("NHR_SWI"), value == 2 ? "a1nhr" : "");
        // In presentation 2 this switch gets a prompt type but no image offset, unlike FREE_SWI;
        // in presentation 1 it gets neither.
        EXPECT_EQ(attribute("UNPJ_SWI", "PMTTYPE"), value == 2 ? 2 : -1);
        EXPECT_EQ(attribute("UNPJ_SWI", "OFFSET"), -1);
        EXPECT_EQ(built("AFFI_FIL"), 1);
    }
}

TEST_F(PanelBuilders, TheCutOptionsPanelHasATypeOnlyForTheFirstPanelType) {
    for (const int transfer : {1, 0}) {
        hd::panels().clear();
        forget_built("AFFI_SEC");
        session();
        put("VAR_TRAN", transfer);
        const int sec = id("AFFI_SEC");
        ASSERT_EQ(viewtest::routine<Builder1>("A1TAV3")(&sec), 0);
        EXPECT_EQ(attribute("PANEL14", "PNLLOC"), 2);
        // Unlike the panels in kBuiltPanels, which get type 2 for transfer 0, this one is left
        // without a type.
        EXPECT_EQ(attribute("PANEL14", "PNLTYPE"), transfer == 1 ? 1 : -1);
        EXPECT_EQ(attribute("PANEL14", "OFFSET"), -1);
        EXPECT_EQ(object("ALIG_SWI")->parent, "SWI1_CUT");
        EXPECT_EQ(image("DROI_SWI"), "");
    }
}

TEST_F(PanelBuilders, ABuiltPanelIsNotBuiltAgain) {
    session();
    put("VAR_TRAN", 1);
    // Here a value in the variable, with no event raised, is what marks the panel as built.
    for (const char* k : {"AFFI_NEW", "AFFI_NOM", "AFFI_INF"}) put(k, 1);
    host::journal::record(true);
    for (const char* b : {"A1TAV0", "A1TAVI", "A1TAV4"}) EXPECT_EQ(step(b), 0) << b;
    EXPECT_TRUE(created().empty());
    // The information panel tells the caller to go on instead.
    EXPECT_EQ(get("C0M_SWIT"), -1);
    EXPECT_EQ(hd::fields().by_key("SORTIEPA")->events, 1);
    // The value was put there by the test and the step skipped its work, so no event may have been
    // raised.
    EXPECT_EQ(hd::fields().by_key("AFFI_NEW")->events, 0);
    // After a first build the variable's raised event stands for the built panel.
    hd::fields().by_key("AFFI_NEW")->values.clear();
    // With the value gone and no event yet raised, this call does build the panel; the call after
    // it must stop on the event alone.
    EXPECT_EQ(step("A1TAV0"), 0);
    ASSERT_NE(object("PANEL8"), nullptr);
    // Recording has been on since the start of the test, so the objects of the build just done
    // would otherwise still be listed.
    host::journal::reset();
    host::journal::record(true);
    EXPECT_EQ(step("A1TAV0"), 0);
    EXPECT_TRUE(created().empty());
}

TEST_F(PanelBuilders, TheNameOfAnIsometricViewTakesNoCursor) {
    session();
    // The row names the view and the second text is the object expected to hold the cursor, empty
    // for none.
    for (const auto& [row, cursor] : {std::pair{"VIEW_PRO0003", ""}, std::pair{"VIEW_PRO0001", "RG1VALU1"}}) {
        hd::panels().clear();
        session();
        forget_built("AFFI_NOM");
        put("VAR_TRAN", 0);
        put("VIEW_VLI", std::string(row));
        // Set to 1 beforehand so that the 0 read back below can come from the step alone.
        setting("IAUTOID ", 1);
        EXPECT_EQ(step("A1TAVI"), 0);
        EXPECT_EQ(hd::panels().current(), cursor) << row;
        // Starts at -1, so a read that delivers nothing does not pass for the expected 0.
        int pending = -1, ier = 0;
        a10rst(&viewtest::kModel, "IAUTOID ", &pending, &ier, 8, 4);
        EXPECT_EQ(pending, 0);
        EXPECT_EQ(object("RG1VALU1")->cls, "VALUE");
        EXPECT_EQ(attribute("PAN21RG1", "DSPDIR"), 1);
        EXPECT_EQ(attribute("PAN21RG1", "BOXTYPE"), 0);
    }
}

// A sheet metal situation, the length of the view-kind list it must give, and how many times the
// drawing's parts may be asked for.
struct ListSize {
    const char* name;
    bool aec;
    int drafting_parts, drawing_parts;
    int size;
    int drawing_asked;
};

class KindListSize : public PanelBuilders, public ::testing::WithParamInterface<ListSize> {};

TEST_P(KindListSize, FollowsTheCallerAndTheSheetMetalParts) {
    const ListSize& c = GetParam();
    session();
    put("VAR_TRAN", 1);
    // The value 2 marks the list as made for the caller.
    if (c.aec) put("C0M_LAEC", 2);
    host::drafting::set_sheet_metal(true, true, c.drafting_parts, c.drawing_parts);
    host::journal::record(true);
    EXPECT_EQ(step("A1TAV0"), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(attribute("VIEW_VLI", "LSTSIZE"), c.size);
    // For the caller the sheet metal query is skipped altogether, so the part counts cannot
    // matter.
    EXPECT_EQ(host::journal::count("A10SMQ"), c.aec ? 0 : 1);
    EXPECT_EQ(host::journal::count("A8TPRT"), c.drawing_asked);
}

// The drafting parts are looked at first, and the drawing is asked just when they are 0. Parts 0
// and 1 ask once and give 9; parts -1 and 0 give 9 without asking, since any value but 0 counts; 0
// and 0 ask once and give 8. The caller gets 6 even with 3 and 3.
const ListSize kListSizes[] = {
    {"ForTheCaller", true, 3, 3, 6, 0},
    {"NoPart", false, 0, 0, 8, 1},
    {"DrawingPart", false, 0, 1, 9, 1},
    {"DraftingPartOnly", false, -1, 0, 9, 0},
};
INSTANTIATE_TEST_SUITE_P(A1SAV0, KindListSize, ::testing::ValuesIn(kListSizes),
                         [](const auto& i) { return std::string(i.param.name); });

// Each host call of the view-kind panel's builder, failed in turn: reported, and the program is
// not told of a panel.
TEST_F(PanelBuilders, AFailingCallOfTheKindPanelIsReportedAndRaisesNothing) {
    viewtest::sweep(
        {"GIAREA", "HMKCRE", "HMKATI", "HMKATT", "GMIQVA", "GMIKEY", "A10SMQ", "A8TPRT", "HMKOBV", "GMOEVT"},
        [this] {
            // Run before each failure: a panel or event left by the previous run would make the
            // builder skip the call that is meant to fail.
            hd::panels().clear();
            session();
            forget_built("AFFI_NEW");
            put("VAR_TRAN", 1);
            messages_.clear();
        },
        [](int* ier) {
            *ier = 0;
            return step("A1TAV0");
        },
        [this](int r, int, const char*) {
            // The step answers 0 even when a host call fails; the failure shows as a message and
            // as the missing event.
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(reported(9708));
            EXPECT_EQ(built("AFFI_NEW"), 0);
        });
}

// A call of a panel definition with the states turned on before it, and the choices it must make
// under MOD1_COM.
struct ActionCase {
    const char* name;
    const char* definition;
    int case_number;
    std::vector<const char*> offered;  // states set to 2
    std::vector<std::string> choices;  // in creation order
    std::vector<std::string> stacked;
};

class ActionsPanel : public PanelBuilders, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionsPanel, OffersTheActionsWhoseStateIsTwoInTheCasesOrder) {
    const ActionCase& c = GetParam();
    for (const char* k : {"PSWAP_M0", "PMODE_M0", "PADDC_M0", "PDELC_M0", "PMOVC_M0", "PGAPS_M0", "PGRAP_M0",
                          "PUPDA_M0", "C0M_DELE", "C0M_RESE", "C0M_CHGE", "C0M_DRES", "C0M_SELE", "C0M_FREE", "C0M_ISOL"})
        hd::fields().declare(k, 5, {hd::kInteger});
    for (const char* k : c.offered) put(k, 2);
    put("C0M_AECP", std::string("Key"));
    // The caller's choice takes its wording from this prompt, which is compared with that of
    // VAECP_C0 at the end.
    hd::fields().by_key("C0M_AECP")->prompt = "Tower view";
    session();
    int ier = 0;
    // The definition is called directly, without its builder, so its panel is made here, before
    // recording starts, and stays out of created().
    ASSERT_EQ(hmkcre("SESSION ", "PANEL   ", "PANEL5  ", &ier, 8, 8, 8), 0);
    host::journal::record(true);
    const Sag define = viewtest::routine<Sag>(c.definition);
    ASSERT_NE(define, nullptr);
    ASSERT_EQ(define("PANEL5  ", &c.case_number, &ier, 8), 0) << ier;
    std::vector<std::string> choices;
    // Keeps the choices alone; the region and the field that hold them are created in the same
    // call but have other parents.
    for (const std::string& n : created())
        if (object(n.c_str())->parent == "MOD1_COM") choices.push_back(n);
    EXPECT_EQ(choices, c.choices);
    for (const std::string& n : c.choices)
        EXPECT_EQ(attribute(n.c_str(), "STACKING"),
                  std::find(c.stacked.begin(), c.stacked.end(), n) != c.stacked.end() ? 1 : -1)
            << n;
    EXPECT_EQ(attribute("MOD1_COM", "DSPDIR"), 1);
    EXPECT_EQ(object("MOD1_COM")->parent, "OPTI_REG");
    if (std::find(c.choices.begin(), c.choices.end(), "VAECP_C0") != c.choices.end()) {
        EXPECT_EQ(hd::fields().by_key("VAECP_C0")->prompt, "Tower view");
    }
}

const std::vector<const char*> kAllViewStates = {"VUPDA_M0", "VCREA_M0", "VDELE_M0", "VMOVE_M0",
                                                 "VDRES_M0", "VPROS_M0", "VLINK_M0", "VISOL_M0",
                                                 "VPARA_M0", "VSCHE_M0", "VSCFR_M0", "VROTA_M0"};
// Takes its list by value, so adding to it leaves the caller's list as it was.
std::vector<const char*> with(std::vector<const char*> a, std::initializer_list<const char*> more) {
    a.insert(a.end(), more);
    return a;
}

// PDELC_C0 is stacked when PADDC_C0 is offered before it, and not when it comes first. EXTR_CHO is
// offered with no state set. In case 1 of A1SAG0 the single state C0M_CHGE brings CHGE_CHO, while
// the other choices need no state from the list.
const ActionCase kActionCases[] = {
    {"ViewsAll", "A1SAG3", 1, kAllViewStates,
     {"VUPDA_C0", "VCREA_C0", "VDELE_C0", "VMOVE_C0", "VDRES_C0", "VPROS_C0", "VLINK_C0", "VISOL_C0", "VPARA_C0",
      "VSCHE_C0", "VSCFR_C0", "VROTA_C0"},
     {}},
    {"ViewsWithTheCallersChoice", "A1SAG3", 1, with({"VDELE_M0"}, {"C0M_LAEC"}), {"VDELE_C0", "VAECP_C0"}, {}},
    {"ViewsNone", "A1SAG3", 1, {}, {}, {}},
    {"PlanesStacked", "A1SAG3", 2, {"PADDC_M0", "PDELC_M0"}, {"PADDC_C0", "PDELC_C0"}, {"PDELC_C0"}},
    {"PlanesNotStacked", "A1SAG3", 2, {"PDELC_M0", "PMOVC_M0"}, {"PDELC_C0", "PMOVC_C0"}, {}},
    {"CodesOfCaseFour", "A1SAG0", 4, {"C0M_DELE", "C0M_RESE"}, {"DELE_CHO", "RESE_CHO", "EXTR_CHO"}, {}},
    {"CodesNone", "A1SAG0", 4, {}, {"EXTR_CHO"}, {}},
    {"CodesOfViews", "A1SAG0", 1, {"C0M_CHGE"},
     {"CHGE_CHO", "MOVE_CHO", "CREA_CHO", "SCHE_CHO", "ROTA_CHO", "PARA_CHO", "EXTR_CHO"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Actions, ActionsPanel, ::testing::ValuesIn(kActionCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PanelBuilders, ACaseOutsideTheTablesIsRefusedBeforeAnythingIsMade) {
    session();
    for (const auto& [definition, bad] : {std::pair{"A1SAG3", 10}, std::pair{"A1SAG3", 0}, std::pair{"A1SAG0", 11}}) {
        host::journal::reset();
        // Started after the reset in each round, so the list checked below holds what the refused
        // call made and nothing else.
        host::journal::record(true);
        int ier = 0;
        EXPECT_EQ(viewtest::routine<Sag>(definition)("PANEL5  ", &bad, &ier, 8), 1);
        EXPECT_EQ(ier, 21008);
        EXPECT_TRUE(created().empty());
    }
}

TEST_F(PanelBuilders, AFailingChoiceEndsTheActionsAndKeepsTheChoicesMadeBefore) {
    for (const char* k : kAllViewStates) put(k, 2);
    session();
    int ier = 0;
    ASSERT_EQ(hmkcre("SESSION ", "PANEL   ", "PANEL5  ", &ier, 8, 8, 8), 0);
    // Makes the fifth creation fail with 7001. The region and the choice field use up creations
    // first, so the failure falls after VCREA_C0 and no later than VMOVE_C0.
    host::journal::fail("HMKCRE", 7001, 5);
    const int one = 1;
    EXPECT_EQ(viewtest::routine<Sag>("A1SAG3")("PANEL5  ", &one, &ier, 8), 1);
    EXPECT_EQ(ier, 7001);
    EXPECT_NE(object("VCREA_C0"), nullptr);
    EXPECT_EQ(object("VMOVE_C0"), nullptr);
    guerjo();
}

}  // namespace
