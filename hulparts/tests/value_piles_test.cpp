// Value piles: fields read by kind, occurrence and number, counted and replaced in place, the
// update list of a part, the hidden name and the release of record sets with their piles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "module_fixture.h"

using namespace hulparts_test;

namespace {

// A record set held the part modules' way: an index of kinds and a pile stack beside it.
class ValuePiles : public ::testing::Test {
protected:
    // The baseline for the leak check in TearDown. It has to be taken before a test makes its
    // first list.
    void SetUp() override { lists_before_ = host::live_lists(); }
    // Also called by hand between the cases of one test, and then once more by the framework, so
    // it must work on handles that are already 0.
    void TearDown() override {
        int ier = 0;
        // The first argument is a plain stack and the fourth a stack of piles, whose piles are
        // freed with it. The other places get a zero handle, meaning nothing to release. The
        // routine sets the handles to 0, which lets record() start a new set afterwards.
        j70xpu2(&index_, &scratch_, &scratch_, &piles_, &scratch_, &scratch_, &ier);
        for (int* s : {&codes_, &kinds_, &lines_}) host_free(s);
        // The items of these two stacks are themselves list handles. They are freed before the
        // stack that holds them, since afterwards nothing would know them.
        for (int* s : {&st4_, &st5_}) {
            int size = 0, n = 0;
            if (*s && !gusinf(s, &size, &n, &ier))
                for (int i = 1; i <= n; ++i) {
                    int h = word(*s, i);
                    host_free(&h);
                }
            host_free(s);
        }
        guerjo();
        host::journal::reset();
        EXPECT_EQ(host::live_lists(), lists_before_);
    }
    // Takes the handle by address to set it to 0, so that freeing it twice does nothing the second
    // time.
    static void host_free(int* s) {
        int ier = 0;
        if (*s) gusend(s, &ier);
        *s = 0;
    }
    static int stack(int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    }
    static void push_word(int s, int v) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(v));
        int at = 0, ier = 0;
        guspus(&s, w, &at, &ier);
    }
    // Positions count from 1. The buffer has room for four bytes, so this is for stacks of words
    // only, not for piles with their 52-byte entries.
    static int word(int s, int i) {
        unsigned char w[4];
        int ier = 0;
        gusrea(&s, &i, w, &ier);
        return static_cast<int>(host::load_be32(w));
    }
    // Entry layout: bytes 0 to 3 the field number, bytes 4 to 51 the text filled out to 48
    // characters. Together they cover the whole buffer, which is why it needs no clearing first.
    static void push_text(int pile, int field, const std::string& text) {
        unsigned char e[52];
        host::store_be32(e, static_cast<std::uint32_t>(field));
        host::copy_out(text, reinterpret_cast<char*>(e + 4), 48);
        int at = 0, ier = 0;
        guspus(&pile, e, &at, &ier);
    }
    // The number takes the first four bytes of the value and the rest stay zero. The entry carries
    // no mark of its type, so a reader has only the field number and the bytes to go by.
    static void push_int(int pile, int field, int v) {
        unsigned char e[52] = {};
        host::store_be32(e, static_cast<std::uint32_t>(field));
        host::store_be32(e + 4, static_cast<std::uint32_t>(v));
        int at = 0, ier = 0;
        guspus(&pile, e, &at, &ier);
    }
    static void push_real(int pile, int field, double v) {
        unsigned char e[52] = {};
        host::store_be32(e, static_cast<std::uint32_t>(field));
        host::store_be_f64(e + 4, v);
        int at = 0, ier = 0;
        guspus(&pile, e, &at, &ier);
    }
    // The field numbers in pile order, repeats included, so one comparison shows an entry that was
    // moved, lost or added.
    static std::vector<int> fields(int pile) {
        std::vector<int> out;
        int ier = 0, size = 0, n = 0;
        gusinf(&pile, &size, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            unsigned char e[52];
            gusrea(&pile, &i, e, &ier);
            out.push_back(static_cast<int>(host::load_be32(e)));
        }
        return out;
    }
    // Enters a record of a kind (pile 0 for an empty place) and gives its pile.
    int record(int kind, bool empty = false) {
        // Both stacks are made together and always pushed together, so entry i of one belongs to
        // entry i of the other. The set owns the pile returned, and a test must not free it.
        if (!index_) index_ = stack(4), piles_ = stack(4);
        const int pile = empty ? 0 : stack(52);
        push_word(index_, kind);
        push_word(piles_, pile);
        return pile;
    }
    int index_ = 0, piles_ = 0, scratch_ = 0;
    int codes_ = 0, kinds_ = 0, lines_ = 0, st4_ = 0, st5_ = 0;
    std::size_t lists_before_ = 0;
};

