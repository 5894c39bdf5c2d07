// A tree's version: renewed by every addition and removal and by nothing else, and never given to
// two states of any trees, also when a new tree takes the place of a deleted one.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kxelib/mpm/tests/message_fixture.h"
#include "kxelib/otm/otm.h"

namespace {

int CompareNumbers(const void* key, const void* object) {
    const int a = *static_cast<const int*>(key);
    const int b = *static_cast<const int*>(object);
    return a < b ? -1 : (a > b ? 1 : 0);
}

TEST_F(MessageTest, EveryAdditionAndRemovalRenewsATreesVersionAndNothingElseDoes) {
    OTM_TREE* tree = otm_CreateTree(0, sizeof(int), CompareNumbers, nullptr);
    ASSERT_NE(tree, nullptr);
    for (const int v : {5, 3, 8}) ASSERT_NE(otm_AddObject(0, tree, &v), nullptr);
    const int five = 5, four = 4, nine = 9;
    struct Step {
        std::string what;
        std::function<void()> act;
        bool renews;
    };
    // The steps run in order on one tree that starts with 5, 3 and 8: 4 must be absent until the
    // addition after the miss, 9 until its own addition, and 5 stored until the removal, so
    // reordering them can change what a step tests.
    const std::vector<Step> steps = {
        {"a look-up that finds", [&] { otm_GetObject(OTM_QUIET, tree, &five); }, false},
        {"a look-up that misses", [&] { otm_GetObject(OTM_QUIET, tree, &four); }, false},
        {"an addition of a stored key", [&] { otm_AddObject(0, tree, &five); }, false},
        {"a cycle",
         [&] {
             // Runs until the null that ends a cycle, so no half-done cycle is left for the later
             // steps.
             while (otm_CycleTree(0, tree) != nullptr) {
             }
         },
         false},
        {"an array",
         [&] {
             int n = 0;
             std::free(otm_GetArray(0, tree, &n));
         },
         false},
        {"a copy made of it", [&] { otm_DeleteTree(0, otm_CopyTree(0, tree)); }, false},
        {"an addition after a miss",
         [&] {
             otm_GetObject(OTM_QUIET, tree, &four);
             otm_AddObject(0, tree, &four);
         },
         true},
        {"an addition", [&] { otm_AddObject(0, tree, &nine); }, true},
        {"a removal", [&] { otm_RemoveObject(0, tree, &five); }, true},
    };
    // Holds the version left by the first three additions, so that a renewal coming back to it
    // fails too.
    std::set<std::uint64_t> seen = {tree->version};
    for (const Step& s : steps) {
        const std::uint64_t before = tree->version;
        s.act();
        if (s.renews) {
            // insert gives false for a value already in the set, so the version must be new to the
            // whole run, not merely different from the one before the step.
            EXPECT_TRUE(seen.insert(tree->version).second) << s.what;
        } else {
            EXPECT_EQ(tree->version, before) << s.what;
        }
    }
    otm_DeleteTree(0, tree);
}

TEST_F(MessageTest, ATreeMadeInTheRoomOfADeletedOneHasAVersionOfItsOwn) {
    // The C allocator most often gives the same room again at once.
    std::set<std::uint64_t> seen;
    for (int k = 0; k < 8; ++k) {
        OTM_TREE* tree = otm_CreateTree(0, sizeof(int), CompareNumbers, nullptr);
        ASSERT_NE(tree, nullptr);
        // The set outlives each tree, so an empty new tree may not repeat the version of an
        // earlier one, either empty or with its one object; eight rounds must give 16 distinct
        // values.
        EXPECT_TRUE(seen.insert(tree->version).second) << k;
        const int v = k;
        otm_AddObject(0, tree, &v);
        EXPECT_TRUE(seen.insert(tree->version).second) << k;
        otm_DeleteTree(0, tree);
    }
}

}  // namespace
