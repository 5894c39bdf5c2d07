// Geometric sets walked in the current workspace with the drafting elements of their planes,
// a detail without sets as its own set, element names, symbol occurrences and the drafting
// detail made of a symbol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kModelHostModelSetsAndSymbols = R"(model 10000 1
set S1                                    # 2
point 1 2 3                               # 3
bplane 0 0 0 1 0 0 0 1 0                  # 4, its drafting elements in S1
dline 0 0 1 1                             # 5
detail D1                                 # 6
set S2                                    # 7
line 0 0 0 1 1 1                          # 8
bplane 0 0 0 1 0 0 0 1 0                  # 9
dpoint 2 2                                # 10
detail D2                                 # 11, without sets
bplane 0 0 0 1 0 0 0 1 0                  # 12
dline 0 0 3 3                             # 13
point 4 4 4                               # 14
master
symbol VALVE detail=11                    # 15
element 95:1 i:15,0 2 0 0 2 70 5          # 16
)";

// Loads the model text above into slot 1 for each test, so the bare numbers in the tests are the
// element numbers noted beside its statements.
class SetsAndSymbolsTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, kModelHostModelSetsAndSymbols);
    }
    // Makes a workspace current, the master for 1 and otherwise a detail, then collects its sets.
    // The walk keeps its place in set, which starts at 0 and must go back unchanged, and raises
    // end without giving a further set.
    std::vector<int> Sets(int ws) {
        int ier = 0;
        EXPECT_EQ(ws == 1 ? gicmas(&n_, &ier) : gicdet(&n_, &ws, &ier), 0);
        std::vector<int> out;
        int set = 0, end = 0;
        while (gisset(&n_, &set, &end, &ier) == 0 && !end) out.push_back(set);
        // The loop also stops when a call fails, so this check tells a finished walk from a broken
        // one.
        EXPECT_EQ(ier, 0);
        return out;
    }
    // The same kind of walk over the elements of a set. The tests call it after Sets, which has
    // made the set's workspace current.
    std::vector<int> Members(int set) {
        std::vector<int> out;
        int elem = 0, end = 0, ier = 0;
        while (gisels(&n_, &set, &elem, &end, &ier) == 0 && !end) out.push_back(elem);
        EXPECT_EQ(ier, 0);
        return out;
    }
    const int n_ = 1;
};

TEST_F(SetsAndSymbolsTest, SetsOfTheCurrentWorkspaceHoldTheirPlanesDraftingElements) {
    EXPECT_EQ(Sets(1), (std::vector<int>{2}));
    EXPECT_EQ(Members(2), (std::vector<int>{3, 5}));
    EXPECT_EQ(Sets(6), (std::vector<int>{7}));
    EXPECT_EQ(Members(7), (std::vector<int>{8, 10}));
    // A detail without sets gives itself, with the elements outside any set.
    EXPECT_EQ(Sets(11), (std::vector<int>{11}));
    EXPECT_EQ(Members(11), (std::vector<int>{13, 14}));
}

TEST_F(SetsAndSymbolsTest, NamesOfNamedElements) {
    const struct {
        int elem;
        std::string name;
    } cases[] = {{6, "D1"}, {7, "S2"}, {15, "VALVE"}, {3, ""}};
    for (const auto& c : cases) {
        char field[16];
        int length = -1, ier = 0;
        ASSERT_EQ(giride(&n_, &c.elem, &length, field, &ier, sizeof field), 0);
        EXPECT_EQ(length, static_cast<int>(c.name.size()));
        // The name is padded with blanks to the width of the field, 16 here, while length counts
        // the name alone: "D1" gives 2, followed by 14 blanks.
        EXPECT_EQ(std::string(field, sizeof field), c.name + std::string(16 - c.name.size(), ' '));
    }
    // The model ends at element 16, so 99 names nothing.
    int length = 0, ier = 0, missing = 99;
    char field[16];
    EXPECT_NE(giride(&n_, &missing, &length, field, &ier, sizeof field), 0);
    EXPECT_EQ(ier, err::kNoSuchElement);
}

TEST_F(SetsAndSymbolsTest, OccurrenceAndTheDetailMadeOfItsSymbol) {
    int symbol = 0, ier = 0;
    const int occurrence = 16;
    double t[6];
    ASSERT_EQ(girdsy(&n_, &occurrence, &symbol, t, &ier), 0);
    EXPECT_EQ(symbol, 15);
    // The six numbers that follow i:15,0 in the statement of element 16, in the same order.
    EXPECT_EQ(std::vector<double>(t, t + 6), (std::vector<double>{2, 0, 0, 2, 70, 5}));
    int outside = -1;
    ASSERT_EQ(girext(&n_, &symbol, &outside, &ier), 0);
    EXPECT_EQ(outside, 0);
    // 17 characters, one more than a name may have, so the last letter has to go.
    const std::string name = "15 VALVE and more";
    const int length = static_cast<int>(name.size());
    int detail = 0;
    ASSERT_EQ(gidcsd(&n_, &symbol, &length, name.data(), &detail, &ier, name.size()), 0);
    // Named by its first 16 characters, a drafting detail whose set holds copies of the
    // symbol's drafting elements.
    char field[16];
    int got = 0;
    ASSERT_EQ(giride(&n_, &detail, &got, field, &ier, sizeof field), 0);
    EXPECT_EQ(std::string(field, got), "15 VALVE and mor");
    int type = 0, form = 0;
    ASSERT_EQ(girtps(&n_, &detail, &type, &form, &ier), 0);
    // Type and form checked in one number: 1000 and 2 give 10002.
    EXPECT_EQ(type * 10 + form, 10002);
    // Also makes the new detail current, which the walk over its members needs. It has a set of
    // its own, although detail 11, from which the symbol is made, has none.
    const auto sets = Sets(detail);
    ASSERT_EQ(sets.size(), 1u);
    const auto copies = Members(sets[0]);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(girtps(&n_, &copies[0], &type, &form, &ier), 0);
    EXPECT_EQ(type, 81);
    // Other kinds are refused.
    const int line = 13;
    EXPECT_NE(girdsy(&n_, &line, &symbol, t, &ier), 0);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_NE(gidcsd(&n_, &line, &length, name.data(), &detail, &ier, name.size()), 0);
    EXPECT_EQ(ier, err::kWrongKind);
}

}  // namespace
