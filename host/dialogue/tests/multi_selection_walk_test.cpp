// A multi-selection walked pick by pick ends, whatever its rows hold.
#include <vector>

#include "dialogue_fixture.h"

namespace dlgtest {
namespace {

class MultiSelectionWalk : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        host::dialogue::fields().declare("EQU_SOL", 1, {host::dialogue::kInteger}).selection =
            host::dialogue::kMultiSelection;
        host::dialogue::fields().enter(1);
    }
    static std::vector<int> walk(int field) {
        std::vector<int> out;
        int cursor = 0, element = 0, last = 0, ier = 0;
        // Bounded: a walk that does not end fails the test instead of hanging it.
        for (int guard = 0; guard < 100; ++guard) {
            EXPECT_EQ(gmimse(&field, &cursor, &element, &last, &ier), 0);
            if (last == 1) return out;
            out.push_back(cursor = element);
        }
        ADD_FAILURE() << "the walk does not end";
        return out;
    }
};

TEST_F(MultiSelectionWalk, AnElementPickedAgainIsHeldOnceAndRepeatedRowsEndTheWalk) {
    const int sel = field_id("EQU_SOL");
    int ier = 0, count = 0;
    for (int e : {30, 12, 30, 7}) ASSERT_EQ(gmosel(&sel, &e, &ier), 0);
    ASSERT_EQ(gmiqva(&sel, &count, &ier), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(walk(sel), (std::vector<int>{30, 12, 7}));
    // Rows put there otherwise, a repeat among them: the walk goes on after the last one.
    host::dialogue::fields().by_key("EQU_SOL")->values = {{host::dialogue::kInteger, 5, 0, {}},
                                                           {host::dialogue::kInteger, 9, 0, {}},
                                                           {host::dialogue::kInteger, 5, 0, {}},
                                                           {host::dialogue::kInteger, 4, 0, {}}};
    EXPECT_EQ(walk(sel), (std::vector<int>{5, 4}));
}

}  // namespace
}  // namespace dlgtest
