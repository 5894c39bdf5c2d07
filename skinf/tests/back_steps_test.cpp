// The back step of the computation removes its pieces, symbols and orders; that of an
// extrapolation removes the pieces it added and shows its symbol again.
#include <array>
#include <initializer_list>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;

// Runs single back steps of the registered module against hand-filled stacks, then checks which
// elements are still live and how many records each stack holds. A test pushes pieces, orders and
// symbols first, calls a step by name, and reads the same stacks again through their handles in
// the area. The records are tied together by numbers: a piece is known by its 1-based position on
// the result stack, an order by the first word of its record. The order of the pushes is therefore
// part of each test's data.
class SkinfBackSteps : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        host::dialogue::reset();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
        // The sizes are bytes per record and must match what the tests push: 16 for the four words
        // of a symbol record, 4 for a bare order number.
        for (auto [word, size] : {std::pair{stacks::kSymbolStack, 16}, {stacks::kExtrapStack, 4}}) {
            int h = 0;
            ASSERT_EQ(gusini(&size, &h, &ier), 0);
            set(skinf::area::kStacks, word, h);
        }
        ASSERT_TRUE(host::dialogue::panels().create("", "CHOICE", "EXTRAPOL"));
        // Starts unavailable, so that finding it available after a step proves the step changed
        // it.
        host::dialogue::panels().find("EXTRAPOL")->available = false;
        set(kSettings, settings::kCommandCode, 31);
    }
    void TearDown() override {
        // Frees only the two lists made in SetUp, while the area still holds their handles.
        for (int word : {stacks::kSymbolStack, stacks::kExtrapStack}) free_list(stack(word));
        host::dialogue::reset();
        SkinfTest::TearDown();
    }
    static void step(const char* name) {
        int answer = 0, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("SKINF", name, &answer, &ier), host::kOk) << name;
    }
    template <std::size_t N>
    static std::array<unsigned char, N> rec(std::initializer_list<int> words) {
        // Words not given stay zero, so rec<16>({1, s1, 0, 0}) and rec<16>({1, s1}) are the same
        // record. The list may hold at most N / 4 words, as nothing checks the index against the
        // array.
        std::array<unsigned char, N> r{};
        std::size_t i = 0;
        for (int w : words) host::store_be32(&r[4 * i++], std::uint32_t(w));
        return r;
    }
    // A computed piece: its key element, a line.
    int piece() {
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_line(model(), a, 1, b, 1, &e), 0);
        // Only the first of the nine words is filled. The push also gives the piece its number:
        // the third call in a test makes piece 3.
        push(stack(stacks::kResultStack), rec<36>({e}).data());
        return e;
    }
    // Unlike a piece, the line is put on no stack; a test that wants it found must push a symbol
    // record naming it.
    int symbol() {
        const double a[3] = {0, 1, 0}, b[3] = {1, 1, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_line(model(), a, 1, b, 1, &e), 0);
        return e;
    }
    static int count(int list) {
        int size = 0, n = 0, ier = 0;
        gusinf(&list, &size, &n, &ier);
        return n;
    }
    static bool extrapol_available() { return host::dialogue::panels().find("EXTRAPOL")->available; }
};

TEST_F(SkinfBackSteps, UndoingTheComputationRemovesPiecesSymbolsAndOrders) {
    const int p1 = piece(), p2 = piece(), s1 = symbol(), s2 = symbol(), s3 = symbol();
    push(stack(stacks::kOrderStack), rec<12>({1, 1, 2}).data());
    push(stack(stacks::kOrderStack), rec<12>({2, 1, 2}).data());
    push(stack(stacks::kSymbolStack), rec<16>({1, s1, 0, 0}).data());
    // Order 2 has two symbols in one record, so the step has to delete more than the first element
    // a record names.
    push(stack(stacks::kSymbolStack), rec<16>({2, s2, s3, 0}).data());
    step("SKNCPT");
    EXPECT_TRUE(extrapol_available());
    for (int e : {p1, p2, s1, s2, s3}) EXPECT_FALSE(live(e)) << e;
    for (int w : {stacks::kResultStack, stacks::kOrderStack, stacks::kSymbolStack}) EXPECT_EQ(count(stack(w)), 0);
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfBackSteps, WithNoPiecesOnlyTheExtrapolationIsOfferedAgain) {
    // The symbol has a record but the result stack is empty, which is the case where the step must
    // leave symbols alone.
    const int s1 = symbol();
    push(stack(stacks::kSymbolStack), rec<16>({1, s1, 0, 0}).data());
    step("SKNCPT");
    EXPECT_TRUE(extrapol_available());
    EXPECT_TRUE(live(s1));
    EXPECT_EQ(count(stack(stacks::kSymbolStack)), 1);
}

