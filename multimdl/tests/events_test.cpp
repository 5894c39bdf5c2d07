/*
 * Posts session events and swap events and checks who receives them, in what order, and how
 * failures come back to the caller. Plain events go through popevt to one installed event routine,
 * and session variable 78 switches them off. Swap events go through evtswpx to the modules
 * registered for MDLSWAP, where fake_evtswp stores its arguments in swaps_events() and answers
 * with swap_failure. Both of these are shared by the swap tests, so SetUp resets them, and a test
 * that loops over cases clears the list itself.
 */
#include <array>

#include "host/binder/call_by_name.h"
#include "session_fixture.h"

namespace {

using mmdl_test::events;
using mmdl_test::evtswpx;
using mmdl_test::install_event_routine;
using mmdl_test::popevt;
using mmdl_test::set_variable;
using mmdl_test::swpdem;
using mmdl_test::variable;

constexpr int kEventsOff = 78;

// The last argument is the length of the event text, so names are passed padded with blanks to 8
// characters, as in "AFT_ADD ".
int post(const char* event, int number, int object, int* ier) { return popevt(event, &number, &object, ier, 8); }

TEST_F(SessionTest, EventsReachTheEventRoutineInTheOrderPosted) {
    install_event_routine();
    int ier = -1;
    EXPECT_EQ(post("AFT_ADD ", 3, 41, &ier), 0);
    EXPECT_EQ(post("BEF_DROP", 3, 42, &ier), 0);
    EXPECT_EQ(post("AFT_DROP", 4, 42, &ier), 0);
    EXPECT_EQ(ier, 0);
    // The padding blank of "AFT_ADD " is kept in the recorded text, hence two blanks before the 3
    // but one after "BEF_DROP".
    EXPECT_EQ(events(), (std::vector<std::string>{"AFT_ADD  3 41", "BEF_DROP 3 42", "AFT_DROP 4 42"}));
    EXPECT_EQ(variable(kEventsOff), 0);
}

// The event routine not reachable, for whatever reason: events go off for the session, and the
// call still succeeds.
TEST_F(SessionTest, UnreachableEventRoutineSwitchesEventsOff) {
    struct Case {
        const char* what;
        bool installed;
        int injected;  // a fault of the call by name
    };
    for (const Case& c : {Case{"no load", false, 0}, Case{"call refused", true, 9999}}) {
        SCOPED_TRACE(c.what);
        // The case before leaves variable 78 at 1, which would keep this case from trying a
        // delivery at all.
        host::mmsession::reset();
        events().clear();
        if (c.installed) install_event_routine();
        if (c.injected) host::journal::fail("LMCALL", c.injected, 1, "OFMEVT");
        int ier = -1;
        EXPECT_EQ(post("AFT_ADD ", 1, 2, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(variable(kEventsOff), 1);
        // From now on nothing is delivered, even once the routine is there.
        install_event_routine();
        EXPECT_EQ(post("BEF_DROP", 1, 2, &ier), 0);
        EXPECT_TRUE(events().empty());
        host::binder::unregister_module("HMZ17G");
    }
}

TEST_F(SessionTest, EventsOffDeliversNothing) {
    install_event_routine();
    set_variable(kEventsOff, 1);
    int ier = -1;
    EXPECT_EQ(post("AFT_ADD ", 1, 2, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(events().empty());
}

// An error of the event routine fails the call unless the host withdraws it; either way the
// work-area bracket is closed, by ldmwfin only when the error stands.
TEST_F(SessionTest, EventRoutineErrorFailsUnlessWithdrawn) {
    install_event_routine(6326);
    int ier = 0;
    EXPECT_EQ(post("AFT_ADD ", 1, 2, &ier), 1);
    EXPECT_EQ(ier, 6326);
    EXPECT_EQ(host::mmsession::failed_brackets(), 1);
    guerjo();
    host::set_withdraw_errors(true);
    EXPECT_EQ(post("AFT_ADD ", 1, 2, &ier), 0);
    EXPECT_EQ(ier, 0);
    // Still 1: the withdrawn error closed its bracket without adding to the failed ones.
    EXPECT_EQ(host::mmsession::failed_brackets(), 1);
    // The routine was reached both times; withdrawing the error changes the outcome, not the
    // delivery.
    EXPECT_EQ(events().size(), 2u);
}

// ---- swap events

struct SwapEvents {
    int number = 0, overlay = 0;
    std::string event;
    std::array<double, 12> placement{};
};
// Grows with each call of fake_evtswp until it is cleared, so a count is only meaningful after a
// clear().
std::vector<SwapEvents>& swaps_events() {
    static std::vector<SwapEvents> s;
    return s;
}
// Error that fake_evtswp gives back, 0 for success.
int swap_failure = 0;

// Stands in for a module's EVTSWP routine. It copies what the pointers lead to, so the tests can
// compare after the call has returned.
extern "C" int fake_evtswp(const int* number, const char* event, const int* overlay, const double* placement,
                           int* ier) {
    // The event text is taken as exactly 10 characters, the length of "SWAP_BEFOR" and
    // "SWAP_AFTER", without relying on a terminator.
    SwapEvents s{*number, *overlay, std::string(event, 10), {}};
    std::copy(placement, placement + 12, s.placement.begin());
    swaps_events().push_back(s);
    *ier = swap_failure;
    return swap_failure != 0;
}

class SwapTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        swaps_events().clear();
        swap_failure = 0;
        // Three registered modules; the second has no swap routine.
        for (const char* m : {"SWAPA", "SWAPB", "SWAPC"}) host::mmsession::register_daemon("MDLSWAP", m);
        host::binder::register_routine("SWAPA", "EVTSWP", reinterpret_cast<void*>(&fake_evtswp));
        // Registered under another routine name, so SWAPB is a known module in which EVTSWP cannot
        // be found.
        host::binder::register_routine("SWAPB", "OTHER", reinterpret_cast<void*>(&fake_evtswp));
        host::binder::register_routine("SWAPC", "EVTSWP", reinterpret_cast<void*>(&fake_evtswp));
    }
    // Removes the modules from the binder by name, so that their routines do not stay for a later
    // test.
    void TearDown() override {
        for (const char* m : {"SWAPA", "SWAPB", "SWAPC"}) host::binder::unregister_module(m);
        SessionTest::TearDown();
    }

    // Phase 0 posts SWAP_BEFOR and phase 1 SWAP_AFTER; the fixed number 5 and overlay 2 are what
    // the receivers must see.
    int swap(int phase, int* called, int* ier) {
        const int number = 5, overlay = 2, value = 0;
        return evtswpx(&phase, &number, &overlay, placement.data(), &value, called, ier);
    }

    // The value 1e-300 is too small for a float, so a pass through single precision would turn it
    // into 0 and fail the comparison.
    const std::array<double, 12> placement{0, -1, 0, 1, 0, 0, 0, 0, 1, 10.5, -3.25, 1e-300};
};

TEST_F(SwapTest, SwapReachesEveryRegisteredModuleWithASwapRoutine) {
    for (const auto& [phase, name] : {std::pair{0, "SWAP_BEFOR"}, std::pair{1, "SWAP_AFTER"}}) {
        SCOPED_TRACE(name);
        swaps_events().clear();
        int called = -1, ier = -1;
        EXPECT_EQ(swap(phase, &called, &ier), 0);
        EXPECT_EQ(ier, 0);
        // SWAPA and SWAPC count; SWAPB is passed over without an error.
        EXPECT_EQ(called, 2);
        ASSERT_EQ(swaps_events().size(), 2u);
        for (const SwapEvents& s : swaps_events()) {
            EXPECT_EQ(s.event, name);
            EXPECT_EQ(s.number, 5);
            EXPECT_EQ(s.overlay, 2);
            EXPECT_EQ(s.placement, placement);  // exact: the doubles are copied, not computed
        }
    }
}

// A module name longer than a load name reaches no module, not the one its first 8 characters
// would name.
TEST_F(SwapTest, AModuleNameTooLongReachesNoModule) {
    // Exactly the first 8 characters of the name tried below, so cutting "SWAPAAAAB" short would
    // reach this routine.
    host::binder::register_routine("SWAPAAAA", "EVTSWP", reinterpret_cast<void*>(&fake_evtswp));
    const int value = 0;
    int reached = -1, ier = -1;
    EXPECT_EQ(swpdem("SWAPAAAAB", &value, &reached, &ier, 9), 0);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(swaps_events().empty());
    // Also 9 characters long, but the last is a blank that does not count as part of the name, so
    // the module is found.
    EXPECT_EQ(swpdem("SWAPAAAA ", &value, &reached, &ier, 9), 0);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(swaps_events().size(), 1u);
    host::binder::unregister_module("SWAPAAAA");
}

// A phase other than 0 and 1 succeeds, with called set from -1 to 0.
TEST_F(SwapTest, OtherPhasePostsNothing) {
    int called = -1, ier = -1;
    EXPECT_EQ(swap(2, &called, &ier), 0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(swaps_events().empty());
}

TEST_F(SwapTest, FailingSwapRoutineOrDaemonServiceFailsTheSwap) {
    struct Case {
        const char* what;
        int routine_error, daemon_fault, reached;
    };
    // With 756 the first module's routine runs and fails, so one event is recorded; with 790 the
    // service fails before a routine is reached, so none is.
    for (const Case& c : {Case{"swap routine", 756, 0, 1}, Case{"daemon service", 0, 790, 0}}) {
        SCOPED_TRACE(c.what);
        swaps_events().clear();
        guerjo();
        swap_failure = c.routine_error;
        if (c.daemon_fault) host::journal::fail("DEMONS", c.daemon_fault);
        int called = -1, ier = 0;
        EXPECT_EQ(swap(0, &called, &ier), 1);
        // One of the two codes is 0 in each case, so the sum is the one expected: 756 + 0, then 0
        // + 790.
        EXPECT_EQ(ier, c.routine_error + c.daemon_fault);
        // The first module's failure stops the round.
        EXPECT_EQ(static_cast<int>(swaps_events().size()), c.reached);
        // A routine that was entered but failed is not counted as called.
        EXPECT_EQ(called, 0);
    }
}

}  // namespace
