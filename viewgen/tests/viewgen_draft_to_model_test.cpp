// The picks of space elements handed on as the result of the picking sub-dialogue, and an element
// of the cut's list refused when the profile stack already holds it.
#include <vector>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using DraftToModelStep = int (*)();
namespace hd = host::dialogue;

// Fills the list variables by hand, calls a step by its address and reads the lists back. Stacks
// made for a test are noted in stacks_ and ended in TearDown, also when a check has failed.
class DraftToModel : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"SPAC_ELT", "ELTRENDU", "LIST_ELT", "PROF_PIL"});
    }
    // Replaces the whole content of the list and sets its pointer back to 0, so nothing of an
    // earlier case remains.
    static void rows(const char* key, const std::vector<int>& elems) {
        hd::Field* f = hd::fields().by_key(key);
        f->values.clear();
        for (int e : elems) f->values.push_back(hd::Value{hd::kInteger, e, 0, ""});
        f->pointer = 0;
    }
    static std::vector<int> rows_of(const char* key) {
        std::vector<int> out;
        for (const auto& v : hd::fields().by_key(key)->values) out.push_back(v.integer);
        return out;
    }
    static DraftToModelStep step(const char* name) {
        const auto f = viewtest::step_address<DraftToModelStep>(name);
        EXPECT_TRUE(f) << name;
        return f;
    }
    // Returns the handle of a new stack holding the elements in the given order; the variable
    // PROF_PIL carries that handle, not the elements.
    int profile_stack(const std::vector<int>& elems) {
        int stack = 0, ier = 0, at = 0;
        const int size = 4;
        EXPECT_EQ(gusini(&size, &stack, &ier), 0);
        for (int e : elems) host::push_handle(stack, e, &ier, &at);
        stacks_.push_back(stack);
        return stack;
    }
    void TearDown() override {
        for (int s : stacks_) {
            int ier = 0;
            gusend(&s, &ier);
        }
        ViewTest::TearDown();
    }
    std::vector<int> stacks_;
};

TEST_F(DraftToModel, EveryPickedSpaceElementIsHandedOn) {
    rows("SPAC_ELT", {11, 12, 13});
    EXPECT_EQ(step("A1TML1")(), 0);
    EXPECT_EQ(rows_of("ELTRENDU"), (std::vector<int>{11, 12, 13}));
    EXPECT_TRUE(messages_.empty());
}

// With 20 and 21 in the list and a profile of 5 and 21, the step removes 21 and leaves 20. A
// profile element that is not in the list, such as 5, changes nothing.
TEST_F(DraftToModel, AnElementAlreadyInTheProfileIsTakenOutOfTheList) {
    const struct {
        const char* name;
        std::vector<int> profile;
        bool has_stack;
        std::vector<int> after;
    } cases[] = {
        {"in the profile", {5, 21}, true, {20}},
        {"not in it", {5, 6}, true, {20, 21}},
        {"no profile", {}, false, {20, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows("LIST_ELT", {20, 21});
        // Cleared for each case, or "no profile" would still find the stack of the case before it.
        hd::fields().by_key("PROF_PIL")->values.clear();
        if (c.has_stack) put("PROF_PIL", profile_stack(c.profile));
        EXPECT_EQ(step("A1TME0")(), 0);
        EXPECT_EQ(rows_of("LIST_ELT"), c.after);
        // The element is taken out without a message.
        EXPECT_TRUE(messages_.empty());
    }
}

}  // namespace
