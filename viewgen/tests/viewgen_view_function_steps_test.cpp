// The steps of the VIEW function before a view is made: the current state read at entry, the
// caller's panel options, the lists of view kinds, the choice the caller starts, the pick in the
// list, the kind told to the dialogue, the quadrant of the indicated point, and the save bracket.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "host/drafting/services_applications.h"
#include "host/errors/errors.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;

// Runs the steps by name inside an opened VIEWGEN module. Results are read from the dialogue
// fields, the pending events and the messages, since a step's own answer is mostly 0 even when it
// reports an error.
class ViewFunctionSteps : public viewtest::ViewTest {
protected:
    void SetUp() override { begin("view 1 0 0 0 -50 50 50 -50"); }
    // Kept apart from SetUp so that a test can start again with another view; view_ then names the
    // new one.
    void begin(const std::string& view) {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\n" + view + "\nline 0 0 0 10 0 0\n", {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        // The first segment is opened before the VIEW segment, so that the fields of both can be
        // found by key.
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("VIEW"));
        view_ = views().at(0);
        // The sheet metal state lives outside the fixture. It is cleared here and again in
        // TearDown, so that a test which sets it does not add a kind to the lists of another.
        host::drafting::set_sheet_metal(false, false, 0, 0);
    }
    void TearDown() override {
        host::drafting::set_sheet_metal(false, false, 0, 0);
        ViewTest::TearDown();
    }
    // The value returned by call_step tells whether the call was made; the step's own answer comes
    // back separately. It starts at -1, so a step that gives none is not taken for one that
    // answered 0.
    int step(const char* name) {
        int answer = -1, ier = 0;
        EXPECT_EQ(hd::call_step("VIEWGEN", name, &answer, &ier), 0) << name << " " << ier;
        return answer;
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    static std::string text(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        return f->values.empty() ? "" : f->values[0].text;
    }
    // Events still pending: those raised less those already cleared. The count grows over several
    // steps in a test unless something clears it.
    static int raised(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        return f->events - f->events_cleared;
    }
    static std::vector<std::string> rows(const char* key) {
        std::vector<std::string> out;
        for (const auto& v : hd::fields().by_key(key)->values) out.push_back(v.text);
        return out;
    }
    int view_ = 0;
};

TEST_F(ViewFunctionSteps, TheEntryReadsTheCurrentViewPlaneAndDraftingMode) {
    EXPECT_EQ(step("A1TIG4"), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(get("VAR_VIEW"), view_);
    int plane = 0, ier = 0;
    // The plane is read from the host independently, to compare with what the step stored.
    girbpl(&viewtest::kModel, &plane, &ier);
    EXPECT_EQ(get("VAR_PLAN"), plane);
    EXPECT_EQ(get("VAR_DRXE"), 1);  // a view without a generation record
    // A failing read of the view's records is reported and leaves the mode unwritten.
    hd::fields().by_key("VAR_DRXE")->values.clear();
    host::journal::fail("A10ROP", 7001);
    EXPECT_EQ(step("A1TIG4"), 0);
    EXPECT_TRUE(reported(7001));
    EXPECT_FALSE(has("VAR_DRXE"));
}

TEST_F(ViewFunctionSteps, TheCallersPanelOptionsCountAsOneWhenNotGiven) {
    // One option is given and two are not: the 2 is carried over to VAR_TRAN, and the missing ones
    // become 1.
    put("C0M_TRAN", 2);
    EXPECT_EQ(step("A1TIG8"), 0);
    EXPECT_EQ(get("VAR_UPDA"), 1);
    EXPECT_EQ(get("VAR_COTA"), 1);
    EXPECT_EQ(get("VAR_TRAN"), 2);
}

TEST_F(ViewFunctionSteps, TheViewKindListsHoldTheKindsThatCanBeMade) {
    const std::vector<std::string> eight = {"VIEW_PRO0004", "VIEW_PRO0001", "VIEW_COU0001", "VIEW_DET0001",
                                            "VIEW_PRO0002", "VIEW_SEC0001", "VIEW_PRO0003", "VIEW_SAM0001"};
    // Longer than the column on purpose. This prompt belongs to the row VIEW_PRO0001, the second
    // of the list, hence texts[1] below.
    hd::fields().by_key("VIEW_PRI")->prompt = "Principal view of the drawing";
    EXPECT_EQ(step("A1TIG1"), 0);
    EXPECT_EQ(rows("VIEW_CLI"), eight);
    const auto texts = rows("VIEW_COL");
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], "Principal view o");  // cut to the column's 16 characters
    int position = 0, count = 0, ier = 0;
    const int cli = id("VIEW_CLI");
    gmiptr(&cli, &position, &count, &ier);
    // The list's position ends on its last row.
    EXPECT_EQ(position, 8);
    // A part of sheet metal adds its kind.
    host::drafting::set_sheet_metal(false, false, 0, 2);
    // Emptied before each further run, so that the rows seen come from that run alone.
    hd::fields().by_key("VIEW_CLI")->values.clear();
    EXPECT_EQ(step("A1TIG1"), 0);
    auto nine = eight;
    nine.push_back("VIEW_PRO0005");
    EXPECT_EQ(rows("VIEW_CLI"), nine);
    // The drawing module's failure only means that it knows no part.
    host::journal::fail("A8TPRT", 7001);
    hd::fields().by_key("VIEW_CLI")->values.clear();
    EXPECT_EQ(step("A1TIG1"), 0);
    EXPECT_EQ(rows("VIEW_CLI").size(), 8u);
    // Lists already given stay as they are.
    put("AFFI_NEW", 1);
    hd::fields().by_key("VIEW_CLI")->values.clear();
    EXPECT_EQ(step("A1TIG1"), 0);
    EXPECT_TRUE(rows("VIEW_CLI").empty());
}