// Field 73 stands at places 1, 3 and 4 with field 32 between them, so its second occurrence is at
// position 3: the position counts all entries, the occurrence only those of the field.
TEST_F(ValuePiles, EntriesAreFoundByFieldAndOccurrence) {
    const int pile = record(44);
    push_text(pile, 73, "FIRST");
    push_int(pile, 32, 5);
    push_text(pile, 73, "SECOND");
    push_text(pile, 73, "THIRD");
    const int field = 73;
    char value[48];
    int position = 0, ier = 0;
    const int two = 2, four = 4;
    ASSERT_EQ(j70xrn2(&field, &two, &pile, &position, value, &ier), 0);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(std::string(value, 48), host::Fixed<48>("SECOND").raw());
    // A known filling shows that a search without a match gives position 0 and does not touch the
    // caller's value.
    std::memset(value, '#', sizeof value);
    ASSERT_EQ(j70xrn2(&field, &four, &pile, &position, value, &ier), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(std::string(value, 48), std::string(48, '#'));
    // Occurrence 0: no failure from the entry read, a failure from the reporting one.
    const int zero = 0;
    EXPECT_EQ(j70xrn2(&field, &zero, &pile, &position, value, &ier), 0);
    EXPECT_EQ(ier, 20003);
    guerjo();
    EXPECT_EQ(j70xrno(&field, &zero, &pile, value, &ier), 1);
    EXPECT_EQ(ier, 100100);
    guerjo();
    const int absent = 1;
    EXPECT_EQ(j70xrno(&absent, &two, &pile, value, &ier), 1);
    EXPECT_EQ(ier, 20003);
    guerjo();
    // The first count is of entries with field 73 in the first record of kind 44, which is 3; the
    // second is of records of that kind, which is 1.
    int k = 1, kind = 44, count = 0;
    ASSERT_EQ(j70xnco(&index_, &piles_, &k, &kind, &field, &count, &ier), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(j70xnud(&index_, &piles_, &kind, &count, &ier), 0);
    EXPECT_EQ(count, 1);
}

// k picks the record among those of the kind and occ the entry within it. The type codes seen are
// 3 for text, 2 for an integer, 1 for a real and 0 for no value. A missing field or pile is no
// error; a missing record still returns 0, but with 20002 in ier.
TEST_F(ValuePiles, TypedReadsGiveTheTypeCodeAndTheTextLength) {
    const int pile = record(34);
    push_text(pile, 1, "AB");
    push_int(pile, 32, -9);
    push_real(pile, 27, 12.75);
    record(34, true);  // a second record of the kind, with no pile
    struct Case {
        int k, field, type;
        std::string text;
        int length, integer;
        double real;
        int ier;
    } cases[] = {
        {1, 1, 3, "AB", 2, 0, 0.0, 0},
        {1, 32, 2, "", 0, -9, 0.0, 0},
        {1, 27, 1, "", 0, 0, 12.75, 0},
        {1, 10, 0, "", 0, 0, 0.0, 0},   // the field is not in the record
        {2, 1, 0, "", 0, 0, 0.0, 0},    // the record has no pile
        {3, 1, 0, "", 0, 0, 0.0, 20002},  // no third record
    };
    for (const Case& c : cases) {
        const int kind = 34, occ = 1;
        // The starting values of -1 prove that the read sets each output itself: those that do not
        // fit the type found must come back as zero, and the text as blanks.
        int type = -1, length = -1, integer = -1, ier = -1;
        double real = -1;
        char text[48];
        // The last argument, passed by value, is the length of the text buffer.
        ASSERT_EQ(j70xrea(&index_, &piles_, &c.k, &kind, &occ, &c.field, &type, text, &length, &real, &integer,
                          &ier, 48),
                  0)
            << c.field;
        EXPECT_EQ(type, c.type) << c.k << " " << c.field;
        EXPECT_EQ(std::string(text, 48), host::Fixed<48>(c.text).raw());
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(integer, c.integer);
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(ier, c.ier);
        guerjo();
    }
}

// Occurrence 2 of field 73 is the third of four entries. The replacement has to stay there, as
// later reads go by occurrence: moved in front of "A", it would become the first.
TEST_F(ValuePiles, AReplacedValueKeepsItsPlace) {
    const int pile = record(44);
    push_text(pile, 73, "A");
    push_int(pile, 32, 1);
    push_text(pile, 73, "B");
    push_real(pile, 27, 1.0);
    const int k = 1, kind = 44, occ = 2, field = 73;
    char value[48];
    // The value is passed as raw bytes with no length, so text is first filled out to the full 48
    // characters.
    std::memcpy(value, host::Fixed<48>("CHANGED").data(), 48);
    int ier = 0;
    ASSERT_EQ(j70xmaf(&index_, &piles_, &k, &kind, &occ, &field, value, &ier), 0);
    EXPECT_EQ(fields(pile), (std::vector<int>{73, 32, 73, 27}));
    char got[48];
    int position = 0;
    j70xrn2(&field, &occ, &pile, &position, got, &ier);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(std::string(got, 48), host::Fixed<48>("CHANGED").raw());
    const int ifield = 32, one = 1, v = 77;
    ASSERT_EQ(j70xmaf(&index_, &piles_, &k, &kind, &one, &ifield, &v, &ier), 0);
    int back = 0;
    j70xrno(&ifield, &one, &pile, &back, &ier);
    EXPECT_EQ(back, 77);
    // Not found: 12399 with 20002 in the context's fourth word.
    const int three = 3;
    EXPECT_EQ(j70xmaf(&index_, &piles_, &k, &kind, &three, &field, value, &ier), 1);
    EXPECT_EQ(ier, 12399);
    // A failing write back leaves the entry as it was.
    host::journal::fail("GUSPUS", 5, 4);
    EXPECT_EQ(j70xmaf(&index_, &piles_, &k, &kind, &occ, &field, host::Fixed<48>("LOST").data(), &ier), 1);
    host::journal::reset();
    // Order and value are both checked, because a replacement that had removed the old entry
    // before failing would show in the first and one that had overwritten it in the second.
    EXPECT_EQ(fields(pile), (std::vector<int>{73, 32, 73, 27}));
    j70xrn2(&field, &occ, &pile, &position, got, &ier);
    EXPECT_EQ(std::string(got, 48), host::Fixed<48>("CHANGED").raw());
}

// Lines entered before a required kind is found missing stay in the list: subtype 4 with kinds 34
// and 40 gives both lines and still ends with 20003. A kind that is present but not needed is left
// out, as kind 1 is for subtype 9.
TEST_F(ValuePiles, TheUpdateListTakesTheRecordsTheSubtypeNeeds) {
    struct Case {
        int subtype;
        std::vector<int> kinds_present;
        std::vector<int> lines;
        int ier;
    } cases[] = {
        {9, {34, 1}, {34}, 0},
        {4, {34, 40}, {34, 40}, 20003},      // kind 21 required
        {4, {34, 40, 21}, {34, 40, 21}, 0},
        {17, {34, 40, 52}, {34, 40, 22, 21, 52}, 0},  // folded onto 3: 22 and 21 even when absent
        {1, {34}, {34}, 20003},              // kind 40 required
        {8, {34}, {34}, 0},                  // 8 to 12 go without kind 40
        {12, {34}, {34}, 0},
        {13, {34}, {34}, 20003},
        {11, {34}, {34}, 20003},             // kind 22 required
        {5, {40}, {}, 20003},                // no main record
    };
    for (const Case& c : cases) {
        // Each case gets its own baseline and its own leak check by running SetUp and TearDown by
        // hand, so a list lost in one case is not carried into the next.
        SetUp();
        for (int k : c.kinds_present) record(k);
        // The caller makes the five output stacks and owns them, along with the lists that st4_
        // and st5_ receive.
        codes_ = stack(4), kinds_ = stack(4), lines_ = stack(4), st4_ = stack(4), st5_ = stack(4);
        int position = 0, ier = 0;
        const int model = 1, unused = 0;
        j70xmo0(&model, &c.subtype, &index_, &piles_, &codes_, &kinds_, &lines_, &st4_, &st5_, &position, &unused,
                &unused, &ier);
        EXPECT_EQ(ier, c.ier) << c.subtype;
        std::vector<int> got;
        // position comes back as the number of the last line written, counted from 1. With no main
        // record it stays 0 and the loop finds nothing.
        for (int i = 1; i <= position; ++i) {
            got.push_back(word(kinds_, i));
            EXPECT_EQ(word(codes_, i), 300);
        }
        EXPECT_EQ(got, c.lines) << c.subtype;
        guerjo();
        TearDown();
    }
    // The folding that the subtype 17 case relies on, checked directly; 19 shows a subtype that
    // comes back as it is.
    const int s17 = 17, s19 = 19;
    EXPECT_EQ(j70fbea(&s17), 3);
    EXPECT_EQ(j70fbea(&s19), 19);
}

TEST_F(ValuePiles, DisplayValuesFollowThePartSubtype) {
    // Subtype 17 gives the same value as 3, the subtype it folds onto, and 0 gives that value too.
    const std::pair<int, int> cases[] = {{1, 3}, {2, 4}, {7, 4}, {4, 5}, {6, 95}, {8, 2}, {3, 1}, {17, 1}, {0, 1}};
    for (auto [subtype, value] : cases) {
        int got = 0, second = 0, ier = 0;
        ASSERT_EQ(j70rcol(&subtype, &got, &second, &ier), 0);
        EXPECT_EQ(got, value) << subtype;
        EXPECT_EQ(second, -1);
    }
}

// Taking from a pile without a name gives blanks and is no error. Putting adds field 206 at the
// end, and taking reads the name and removes that entry again, so the pile is back to field 32
// alone. A mode other than these two, here 3, fails with 20003.
TEST_F(ValuePiles, TheHiddenNameGoesInAndComesOut) {
    const int pile = record(34);
    push_int(pile, 32, 1);
    int ier = 0;
    const int take = 2, put = 1, pos = 0;
    char name[16];
    ASSERT_EQ(j70xpui(&take, &pile, name, &pos, &ier, 16), 0);
    EXPECT_EQ(std::string(name, 16), std::string(16, ' '));
    EXPECT_EQ(fields(pile), (std::vector<int>{32}));
    char mine[16];
    std::memcpy(mine, host::Fixed<16>("PANEL-7").data(), 16);
    ASSERT_EQ(j70xpui(&put, &pile, mine, &pos, &ier, 16), 0);
    EXPECT_EQ(fields(pile), (std::vector<int>{32, 206}));
    ASSERT_EQ(j70xpui(&take, &pile, name, &pos, &ier, 16), 0);
    EXPECT_EQ(std::string(name, 16), host::Fixed<16>("PANEL-7").raw());
    EXPECT_EQ(fields(pile), (std::vector<int>{32}));
    const int bad = 3;
    EXPECT_EQ(j70xpui(&bad, &pile, name, &pos, &ier, 16), 1);
    EXPECT_EQ(ier, 20003);
}

// TearDown releases the record set with j70xpu2 and checks that no host list outlives the test:
// every pile goes with its stack.
TEST_F(ValuePiles, ReleasingARecordSetFreesEveryPileInIt) {
    for (int kind : {34, 40, 44}) push_int(record(kind), 32, kind);
    // A record with pile 0 is included because the release must pass over such a place.
    record(21, true);
    int pile = 0, ier = 0;
    const int kind = 40;
    ASSERT_EQ(j70xrpu(&kind, &index_, &piles_, &pile, &ier), 0);
    EXPECT_EQ(fields(pile), (std::vector<int>{32}));
    // A kind that is not in the set is no error: the call returns 0 and the pile handle is 0, so
    // callers have to test the handle.
    const int none = 7;
    ASSERT_EQ(j70xrpu(&none, &index_, &piles_, &pile, &ier), 0);
    EXPECT_EQ(pile, 0);
    // Shows that lists are really held at this point; otherwise the check in TearDown would pass
    // without proving anything.
    EXPECT_GT(host::live_lists(), lists_before_);
}

// A pile that cannot be freed (here one listed twice) fails the release, but every other pile and
// both stacks of piles still go.
TEST_F(ValuePiles, AReleaseFreesEverythingElseWhenOnePileCannotBeFreed) {
    // p is freed at its first entry, so its second entry fails. q comes after that in the same
    // stack and r is in the next one, so both are reached only if the release carries on past the
    // error.
    const int p = stack(52), q = stack(52), r = stack(52);
    int first = stack(4), second = stack(4), one = stack(4), two = 0, scratch = 0;
    for (int h : {p, p, q}) push_word(first, h);
    push_word(second, r);
    int ier = 0;
    EXPECT_EQ(j70xpu2(&one, &two, &scratch, &first, &second, &scratch, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(one, 0);
    EXPECT_EQ(host::live_lists(), lists_before_);
}

// The host copies a stack's own item size: a record set or pile of other items than the module's
// is refused before its items are read into the module's buffers or written from them.
TEST_F(ValuePiles, StacksOfTheWrongItemSizeAreRefused) {
    // Built by hand because record() makes piles of 52-byte entries. An 80-byte entry copied into
    // a buffer of that size would run 28 bytes past its end.
    const int wide = stack(80);
    push_word(index_ = stack(4), 40);
    piles_ = stack(4);
    push_word(piles_, wide);
    unsigned char entry[80] = {};
    host::store_be32(entry, 73);
    int at = 0, ier = 0;
    guspus(&wide, entry, &at, &ier);
    const int k = 1, kind = 40, one = 1, field = 73;
    char value[48];
    std::memset(value, 'X', sizeof value);
    EXPECT_EQ(j70xmaf(&index_, &piles_, &k, &kind, &one, &field, value, &ier), 1);
    EXPECT_EQ(ier, 12399);
    guerjo();
    // Record-set words eight bytes wide.
    int words = stack(8), pile = -1;
    unsigned char word8[8] = {};
    guspus(&words, word8, &at, &ier);
    EXPECT_EQ(j70xrpu(&kind, &index_, &words, &pile, &ier), 1);
    EXPECT_EQ(pile, 0);
    guerjo();
    host_free(&words);
}

}  // namespace
