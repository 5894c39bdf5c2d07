// A multi-selection walked element by element, and dialogue variables read and written by name
// as host lists (with the big-endian handles of such lists), as the free part tools use them.
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "host/dialogue/information.h"
#include "host/dialogue/variable_lists.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"

namespace dlgtest {
namespace {

// Runs the dialogue variable routines against the shared field store: SetUp declares four fields
// there and enters 1, and each test calls the C entry points and compares what they give back.
// Where an entry point is not enough, a test changes the field directly through by_key. TearDown
// resets the dialogue information before the base fixture is taken down.
class VariableLists : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        auto& store = host::dialogue::fields();
        store.declare("EQU_SOL", 1, {host::dialogue::kInteger}).multiple = true;
        store.declare("COLM_JEL", 1, {host::dialogue::kInteger});
        store.declare("COLM_CMP", 1, {host::dialogue::kText});
        store.declare("BT_SHNU", 1, {});
        store.enter(1);
    }
    void TearDown() override {
        host::dialogue::reset_information();
        DialogueTest::TearDown();
    }
    static std::vector<int> walk(int field) {
        std::vector<int> out;
        int cursor = 0, element = 0, last = 0, ier = 0;
        // The element just given goes back in as the cursor, so the walk finds its place by value
        // and not by row number. The bound of 100 makes a walk that circles end in a failed
        // comparison instead of a hang.
        for (int guard = 0; guard < 100; ++guard) {
            EXPECT_EQ(gmimse(&field, &cursor, &element, &last, &ier), 0);
            if (last == 1) break;
            out.push_back(element);
            cursor = element;
        }
        return out;
    }
};

TEST_F(VariableLists, AMultiSelectionHoldsEachElementOnceInItsOrder) {
    const int sel = field_id("EQU_SOL");
    int ier = 0, count = 0;
    EXPECT_TRUE(walk(sel).empty());
    // Four picks leave three rows: the second 30 adds nothing, and the first keeps its place at
    // the front.
    for (int e : {30, 12, 30, 7}) ASSERT_EQ(gmosel(&sel, &e, &ier), 0);
    ASSERT_EQ(gmiqva(&sel, &count, &ier), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(walk(sel), (std::vector<int>{30, 12, 7}));
    // Rows put there otherwise, repeats included, are still walked to their end.
    host::dialogue::fields().by_key("EQU_SOL")->values = {{host::dialogue::kInteger, 5, 0, {}},
                                                           {host::dialogue::kInteger, 9, 0, {}},
                                                           {host::dialogue::kInteger, 5, 0, {}}};
    // The walk gives 5 and then goes on after the last row that holds 5, which is the end, so 9 is
    // not reached.
    EXPECT_EQ(walk(sel), (std::vector<int>{5}));
    ASSERT_EQ(gmoral(&sel, &ier), 0);
    EXPECT_TRUE(walk(sel).empty());
}

TEST_F(VariableLists, ColumnsAreReadAndWrittenAsListsByName) {
    const int len = 8;
    int ier = 0, list = 0;
    // Nothing held gives no list.
    ASSERT_EQ(ibimi4(&len, "COLM_JEL", &list, &ier, 8), 0);
    EXPECT_EQ(list, 0);
    int written = 0;
    ASSERT_EQ(host::new_handle_list({70000, 3}, &written, &ier), 0);
    ASSERT_EQ(ibomi4(&len, "COLM_JEL", &written, &ier, 8), 0);
    // The values come back in the order written, not sorted, and 70000 does not fit in 16 bits, so
    // a shortened handle would show.
    ASSERT_EQ(ibimi4(&len, "COLM_JEL", &list, &ier, 8), 0);
    std::vector<int> back;
    ASSERT_EQ(host::read_handles(list, back, &ier), 0);
    EXPECT_EQ(back, (std::vector<int>{70000, 3}));
    gusend(&list, &ier);
    gusend(&written, &ier);

    int texts = 0, at = 0;
    const int size = 72;
    ASSERT_EQ(gusini(&size, &texts, &ier), 0);
    std::string row(72, ' ');
    row.replace(0, 5, "SOLID");
    ASSERT_EQ(guspus(&texts, row.data(), &at, &ier), 0);
    ASSERT_EQ(ibomch("COLM_CMP", &texts, &ier, 8), 0);
    gusend(&texts, &ier);
    ASSERT_EQ(ibimch(&len, "COLM_CMP", &list, &ier, 8), 0);
    int entry = 0, count = 0;
    ASSERT_EQ(gusinf(&list, &entry, &count, &ier), 0);
    EXPECT_EQ(entry, 80);
    EXPECT_EQ(count, 1);
    // The filler would show any position of the 80 that the read left unwritten: 5 letters and 75
    // blanks are expected.
    std::string read(80, '?');
    const int first = 1;
    ASSERT_EQ(gusrea(&list, &first, read.data(), &ier), 0);
    EXPECT_EQ(read, "SOLID" + std::string(75, ' '));
    gusend(&list, &ier);
    // The count takes in lists made inside the routines too, so one left behind on their side also
    // fails here.
    EXPECT_EQ(host::live_lists(), 0u);

    // A name the dialogue does not declare is refused.
    EXPECT_EQ(ibimch(&len, "NO_SUCH ", &list, &ier, 8), 1);
    EXPECT_EQ(ier, host::err::kNoSuchVariable);
    EXPECT_EQ(list, 0);
}

TEST_F(VariableLists, AnEventStandsUntilItIsReset) {
    const int len = 8;
    int ier = 0, flag = -1;
    ASSERT_EQ(ibievt(&len, "BT_SHNU", &flag, &ier, 8), 0);
    EXPECT_EQ(flag, 0);
    auto* f = host::dialogue::fields().by_key("BT_SHNU");
    // One event against none cleared makes the flag 1; once events_cleared catches up, 1 against 1
    // gives 0.
    ++f->events;
    ASSERT_EQ(ibievt(&len, "BT_SHNU", &flag, &ier, 8), 0);
    EXPECT_EQ(flag, 1);
    f->events_cleared = f->events;
    ASSERT_EQ(ibievt(&len, "BT_SHNU", &flag, &ier, 8), 0);
    EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace dlgtest
