// The keyed extrapolation of the result level: the pieces of one symbol number, or of all, are
// extrapolated in list order and their symbols erased.
#include <algorithm>
#include <string>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;

// One keyed number with the order indices whose symbols remain, those extrapolated in sequence,
// and the text expected in each reported line.
struct KeyedExtrapolationCase {
    int keyed;
    std::vector<int> left, extrapolated;
    std::vector<std::string> reported;
};

// Each piece has an order record and a symbol record sharing its number, and the step under test
// has to keep the two in agreement. The symbols are real points in the model, so erasing them can
// be checked by whether they are still live.
class SkinfKeyedExtrapolation : public SkinfStepTest, public testing::WithParamInterface<KeyedExtrapolationCase> {
  protected:
    // Three pieces whose orders name no skin, each with its symbol; the second has a further one.
    void SetUp() override {
        SkinfStepTest::SetUp();
        for (int k = 1; k <= 3; ++k) {
            push_words(stacks::kOrderStack, {k, 0, 0});
            const int symbol = point(), further = k == 2 ? point() : 0;
            // A copy is kept because the step removes the stack record, after which the erased
            // elements could no longer be looked up.
            symbols_.push_back({k, symbol, further, 0});
            push_words(stacks::kSymbolStack, {k, symbol, further, 0});
        }
    }
    int point() {
        const double p[3] = {0, 0, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_point(model(), p, &e), 0);
        return e;
    }
    // One record of big-endian words, four bytes each; the number of words must match the record
    // size of the stack it goes to.
    void push_words(int word, std::vector<int> words) {
        std::vector<unsigned char> r(4 * words.size());
        for (std::size_t k = 0; k < words.size(); ++k) host::store_be32(&r[4 * k], std::uint32_t(words[k]));
        push(stack(word), r.data());
    }
    // The order indices left in the symbol records.
    std::vector<int> symbol_orders() {
        // Reads the records from 1 to count. The buffer holds the four words of a symbol record,
        // of which the first is the order index.
        std::vector<int> out;
        const int h = stack(stacks::kSymbolStack);
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&h, &size, &count, &ier), 0);
        for (int i = 1; i <= count; ++i) {
            unsigned char r[16];
            EXPECT_EQ(gusrea(&h, &i, r, &ier), 0);
            out.push_back(int(host::load_be32(r)));
        }
        return out;
    }
    void key(int n) {
        host::dialogue::Value v;
        v.kind = host::dialogue::kInteger;
        v.integer = n;
        host::dialogue::Field* f = host::dialogue::fields().by_key("KEY_EXTR");
        ASSERT_NE(f, nullptr);
        // Replaces any earlier value, so the field holds exactly one.
        f->values.assign(1, v);
    }
    std::vector<std::array<int, 4>> symbols_;
};

// Keying 2 removes the symbol record of piece 2 and leaves {1, 3}; keying 0 takes all three in
// list order; 7 matches no piece, so 20005 is reported and nothing changes. A piece counts as
// extrapolated even though its order reaches no skin and 20022 is reported.
TEST_P(SkinfKeyedExtrapolation, AKeyedNumberOrZeroExtrapolatesItsPiecesAndErasesTheirSymbols) {
    const KeyedExtrapolationCase& c = GetParam();
    key(c.keyed);
    ASSERT_TRUE(step("SKTKSY"));
    EXPECT_EQ(symbol_orders(), c.left);
    EXPECT_EQ(items(stack(stacks::kExtrapStack)), c.extrapolated);
    for (const auto& s : symbols_) {
        const bool gone = std::find(c.extrapolated.begin(), c.extrapolated.end(), s[0]) != c.extrapolated.end();
        EXPECT_EQ(live(s[1]), !gone) << s[0];
        // 0 means the piece has no further symbol; only piece 2 has one.
        if (s[2] != 0) {
            EXPECT_EQ(live(s[2]), !gone) << s[0];
        }
    }
    // Must stop on a mismatch, as the loop indexes the expected texts by the number of reported
    // lines.
    ASSERT_EQ(lines_.size(), c.reported.size());
    for (std::size_t k = 0; k < lines_.size(); ++k)
        EXPECT_NE(lines_[k].find(c.reported[k]), std::string::npos) << lines_[k];
}

// Each order names no skin: each extrapolation reports that nothing was reached.
INSTANTIATE_TEST_SUITE_P(Keys, SkinfKeyedExtrapolation,
                         testing::Values(KeyedExtrapolationCase{0, {}, {1, 2, 3}, {"20022", "20022", "20022"}},
                                         KeyedExtrapolationCase{2, {1, 3}, {2}, {"20022"}},
                                         KeyedExtrapolationCase{7, {1, 2, 3}, {}, {"20005"}}));

}  // namespace

namespace {

// Gives the same three pieces to plain tests under a suite name of its own. There is no parameter
// here, so GetParam() must not be called.
class SkinfPickedExtrapolation : public SkinfKeyedExtrapolation {};

// Picks 3 and then 2, so the extrapolated list reads {3, 2}: it follows the picks, where keying 0
// follows the list.
TEST_F(SkinfPickedExtrapolation, EachSymbolPickedExtrapolatesItsPieceInTheOrderOfThePicks) {
    for (int order : {3, 2}) {
        pick("SEL_EXTR", symbols_[std::size_t(order) - 1][1]);
        ASSERT_TRUE(step("SKTSSY"));
    }
    EXPECT_EQ(symbol_orders(), std::vector<int>{1});
    EXPECT_EQ(items(stack(stacks::kExtrapStack)), (std::vector<int>{3, 2}));
    EXPECT_TRUE(live(symbols_[0][1]));
    for (std::size_t k : {1u, 2u}) EXPECT_FALSE(live(symbols_[k][1]));
    // Only the first symbol of piece 2 was picked, yet its further symbol goes too.
    EXPECT_FALSE(live(symbols_[1][2]));
    // An element that is no symbol: refused, nothing changes.
    lines_.clear();
    // A skin is a live element but stands in no symbol record, so it gets the same 20005 as an
    // unknown number and must not be erased.
    pick("SEL_EXTR", s_.skin_a);
    ASSERT_TRUE(step("SKTSSY"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.front().find("20005"), std::string::npos) << lines_.front();
    EXPECT_EQ(symbol_orders(), std::vector<int>{1});
    EXPECT_EQ(items(stack(stacks::kExtrapStack)), (std::vector<int>{3, 2}));
    EXPECT_TRUE(live(s_.skin_a));
    guerjo();
}

}  // namespace