// One row of the caller's hand-over: the choice it names, the drafting mode, and the one event
// that must follow.
struct Handed {
    const char* name;
    const char* choice;  // "" for none
    int drxe;
    const char* raised;  // the choice's event, "" for none
    bool save;           // VAR_SAVE and EVENT_C3 raised
};

class HandedChoice : public ViewFunctionSteps, public ::testing::WithParamInterface<Handed> {};

TEST_P(HandedChoice, StartsTheChoiceTheCallerNamed) {
    const Handed& c = GetParam();
    if (*c.choice) put("C0M_VCRE", std::string(c.choice));
    put("VAR_DRXE", c.drxe);
    // Mode 2 offers the move action, which makes it the fallback when no choice is named or the
    // named one is refused.
    put("VMOVE_M0", 2);
    put("C0M_LIST", std::string("VIEW_SEC0001"));
    put("C0M_JELE", 77);
    EXPECT_EQ(step("A1TIV1"), 0);
    // All four choices are looked at, so that a second event raised beside the expected one fails
    // the test.
    for (const char* k : {"VCREA_C0", "VMOVE_C0", "VDELE_C0", "VISOL_C0"})
        EXPECT_EQ(raised(k), std::string(k) == c.raised ? 1 : 0) << k;
    EXPECT_EQ(raised("VAR_SAVE"), c.save ? 1 : 0);
    EXPECT_EQ(raised("EVENT_C3"), c.save ? 1 : 0);
    // The caller's choice is used up by the step, so that it does not start again at the next
    // entry.
    EXPECT_FALSE(has("C0M_VCRE"));
    const std::string choice = c.choice;
    // A creation takes over both companions: the kind goes to VIEW_VLI and the element to
    // DROITEMP, after which C0M_JELE is emptied. A move takes the kind alone.
    if (choice == "VCREA_C0") {
        EXPECT_EQ(text("VIEW_VLI"), "VIEW_SEC0001");
        EXPECT_EQ(get("DROITEMP"), 77);
        EXPECT_FALSE(has("C0M_JELE"));
    }
    if (choice == "VDELE_C0") {
        EXPECT_FALSE(has("C0M_JELE"));
    }
    if (choice == "VMOVE_C0") {
        EXPECT_EQ(text("VIEW_VLI"), "VIEW_SEC0001");
    }
}

