#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "kxelib/mpm/tests/message_fixture.h"
#include "kxelib/otm/otm.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

int CompareInt(const void* key, const void* object) {
    const int a = *static_cast<const int*>(key);
    const int b = *static_cast<const int*>(object);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Height of a subtree, checking order and every balance on the way.
int CheckedHeight(const OTM_NODE* node, const int* low, const int* high) {
    if (!node) return 0;
    const int value = *static_cast<const int*>(node->object);
    if (low) {
        EXPECT_LT(*low, value);
    }
    if (high) {
        EXPECT_GT(*high, value);
    }
    const int left = CheckedHeight(node->left, low, &value);
    const int right = CheckedHeight(node->right, &value, high);
    EXPECT_EQ(node->balance, right - left) << "at " << value;
    return 1 + std::max(left, right);
}

class ObjectTreeTest : public MessageTest {
  protected:
    void SetUp() override {
        MessageTest::SetUp();
        tree_ = otm_CreateTree(0, sizeof(int), CompareInt, nullptr);
        ASSERT_NE(tree_, nullptr);
    }
    void TearDown() override {
        otm_DeleteTree(0, tree_);
        MessageTest::TearDown();
    }
    void Add(std::initializer_list<int> values) {
        for (int v : values) ASSERT_NE(otm_AddObject(0, tree_, &v), nullptr);
    }
    std::vector<int> Cycle(int options = 0) {
        std::vector<int> out;
        while (auto* v = static_cast<int*>(otm_CycleTree(options, tree_))) out.push_back(*v);
        return out;
    }
    // The tree is balanced, in order, and holds just these.
    void ExpectHolds(const std::set<int>& expected) {
        CheckedHeight(tree_->root, nullptr, nullptr);
        EXPECT_EQ(tree_->count, static_cast<int>(expected.size()));
        EXPECT_EQ(Cycle(), std::vector<int>(expected.begin(), expected.end()));
    }
    OTM_TREE* tree_ = nullptr;
};

TEST_F(ObjectTreeTest, AscendingInsertionStaysBalanced) {
    Add({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(CheckedHeight(tree_->root, nullptr, nullptr), 3);
    EXPECT_EQ(Cycle(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Cycle(OTM_DESCENDING), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(ObjectTreeTest, AddingAnEqualObjectGivesTheStoredOne) {
    Add({5});
    auto* stored = static_cast<int*>(otm_GetObject(0, tree_, &(const int&)5));
    const int again = 5;
    EXPECT_EQ(otm_AddObject(0, tree_, &again), stored);
    EXPECT_EQ(tree_->count, 1);
}

TEST_F(ObjectTreeTest, QuietLookUpOfAMissingKeyPostsNothing) {
    Add({1, 2});
    const int missing = 9;
    EXPECT_EQ(otm_GetObject(OTM_QUIET, tree_, &missing), nullptr);
    EXPECT_EQ(mpm__ErrorStack->count, 0);
    EXPECT_EQ(otm_GetObject(0, tree_, &missing), nullptr);
    EXPECT_EQ(StackTexts(),
              std::vector<std::string>{"*** Error (OTM_NOTFOUND) ***\nObject not found\n"});
    EXPECT_EQ(otm_RemoveObject(0, tree_, &missing), OTM_NOTFOUND);
}

TEST_F(ObjectTreeTest, RemovingANodeWithTwoChildrenKeepsTheOrder) {
    Add({4, 2, 6, 1, 3, 5, 7});
    const int inner = 2;
    EXPECT_EQ(otm_RemoveObject(0, tree_, &inner), 0);
    const int root = 4;
    EXPECT_EQ(otm_RemoveObject(0, tree_, &root), 0);
    CheckedHeight(tree_->root, nullptr, nullptr);
    EXPECT_EQ(Cycle(), (std::vector<int>{1, 3, 5, 6, 7}));
}

TEST_F(ObjectTreeTest, RandomAdditionsAndRemovalsMatchAnOrderedSet) {
    std::mt19937 draw(7);
    std::set<int> expected;
    for (int step = 0; step < 4000; ++step) {
        const int v = static_cast<int>(draw() % 500);
        if (draw() % 3 == 0) {
            EXPECT_EQ(otm_RemoveObject(OTM_QUIET, tree_, &v) == 0, expected.erase(v) == 1);
        } else {
            otm_AddObject(0, tree_, &v);
            expected.insert(v);
        }
    }
    mpm_ClearStack(0);
    ExpectHolds(expected);
}

// A stored object keeps its place while others come and go (their room used again), whether
// its node is removed around it or takes a removed node's place in the tree.
TEST_F(ObjectTreeTest, ObjectsStayWhereTheyWereStoredWhileOthersGo) {
    std::mt19937 draw(11);
    std::map<int, const int*> stored;
    for (int step = 0; step < 6000; ++step) {
        const int v = static_cast<int>(draw() % 300);
        if (draw() % 2 == 0) {
            if (otm_RemoveObject(OTM_QUIET, tree_, &v) == 0) stored.erase(v);
        } else if (auto* at = static_cast<const int*>(otm_AddObject(0, tree_, &v))) {
            EXPECT_EQ(stored.emplace(v, at).first->second, at) << v;
        }
    }
    mpm_ClearStack(0);
    CheckedHeight(tree_->root, nullptr, nullptr);
    ASSERT_EQ(tree_->count, static_cast<int>(stored.size()));
    for (const auto& [v, at] : stored) {
        EXPECT_EQ(otm_GetObject(0, tree_, &v), at) << v;
        EXPECT_EQ(*at, v);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// An object used after its removal is seen by the address checker, as when each node was freed
// on its own: a removed object's room is closed until an addition takes it again.
TEST_F(ObjectTreeTest, ARemovedObjectIsClosedToUseUntilItsRoomIsTakenAgain) {
    Add({10, 20, 30});
    const int twenty = 20, forty = 40;
    auto* at = static_cast<const int*>(otm_GetObject(0, tree_, &twenty));
    ASSERT_NE(at, nullptr);
    EXPECT_FALSE(__asan_address_is_poisoned(at));
    ASSERT_EQ(otm_RemoveObject(0, tree_, &twenty), 0);
    EXPECT_TRUE(__asan_address_is_poisoned(at));
    auto* again = static_cast<const int*>(otm_AddObject(0, tree_, &forty));
    ASSERT_EQ(again, at);  // the room of the removed node
    EXPECT_FALSE(__asan_address_is_poisoned(at));
    EXPECT_EQ(*again, 40);
    ExpectHolds({10, 30, 40});
}
#endif

// An addition may start where the last look-up that found nothing stopped; look-ups of keys that
// are there and of keys that are not, with additions and removals of the same or other keys in
// between, must leave the tree what an ordered set would be.
TEST_F(ObjectTreeTest, LookUpsBetweenAdditionsAndRemovalsMatchAnOrderedSet) {
    std::mt19937 draw(3);
    std::set<int> expected;
    for (int step = 0; step < 20000; ++step) {
        const int v = static_cast<int>(draw() % 400);
        switch (draw() % 4) {
            case 0: {
                const bool there = expected.contains(v);
                auto* found = static_cast<int*>(otm_GetObject(OTM_QUIET, tree_, &v));
                ASSERT_EQ(found != nullptr, there) << v;
                if (found) {
                    EXPECT_EQ(*found, v);
                }
                break;
            }
            case 1:
                EXPECT_EQ(otm_RemoveObject(OTM_QUIET, tree_, &v) == 0, expected.erase(v) == 1);
                break;
            default:
                ASSERT_NE(otm_AddObject(0, tree_, &v), nullptr);
                expected.insert(v);
        }
    }
    mpm_ClearStack(0);
    ExpectHolds(expected);
}

// A miss, then a change of the tree or none, then an addition: the addition goes where its key
// belongs whether or not it is the key that was missed, and a change in between (an addition to
// the same place, a removal of a neighbour or of a node on the way) is not built upon.
TEST_F(ObjectTreeTest, AnAdditionAfterAMissGoesWhereItsKeyBelongs) {
    Add({10, 20, 30, 40, 50, 60, 70});
    const struct {
        int missed, changed, added;  // changed: > 0 added, < 0 removed, 0 none
    } cases[] = {
        {35, 0, 35},  {35, 0, 36},   {35, 0, 45},   {35, 0, 5},    {75, 0, 75},  {75, 0, 65},
        {1, 0, 1},    {1, 0, 80},    {35, 36, 35},  {35, 34, 35},  {75, 76, 75}, {35, -30, 35},
        {35, -40, 35}, {35, -20, 35}, {75, -70, 75}, {5, -10, 5},
    };
    for (const auto& c : cases) {
        OTM_TREE* t = otm_CopyTree(0, tree_);
        ASSERT_NE(t, nullptr);
        std::set<int> expected{10, 20, 30, 40, 50, 60, 70};
        EXPECT_EQ(otm_GetObject(OTM_QUIET, t, &c.missed), nullptr);
        if (c.changed > 0) {
            ASSERT_NE(otm_AddObject(0, t, &c.changed), nullptr);
            expected.insert(c.changed);
        } else if (c.changed < 0) {
            const int gone = -c.changed;
            ASSERT_EQ(otm_RemoveObject(0, t, &gone), 0);
            expected.erase(gone);
        }
        ASSERT_NE(otm_AddObject(0, t, &c.added), nullptr);
        expected.insert(c.added);
        CheckedHeight(t->root, nullptr, nullptr);
        std::vector<int> order;
        while (auto* v = static_cast<int*>(otm_CycleTree(0, t))) order.push_back(*v);
        EXPECT_EQ(order, std::vector<int>(expected.begin(), expected.end()))
            << c.missed << " " << c.changed << " " << c.added;
        otm_DeleteTree(0, t);
    }
}

TEST_F(ObjectTreeTest, AChangeDuringACycleStartsANewOne) {
    Add({1, 2, 3});
    EXPECT_EQ(*static_cast<int*>(otm_CycleTree(0, tree_)), 1);
    Add({0});
    EXPECT_EQ(*static_cast<int*>(otm_CycleTree(0, tree_)), 0);
}

TEST_F(ObjectTreeTest, CopyAndArrayHoldEveryObject) {
    Add({3, 1, 2});
    OTM_TREE* copy = otm_CopyTree(0, tree_);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 3);
    CheckedHeight(copy->root, nullptr, nullptr);
    int count = 0;
    auto* array = static_cast<int*>(otm_GetArray(OTM_DESCENDING, copy, &count));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<int>(array, array + 3), (std::vector<int>{3, 2, 1}));
    std::free(array);
    otm_DeleteTree(0, copy);
}

TEST_F(MessageTest, MissingTreesAndBadCreation) {
    EXPECT_EQ(otm_CycleTree(0, nullptr), nullptr);
    EXPECT_EQ(otm_DeleteTree(0, nullptr), 0);
    EXPECT_EQ(mpm__ErrorStack->count, 0);
    EXPECT_EQ(otm_CreateTree(0, 0, CompareInt, nullptr), nullptr);
    EXPECT_EQ(otm_CreateTree(0, 4, nullptr, nullptr), nullptr);
    EXPECT_EQ(otm_AddObject(0, nullptr, "x"), nullptr);
    EXPECT_EQ(StackTexts(),
              (std::vector<std::string>{"*** Error (OTM_NULLPOINTER) ***\nNULL pointer\n",
                                        "*** Error (OTM_NULLPOINTER) ***\nNULL pointer\n",
                                        "*** Error (OTM_INVALIDSIZE) ***\nInvalid size = 0\n"}));
}

}  // namespace
