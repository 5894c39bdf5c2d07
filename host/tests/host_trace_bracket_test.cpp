/*
 * Checks what host::Bracket does around a routine: which trace hooks are called, which name and
 * parameter count the routine sees, and how success or failure comes out at the end. An observer
 * turns each hook call into a short string in events_, so a test can compare the whole sequence.
 * The helper routine() opens a bracket, notes the state inside it, and closes it with ok() or,
 * after posting an error in the name of a callee, with fail(). The tests then read the events
 * together with ier, the pending error and the trace depth, which has to return to 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/host_fixture.h"

namespace {

using Hook = host::TraceHook;

class BracketTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        // The entry hooks report the name that was current before the bracket, so a known caller
        // name is needed to recognise them.
        host::set_gmacer_name("CALLER");
        host::set_trace_observer([this](Hook h, std::string_view routine, int status) {
            // The + binds tighter than the conditional, so the status is added to "clo" alone: a
            // failed close reads "clo1:INNER".
            std::string e = h == Hook::kDebugEntry  ? "ddb"
                            : h == Hook::kEntry     ? "ope"
                            : h == Hook::kDebugExit ? "rdb"
                                                    : "clo" + std::to_string(status);
            events_.push_back(e + ":" + std::string(routine));
        });
    }

    // A routine the host calls, failing with `code` (0: success) after a callee posted it.
    int routine(int code, int* ier, unsigned options = host::Bracket::kNone) {
        host::Bracket br("WG1WRI", ier, options);
        // Read while the bracket is open, to show what the body of a routine finds.
        work_name_ = std::string(host::gmacer_name());
        work_params_ = host::gmacer().word(5);
        if (code == 0) return br.ok();
        // Stands for a callee that left its own name behind; without kNameAtExit, the exit hook
        // reports this name.
        host::set_gmacer_name("INNER");
        host::post_error(code, {}, {42});
        return br.fail(code);
    }

    std::vector<std::string> events_;
    std::string work_name_;
    int work_params_ = -1;
};

TEST_F(BracketTest, SuccessCallsEntryAndExitHooks) {
    host::gmacer().set_word(5, 3);  // a count left from before is cleared at entry
    int ier = 77;
    EXPECT_EQ(routine(0, &ier), 0);
    EXPECT_EQ(ier, 0);
    // The stored name is blank-padded to eight characters, while the hooks receive it without the
    // blanks.
    EXPECT_EQ(work_name_, "WG1WRI  ");
    EXPECT_EQ(work_params_, 0);
    EXPECT_EQ(events_, (std::vector<std::string>{"ope:CALLER", "clo0:WG1WRI"}));
    EXPECT_EQ(host::trace_depth(), 0);
}

TEST_F(BracketTest, DebugHooksOnlyWithTheSwitchOn) {
    host::set_debug_switch(true);
    int ier = 0;
    EXPECT_EQ(routine(0, &ier), 0);
    EXPECT_EQ(events_,
              (std::vector<std::string>{"ddb:CALLER", "ope:CALLER", "rdb:WG1WRI", "clo0:WG1WRI"}));
    // On failure the debugger's return hook is not called.
    events_.clear();
    // The call before has changed the current name, so it is set again for the entry events to
    // read CALLER.
    host::set_gmacer_name("CALLER");
    EXPECT_EQ(routine(19901, &ier), 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"ddb:CALLER", "ope:CALLER", "clo1:INNER"}));
}

TEST_F(BracketTest, StandingFailureKeepsTheErrorAndRecordsTheName) {
    int ier = 0;
    EXPECT_EQ(routine(19902, &ier), 1);
    EXPECT_EQ(ier, 19902);
    EXPECT_EQ(host::pending_error(), 19902);
    EXPECT_EQ(host::gmacer().word(6), 42);  // the callee's parameter is still attached
    const auto trace = host::error_trace();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].code, 19902);
    // The error trace names the routine that owns the bracket, although INNER was the current name
    // when it failed.
    EXPECT_EQ(trace[0].text, "WG1WRI  ");
    EXPECT_EQ(host::trace_depth(), 0);
}

TEST_F(BracketTest, WithdrawnFailureGivesSuccess) {
    // With errors withdrawn, the same fail(code) returns 0, clears ier and the pending error, and
    // closes with status 0.
    host::set_withdraw_errors(true);
    int ier = 0;
    EXPECT_EQ(routine(19903, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_EQ(events_.back(), "clo0:INNER");
}

TEST_F(BracketTest, OptionsKeepParametersAndNameTheRoutineAtExit) {
    host::gmacer().set_word(5, 3);
    int ier = 0;
    EXPECT_EQ(routine(0, &ier, host::Bracket::kKeepParams), 0);
    EXPECT_EQ(work_params_, 3);
    EXPECT_EQ(routine(19904, &ier, host::Bracket::kNameAtExit), 1);
    EXPECT_EQ(host::gmacer_name(), "WG1WRI  ");
    EXPECT_EQ(events_.back(), "clo1:WG1WRI");
}

// A callee's failure passed on as it stands (its ier), and a bracket left by an early return.
TEST_F(BracketTest, CalleeErrorAndUnclosedBracket) {
    int ier = 0;
    auto callee_fails = [](int* e) { return host::fail(e, 4); };
    auto outer = [&](int* e) {
        host::Bracket br("MDLWRI", e);
        // fail() without a code keeps the 4 that the callee has already put into ier.
        if (callee_fails(e)) return br.fail();
        return br.ok();
    };
    EXPECT_EQ(outer(&ier), 1);
    EXPECT_EQ(ier, 4);
    {
        // Closed by its destructor at the end of the block; the nonzero ier left there makes the
        // exit status 1.
        host::Bracket br("LEFT", &ier);
        ier = 12;
    }
    EXPECT_EQ(events_.back(), "clo1:LEFT");
    EXPECT_EQ(host::trace_depth(), 0);
}

TEST_F(BracketTest, NestedBracketsBalance) {
    int ier = 0;
    auto inner = [](int* e) {
        host::Bracket br("INNER", e);
        EXPECT_EQ(host::trace_depth(), 2);
        return br.ok();
    };
    host::Bracket outer("OUTER", &ier);
    EXPECT_EQ(inner(&ier), 0);
    EXPECT_EQ(host::trace_depth(), 1);
    EXPECT_EQ(outer.ok(), 0);
    EXPECT_EQ(outer.ok(), 0);  // a second close does nothing
    EXPECT_EQ(host::trace_depth(), 0);
}

}  // namespace