// The two rows with VISOL_C0 differ only in the mode: with 2 the choice starts, with 1 (a view
// without a generation record) the move starts in its place. Neither opens the save bracket.
const Handed kHanded[] = {
    {"New", "VCREA_C0", 2, "VCREA_C0", true},
    {"Move", "VMOVE_C0", 2, "VMOVE_C0", true},
    {"Delete", "VDELE_C0", 1, "VDELE_C0", true},
    {"DropOnADraftingView", "VISOL_C0", 2, "VISOL_C0", false},
    {"DropRefusedWithoutGeneration", "VISOL_C0", 1, "VMOVE_C0", false},
    {"NoneMovesWhenMoveIsOffered", "", 1, "VMOVE_C0", false},
};
INSTANTIATE_TEST_SUITE_P(A1TIV1, HandedChoice, ::testing::ValuesIn(kHanded),
                         [](const auto& i) { return std::string(i.param.name); });

// A row is eight characters of kind and four of number. Blanks before the digits are accepted, so
// "0001" gives 1 and "  12" gives 12.
TEST_F(ViewFunctionSteps, APickInTheKindListGivesTheKindsNumber) {
    for (const auto& [row, number] : {std::pair{"VIEW_PRO0001", 1}, std::pair{"VIEW_SEC  12", 12}}) {
        put("VIEW_PRO", 1);  // a kind chosen before is forgotten
        put("VIEW_VLI", std::string(row));
        // Taken after the field is filled, so that the difference counts the event of the step
        // alone.
        const int before = raised("VIEW_VLI");
        EXPECT_EQ(step("A1TG06"), 0);
        EXPECT_EQ(get("VIEW_NUM"), number) << row;
        EXPECT_EQ(raised("VIEW_VLI"), before + 1);
        EXPECT_FALSE(has("VIEW_PRO"));
    }
}

// The kind comes from the row's text and the number from VIEW_NUM; the event is the one both lead
// to.
struct KindEvent {
    const char* row;
    int number;
    const char* event;  // nullptr: 21008
};

class KindOfTheList : public ViewFunctionSteps, public ::testing::WithParamInterface<KindEvent> {};

TEST_P(KindOfTheList, RaisesTheEventOfTheChosenKind) {
    const KindEvent& c = GetParam();
    put("VIEW_VLI", std::string(c.row));
    put("VIEW_NUM", c.number);
    // The list's own event is compared as a difference, since filling the field may already have
    // counted.
    const int list_before = raised("VIEW_VLI");
    EXPECT_EQ(step("A1TGV1"), 0);
    EXPECT_EQ(reported(21008), c.event == nullptr);
    // The null test must come first in the condition, because a std::string may not be compared
    // with a null pointer.
    for (const char* k : {"VIEW_PRI", "VIEW_AUX", "VIEW_ISO", "VIEW_PRM", "VIEW_SHM"})
        EXPECT_EQ(raised(k), c.event && std::string(k) == c.event ? 1 : 0) << k;
    EXPECT_EQ(raised("VIEW_VLI") - list_before, c.event && std::string(c.event) == "VIEW_VLI" ? 1 : 0);
}

// Only the VIEW_PRO rows depend on the number: 1, 2 and 5 lead to their own events and 6 to the
// error. VIEW_SEC and VIEW_MUL raise the list's event, with 9 as well as with 1, and an unknown
// kind is refused.
const KindEvent kKindEvents[] = {
    {"VIEW_PRO0001", 1, "VIEW_PRI"}, {"VIEW_PRO0002", 2, "VIEW_AUX"}, {"VIEW_PRO0005", 5, "VIEW_SHM"},
    {"VIEW_PRO0006", 6, nullptr},    {"VIEW_SEC0001", 1, "VIEW_VLI"}, {"VIEW_MUL0001", 9, "VIEW_VLI"},
    {"VIEW_XYZ0001", 1, nullptr},
};
INSTANTIATE_TEST_SUITE_P(A1TGV1, KindOfTheList, ::testing::ValuesIn(kKindEvents),
                         [](const auto& i) { return "Row" + std::to_string(i.index); });

