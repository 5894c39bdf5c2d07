// The side mark of the deck's construction plane in its record, brought in line with the side the
// deck's present structure gives; and the clean-up of stacks of temporary elements.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/objects/objects.h"
#include "host/ship/plate_services.h"
#include "ship_fixture.h"

namespace update_completion_test {

namespace objects = host::objects;

// The module's routines are reached through a module and routine name, and they take every
// argument by address, which is why the tests keep even constants in named variables.
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                      const int*, const int*, int*, int*)>
    sh2xruv{"HULPARTS", "SH2XRUV"};
const host::Bound<int(const int*, const int*, const int*, const int*, int*, int*)> sh2ferm{"HULPARTS", "SH2FERM"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const void*, int*)>
    j70xmaf{"HULPARTS", "J70XMAF"};
const host::Bound<int(const int*, const int*, int*)> j70ppend{"HULPARTS", "J70PPEND"};

// The blanks count: the name fills 16 characters exactly, so a mark appended to it becomes
// character 17, index 16 of the field.
constexpr char kPlane[] = "DECK1           ";  // the deck's plane name, 16 characters

class SideMark : public hulparts_test::ShipFixture {
protected:
    void TearDown() override {
        l_.clear();
        ShipFixture::TearDown();
    }
    // The deck's design words: the side flag, and the go-on word.
    void set_words(int side, int go_on = 1) {
        // Words not named here go in as zero. Leaving out go_on gives 1, so a later
        // set_words(side) changes the side alone, while set_words(0, 0) also takes the go-on word
        // away.
        std::array<int, 9> w{};
        w[1] = side;
        w[6] = go_on;
        host::ship::set_design_words(kModel, deck_.plate, 2, w);
    }
    // The deck's record as its reader gives it, with the side flag given.
    void read_record(int side) {
        // The words must be set before the reader runs, because the mark it stores follows the
        // side they give at that moment. A test that wants the stored and present sides to differ
        // calls set_words again afterwards.
        set_words(side);
        const int mode = 300, key = 0;
        int result = 0, ier = 0;
        ASSERT_EQ(sh2xruv(&kModel, &deck_.plate, &mode, &key, &l_.h[0], &l_.h[1], &l_.h[2], &l_.h[3], &l_.h[4],
                          &l_.h[5], &result, &ier),
                  0);
        objects::checkpoint();
    }
    std::string plane_field() const {
        for (const auto& g : l_.groups())
            if (g.key == 40) return g.value(11);
        return "(none)";
    }
    // The full 48 characters of field 11 of the plane group.
    std::string plane_slot() const {
        // h[2] holds the group kinds and h[3] the pile handles, entry for entry, so the place of
        // kind 40 in the first is also the place of its pile in the second. An empty string means
        // there is no such group or field.
        const std::vector<int> k = ShipFixture::words(l_.h[2]), v = ShipFixture::words(l_.h[3]);
        for (std::size_t g = 0; g < k.size(); ++g)
            if (k[g] == 40) return raw_field(v[g], 11);
        return {};
    }
    // Gives the first entry with the field number, its blanks kept, so that a change anywhere in
    // the 48 characters shows.
    static std::string raw_field(int stack, int field) {
        int size = 0, n = 0, ier = 0;
        gusinf(&stack, &size, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            // An entry is 52 bytes: the field number as a big-endian word, then 48 bytes of value.
            // The buffer must hold all of it, since the read copies a whole item.
            unsigned char e[52];
            gusrea(&stack, &i, e, &ier);
            if (static_cast<int>(host::load_be32(e)) == field) return std::string(reinterpret_cast<char*>(e) + 4, 48);
        }
        return {};
    }
    int complete(int* changed, int* ier) {
        return sh2ferm(&kModel, &deck_.plate, &l_.h[2], &l_.h[3], changed, ier);
    }
    // Each test fills deck_ itself before it uses the helpers, which all take the plate from it.
    Deck deck_;
    Lists l_;
};

// Each case stores the mark under one side and completes it under another. Stored 0 and present 1,
// for example, begin with a blank at character 17 and end with "-" and changed 1; equal sides
// leave the mark and give changed 0.
TEST_F(SideMark, AFlipFollowsTheSideCodesOfThePresentAndTheStoredPlane) {
    deck_ = deck();
    // The plane with the side mark "-" turns the side, with blank end words.
    host::ship::set_side_turn(std::string(kPlane) + "-", "", "");
    struct Case {
        int stored_side, present_side, changed;
        char mark;  // character 17 afterwards
    };
    const Case cases[] = {{0, 0, 0, ' '}, {0, 1, 1, '-'}, {1, 0, 1, ' '}, {1, 1, 0, '-'}};
    for (const Case& c : cases) {
        // The lists of the case before are dropped, so that each case completes a newly read
        // record and not one already flipped.
        l_.clear();
        read_record(c.stored_side);
        set_words(c.present_side);
        int changed = -1, ier = -1;
        ASSERT_EQ(complete(&changed, &ier), 0) << c.stored_side << c.present_side;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(changed, c.changed) << c.stored_side << c.present_side;
        const std::string slot = plane_slot();
        // The size is asserted because an empty slot would make the index and substr calls below
        // invalid. The parts checked are 16 + 1 + 31 = 48 characters, so nothing but the mark may
        // differ.
        ASSERT_EQ(slot.size(), 48u);
        EXPECT_EQ(slot.substr(0, 16), kPlane);
        EXPECT_EQ(slot[16], c.mark) << c.stored_side << c.present_side;
        EXPECT_EQ(slot.substr(17), std::string(31, ' '));
    }
}

