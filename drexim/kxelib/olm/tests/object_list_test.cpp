/*
 * Tests the object list through its public calls, with one-character objects so that the contents
 * of a list read as a string. The fixture makes a fresh list for each of its tests; helpers fill
 * it, read it back and collect the posted messages. The cases cover positions, cycling, removal,
 * reuse of nodes, array copies and rejected arguments.
 */
#include <cstdint>
#include <string>

#include "kxelib/mpm/tests/message_fixture.h"
#include "kxelib/olm/olm.h"

namespace {

// Two objects to a block, so that a third one already needs a second block.
class ObjectListTest : public MessageTest {
  protected:
    void SetUp() override {
        MessageTest::SetUp();
        list_ = olm_CreateList(0, sizeof(char), 2, nullptr);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        olm_DeleteList(0, list_);
        MessageTest::TearDown();
    }
    // Appends the characters one by one; the last one added ends up current.
    void Fill(const std::string& objects) {
        for (char c : objects) olm_AddObject(0, list_, OLM_LAST, &c);
    }
    std::string Contents() {
        std::string out;
        // Follows the links directly rather than calling olm_CycleList, which would move the
        // cursor and current under test.
        for (OLM_NODE* node = list_->first; node; node = node->next) {
            out += *static_cast<char*>(olm_Object(node));
        }
        return out;
    }
    char Current() {
        // '-' stands for no current object.
        return list_->current ? *static_cast<char*>(olm_Object(list_->current)) : '-';
    }
    // Codes and first arguments of the postings, oldest first.
    std::vector<std::string> Posted() {
        auto texts = StackTexts();
        return {texts.rbegin(), texts.rend()};
    }
    OLM_LIST* list_ = nullptr;
};

// A position to add 'n' at in "AB", and the contents expected afterwards.
struct AddCase {
    int position;
    std::string result;
};

class AddPositionTest : public ObjectListTest, public ::testing::WithParamInterface<AddCase> {};

// Position n puts the object before the n-th one; 3, one past the two objects, appends.
TEST_P(AddPositionTest, NewObjectLandsAtThePositionAndBecomesCurrent) {
    Fill("AB");
    const char fresh = 'n';
    auto* stored = static_cast<char*>(olm_AddObject(0, list_, GetParam().position, &fresh));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, 'n');
    EXPECT_EQ(Contents(), GetParam().result);
    EXPECT_EQ(Current(), 'n');
    EXPECT_EQ(list_->count, 3);
}

INSTANTIATE_TEST_SUITE_P(Positions, AddPositionTest,
                         ::testing::Values(AddCase{OLM_FIRST, "nAB"}, AddCase{OLM_LAST, "ABn"},
                                           AddCase{1, "nAB"}, AddCase{2, "AnB"},
                                           AddCase{3, "ABn"}));

TEST_F(ObjectListTest, AddAtCurrentGoesBeforeTheCurrentObject) {
    Fill("AB");
    // Makes B current, so the new object lands between A and B.
    olm_GetObject(0, list_, 2);
    const char fresh = 'n';
    olm_AddObject(0, list_, OLM_CURRENT, &fresh);
    EXPECT_EQ(Contents(), "AnB");
}

// Position 4 is two past the end of "AB": a posting for 3, the place before it, comes first, then
// one for 4 itself.
TEST_F(ObjectListTest, AddBeyondTheEndPostsTwiceAndAddsNothing) {
    Fill("AB");
    const char fresh = 'n';
    EXPECT_EQ(olm_AddObject(0, list_, 4, &fresh), nullptr);
    EXPECT_EQ(Contents(), "AB");
    EXPECT_EQ(Posted(), (std::vector<std::string>{
                            "*** Error (OLM_INVALIDPOSITION) ***\nInvalid position = 3\n",
                            "*** Error (OLM_INVALIDPOSITION) ***\nInvalid position = 4\n"}));
}

// Unlike in a filled list, a position too far out does not stop the addition here.
TEST_F(ObjectListTest, AddBeyondTheEndOfAnEmptyListAddsTheOnlyObject) {
    const char fresh = 'n';
    EXPECT_NE(olm_AddObject(0, list_, 3, &fresh), nullptr);
    EXPECT_EQ(Contents(), "n");
    EXPECT_EQ(mpm__ErrorStack->count, 1);  // the positioning still posted
}

TEST_F(ObjectListTest, CycleReturnsEveryObjectThenNoneThenStartsAgain) {
    Fill("ABC");
    std::string seen;
    // Calls 1 to 3 give A, B and C, call 4 passes the count and resets the cursor, and call 5
    // starts at A again.
    for (int i = 0; i < 5; ++i) {
        auto* object = static_cast<char*>(olm_CycleList(0, list_));
        seen += object ? *object : '.';
    }
    EXPECT_EQ(seen, "ABC.A");
    olm_GetObject(0, list_, 2);  // positioning leaves the cursor at 2
    EXPECT_EQ(*static_cast<char*>(olm_CycleList(0, list_)), 'C');
}

TEST_F(ObjectListTest, GetObjectBeyondTheCountPosts) {
    Fill("ABC");
    EXPECT_EQ(olm_GetObject(0, list_, 5), nullptr);
    EXPECT_EQ(Posted(), std::vector<std::string>{
                            "*** Error (OLM_INVALIDPOSITION) ***\nInvalid position = 5\n"});
    // The failed look-up leaves the list usable.
    EXPECT_EQ(*static_cast<char*>(olm_GetObject(0, list_, OLM_LAST)), 'C');
}

