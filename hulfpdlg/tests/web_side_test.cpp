// T members on the centre of their web handed to the placement update, picked or all visible
// ones, and the count of those it moved shown; every list freed on every path.
#include <array>
#include <string>
#include <vector>

#include "host/model/skins.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "hulfpdlg/tests/views_fixture.h"

namespace hulfpdlg_test {
namespace {

// Three T members stand on one plane and differ only in what decides the count: one at placement
// 2, one at placement 3, and one at placement 2 that is hidden. A step over the visible members
// must therefore count exactly one.
class WebSide : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        host::objects::define_class("F8T", "F8MEMPHY");
        host::objects::define_class("F2CXLOCR");
        host::objects::define_class("J7SURSUP", "F2PLNREF");
        host::objects::define_group("F2LOPOOF", {{"F2LOPOOF", host::objects::Type::kDouble, 0}});
        // Origin first, then two axes: the point (0, 0, 5000) with the directions x and y, which
        // is a level plane at height 5000. The members are located at that same point, so the two
        // have to change together.
        const std::array<double, 9> d = {0, 0, 5000, 1, 0, 0, 0, 1, 0};
        int ier = 0;
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(d)).data(), &support_, &ier), 0);
        host::model::set_element_name(*host::model::slot(kModel), 0, "DECKPLANE", support_);
        const int length = 9;
        ASSERT_EQ(gicide(&kModel, &support_, &length, "DECKPLANE", &ier, 9), 0);
        // A catalogue section of the T members.
        const int s = object("F8T");
        host::objects::set_application(kModel, s, "REF_RES");
        // The members name their section by this same text in member(), so both places must agree.
        host::ship::set_section_texts(kModel, s, "", "T200X10");
        host::ship::set_keyword(kModel, s, "TW", 10.0);
        centred_ = member(2, "M1");
        aside_ = member(3, "M2");
        // It has the placement that is counted, so a step that forgot to leave out hidden members
        // would show 2 instead of 1.
        hidden_ = member(2, "M3");
        hide(hidden_);
        // The base fixture took its checkpoint and its list count before the plane, the section
        // and the members existed, so both are taken again.
        host::objects::checkpoint();
        lists_before_ = host::live_lists();
    }
    // A T member of the model's instances at a placement, located on the deck's plane.
    int member(int placement, const char* identifier) {
        const int m = object("F8T", identifier);
        // Besides making the member an instance, this enters its element in the geometry map,
        // which hide() looks up later.
        instance(m);
        host::ship::set_member_attribute(kModel, m, "PLACEM", placement);
        host::ship::set_member_section_text(kModel, m, "T200X10");
        host::ship::set_location(kModel, m, {0, 0, 5000, 0, 0, 1}, {1, 0, 0});
        host::ship::set_limit_support(kModel, m, support_, 0.0);
        int ier = 0;
        const int reference =
            host::objects::create(kModel, "J7SURSUP", &ier, {}, {}, std::string("REF ") + identifier, element(5));
        // The connection ties the member to its reference object. The occurrence number that
        // add_group gives out is needed to set the value in that same group, so the order of these
        // calls is fixed.
        const int c = connection("F2CXLOCR", {m});
        host::objects::link({kModel, c}, "CONNECTR", "", {kModel, reference});
        int occurrence = 0;
        host::objects::add_group({kModel, c}, "F2LOPOOF", &occurrence);
        host::objects::set_attribute({kModel, c}, "F2LOPOOF", occurrence, "F2LOPOOF", 100.0);
        return m;
    }
    static std::string updated(int count) { return count_line(count, " MEMBERS UPDATED"); }
    int support_ = 0, centred_ = 0, aside_ = 0, hidden_ = 0;
};

