// The switch choices of the current view and the elements a switch shows, the availability of an
// update choice, and the end of a cutting plane's definition.
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using viewtest::routine;

using Mode = int (*)(const int*, int*);
using NoArgs = int (*)(int*);
using Choice = int (*)(const char*, int*, std::size_t);

// The names are padded with blanks to eight characters, the length A1SG03 is given. SetUp and
// available() both trim them, so "HLR_SWI " and "HLR_SWI" name the same choice.
const char* const kChoices[] = {"REPJ_SWI", "UNCU_SWI", "RECU_SWI", "HLR_SWI ", "NHR_SWI ", "VUPDA_C0", "TDELE_C0"};

// The fixture has one view, two 3D lines and a panel holding the choices. Tests write the view's
// records, run a routine that derives something from them, then look at the panel, the
// highlighting or the variables.
class Switches : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 1 0 0\nline 0 0 0 0 1 0\n",
              {"VAR_VIEW", "VAR_SWSL", "VAR_PILE", "VAR_DRXE", "PERPENDI", "ROT_VALU"});
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        int ier = 0;
        // call_step finds a step through its module name, so the module is registered before a
        // test runs.
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        // The choices have to exist before a routine sets their availability, and available() uses
        // what find() returns without a check, so a choice asked for in a test must be in
        // kChoices.
        for (const char* c : kChoices) host::dialogue::panels().create("PANEL5", "CHOICE", host::rtrim(c));
        const auto& m = *host::model::slot(1);
        for (int e = host::model::next_element(m, 0, host::model::kind::kLine); e;
             e = host::model::next_element(m, e, host::model::kind::kLine))
            lines_.push_back(e);
    }
    // A step routine as the dialogue monitor calls it; its answer.
    static int step(const char* name) {
        // Two results are kept apart: the return value of call_step tells whether the call itself
        // worked, and answer is what the step replied. Starting at -1 shows up a step that left no
        // answer.
        int answer = -1, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("VIEWGEN", name, &answer, &ier), 0) << ier;
        return answer;
    }
    static bool available(const char* c) { return host::dialogue::panels().find(host::rtrim(c))->available; }
    // A switch list of the view holding the model's lines.
    void switch_list(int (*write)(const int*, const int*, const int*, int*)) {
        // The stack is only a carrier and is freed here after the write. Every list written this
        // way holds both lines, hence the count of 2 expected later.
        int stack = 0, ier = 0, at = 0;
        const int size = 4;
        gusini(&size, &stack, &ier);
        for (int e : lines_) host::push_handle(stack, e, &ier, &at);
        ASSERT_EQ(write(&kModel, &view_, &stack, &ier), 0);
        gusend(&stack, &ier);
    }
    int view_ = 0;
    std::vector<int> lines_;
};

// One row of the table: first the state given to the view, then the availability expected of the
// five switches, in the order of the members. The rows are filled by position, so a new member
// must be added to each of them.
struct Availability {
    const char* name;
    bool projection, cut, hidden, cut_made;
    int presentation;  // the hidden-line value of the view's presentation
    bool repj, uncu, recu, hlr, nhr;
};

class Availabilities : public Switches, public ::testing::WithParamInterface<Availability> {};

// An entry that takes elements off a list needs that list to exist: a cut view without a cut list
// offers UNCU_SWI but not RECU_SWI. The hidden-line switches also need a presentation value of 1
// or 2: with a list and value 1 both are offered, with value 2 and no list only HLR_SWI, with
// value 3 neither.
TEST_P(Availabilities, FollowTheViewsLists) {
    const Availability& c = GetParam();
    if (c.projection) switch_list(a10msp);
    if (c.cut) switch_list(a10mss);
    if (c.hidden) switch_list(a10msh);
    int ier = 0;
    if (c.cut_made) {
        // Writing options is what makes the view count as a cut one here. The closing 1, 8, 8 are
        // the lengths of the three texts passed.
        const char blank[1] = {' '};
        const int one = 1, zero = 0, len = 0, size = 80;
        ASSERT_EQ(a10cop(&kModel, &view_, &one, blank, &len, &zero, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8), 0);
    }
    int word = 0;
    const int zero = 0;
    // Packs the hidden-line value into a presentation word with the other three inputs at zero;
    // the word is then stored in the view.
    ASSERT_EQ(gbucoh(&zero, &zero, &c.presentation, &zero, &word, &ier), 0);
    const int values[2] = {word, 0};
    ASSERT_EQ(a10mpr(&kModel, &view_, values, &ier), 0);
    // Runs after the lists, options and presentation are written, since it works from what the
    // view holds at that moment.
    ASSERT_EQ(routine<NoArgs>("A1SG09")(&ier), 0) << ier;
    EXPECT_EQ(available("REPJ_SWI"), c.repj);
    EXPECT_EQ(available("UNCU_SWI"), c.uncu);
    EXPECT_EQ(available("RECU_SWI"), c.recu);
    EXPECT_EQ(available("HLR_SWI "), c.hlr);
    EXPECT_EQ(available("NHR_SWI "), c.nhr);
}