// Removing B makes its successor C current; removing C, which has none, falls back to its
// predecessor A.
TEST_F(ObjectListTest, RemovingTheCurrentObjectMovesCurrentToItsNeighbour) {
    Fill("ABC");
    olm_GetObject(0, list_, 2);
    EXPECT_EQ(olm_RemoveObject(0, list_, OLM_CURRENT), 0);
    EXPECT_EQ(Contents(), "AC");
    EXPECT_EQ(Current(), 'C');
    EXPECT_EQ(olm_RemoveObject(0, list_, OLM_LAST), 0);
    EXPECT_EQ(Current(), 'A');  // the last one had no successor
    EXPECT_EQ(list_->cursor, 0);
}

TEST_F(ObjectListTest, RemovingAnotherObjectKeepsTheCurrentOne) {
    Fill("ABC");
    olm_GetObject(0, list_, 3);
    // Resolving position 1 makes A current for a moment; the removal has to put C back.
    EXPECT_EQ(olm_RemoveObject(0, list_, 1), 0);
    EXPECT_EQ(Contents(), "BC");
    EXPECT_EQ(Current(), 'C');
    // Beyond the two objects left: the code comes back and nothing is removed.
    EXPECT_EQ(olm_RemoveObject(0, list_, 7), OLM_INVALIDPOSITION);
    EXPECT_EQ(Contents(), "BC");
}

// Five objects take three blocks, six nodes in all. After olm_RemoveAll six new objects fit into
// those same nodes, and only the seventh, Q, needs another block.
TEST_F(ObjectListTest, NodesAreRecycledAndNeverMove) {
    Fill("A");
    auto* first = static_cast<char*>(olm_GetObject(0, list_, 1));
    Fill("BCDE");  // three blocks of two
    // Adding blocks must not move stored objects, as callers hold their addresses.
    EXPECT_EQ(first, olm_GetObject(0, list_, 1));
    OLM_BLOCK* blocks = list_->blocks;
    olm_RemoveAll(0, list_);
    EXPECT_EQ(list_->count, 0);
    EXPECT_EQ(list_->first, nullptr);
    Fill("uvwxyz");
    EXPECT_EQ(list_->blocks, blocks);  // no new block
    EXPECT_EQ(Contents(), "uvwxyz");
    Fill("Q");
    EXPECT_NE(list_->blocks, blocks);
}

TEST_F(ObjectListTest, GetArrayCopiesFirstToLast) {
    Fill("XYZ");
    // Starts at -1 to show that the call writes the count, also when it is 0 as below.
    int count = -1;
    auto* array = static_cast<char*>(olm_GetArray(0, list_, &count));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(array, 3), "XYZ");
    // The array belongs to the caller, apart from the list.
    std::free(array);
    olm_RemoveAll(0, list_);
    EXPECT_EQ(olm_GetArray(0, list_, &count), nullptr);
    EXPECT_EQ(count, 0);
}

// A null object still adds a node; the caller fills in the bytes through the address returned.
TEST_F(ObjectListTest, AddWithoutObjectLeavesTheBytesToTheCaller) {
    auto* bytes = static_cast<char*>(olm_AddObject(0, list_, OLM_LAST, nullptr));
    ASSERT_NE(bytes, nullptr);
    *bytes = 'k';
    EXPECT_EQ(Contents(), "k");
}

struct CreateCase {
    std::size_t size;
    int per_block;
    std::string posted;
};

// Built on MessageTest directly, since no list should come into being.
class CreateListTest : public MessageTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateListTest, BadSizesArePostedWithTheValue) {
    EXPECT_EQ(olm_CreateList(0, GetParam().size, GetParam().per_block, nullptr), nullptr);
    EXPECT_EQ(StackTexts(), std::vector<std::string>{GetParam().posted});
}

// Zero and negative values post INVALIDSIZE with the number; sizes too near SIZE_MAX to leave room
// for the links post NOMEMORY.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CreateListTest,
    ::testing::Values(CreateCase{0, 4, "*** Error (OLM_INVALIDSIZE) ***\nInvalid size = 0\n"},
                      CreateCase{8, 0, "*** Error (OLM_INVALIDSIZE) ***\nInvalid size = 0\n"},
                      CreateCase{8, -3, "*** Error (OLM_INVALIDSIZE) ***\nInvalid size = -3\n"},
                      // sizes whose node would wrap round to a few bytes
                      CreateCase{SIZE_MAX - 8, 1, "*** Error (OLM_NOMEMORY) ***\nOut of memory\n"},
                      CreateCase{SIZE_MAX, 4, "*** Error (OLM_NOMEMORY) ***\nOut of memory\n"}));

// Each of the two calls posts once, hence the count of 2.
TEST_F(MessageTest, MissingListIsANullPointer) {
    EXPECT_EQ(olm_GetObject(0, nullptr, 1), nullptr);
    EXPECT_EQ(olm_RemoveObject(0, nullptr, 1), OLM_NULLPOINTER);
    EXPECT_EQ(mpm__ErrorStack->count, 2);
}

}  // namespace
