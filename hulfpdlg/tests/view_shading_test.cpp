// The shading of the visible parts of one kind into group 3 with the count shown, and the removal
// of a highlight left in PILE_HLT.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/dialogue/information.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "hulfpdlg/tests/views_fixture.h"

namespace hulfpdlg_test {
namespace {

// Modes 1 to 5 must each pick a different set from the seven instances: the deck, stiffener and
// bracket are free, the bulkhead, inner bottom and pillar are not, and the doubling is hidden.
// Changing the state of one part changes the expected lists and counts of the tests below.
class ViewShading : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        make_free(deck, {2, 2});
        make_free(stiffener, {1, 1});
        make_free(bracket);  // no view given: read as the design view
        // The deck starts at 1 although the first case leaves it out, so that case also proves
        // that a run sets parts outside its mode back to 0.
        set_visualization(deck, 1);
        // Not shown: never read nor written.
        hide(doubling);
        set_visualization(doubling, 7);
    }
    void set_visualization(int part, int value) {
        int ier = 0;
        ASSERT_EQ(gicgra(&kModel, &geometry[part], "VISUALIZATION   ", &value, &ier, 16), 0);
    }
    // An unset mode is only declared, and nothing here clears an earlier value, so the unset case
    // has to come before those that put one.
    int run(std::optional<int> mode) {
        // A dialogue that declares the mode and has given it no value yet.
        if (mode) put_integer("ANA_MODE", *mode);
        else variable("ANA_MODE");
        host::dm::reset();
        return step<Step0>("SHHSWR")();
    }
    static std::vector<int> sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

// The cases run one after another on the same model with nothing put back between them, so each
// run must also undo the one before. The deck, for example, is at 1 after mode 3 and must be at 0
// after mode 4.
TEST_F(ViewShading, EachModeShadesItsPartsIntoGroupThreeAndShowsTheirCount) {
    const std::vector<int> others = {bulkhead, inner_bottom, pillar};  // not free, shown
    struct Case {
        std::optional<int> mode;
        std::vector<int> shaded;
        const char* text;
    };
    // The bracket has no view and still counts as design, as do the three parts that are not free:
    // 2 + 3 gives the 5 in the text.
    std::vector<int> design = {stiffener, bracket};
    design.insert(design.end(), others.begin(), others.end());
    std::vector<int> all = design;
    all.push_back(deck);
    const Case cases[] = {
        {std::nullopt, design, "    5 Parts in Design view         "},
        {1, design, "    5 Parts in Design view         "},
        {2, {deck}, "    1 Parts in Manufacturing view  "},
        {3, {deck, stiffener, bracket}, "    3 Free Parts                   "},
        {4, others, "    3 Non-Free Parts               "},
        {4, others, "    3 Non-Free Parts               "},  // again: each added and counted once
        {5, all, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? std::to_string(*c.mode) : "unset");
        EXPECT_EQ(run(c.mode), 0);
        for (int p : all) {
            const bool shade = std::find(c.shaded.begin(), c.shaded.end(), p) != c.shaded.end();
            EXPECT_EQ(visualization(p), shade ? 1 : 0) << p;
        }
        EXPECT_EQ(visualization(doubling), 7);
        // Mode 5 sets all six visible parts to 1 but leaves group 3 empty and shows no line. An
        // unset mode does not compare equal to 5, so it expects its parts in the group.
        EXPECT_EQ(sorted(host::objects::group_members(kModel, 3)),
                  c.mode == 5 ? std::vector<int>{} : sorted(c.shaded));
        EXPECT_EQ(shown(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        int visual = 0, ier = 0;
        girmvi(&kModel, &visual, &ier);
        EXPECT_EQ(visual, 3);
    }
}

TEST_F(ViewShading, AFailingCallIsReportedAndTheListsFreed) {
    put_integer("ANA_MODE", 3);
    sweep(
        [&] {
            // Each round starts from empty groups and unshaded parts, since a failed round may
            // stop halfway. The sweep resets the journal after this, so these calls are neither
            // recorded nor failed.
            host::objects::reset_object_groups();
            for (int p : {deck, stiffener, bracket, bulkhead}) set_visualization(p, 0);
        },
        [&](const std::string& routine) {
            SCOPED_TRACE(routine);
            const int result = step<Step0>("SHHSWR")();
            made();
            // A part whose geometry cannot be read while the parts are collected is passed by.
            if (routine != "GWRSGR") {
                EXPECT_EQ(result, routine.empty() ? 0 : 1);
            }
            // This goes by the result and not by the routine, because a failing GWRSGR may be
            // passed by or end the step, and a message belongs only to the second.
            EXPECT_EQ(reported(9100).size(), result == 1 ? 1u : 0u);
            EXPECT_EQ(host::live_lists(), lists_before_);
        });
}

class Highlight : public ViewsFixture {
protected:
    bool lit(int e) { return host::model::highlighted(*host::model::slot(kModel), e); }
    // The caller owns the stack returned. SHHSWB frees it when it succeeds; after a failure the
    // test has to.
    int highlighted_stack(std::initializer_list<int> elements) {
        int stack = list_of({}), ier = 0;
        const int on = 1;
        for (int e : elements) {
            EXPECT_EQ(giihlt(&kModel, &e, &on, &ier), 0);
            host::push_handle(stack, e, &ier);
        }
        return stack;
    }
    static void put_pile(int stack) {
        int ier = 0;
        iboki4("PILE_HLT", &stack, &ier, 8);
    }
    static int pile() {
        int v = -1;
        host::dialogue::information_integer("PILE_HLT", &v);
        return v;
    }
};

TEST_F(Highlight, TheElementsOfTheStackLoseTheirHighlightAndTheStackGoes) {
    const int a = geometry[deck], b = geometry[bulkhead];
    put_pile(highlighted_stack({a, b}));
    EXPECT_EQ(step<Step0>("SHHSWB")(), 0);
    EXPECT_FALSE(lit(a));
    EXPECT_FALSE(lit(b));
    EXPECT_EQ(pile(), 0);
    EXPECT_EQ(host::live_lists(), lists_before_);
}

TEST_F(Highlight, AStackThatIsGoneOrNoneIsPassedBy) {
    // 0 is no stack and 987654 a handle no list was made for; both must end with success and the
    // variable at 0.
    for (int stack : {0, 987654}) {
        put_pile(stack);
        EXPECT_EQ(step<Step0>("SHHSWB")(), 0) << stack;
        EXPECT_EQ(pile(), 0);
    }
}

TEST_F(Highlight, AFailingCallIsReportedAndTheStackKept) {
    const int a = geometry[deck];
    for (const char* routine : {"IBIKI4", "GIIHLT", "IBOKI4"}) {
        SCOPED_TRACE(routine);
        int stack = highlighted_stack({a});
        put_pile(stack);
        messages.clear();
        // The fault is set only now because the preparation itself calls GIIHLT and IBOKI4 and
        // would otherwise use it up.
        host::journal::fail(routine, 9100);
        EXPECT_EQ(step<Step0>("SHHSWB")(), 1);
        EXPECT_EQ(reported(9100).size(), 1u);
        // The stack is still the one the variable names.
        EXPECT_EQ(pile(), stack);
        free_list(&stack);
        EXPECT_EQ(host::live_lists(), lists_before_);
    }
}

}  // namespace
}  // namespace hulfpdlg_test
