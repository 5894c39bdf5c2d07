// What a ditto places, the dittos of a detail, and a drafting ditto's layer filter.
#include <gtest/gtest.h>

#include <array>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kModelHostModelDittos = R"(model 10000 1
detail D1                                  # 2
dpoint 1 1                                 # 3
detail D2 form=4                           # 4
master
filter F 0 0,3                             # 5
element 90:1 i:2,5 -1 2 0 1 -1 0 10 20     # 6: D1 turned a quarter, filter F
element 28:1 i:4,0 1 0 0 0 1 0 0 0 1 7 8 9 # 7: D2 moved
element 90:1 i:2,0 1 1 1 0 0 1 0 0         # 8: D1 in place, no filter
)";

// Loads one small model into slot 1 before each test, so the tests can use fixed element numbers.
// A statement added in the middle of the text would shift the numbers after it, both in the tests
// and in the references its own records hold.
class DittoTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, kModelHostModelDittos);
    }
    const int n_ = 1;
};

TEST_F(DittoTest, DraftingDittoGivesItsDetailAndTransformation) {
    int ier = -1, detail = 0;
    std::array<double, 6> t{};
    const int ditto = 6, space = 7;
    ASSERT_EQ(girddi(&n_, &ditto, &detail, t.data(), &ier), 0);
    EXPECT_EQ(detail, 2);
    // These are the last six words of element 6, in the order stored: 0 1 -1 0 turns, 10 20
    // shifts.
    EXPECT_EQ(t, (std::array<double, 6>{0, 1, -1, 0, 10, 20}));
    // A value the record does not hold, so that a refused call writing to the output would show.
    t.fill(5);
    EXPECT_EQ(girddi(&n_, &space, &detail, t.data(), &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(t[0], 5);
    // A ditto's detail gives the layer that decides a ditto on layer 255.
    int layer = -1;
    ASSERT_EQ(girlay(&n_, &detail, &layer, &ier), 0);
    EXPECT_EQ(layer, 0);
}

TEST_F(DittoTest, SpaceDittoGivesItsDetailAndPlacement) {
    int ier = -1, detail = 0;
    std::array<double, 12> m{};
    const int ditto = 7, draw = 6;
    ASSERT_EQ(girwdi(&n_, &ditto, &detail, m.data(), &ier), 0);
    EXPECT_EQ(detail, 4);
    EXPECT_EQ(m, (std::array<double, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}));
    EXPECT_EQ(girwdi(&n_, &draw, &detail, m.data(), &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(DittoTest, DittosOfADetailComeAsAListToPop) {
    int ier = -1, stack = 0;
    const int d1 = 2, d2 = 4, point = 3;
    // Fetches the list for a detail, pops it until it reports empty, then gives the handle back,
    // so that no list is left over for the next call.
    const auto popped = [&](int detail) {
        std::vector<int> out;
        EXPECT_EQ(girocc(&n_, &detail, &stack, &ier), 0) << ier;
        int e = 0, empty = 0;
        while (host::pop_handle(stack, &e, &empty, &ier) == 0 && !empty) out.push_back(e);
        EXPECT_EQ(gusend(&stack, &ier), 0);
        return out;
    };
    EXPECT_EQ(popped(d1), (std::vector<int>{8, 6}));  // the last pushed first
    EXPECT_EQ(popped(d2), (std::vector<int>{7}));
    // Stands for a handle the caller already had: a refusal must not overwrite it.
    stack = 99;
    EXPECT_EQ(girocc(&n_, &point, &stack, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(stack, 99);
}

TEST_F(DittoTest, DraftingDittoHasItsOwnLayerFilter) {
    int ier = -1, kind = -1;
    std::array<unsigned char, 256> mask{};
    const int with = 6, without = 8, space = 7;
    ASSERT_EQ(gircfi(&n_, &with, &kind, mask.data(), &ier), 0);
    EXPECT_EQ(kind, 0);
    // The mask is indexed by layer. Filter F names layers 0 and 3, so those entries are 1, while 1
    // and 255 stay 0.
    EXPECT_EQ(std::vector<int>({mask[0], mask[1], mask[3], mask[255]}), std::vector<int>({1, 0, 1, 0}));
    ASSERT_EQ(gircfi(&n_, &without, &kind, mask.data(), &ier), 0);
    EXPECT_EQ(kind, 1);
    // The call before left 0 here, so a 1 shows that the mask is filled even when the ditto names
    // no filter.
    EXPECT_EQ(mask[1], 1);
    EXPECT_EQ(gircfi(&n_, &space, &kind, mask.data(), &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(DittoTest, DittoRecordTooShortToReadIsRefused) {
    std::string why;
    // Eight words where a drafting ditto needs nine: the last number of the shift is missing. The
    // space ditto below likewise has twelve of its thirteen.
    EXPECT_EQ(hm::build("detail D\nmaster\nelement 90:1 i:2,0 1 1 1 0 0 1 0\n", &why), nullptr);
    EXPECT_NE(why.find("data block too short"), std::string::npos) << why;
    EXPECT_EQ(hm::build("detail D\nmaster\nelement 28:1 i:2,0 1 0 0 0 1 0 0 0 1 7 8\n", &why), nullptr);
    EXPECT_NE(why.find("data block too short"), std::string::npos) << why;
}

}  // namespace