// A plain view never offers its cut switches, even with a cut list; a hidden-line value beyond 2
// counts as none.
const Availability kAvailabilities[] = {
    {"PlainViewWithoutLists", false, false, false, false, 0, false, false, false, false, false},
    {"PlainViewWithACutList", true, true, false, false, 0, true, false, false, false, false},
    {"CutViewWithACutList", false, true, false, true, 0, false, true, true, false, false},
    {"CutViewWithoutACutList", false, false, false, true, 0, false, true, false, false, false},
    {"HiddenLinesWithoutAList", false, false, false, false, 2, false, false, false, true, false},
    {"HiddenLinesWithAList", false, false, true, false, 1, false, false, false, true, true},
    {"HiddenLineValueOutOfRange", false, false, true, false, 3, false, false, false, false, false},
};
// The row's name becomes the test's name, so it must be unique and made of letters and digits, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(A1SG09, Availabilities, ::testing::ValuesIn(kAvailabilities),
                         [](const auto& i) { return std::string(i.param.name); });

// VAR_SWSL 2 chooses the projection list. Showing it highlights its elements and leaves a stack
// handle in VAR_PILE; showing it again must free the earlier stack, or each repeat would leak one.
TEST_F(Switches, ASwitchShownTwiceKeepsOnlyItsLatestStack) {
    switch_list(a10msp);
    put("VAR_SWSL", 2);
    const int show = 1, clear = 0;
    int ier = 0;
    const auto shown = routine<Mode>("A1SG06");
    ASSERT_EQ(shown(&show, &ier), 0);
    // Kept now because the next show overwrites VAR_PILE, and the old handle is needed to prove
    // that its stack is gone.
    const int first = get("VAR_PILE");
    for (int e : lines_) EXPECT_TRUE(host::model::highlighted(*host::model::slot(1), e));
    ASSERT_EQ(shown(&show, &ier), 0);
    const int second = get("VAR_PILE");
    int size = 0, count = 0;
    EXPECT_NE(gusinf(&first, &size, &count, &ier), 0);  // freed
    guerjo();
    ASSERT_EQ(gusinf(&second, &size, &count, &ier), 0);
    EXPECT_EQ(count, 2);
    // Clearing reads a copy of its own and leaves "VAR_PILE".
    ASSERT_EQ(shown(&clear, &ier), 0);
    for (int e : lines_) EXPECT_FALSE(host::model::highlighted(*host::model::slot(1), e));
    EXPECT_EQ(get("VAR_PILE"), second);
    // Clearing does not free the stack in VAR_PILE, so the test that holds the handle does.
    gusend(&second, &ier);
}

// VAR_SWSL 3 chooses the cut list. When a host call fails, the routine returns 1 with the host's
// error in ier and leaves VAR_PILE without a value, so no later step finds a handle to a freed
// stack.
TEST_F(Switches, AFailingShowFreesItsStack) {
    switch_list(a10mss);
    put("VAR_SWSL", 3);
    host::journal::fail("GIITNP", 31, 2);
    const int show = 1;
    int ier = 0;
    EXPECT_EQ(routine<Mode>("A1SG06")(&show, &ier), 1);
    EXPECT_EQ(ier, 31);
    EXPECT_FALSE(has("VAR_PILE"));
}

