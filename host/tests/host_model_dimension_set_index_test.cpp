// Which dimension set lists an element, as the walks of a plane and of a geometric set see it when
// the sets change between walks: a set erased, members taken out or moved in place through the
// data area, an element listed by two sets, a model read back from its file.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/tests/model_fixture.h"

namespace {

namespace hm = host::model;

// Element numbers follow the statements (the master workspace is 1). Set 7 lists 4, 5 and 6; set
// 8 lists 4 as well and has room for one more member.
constexpr std::string_view kSets =
    "set G\n"                                       // 2
    "bplane 0 0 0 1 0 0 0 1 0\n"                    // 3, in G
    "element 98:2 i:1,0\n"                          // 4
    "element 98:2 i:1,0\n"                          // 5
    "element 98:2 i:1,0\n"                          // 6
    "element 98:3 i:0,0 i:3,0 i:4,0 i:5,0 i:6,0\n"  // 7
    "element 98:3 i:0,0 i:1,0 i:4,0 i:0,0\n";       // 8

class DimensionSetIndexTest : public ModelTest {
  protected:
    static constexpr int kPlane = 3, kGeometric = 2;

    // What the walks of the plane and of the geometric set give, which must agree.
    std::vector<int> walked() {
        const auto walk = [&](auto step) {
            std::vector<int> got;
            int at = 0, end = 0, ier = -1;
            while (step(&at, &end, &ier) == 0 && !end) got.push_back(at);
            EXPECT_EQ(ier, 0);
            return got;
        };
        const int slot = 1, plane = kPlane, set = kGeometric;
        const auto on_plane =
            walk([&](int* a, int* e, int* i) { return giselb(&slot, &plane, a, e, i); });
        const auto in_set =
            walk([&](int* a, int* e, int* i) { return gisels(&slot, &set, a, e, i); });
        EXPECT_EQ(on_plane, in_set);
        return on_plane;
    }
    // Writes a set's member list in place: its count and members.
    static void list(int set, std::vector<int> members) {
        const auto b = hm::block(hm::record(*hm::slot(1), set));
        ASSERT_GE(b.size(), members.size() + 2);
        hm::set32(b[1], 0, static_cast<int>(members.size()));
        for (std::size_t i = 0; i < members.size(); ++i) hm::set32(b[2 + i], 0, members[i]);
    }
    static void erase(int elem) {
        const int n = 1;
        int ier = -1;
        ASSERT_EQ(gieras(&n, &elem, &ier), 0);
    }
};

// Each change made after a first walk has indexed the sets: the next walk gives every element
// not listed by a live set, and no member beside its set.
TEST_F(DimensionSetIndexTest, WalksFollowTheSetsAsTheyStand) {
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<int> want;
    } cases[] = {
        {"the second set listing 4 erased", [] { erase(8); }, {7}},
        {"the first set listing 4 erased", [] { erase(7); }, {5, 6, 8}},
        {"5 taken out of its set",
         [] {
             list(7, {4, 6});
         },
         {5, 7, 8}},
        {"6 moved to the other set",
         [] {
             list(7, {4, 5});
             list(8, {4, 6});
         },
         {7, 8}},
        {"5 and 6 swapped in their set",
         [] {
             list(7, {4, 6, 5});
         },
         {7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(1, kSets);
        ASSERT_EQ(walked(), (std::vector<int>{7, 8}));
        c.change();
        EXPECT_EQ(walked(), c.want);
    }
}

// A model read back from its file is indexed from its own lists, not from what was indexed on the
// model it replaced in the same slot.
TEST_F(DimensionSetIndexTest, ModelReadBackIsIndexedAgain) {
    put(1, kSets);
    int ier = -1;
    ASSERT_EQ(write(1, "SETS", &ier), 0) << ier;
    list(7, {4});
    ASSERT_EQ(walked(), (std::vector<int>{5, 6, 7, 8}));
    ASSERT_EQ(read(1, "SETS", &ier), 0) << ier;
    EXPECT_EQ(walked(), (std::vector<int>{7, 8}));
}


// A set listed by another set is walked on its plane all the same, so that the members reached
// only through it are met: sets listing each other would otherwise both be passed by with all
// their members, and a set within a set is not walked from its outer set.
TEST_F(DimensionSetIndexTest, SetsListedBySetsAreWalked) {
    const struct {
        const char* what;
        const char* sets;  // elements 5 and 6
    } cases[] = {
        {"listing each other",
         "element 98:3 i:0,0 i:2,0 i:4,0 i:6,0\nelement 98:3 i:0,0 i:1,0 i:5,0\n"},
        {"one within the other",
         "element 98:3 i:0,0 i:1,0 i:4,0\nelement 98:3 i:0,0 i:1,0 i:5,0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(1, std::string("set G\nbplane 0 0 0 1 0 0 0 1 0\nelement 98:2 i:1,0\n") + c.sets);
        EXPECT_EQ(walked(), (std::vector<int>{5, 6}));
    }
}

// A set whose count, written over in place, claims more members than its record holds is refused
// by the walk of its members, which would read past the record; the walks of the plane pass it by.
TEST_F(DimensionSetIndexTest, SetWalkRefusesAListLongerThanItsRecord) {
    put(1, kSets);
    hm::set32(hm::block(hm::record(*hm::slot(1), 8))[1], 0, 1000);
    const int n = 1, set = 8;
    int member = 0, end = -1, ier = 0;
    EXPECT_NE(gyssee(&n, &set, &member, &end, &ier), 0);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    EXPECT_EQ(walked(), (std::vector<int>{7, 8}));
}

// A set listing a member that is no element (0 or below) is refused: a walk of its members gave
// that member as one not yet started from, so that the walk began again and never ended. A model
// file or description holding one is refused as read; a list written over in place is refused by
// the walk of its members.
TEST_F(DimensionSetIndexTest, SetListingNoElementIsRefused) {
    for (const char* members : {"i:2,0 i:-1,0 i:0,0", "i:2,0 i:4,0 i:-3,0", "i:1,0 i:0,0"}) {
        SCOPED_TRACE(members);
        std::string why;
        EXPECT_FALSE(hm::build(std::string(kSets) + "element 98:3 i:0,0 " + members + "\n", &why));
        EXPECT_NE(why.find("a member listed twice or none"), std::string::npos) << why;
    }
    for (const std::vector<int>& members : {std::vector<int>{4, 0}, std::vector<int>{-2, 4}}) {
        put(1, kSets);
        list(8, members);
        const int n = 1, set = 8;
        int member = 0, end = -1, ier = 0;
        EXPECT_NE(gyssee(&n, &set, &member, &end, &ier), 0);
        EXPECT_EQ(ier, host::model::err::kBadValue);
    }
}

}  // namespace