TEST_F(WebSide, ThePickedMembersAreUpdatedAndThoseMovedCounted) {
    struct Case {
        const char* name;
        std::vector<int> picks;
        int count;
    };
    // The count is of members moved, not of members picked: two picks give 1 because the one at
    // placement 3 stays where it is. With no picks the stack stays 0, and the line is still shown
    // with a 0.
    const Case cases[] = {
        {"a centred member and one beside", {centred_, aside_}, 1},
        {"a member not on the centre", {aside_}, 0},
        {"no stack", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int stack = 0;
        if (!c.picks.empty()) {
            int ier = 0;
            ASSERT_EQ(host::new_handle_list(c.picks, &stack, &ier), 0);
        }
        put_integer("STSE_PIL", stack);
        host::dm::reset();
        // Recording starts after the stack and the variable are prepared, since the case without a
        // stack compares the whole list of calls in order.
        host::journal::reset();
        host::journal::record(true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(step<Step0>("SHHTWS")(), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(shown(), std::vector<std::string>{updated(c.count)});
        EXPECT_NE(out.find("<shhtws> jpmem : " + std::to_string(stack)), std::string::npos) << out;
        // Without a stack nothing is called but the variable's read and the line.
        std::vector<std::string> called;
        for (const host::journal::Call& k : host::journal::calls()) called.push_back(k.routine);
        if (stack == 0) {
            EXPECT_EQ(called, (std::vector<std::string>{"GIUNUM", "IBIKI4", "GIISTP"}));
        } else {
            EXPECT_GT(called.size(), 2u);
        }
        // The picked stack stays the dialogue's.
        if (stack) free_list(&stack);
        EXPECT_EQ(host::live_lists(), lists_before_);
    }
}

TEST_F(WebSide, AllVisibleMembersAreUpdated) {
    host::dm::reset();
    EXPECT_EQ(step<Step0>("SHHTWA")(), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{updated(1)});
    EXPECT_EQ(host::live_lists(), lists_before_);
}

TEST_F(WebSide, AModelWithoutVisibleMembersShowsZero) {
    // The third T member is hidden already. The other parts of the ship stay shown, so the 0 also
    // proves that they are not taken for members.
    for (int m : {centred_, aside_, stiffener, pillar}) hide(m);
    host::dm::reset();
    EXPECT_EQ(step<Step0>("SHHTWA")(), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{updated(0)});
}

// The error traces are expected with debugging on, so it is switched on for both sweeps and off
// again at the end, for the tests that follow.
TEST_F(WebSide, AFailingCallIsTracedWhenDebuggingAndReported) {
    host::ship::set_debug(true);
    int stack = 0;
    sweep(
        [&] {
            int ier = 0;
            // Every round needs a new stack because the round before freed its own.
            host::new_handle_list({centred_}, &stack, &ier);
            put_integer("STSE_PIL", stack);
        },
        [&](const std::string& routine) {
            SCOPED_TRACE(routine);
            testing::internal::CaptureStdout();
            const int picked = step<Step0>("SHHTWS")();
            made();
            const std::string out = testing::internal::GetCapturedStdout();
            // This step returns 0 even when a call fails, so the check below goes by the messages,
            // which the sweep clears before each failing round. SHHTWA returns 1 on failure, and
            // its check goes by that result.
            EXPECT_EQ(picked, 0);
            free_list(&stack);
            EXPECT_EQ(host::live_lists(), lists_before_);
            if (!routine.empty() && !messages.empty()) {
                EXPECT_NE(out.find(">>> shhtws sort en erreur : "), std::string::npos) << out;
            }
        });
    // Nothing has to be prepared, because this step reads no picked stack and works on the visible
    // members.
    sweep([] {},
          [&](const std::string& routine) {
              SCOPED_TRACE(routine);
              testing::internal::CaptureStdout();
              const int all = step<Step0>("SHHTWA")();
              made();
              const std::string out = testing::internal::GetCapturedStdout();
              EXPECT_EQ(host::live_lists(), lists_before_);
              if (all == 1) {
                  EXPECT_NE(out.find(">>> shhtwa sort en erreur : "), std::string::npos) << out;
              }
          });
    host::ship::set_debug(false);
}

}  // namespace
}  // namespace hulfpdlg_test