TEST_F(ViewFunctionSteps, TheKindsInformationIsShownOnlyForAListedKind) {
    int ier = 0;
    // The parents are created before their children: the session, the panel in it, the text in the
    // panel. Names are padded with blanks to the eight characters whose lengths are passed at the
    // end.
    ASSERT_EQ(hmkcre("        ", "SESSION ", "SESSION ", &ier, 8, 8, 8), 0);
    ASSERT_EQ(hmkcre("SESSION ", "PANEL   ", "PANEL16 ", &ier, 8, 8, 8), 0);
    ASSERT_EQ(hmkcre("PANEL16 ", "INFO    ", "INFO_VUE", &ier, 8, 8, 8), 0);
    EXPECT_EQ(step("A1TIG1"), 0);
    // Index 5 is the row of VIEW_SEC0001, so the information shown must be this text and not the
    // prompt of another kind.
    hd::fields().by_key("VIEW_COL")->values[5].text = "Section";
    // The unknown kind goes first, while the panel is still hidden; after the good one it would be
    // visible whatever the refusal did.
    put("VIEW_VLI", std::string("VIEW_XYZ0001"));
    EXPECT_EQ(step("A1TGV0"), 0);
    EXPECT_TRUE(reported(21008));
    EXPECT_FALSE(hd::panels().find("PANEL16")->visible);
    messages_.clear();
    put("VIEW_VLI", std::string("VIEW_SEC0001"));
    EXPECT_EQ(step("A1TGV0"), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(hd::fields().by_key("INFO_VUE")->prompt, "Section");
    EXPECT_TRUE(hd::panels().find("PANEL16")->visible);
}

// A view angle, an indicated point and the quadrant expected. The view's reference is at (0, 0),
// so the point is also the direction.
struct Indicated {
    const char* name;
    double angle;  // of the view
    double x, y;
    int quadrant;
};

class IndicatedQuadrant : public ViewFunctionSteps, public ::testing::WithParamInterface<Indicated> {};

TEST_P(IndicatedQuadrant, IsTheQuadrantOfTheDirectionFromTheViewsReference) {
    const Indicated& c = GetParam();
    // SetUp has already begun with an unturned view; this replaces the model, so VAR_VIEW must be
    // filled afterwards from the new view_.
    begin("view 1 " + std::to_string(c.angle) + " 0 0 -50 50 50 -50");
    put("VAR_VIEW", view_);
    hd::Field* f = hd::fields().by_key("PTD_INDI");
    f->point[0] = c.x;
    f->point[1] = c.y;
    EXPECT_EQ(step("A1TGV2"), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(get("QUA_INDI"), c.quadrant);
    // No quadrant is kept yet, and that counts as a creation.
    EXPECT_EQ(raised("CREATION"), 1);
    EXPECT_EQ(raised("MODIFICA"), 0);
    // The quadrant kept from before: the same one modifies, another creates.
    put("QUADRANT", c.quadrant);
    EXPECT_EQ(step("A1TGV2"), 0);
    EXPECT_EQ(raised("MODIFICA"), 1);
    // Gives the next quadrant, with 4 going round to 1, so it differs from the indicated one in
    // each case. The events are not cleared in between, hence the 2 below.
    put("QUADRANT", c.quadrant % 4 + 1);
    EXPECT_EQ(step("A1TGV2"), 0);
    EXPECT_EQ(raised("CREATION"), 2);
}

// For the unturned view the quadrant changes from 2 to 1 just under direction 0: (1, 1) at 45
// degrees gives 2, (100, -0.1) at about 359.94 gives 1. A point on the reference has no direction
// and is treated like 0, giving 2. About 174 degrees gives 3, and about 276 gives 4.
const Indicated kIndicated[] = {
    {"OnTheReference", 0, 0, 0, 2},     {"At45", 0, 1, 1, 2},          {"At315", 0, 1, -1, 1},
    {"Just359", 0, 100, -0.1, 1},       {"Left", 0, -5, 0.5, 3},       {"Below", 0, 0.5, -5, 4},
    {"RightOfATurnedView", 90, 5, 0, 2}, {"BelowATurnedView", 180, 0, 5, 4},
};
INSTANTIATE_TEST_SUITE_P(A1TGV2, IndicatedQuadrant, ::testing::ValuesIn(kIndicated),
                         [](const auto& i) { return std::string(i.param.name); });

// A1TGV5 moves the old quadrant to QUAD_NON and makes the indicated one current; A1TNVP undoes
// this when the bracket closes.
TEST_F(ViewFunctionSteps, TheQuadrantIsKeptAndPutBackAfterTheCreation) {
    put("QUADRANT", 3);
    put("QUA_INDI", 1);
    EXPECT_EQ(step("A1TGV5"), 0);
    EXPECT_EQ(get("QUAD_NON"), 3);
    EXPECT_EQ(get("QUADRANT"), 1);
    // Closing the creation's bracket puts the kept quadrant back, or empties it when none was kept.
    for (const bool kept : {true, false}) {
        if (!kept) hd::fields().by_key("QUAD_NON")->values.clear();
        // A value other than the kept 3, so that both outcomes, put back and emptied, can be told
        // from a field left alone.
        put("QUADRANT", 1);
        // The closing step needs an open bracket, so each round opens one first.
        EXPECT_EQ(step("A1TG97"), 0);
        EXPECT_EQ(step("A1TNVP"), 0);
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(has("QUADRANT"), kept);
        if (kept) {
            EXPECT_EQ(get("QUADRANT"), 3);
        }
        EXPECT_EQ(raised("VAR_SAVE"), 0);
    }
}

TEST_F(ViewFunctionSteps, TheSaveBracketOpensOnceAndBringsBackItsPlane) {
    int plane = 0, ier = 0;
    girbpl(&viewtest::kModel, &plane, &ier);
    host::journal::record(true);
    EXPECT_EQ(step("A1TG97"), 0);
    EXPECT_EQ(raised("VAR_SAVE"), 1);
    EXPECT_EQ(step("A1TG97"), 0);  // open again: the host's command is closed and opened anew
    std::vector<std::string> announced;
    // The journal gives the host's calls in order. Key 0 goes with an opening and 2 with a
    // closing, so the second run of the step shows as 2 followed by 0.
    for (const auto& c : host::journal::calls())
        if (c.routine == "GIUACE") announced.push_back(c.key);
    EXPECT_EQ(announced, (std::vector<std::string>{"0", "2", "0"}));
    EXPECT_TRUE(messages_.empty());
    // Another plane made current in the function is replaced by the saved one when it ends.
    const double o[3] = {0, 0, 0}, u[3] = {0, 0, 1}, v[3] = {0, 1, 0};
    const int a = 0;
    int other = 0, other_view = 0, out = 0;
    // Creating the plane also makes it current, which the assertion below confirms; otherwise the
    // return to the saved plane would prove nothing.
    ASSERT_EQ(gcdbpl(&viewtest::kModel, o, u, v, &a, &other, &other_view, &out, &ier), 0);
    int now = 0;
    girbpl(&viewtest::kModel, &now, &ier);
    ASSERT_EQ(now, other);
    EXPECT_EQ(step("A1TNVP"), 0);
    girbpl(&viewtest::kModel, &now, &ier);
    EXPECT_EQ(now, plane);
    EXPECT_EQ(raised("VAR_SAVE"), 0);
    // Closed twice: the second close finds no bracket and goes no further, silently.
    messages_.clear();
    EXPECT_EQ(step("A1TNVP"), 0);
    EXPECT_TRUE(messages_.empty());
    // Counted over both closes, so the one call belongs to the first.
    EXPECT_EQ(host::journal::count("G6ARES"), 1);
}

}  // namespace

namespace {

struct Offered {
    const char* step;
    std::vector<const char*> modes;    // set to 2
    std::vector<std::string> choices;  // whose availability the step sets, in order
};

class ChoiceAvailability : public ViewFunctionSteps, public ::testing::WithParamInterface<Offered> {};

TEST_P(ChoiceAvailability, IsSetOnlyForTheActionsTheirModesOffer) {
    const Offered& c = GetParam();
    int ier = 0;
    // The choices must exist on the panel before a step can set their availability, and all five
    // are created whichever the row uses.
    for (const char* k : {"VISOL_C0", "VLINK_C0", "VPROS_C0", "VDRES_C0", "VUPDA_C0"})
        ASSERT_EQ(hmkcre("        ", "CHOICE  ", host::Name8(k).data(), &ier, 8, 8, 8), 0);
    for (const char* k : c.modes) put(k, 2);
    // Mode 1 is a view without a generation record, which is why each touched choice must end up
    // unavailable.
    put("VAR_DRXE", 1);
    put("CAS_VIEW", 1);
    host::journal::record(true);
    EXPECT_EQ(step(c.step), 0);
    EXPECT_TRUE(messages_.empty());
    // The availability calls are compared as a list, so an extra choice, a missing one or another
    // order fails.
    std::vector<std::string> touched;
    for (const auto& call : host::journal::calls())
        if (call.routine == "HMKAVL") touched.push_back(call.key);
    EXPECT_EQ(touched, c.choices);
    // Without a drafting view the offered choice is not available.
    for (const std::string& k : c.choices) EXPECT_FALSE(hd::panels().find(k)->available) << k;
}

// A mode that is not offered leads to no call at all: the first row expects an empty list, and
// A1TG11 with one of its two modes sets that choice alone.
const Offered kOffered[] = {
    {"A1TG02", {}, {}},
    {"A1TG02", {"VISOL_M0"}, {"VISOL_C0"}},
    {"A1TG04", {"VLINK_M0"}, {"VLINK_C0"}},
    {"A1TG11", {"VPROS_M0", "VDRES_M0"}, {"VPROS_C0", "VDRES_C0"}},
    {"A1TG11", {"VDRES_M0"}, {"VDRES_C0"}},
    {"A1TG03", {"VUPDA_M0"}, {"VUPDA_C0"}},
};
INSTANTIATE_TEST_SUITE_P(Steps, ChoiceAvailability, ::testing::ValuesIn(kOffered),
                         [](const auto& i) { return std::string(i.param.step) + "_" + std::to_string(i.index); });

using ThreeIds = int (*)(const int*, const int*, const int*);

TEST_F(ViewFunctionSteps, TheDeleteAndMoveActionsAreHandedToTheCaller) {
    // These steps are given the ids of the variables and write through them, so the results are
    // read back from the fields by key.
    const int swit = id("C0M_SWIT"), vcre = id("C0M_VCRE"), jele = id("C0M_JELE"), list = id("C0M_LIST");
    ASSERT_EQ(viewtest::step_address<ThreeIds>("A1TG93")(&swit, &vcre, &jele), 0);
    EXPECT_EQ(get("C0M_SWIT"), -1);
    EXPECT_EQ(text("C0M_VCRE"), "VDELE_C0");
    EXPECT_EQ(get("C0M_JELE"), -1);
    // The kind picked in the list is what a move hands on, and it must arrive in C0M_LIST; a
    // deletion hands on -1 as its element.
    put("VIEW_VLI", std::string("VIEW_DET0001"));
    ASSERT_EQ(viewtest::step_address<ThreeIds>("A1TG94")(&swit, &vcre, &list), 0);
    EXPECT_EQ(text("C0M_VCRE"), "VMOVE_C0");
    EXPECT_EQ(text("C0M_LIST"), "VIEW_DET0001");
}

TEST_F(ViewFunctionSteps, TheSaveBracketStaysOpenOnlyForAHandedOnAction) {
    // An action keeps the bracket when its own companion is filled: the list for a move, the
    // element for a creation. A creation without one closes it, and so does VISOL_C0 even with an
    // element.
    for (const auto& [choice, companion, kept] :
         {std::tuple{"VMOVE_C0", "C0M_LIST", true}, std::tuple{"VCREA_C0", "C0M_JELE", true},
          std::tuple{"VCREA_C0", "", false}, std::tuple{"VISOL_C0", "C0M_JELE", false}}) {
        // Both companions are emptied, so that one left from the round before cannot keep the
        // bracket open.
        for (const char* k : {"C0M_LIST", "C0M_JELE"}) hd::fields().by_key(k)->values.clear();
        put("C0M_VCRE", std::string(choice));
        if (*companion) {
            put(companion, 5);
        }
        EXPECT_EQ(step("A1TG97"), 0);
        ASSERT_EQ(raised("VAR_SAVE"), 1);
        EXPECT_EQ(viewtest::step_address<int (*)()>("A1TBVC")(), 0);
        EXPECT_EQ(raised("VAR_SAVE"), kept ? 1 : 0) << choice << " " << companion;
        // A bracket that was kept leaves its event pending. It is marked as cleared by hand, or
        // the next round would count two.
        hd::fields().by_key("VAR_SAVE")->events_cleared = hd::fields().by_key("VAR_SAVE")->events;
    }
}

}  // namespace

namespace {

using Callback = int (*)();

TEST_F(ViewFunctionSteps, PanelCallbacksHideTheirPanels) {
    int ier = 0;
    for (const char* k : {"PANEL8", "PANEL12", "PANEL16", "PANEL21"}) {
        // The panels are created and shown here, because a panel that was never visible would pass
        // the check without the callback doing anything.
        ASSERT_EQ(hmkcre("        ", "PANEL   ", host::Name8(k).data(), &ier, 8, 8, 8), 0);
        hd::panels().find(k)->visible = true;
    }
    for (const auto& [callback, panel] : {std::pair{"A1TBV6", "PANEL8"}, std::pair{"A1TBV0", "PANEL12"},
                                          std::pair{"A1TBV7", "PANEL16"}, std::pair{"A1TBVI", "PANEL21"}}) {
        EXPECT_EQ(viewtest::step_address<Callback>(callback)(), 0) << callback;
        EXPECT_FALSE(hd::panels().find(panel)->visible) << callback;
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ViewFunctionSteps, TheNameCallbackStoresTheSeparatorGiven) {
    int ier = 0;
    ASSERT_EQ(hmkcre("        ", "PANEL   ", "PANEL21 ", &ier, 8, 8, 8), 0);
    // The two values are read back below from the model and not from the fields, which shows that
    // the callback has stored them.
    put("CSEPAR", std::string("-"));
    put("NSEPAR", 2);
    EXPECT_EQ(viewtest::step_address<Callback>("A1TBVI")(), 0);
    char separator[80];
    int number = 0;
    ASSERT_EQ(a10rst(&viewtest::kModel, "CSEPAR  ", separator, &ier, 8, sizeof separator), 0);
    ASSERT_EQ(a10rst(&viewtest::kModel, "NSEPAR  ", &number, &ier, 8, 4), 0);
    EXPECT_EQ(separator[0], '-');
    EXPECT_EQ(number, 2);
    // A failing hide is reported and answers 1.
    host::journal::fail("HMKOBV", 7001);
    EXPECT_EQ(viewtest::step_address<Callback>("A1TBVI")(), 1);
    EXPECT_TRUE(reported(7001));
}

TEST_F(ViewFunctionSteps, TheKindListIsEmptiedWhenNoKindWasChosen) {
    int ier = 0;
    // The list must also exist as a panel object, whose count of redisplays is checked below.
    ASSERT_EQ(hmkcre("        ", "LIST    ", "VIEW_VLI", &ier, 8, 8, 8), 0);
    const Callback bv1 = viewtest::step_address<Callback>("A1TBV1");
    put("VIEW_VLI", std::string("VIEW_PRO0001"));
    put("VIEW_PRO", 1);
    EXPECT_EQ(bv1(), 0);
    EXPECT_TRUE(has("VIEW_VLI"));  // a kind was chosen: the list stays
    EXPECT_TRUE(messages_.empty());
    hd::fields().by_key("VIEW_PRO")->values.clear();
    EXPECT_EQ(bv1(), 0);
    EXPECT_FALSE(has("VIEW_VLI"));
    // One redisplay for two calls: the first call, which kept the list, did not cause any.
    EXPECT_EQ(hd::panels().find("VIEW_VLI")->redisplays, 1);
    // Two kinds at once are an error.
    put("VIEW_PRO", 1);
    put("VIEW_SEC", 1);
    EXPECT_EQ(bv1(), 0);
    EXPECT_TRUE(reported(21008));
}

// A variable that holds one value is emptied and marked as modified. One that holds two is left
// alone with its mark unchanged, so a list of several rows survives the same callback.
TEST_F(ViewFunctionSteps, OneValueCallbacksResetOnlyAVariableOfOneValue) {
    const Callback bvp = viewtest::step_address<Callback>("A1TBVP"), b94 = viewtest::step_address<Callback>("A1TB94");
    put("QUADRANT", 2);
    EXPECT_EQ(bvp(), 0);
    EXPECT_FALSE(has("QUADRANT"));
    hd::Field* list = hd::fields().by_key("VIEW_VLI");
    list->values.assign(2, hd::Value{hd::kName, 0, 0, "VIEW_PRO0001"});
    EXPECT_EQ(b94(), 0);
    EXPECT_EQ(list->values.size(), 2u);
    EXPECT_EQ(list->modified, 0);
    list->values.resize(1);
    EXPECT_EQ(b94(), 0);
    EXPECT_TRUE(list->values.empty());
    EXPECT_EQ(list->modified, 1);
}

}  // namespace

namespace {

// Steps that take variables but that the program does not call yet get ids that name no
// variable when called by name, so that they refuse them instead of reading stray addresses.
TEST_F(ViewFunctionSteps, AStepWithArgumentsThatTheProgramNeverCallsNamesNoVariable) {
    // A value that a step writing to the wrong variable would disturb; it must still be 5 at the
    // end.
    put("C0M_SWIT", 5);
    for (const char* name : {"A1TG98", "A1TAV1"}) {
        EXPECT_EQ(step(name), 0) << name;
        guerjo();
    }
    EXPECT_EQ(get("C0M_SWIT"), 5);
}

// A variable of several fields holds one value when one row of them is given.
TEST_F(ViewFunctionSteps, AGivenDirectionOfThreeRealsIsOneValueThatIsReset) {
    for (const char* name : {"A1TBCR", "A1TBCS"}) {
        const char* key = std::string_view(name) == "A1TBCR" ? "PRM_SCR" : "PRM_SEL";
        hd::Field* f = hd::fields().by_key(key);
        // Three values here are the three columns of a single row, so the field is emptied,
        // whereas the two names in the list of the test before are two rows and stay.
        f->values.assign(3, hd::Value{hd::kReal, 0, 0.5, ""});
        EXPECT_EQ(viewtest::step_address<int (*)()>(name)(), 0);
        EXPECT_TRUE(f->values.empty()) << name;
    }
    EXPECT_TRUE(messages_.empty());
}

// The caller's AEC kinds: one row of the prompts' ids in "C0M_NAME" lists the first three and
// the detail, cut and copy kinds, with the prompts of its items.
TEST_F(ViewFunctionSteps, TheCallersAecKindsAreListedFromItsRowOfPrompts) {
    put("C0M_LAEC", 2);
    // The first three places give the texts of the AEC rows. VIEW_DET, VIEW_COU and VIEW_SAM each
    // stand twice in the row, so the cut kind's text appears a second time in the expected column,
    // after its use for VIEW_AEC0003.
    const char* const prompts[12] = {"VIEW_PRO", "VIEW_PRI", "VIEW_COU", "VIEW_DET", "VIEW_AUX", "VIEW_SEC",
                                     "VIEW_ISO", "VIEW_SAM", "VIEW_SHM", "VIEW_DET", "VIEW_COU", "VIEW_SAM"};
    hd::Field* names = hd::fields().by_key("C0M_NAME");
    names->values.clear();
    for (const char* k : prompts) {
        // Each prompt is 13 characters long and so fits the column of 16 without being cut.
        hd::fields().by_key(k)->prompt = std::string("Kind ") + k;
        // The row holds the ids of the variables, not their texts; the step has to look up each
        // prompt from its id.
        names->values.push_back(hd::Value{hd::kInteger, id(k), 0, ""});
    }
    EXPECT_EQ(step("A1TIG1"), 0);
    EXPECT_EQ(rows("VIEW_CLI"), (std::vector<std::string>{"VIEW_AEC0001", "VIEW_AEC0002", "VIEW_AEC0003",
                                                         "VIEW_DET0001", "VIEW_COU0001", "VIEW_SAM0001"}));
    EXPECT_EQ(rows("VIEW_COL"), (std::vector<std::string>{"Kind VIEW_PRO", "Kind VIEW_PRI", "Kind VIEW_COU",
                                                         "Kind VIEW_DET", "Kind VIEW_COU", "Kind VIEW_SAM"}));
}

}  // namespace
