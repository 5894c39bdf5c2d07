// The switch of parts to their manufacturing or design view: free parts switch, the others are
// refused by name, a failed switch is reported and the rest go on, and the count is shown and
// reported; every list taken is freed.
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "hulfpdlg/tests/views_fixture.h"

namespace hulfpdlg_test {
namespace {

class ViewSwitching : public ViewsFixture {
protected:
    // With MODE_SEL at 0 the step takes its parts from the stack named by STSE_PIL, which is
    // filled in the order of the picks. The step ends that stack, so each run needs a new one.
    int run(const char* routine, const std::vector<int>& picks) {
        put_integer("MODE_SEL", 0);
        int stack = list_of({});
        for (int p : picks) {
            int ier = 0;
            host::push_handle(stack, p, &ier);
        }
        put_integer("STSE_PIL", stack);
        picked_ = stack;
        host::dm::reset();
        // Looking up messages with reported() does not remove them, so those of an earlier run
        // have to be dropped here.
        messages.clear();
        return step<Step0>(routine)();
    }
    int picked_ = 0;
};

TEST_F(ViewSwitching, FreePartsSwitchTheOthersAreRefusedByNameAndTheCountIsReported) {
    struct Case {
        const char* routine;
        bool with_bulkhead;
        int deck_view;
        int refused, final_code;
        int count;
    };
    // The rows alternate between the two directions, so the deck, which starts in view 1, has a
    // real switch to make each time. The final code tells the direction and whether a part was
    // refused: 20002 or 20006 with a refusal, 20003 or 20005 without.
    const Case cases[] = {
        {"SHHSWM", true, 2, 20001, 20002, 1},
        {"SHHSWD", true, 1, 20004, 20006, 1},
        {"SHHSWM", false, 2, 0, 20003, 1},
        {"SHHSWD", false, 1, 0, 20005, 1},
    };
    make_free(deck, {1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + (c.with_bulkhead ? " with the bulkhead" : ""));
        // Counted before run() makes the picked stack, so an equal count afterwards means that the
        // step freed the stack as well as its own lists.
        const std::size_t lists = host::live_lists();
        std::vector<int> picks = {deck};
        if (c.with_bulkhead) picks.push_back(bulkhead);
        EXPECT_EQ(run(c.routine, picks), 1);
        EXPECT_EQ(view_of(deck), c.deck_view);
        EXPECT_EQ(view_of(bulkhead), 0);
        const auto refusals = c.refused ? reported(c.refused) : std::vector<std::string>{};
        ASSERT_EQ(refusals.size(), c.with_bulkhead ? 1u : 0u);
        if (c.with_bulkhead) {
            EXPECT_NE(refusals[0].find("\"BULKHEAD FR20"), std::string::npos) << refusals[0];
        }
        const auto final = reported(c.final_code);
        ASSERT_EQ(final.size(), 1u);
        EXPECT_NE(final[0].find("(" + std::to_string(c.count) + ")"), std::string::npos) << final[0];
        EXPECT_EQ(shown(), std::vector<std::string>{count_line(c.count, " Switched Parts")});
        // The picked stack is ended with the switch.
        EXPECT_EQ(host::live_lists(), lists);
    }
}

// A refusal decides the final code even when nothing was switched: it is the same 20002 or 20006
// as for a mixed selection, with a count of 0.
TEST_F(ViewSwitching, OnePlateThatIsNotFreeShowsZeroAndReportsTheRefusal) {
    for (const auto& [routine, refused, final_code] :
         {std::tuple{"SHHSWM", 20001, 20002}, std::tuple{"SHHSWD", 20004, 20006}}) {
        SCOPED_TRACE(routine);
        EXPECT_EQ(run(routine, {bulkhead}), 1);
        EXPECT_EQ(reported(refused).size(), 1u);
        ASSERT_EQ(reported(final_code).size(), 1u);
        EXPECT_NE(reported(final_code)[0].find("(0)"), std::string::npos);
        EXPECT_EQ(shown(), std::vector<std::string>{"    0 Switched Parts               "});
    }
}

TEST_F(ViewSwitching, TheWholeModelSwitchesItsVisibleFreeParts) {
    make_free(deck, {1, 1});
    make_free(stiffener, {1, 1});
    make_free(bracket, {1, 1});
    hide(bracket);
    // Mode 1 takes the visible parts of the model and needs no stack, so run(), which would put
    // the mode to 0, is not used. Of seven parts three are free and one of these is hidden, which
    // leaves 2 switched and 4 refused.
    put_integer("MODE_SEL", 1);
    host::dm::reset();
    EXPECT_EQ(step<Step0>("SHHSWM")(), 1);
    EXPECT_EQ(view_of(deck), 2);
    EXPECT_EQ(view_of(stiffener), 2);
    EXPECT_EQ(view_of(bracket), 1);  // not shown: not a visible part
    // The plates and members that are not free are refused, each once.
    EXPECT_EQ(reported(20001).size(), 4u);
    EXPECT_EQ(shown(), std::vector<std::string>{count_line(2, " Switched Parts")});
}

TEST_F(ViewSwitching, AFailedSwitchIsReportedWithItsCodeAndTheOthersStillSwitch) {
    make_free(deck, {1, 1});
    make_free(bracket, {1, 1});
    // Only the first GJ7MVW call fails. That is the deck's, as it was pushed first, and the
    // bracket's call then succeeds. A failed switch is no refusal, so the final code stays 20003.
    host::journal::fail("GJ7MVW", 9100, 1);
    EXPECT_EQ(run("SHHSWM", {deck, bracket}), 1);
    EXPECT_EQ(view_of(deck), 1);
    EXPECT_EQ(view_of(bracket), 2);
    const auto failed = reported(20008);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Part DECK 2 "), std::string::npos) << failed[0];
    EXPECT_NE(failed[0].find("cannot be switched to the view: code 9100"), std::string::npos) << failed[0];
    EXPECT_EQ(reported(20003).size(), 1u);
}

TEST_F(ViewSwitching, AnyOtherFailingCallReportsItFreesTheListsAndFails) {
    make_free(deck, {1, 1});
    each_call_failing([&](const std::string& routine, int) {
        SCOPED_TRACE(routine);
        const std::size_t lists = host::live_lists();
        const int result = run("SHHSWM", {deck, bulkhead});
        call_made();
        // A completed switch returns 1 too, as the tests above show.
        EXPECT_EQ(result, 1);
        // A tool that could not read the picked stack leaves it to the dialogue.
        if (routine == "IBIKI4") free_list(&picked_);
        EXPECT_EQ(host::live_lists(), lists);
        // A round that fails late may already have switched the deck. Putting it back to view 1
        // gives the next round the same work and so the same calls.
        host::ship::set_part_views(kModel, deck, 1, 1);
    });
}

}  // namespace
}  // namespace hulfpdlg_test