// The side flag stays 0 throughout, so the flip can come only from the end words: the turn is set
// for a blank mark with "WELD" at the first limit, and the stored record has to supply that word.
TEST_F(SideMark, TheStoredEndWordsOfTheFirstAndSecondLimitDecideTheStoredCode) {
    deck_ = deck();
    read_record(0);
    // The record's first limit group (the frame, welded) becomes the start limit.
    const int entry = 1, key = 1, one = 1, field = 230, order = 1;
    int ier = 0;
    ASSERT_EQ(j70xmaf(&l_.h[2], &l_.h[3], &entry, &key, &one, &field, &order, &ier), 0);
    host::ship::set_side_turn(std::string(kPlane) + " ", "WELD", "");
    int changed = -1;
    ASSERT_EQ(complete(&changed, &ier), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(plane_slot()[16], '-');
}

// The stored side is 1 and the present side 0, a pair that would flip if the go-on word were not
// 0. The second call passes a stiffener with the same deck lists, and the slot must come through
// both calls unchanged.
TEST_F(SideMark, NonPlatesAndPlatesWithNothingToCompleteAreLeftAlone) {
    deck_ = deck();
    read_record(1);
    host::ship::set_side_turn(std::string(kPlane) + "-", "", "");
    const std::string before = plane_slot();
    set_words(0, 0);
    int changed = -1, ier = -1;
    EXPECT_EQ(complete(&changed, &ier), 0);
    EXPECT_EQ(changed, 0);
    const Stiffener s = stiffener(deck_);
    EXPECT_EQ(sh2ferm(&kModel, &s.member, &l_.h[2], &l_.h[3], &changed, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(plane_slot(), before);
}

TEST_F(SideMark, AFailingHostCallLeavesTheRecordAndNoStack) {
    deck_ = deck();
    read_record(0);
    host::ship::set_side_turn(std::string(kPlane) + "-", "", "");
    set_words(1);
    const std::string before = plane_slot();
    // Counted once the record is read, so its own lists belong to the baseline and only lists left
    // behind by the completion would raise the number.
    const std::size_t lists = host::live_lists();
    // The body runs again for each failing call, on the same record; an empty name marks a run
    // with no failure. A return of 1 must come with an error code and the old slot.
    each_call_failing([&](const std::string& failing, int nth) {
        int changed = -1, ier = 0;
        const int r = complete(&changed, &ier);
        call_made();
        EXPECT_EQ(host::live_lists(), lists) << failing << nth;
        if (failing.empty()) {
            EXPECT_EQ(r, 0);
        }
        if (r == 0) {
            // A tolerated failure does the work as well; the mark is put back for the next run.
            EXPECT_EQ(changed, 1) << failing << nth;
            // Without this the next run would find "-" already stored for present side 1 and
            // report changed 0. The whole 48-character value goes back, not just the mark.
            const int one = 1, key = 40, field = 11;
            char slot[48];
            std::copy(before.begin(), before.end(), slot);
            int e = 0;
            EXPECT_EQ(j70xmaf(&l_.h[2], &l_.h[3], &one, &key, &one, &field, slot, &e), 0) << e;
            return;
        }
        if (r == 1) {
            EXPECT_NE(ier, 0) << failing << nth;
            EXPECT_EQ(plane_slot(), before) << failing << nth << " ier " << ier << " changed " << changed;
        }
    });
}

class PendingElements : public hulparts_test::ShipFixture {
protected:
    // Builds a stack of big-endian words in the order given; position 0 in the push adds at the
    // end. The caller owns the handle returned.
    static int stack_of(const std::vector<int>& words) {
        int h = 0, ier = 0;
        const int four = 4;
        gusini(&four, &h, &ier);
        for (int w : words) {
            unsigned char b[4];
            host::store_be32(b, static_cast<std::uint32_t>(w));
            int at = 0;
            guspus(&h, b, &at, &ier);
        }
        return h;
    }
};

// The zeros and negative words stand among real entries to show that they are passed over. Three
// elements are made but only a and b are listed, so the count falls by two and kept survives.
TEST_F(PendingElements, TheElementsOfEachStackAreErasedAndEveryStackFreed) {
    // Taken before the stacks are built, so the equality at the end holds only if both inner and
    // outer were freed.
    const std::size_t lists = host::live_lists();
    const int a = element(1), b = element(2), kept = element(1);
    const int inner = stack_of({a, 0, -3, b});
    const int outer = stack_of({0, inner, -1});
    const int before = live_elements();
    int ier = -1;
    EXPECT_EQ(j70ppend(&kModel, &outer, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(live_elements(), before - 2);
    EXPECT_NE(host::model::record(*host::model::slot(kModel), kept), nullptr);
    EXPECT_EQ(host::live_lists(), lists);
    // Nothing to do for no stack.
    const int none = 0;
    EXPECT_EQ(j70ppend(&kModel, &none, &ier), 0);
}

TEST_F(PendingElements, AFailingEraseStopsWithTheStacksNotYetFreed) {
    const int a = element(1), b = element(1);
    const int inner = stack_of({a, b});
    const int outer = stack_of({inner});
    // The second GIERAS call fails with 9100: a is already erased by then, b is not, and both
    // stacks are still held.
    host::journal::fail("GIERAS", 9100, 2);
    int ier = 0;
    EXPECT_EQ(j70ppend(&kModel, &outer, &ier), 1);
    EXPECT_EQ(ier, 9100);
    host::journal::reset();
    EXPECT_EQ(host::model::record(*host::model::slot(kModel), a), nullptr);
    EXPECT_NE(host::model::record(*host::model::slot(kModel), b), nullptr);
    // What was not freed is the caller's.
    int h = inner, e = 0;
    gusend(&h, &e);
    h = outer;
    gusend(&h, &e);
}

}  // namespace update_completion_test
