// Display states of elements in the current view, and the walk of a group's members.
#include <utility>
#include <vector>

#include "host/drafting/view_display.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"
#include "host/tests/model_fixture.h"

namespace {

constexpr const char* kModel =
    "draft D1\n"                      // 2
    "bplane 0 0 0 1 0 0 0 1 0\n"      // 3
    "bplane 0 0 5 1 0 0 0 1 0\n"      // 4
    "point 1 2 3\n";                  // 5
constexpr int kPlane1 = 3, kPlane2 = 4, kPoint = 5;

class ViewDisplay : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, kModel);
        host::drafting::reset_display();
    }
    void TearDown() override {
        host::drafting::reset_display();
        host::journal::reset();
        ModelTest::TearDown();
    }
    void current(int plane) {
        int ier = 0;
        ASSERT_EQ(gicbpl(&n_, &plane, &ier), 0);
    }
    int state_of(int element) {
        int state = 9, ier = 0;
        EXPECT_EQ(girdu1(&n_, &element, &state, &ier), 0);
        return state;
    }
    const int n_ = 1;
};

TEST_F(ViewDisplay, AStateIsKeptForTheViewOfTheCurrentPlane) {
    current(kPlane1);
    EXPECT_EQ(state_of(kPoint), -1) << "never set: the element's own visibility";
    int ier = 0;
    const int hidden = 0;
    ASSERT_EQ(gicshd(&n_, &kPoint, &hidden, &ier), 0);
    EXPECT_EQ(state_of(kPoint), 0);
    current(kPlane2);
    EXPECT_EQ(state_of(kPoint), -1);
    // A state other than -1, 0 and 1 is refused and changes nothing.
    current(kPlane1);
    for (int bad : {2, -2}) {
        EXPECT_EQ(gicshd(&n_, &kPoint, &bad, &ier), 1) << bad;
        EXPECT_NE(ier, 0);
        guerjo();
    }
    EXPECT_EQ(state_of(kPoint), 0);
    // A failing read gives no state of its own.
    host::journal::fail("GIRDU1", 9300);
    int state = 5;
    EXPECT_EQ(girdu1(&n_, &kPoint, &state, &ier), 1);
    EXPECT_EQ(ier, 9300);
    EXPECT_EQ(state, -1);
    guerjo();
}

TEST_F(ViewDisplay, AGroupsMembersAreWalkedInOrderToTheEnd) {
    host::drafting::set_group_members(n_, kPoint, {71, 72, 73});
    std::vector<int> walked;
    int member = 0, end = 0, ier = 0;
    for (int previous = 0;; previous = member) {
        ASSERT_EQ(gisdul(&n_, &kPoint, &previous, &member, &end, &ier), 0);
        if (end) break;
        walked.push_back(member);
        ASSERT_LE(walked.size(), 3u);
    }
    EXPECT_EQ(walked, (std::vector<int>{71, 72, 73}));
    EXPECT_EQ(member, 0);
    // After a member it does not have, and for an element without members, the walk ends.
    for (auto [group, previous] : {std::pair{kPoint, 99}, std::pair{kPlane1, 0}}) {
        ASSERT_EQ(gisdul(&n_, &group, &previous, &member, &end, &ier), 0);
        EXPECT_EQ(end, 1);
        EXPECT_EQ(member, 0);
    }
    // A member's state is its own, apart from the group's.
    current(kPlane1);
    const int hidden = 0, second = 72;
    ASSERT_EQ(gicdus(&n_, &kPoint, &second, &hidden, &ier), 0);
    int state = 9;
    ASSERT_EQ(girdug(&n_, &kPoint, &second, &state, &ier), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(state_of(kPoint), -1);
}

}  // namespace
