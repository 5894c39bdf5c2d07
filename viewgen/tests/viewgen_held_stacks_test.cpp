// The host stacks that dialogue variables hold between calls (the profile display, the pile of
// cuts, the elements of the switch shown): a routine that fails at any host call leaves its
// variable naming a live stack or none, and no stack that no variable names.
#include <functional>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

using Clip = int (*)(const int*, const int*, const int*, int*);
using Display = int (*)(const int*, const int*, const double*, int*);
using Undo = int (*)(const int*, int*);
using Mode = int (*)(const int*, int*);

// Every host routine the freeing roads call but the free itself: a free that fails leaves no
// stack to hold.
const std::initializer_list<const char*> kCalls = {
    "GMIQID", "GMIQVA", "GMIKEY", "GMOKEY", "GMORAZ", "GMIPTR", "GMOPTR", "GMOMDR", "GUSINI",
    "GUSINF", "GUSPOP", "GUSREA", "GUSEMP", "GIDELT", "GIRTPS", "HMKOBV", "A10RSP", "GIIHLT"};

class HeldStacks : public viewtest::ViewTest {
  protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"PROF_PIL", "PROF_LST", "PILE_CUT", "VAR_PILE", "VAR_SWSL", "VAR_VIEW", "NIVEAUX0",
               "INFO_ELT", "LST_CUT", "ARROW_DR", "SORTIE", "REFERNCE", "AROW_DIR", "LIST_IND",
               "LIST_PTD", "LIST_LND"});
        for (const char* panel : {"PANEL13", "PANEL14"}) {
            hd::panels().create("", "PANEL", panel);
            hd::panels().find(panel)->visible = true;
        }
        put("VAR_VIEW", views().at(0));
    }
    static std::size_t lists() { return host::host_storage_counts().lists; }
    static bool alive(int stack) {
        int size = 0, count = 0, ier = 0;
        const bool ok = gusinf(&stack, &size, &count, &ier) == 0;
        guerjo();
        return ok;
    }
    // A stack of two drafting points, put in the variable as a step would have left it.
    static void hold(const char* key) {
        int stack = 0, ier = 0, at = 0;
        const int four = 4;
        ASSERT_EQ(gusini(&four, &stack, &ier), 0);
        for (double x : {1.0, 2.0}) {
            const double p[2] = {x, 0};
            int e = 0;
            ASSERT_EQ(gidpt(&kModel, p, &e, &ier), 0);
            host::push_handle(stack, e, &ier, &at);
        }
        put(key, stack);
    }
    // The call failing at each call of each host routine in turn, from the variable holding a
    // stack: after it no stack is left that the variable does not name, and with named_live the
    // variable names a live stack or none. Routines that free the stack before they reset the
    // variable leave it naming the freed stack when the reset fails; its next use is refused.
    void fail_everywhere(const char* key, bool named_live, const std::function<void()>& prepare,
                         const std::function<int(int*)>& call) {
        std::size_t base = 0;
        viewtest::sweep(
            kCalls,
            [&] {
                viewtest::release_dialogue_stacks({key});
                base = lists();
                hold(key);
                prepare();
            },
            call,
            [&](int, int, const char* routine) {
                const bool holds = has(key) && alive(get(key));
                if (named_live && has(key)) {
                    EXPECT_TRUE(holds) << key << " names a freed stack after " << routine;
                }
                EXPECT_EQ(lists(), base + (holds ? 1 : 0))
                    << "a stack no variable names after " << routine;
            });
    }
};

TEST_F(HeldStacks, TheProfileDisplayRemoved) {
    const int list = id("PROF_LST"), remove = 1, kind = 1;
    fail_everywhere(
        "PROF_PIL", false, [] {},
        [&](int* ier) { return viewtest::routine<Clip>("A1SCLP")(&remove, &kind, &list, ier); });
}

TEST_F(HeldStacks, TheSectionProfileRemoved) {
    const int remove = 1, none = 0;
    const double arrows[4] = {};
    fail_everywhere(
        "PROF_PIL", false, [] {},
        [&](int* ier) {
            return viewtest::routine<Display>("A1SSED")(&remove, &none, arrows, ier);
        });
}

// Undone down to one indication, the pile of cuts goes.
TEST_F(HeldStacks, ThePileOfCutsUndone) {
    const int list = id("LST_CUT");
    fail_everywhere(
        "PILE_CUT", false,
        [] {
            put("NIVEAUX0", 2);
            put("LST_CUT", 11);
            put("INFO_ELT", 12);
        },
        [&](int* ier) { return viewtest::routine<Undo>("A1SNV7")(&list, ier); });
}

TEST_F(HeldStacks, TheSectionDefinitionEmptied) {
    const int mode = 1;
    fail_everywhere(
        "PILE_CUT", false, [] {},
        [&](int* ier) {
            const int r = viewtest::routine<Mode>("A1SBVS")(&mode, ier);
            return r != 0 ? r : *ier != 0;
        });
}

// A switch shown again replaces the stack of the one shown before.
TEST_F(HeldStacks, TheSwitchShownAgain) {
    const int show = 1;
    fail_everywhere(
        "VAR_PILE", true, [] { put("VAR_SWSL", 2); },
        [&](int* ier) { return viewtest::routine<Mode>("A1SG06")(&show, ier); });
}

TEST_F(HeldStacks, TheFilterPanelLeft) {
    fail_everywhere(
        "VAR_PILE", true, [] { put("VAR_SWSL", 5); },
        [](int*) { return viewtest::step_address<int (*)()>("A1TBV2")(); });
}

}  // namespace