TEST_F(SkinfBackSteps, UndoingAnExtrapolationRemovesAllItsPiecesAndShowsItsSymbolOnce) {
    // Pieces 1 and 2 computed; order 1 extrapolated into pieces 3 and 4, order 2 into piece 5.
    piece();
    piece();
    const int added1 = piece(), added2 = piece(), other = piece();
    push(stack(stacks::kOrderStack), rec<12>({1, 1, 2}).data());
    push(stack(stacks::kOrderStack), rec<12>({2, 1, 2}).data());
    // Each record pairs an order with the position of one piece it added: {1, 3} and {1, 4} for
    // order 1, {2, 5} for order 2.
    push(stack(stacks::kExtrapDone), rec<16>({1, 3, 0, 0}).data());
    push(stack(stacks::kExtrapDone), rec<16>({1, 4, 0, 0}).data());
    push(stack(stacks::kExtrapDone), rec<16>({2, 5, 0, 0}).data());
    // Order 2 is pushed last and so lies on top, where the first back step finds it.
    for (int k : {1, 2}) push_handle(stack(stacks::kExtrapStack), k);
    // Order 2 was extrapolated last: its piece goes, its symbol comes back.
    Answer shown;
    // The declared answer creates one line per call, which gives the step a real element to record
    // as the symbol.
    shown.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
    host::kernel::declare("SKSBSY", "", shown);
    host::journal::record(true);
    step("SKNEXT");
    EXPECT_FALSE(live(other));
    // Five pieces less the one of order 2; the three extrapolation records likewise drop to two.
    EXPECT_EQ(count(stack(stacks::kResultStack)), 4);
    EXPECT_EQ(items(stack(stacks::kExtrapStack)), std::vector<int>{1});
    EXPECT_EQ(count(stack(stacks::kExtrapDone)), 2);
    // Then order 1: both its pieces, one symbol.
    step("SKNEXT");
    EXPECT_FALSE(live(added1));
    EXPECT_FALSE(live(added2));
    // Pieces 3 and 4 are gone and the two computed ones remain.
    EXPECT_EQ(count(stack(stacks::kResultStack)), 2);
    EXPECT_EQ(count(stack(stacks::kExtrapDone)), 0);
    EXPECT_EQ(count(stack(stacks::kExtrapStack)), 0);
    // One call for each order undone, although the second step removed two pieces.
    EXPECT_EQ(host::journal::count("SKSBSY"), 2);
    ASSERT_EQ(count(stack(stacks::kSymbolStack)), 2);
    std::array<unsigned char, 16> r{};
    int ier = 0, h = stack(stacks::kSymbolStack);
    // The symbol stack began empty, so record 2 is the one the second step pushed: order 1 in its
    // first word, the new element in its second.
    const int second = 2;
    ASSERT_EQ(gusrea(&h, &second, r.data(), &ier), 0);
    EXPECT_EQ(host::load_be32(r.data()), 1u);
    EXPECT_TRUE(live(int(host::load_be32(r.data() + 4))));
    // Nothing left to undo.
    step("SKNEXT");
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfBackSteps, UndoingAnExtrapolationRefusesStacksOfTheWrongRecordSize) {
    // A damaged context: one of the stacks the step pops, reads or pushes names a list of other
    // records. The step ends with nothing taken off and nothing written past its buffers.
    piece();
    // Consistent data for one undo, order 1 with piece 1, so only the wrong record size can stop
    // the step. As a refused step changes nothing, the same data serves all three passes.
    push(stack(stacks::kExtrapDone), rec<16>({1, 1, 0, 0}).data());
    int one = 1;
    push_handle(stack(stacks::kExtrapStack), one);
    for (int word : {stacks::kExtrapStack, stacks::kResultStack, stacks::kSymbolStack}) {
        SCOPED_TRACE(word);
        // 40 bytes is larger than the records of all three stacks (4, 36 and 16), so a step that
        // copied one into a buffer of the expected size would overrun it.
        const int saved = stack(word), size = 40;
        int wide = 0, ier = 0, at = 0;
        ASSERT_EQ(gusini(&size, &wide, &ier), 0);
        const std::array<unsigned char, 40> r = rec<40>({1, 1});
        // With one record in the list, both a pop (0) and a push (2) would show in the count.
        ASSERT_EQ(guspus(&wide, r.data(), &at, &ier), 0);
        set(skinf::area::kStacks, word, wide);
        step("SKNEXT");
        set(skinf::area::kStacks, word, saved);
        // The right handle is back in the area by now, so the wide list is reached by its own
        // handle and the checks below read the real stacks.
        EXPECT_EQ(count(wide), 1);
        EXPECT_EQ(count(stack(stacks::kExtrapDone)), 1);
        EXPECT_EQ(count(stack(stacks::kResultStack)), 1);
        EXPECT_EQ(items(stack(stacks::kExtrapStack)), std::vector<int>{1});
        // The area no longer names this list, so TearDown would not free it.
        free_list(wide);
    }
}


}  // namespace