TEST_F(Switches, AnUpdateChoiceFollowsTheDraftingModeOrTheFunctionalLevel) {
    struct Case {
        int drxe;
        bool level;
        int update_state;
        bool expected;
    };
    // With VAR_DRXE 1 the functional level decides: off gives no update, on gives one. With 2 and
    // the level off, the view's update state decides: 1 refuses the choice and 2 offers it.
    const Case cases[] = {{1, false, 0, false}, {1, true, 0, true}, {2, false, 1, false}, {2, false, 2, true}};
    for (const Case& c : cases) {
        put("VAR_DRXE", c.drxe);
        host::drafting::set_functional_level("VLK_DRW_MML_FR4", c.level);
        int ier = 0;
        ASSERT_EQ(a10mlu(&kModel, &view_, &c.update_state, &ier), 0);
        ASSERT_EQ(routine<Choice>("A1SG03")("VUPDA_C0", &ier, 8), 0) << ier;
        EXPECT_EQ(available("VUPDA_C0"), c.expected) << c.drxe << " " << c.level << " " << c.update_state;
    }
    // The level is set in the host and not in a variable of the fixture, so it is put back for the
    // tests that follow.
    host::drafting::set_functional_level("VLK_DRW_MML_FR4", false);
}

// The picked plane itself (flag word 0) is only no longer highlighted.
TEST_F(Switches, TheEndOfAPlaneDefinitionKeepsThePickedPlane) {
    int ier = 0;
    const int on = 1;
    // Highlighted beforehand so that the last check sees a change; an element never highlighted
    // would pass whatever the step did.
    giihlt(&kModel, &lines_[0], &on, &ier);
    // The fourth word names the picked element, here a 3D line, and the fifth, the flag, is 0, so
    // the step may remove the highlight but must keep the element.
    const viewgen::PlaneWords words{0, 0, 0, lines_[0], 0, 0, 0};
    const int length = int(sizeof words);
    // The step has no arguments; it finds the words through this named area. The length is in
    // bytes and the closing 8 is the length of the name.
    ASSERT_EQ(giawri("**VLKPL1", &length, &words, &ier, 8), 0);
    EXPECT_EQ(step("A1TNP2"), 0);
    EXPECT_NE(host::model::record(*host::model::slot(1), lines_[0]), nullptr);
    EXPECT_FALSE(host::model::highlighted(*host::model::slot(1), lines_[0]));
}

TEST_F(Switches, TheEndOfAPlaneDefinitionTakesItsElementsAndAreas) {
    int ier = 0, temporary = 0, plane = 0;
    const double p[2] = {1, 1}, q[2] = {2, 2};
    // Two drafting points serve as the temporary element and the plane, since the step is given
    // nothing but their handles.
    gidpt(&kModel, p, &temporary, &ier);
    gidpt(&kModel, q, &plane, &ier);
    const int on = 1;
    giihlt(&kModel, &plane, &on, &ier);
    // Words 2 and 3 temporary elements, 4 the highlighted plane, 5 the flag that it is one made
    // in place of the picked plane: it goes, and element 1, which the flag is not, stays.
    ASSERT_NE(host::model::record(*host::model::slot(1), 1), nullptr);
    // The third word is 0, meaning no second temporary element; the step must pass over it without
    // a message.
    const viewgen::PlaneWords words{0, temporary, 0, plane, 1, 0, 0};
    const int length = int(sizeof words);
    ASSERT_EQ(giawri("**VLKPL1", &length, &words, &ier, 8), 0);
    ASSERT_EQ(giawri("**VLKPL2", &length, &words, &ier, 8), 0);
    put("PERPENDI", 5);
    messages_.clear();
    EXPECT_EQ(step("A1TNP2"), 0);
    EXPECT_TRUE(messages_.empty());
    // The variable was given a value just before, so its absence shows that the step emptied it.
    EXPECT_FALSE(has("PERPENDI"));
    EXPECT_EQ(host::model::record(*host::model::slot(1), temporary), nullptr);
    EXPECT_EQ(host::model::record(*host::model::slot(1), plane), nullptr);
    EXPECT_NE(host::model::record(*host::model::slot(1), 1), nullptr);
    int read[7] = {}, offset = 0;
    // A read that fails is the proof that the area was removed; both were written above, so
    // neither failure can come from an area that never existed.
    EXPECT_NE(giarea("**VLKPL1", &length, &offset, read, &ier, 8), 0);
    EXPECT_NE(giarea("**VLKPL2", &length, &offset, read, &ier, 8), 0);
    guerjo();
    // A second call finds no area and reports nothing.
    EXPECT_EQ(step("A1TNP3"), 0);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
