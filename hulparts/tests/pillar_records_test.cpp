// The record of a pillar, written into a value pile and listed in the record lists: its groups
// and values for pillars with and without doublers, the group selector and the lists wanted,
// and what a failing host call leaves.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "pillar_fixture.h"

namespace pillar_records_test {

namespace objects = host::objects;
using hulparts_test::Group;
using hulparts_test::groups_of;
using hulparts_test::stack_words;

// Argument order as write() uses it: model and part in, then four outputs, namely the pile of
// group keys, the stack holding each group's values, the group count and the error code. This
// routine makes the two lists itself and the caller has to free them.
const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> sh2xrup2{"HULPARTS", "SH2XRUP2"};
// Unlike the writer, this routine gets its six lists from the caller: the handles L0 to L5 are
// inputs, and a handle of 0 tells it that the list is not wanted. Only the last two arguments are
// outputs.
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                      const int*, const int*, int*, int*)>
    sh2xrupi{"HULPARTS", "SH2XRUPI"};

// Each helper here runs one routine, copies what it gave into plain vectors and frees the host
// lists before returning. A test can therefore compare the number of live lists straight after the
// helper.
class PillarRecords : public hulparts_test::PillarFixture {
protected:
    // The outputs start at -1, so one the routine never sets cannot pass for a 0.
    struct Written {
        int result = -1, ier = -1, count = -1;
        std::vector<Group> groups;
    };
    // Whatever the result, the groups are read back and both lists freed, so a test can look at
    // the partial record a failed call leaves.
    Written write(int part) {
        Written w;
        int pile = 0, stack = 0;
        w.result = sh2xrup2(&kModel, &part, &pile, &stack, &w.count, &w.ier);
        last_ier_ = w.ier;
        // Has to run before the reads and frees below: the failure sweep uses it to mark where the
        // routine's own host calls end and the helper's begin.
        if (on_call_) on_call_();
        w.groups = groups_of(pile, stack);
        int e = 0;
        // The stack's entries are handles of further lists, so it is freed together with what it
        // holds. The pile holds plain keys and needs only its own release, skipped when the
        // routine made none.
        hulparts_test::free_held(&stack);
        if (pile) gusend(&pile, &e);
        return w;
    }
    // L2 and L3 together give the groups. L0 and L1 hold plain words, while L4 and L5 hold handles
    // of stacks, whose contents are copied out here.
    struct Listed {
        int result = -1, ier = -1, output = -1;
        std::vector<Group> groups;
        std::vector<int> l0, l1;
        std::vector<std::vector<int>> l4, l5;  // the words of each stack listed
    };
    // Lists with the lists wanted (L0 to L5) made by the caller, read back and freed.
    Listed list(int part, int mode, int selector, std::array<bool, 6> wanted = {true, true, true, true, true, true}) {
        Listed r;
        int l[6] = {};
        int e = 0;
        const int four = 4;
        for (int i = 0; i < 6; ++i) {
            // An unwanted list keeps the handle 0, which is what the routine then receives.
            if (!wanted[static_cast<std::size_t>(i)]) continue;
            // With an empty pool the list is made on the spot with 4-byte entries, wide enough for
            // one word or handle. Otherwise a ready one is taken off the back.
            if (pool_.empty()) {
                gusini(&four, &l[i], &e);
            } else {
                l[i] = pool_.back();
                pool_.pop_back();
            }
        }
        r.result = sh2xrupi(&kModel, &part, &mode, &selector, &l[0], &l[1], &l[2], &l[3], &l[4], &l[5], &r.output,
                            &r.ier);
        last_ier_ = r.ier;
        if (on_call_) on_call_();
        r.groups = groups_of(l[2], l[3]);
        r.l0 = stack_words(l[0]);
        r.l1 = stack_words(l[1]);
        // The stacks named in L4 and L5 are freed further down along with their holders, so they
        // must be read now.
        for (int h : stack_words(l[4])) r.l4.push_back(stack_words(h));
        for (int h : stack_words(l[5])) r.l5.push_back(stack_words(h));
        // L3, L4 and L5 own the lists whose handles they hold; L0, L1 and L2 hold plain words and
        // are released on their own.
        for (int i : {3, 4, 5}) hulparts_test::free_held(&l[i]);
        for (int i : {0, 1, 2})
            if (l[i]) gusend(&l[i], &e);
        return r;
    }
    // Set only during the failure sweep and empty otherwise, hence the test before each call.
    std::function<void()> on_call_;
    // Lists made before a sweep, so that making them is no call of the sweep.
    std::vector<int> pool_;
    // The error code of the latest call, kept because the sweep takes only the result out of
    // write() and list().
    int last_ier_ = 0;
    static std::vector<int> keys(const std::vector<Group>& g) {
        std::vector<int> out;
        for (const auto& x : g) out.push_back(x.key);
        return out;
    }
};

// Five groups are there for every pillar. A doubler at end 1 adds key 25 and one at end 2 adds key
// 51, so the three cases give 5, 6 and 7 groups.
TEST_F(PillarRecords, ThePileHoldsOneGroupOfEachKindWithTheDoublersPresent) {
    struct Case {
        const char* name;
        bool doubler1, doubler2;
        std::vector<int> keys;
    };
    const std::vector<Case> cases = {
        {"no doubler", false, false, {34, 40, 15, 16, 21}},
        {"doubler at end 2 only", false, true, {34, 40, 15, 16, 21, 51}},
        {"doublers at both ends", true, true, {34, 40, 15, 16, 21, 25, 51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.doubler1, c.doubler2);
        const Written w = write(pillar);
        ASSERT_EQ(w.result, 0);
        EXPECT_EQ(w.ier, 0);
        EXPECT_EQ(w.count, static_cast<int>(c.keys.size()));
        // Must stop the test on a mismatch, since the checks below pick groups by position.
        ASSERT_EQ(keys(w.groups), c.keys);
        const Group& part = w.groups[0];
        EXPECT_EQ(part.fields(), (std::vector<int>{1, 171}));
        EXPECT_EQ(part.text(1), "PIL-1");
        EXPECT_EQ(part.text(171), "J7PILLA0");
        const Group& location = w.groups[1];
        // Two triples of support name, offset and connection class: the locating frame first, then
        // the placing one. The second argument of text() and real() picks the occurrence, so
        // text(11, 2) is the placing support.
        EXPECT_EQ(location.fields(), (std::vector<int>{11, 228, 235, 11, 228, 235}));
        EXPECT_EQ(location.text(11, 1), "FR10");
        EXPECT_EQ(location.real(228, 1), 120.0);
        EXPECT_EQ(location.text(235, 1), "F2CXLOCR");
        EXPECT_EQ(location.text(11, 2), "LP5");
        EXPECT_EQ(location.real(228, 2), 250.5);
        EXPECT_EQ(location.text(235, 2), "F2CXLOCP");
        // Support names are cut to 16 characters; end 2 names the deck, not the doubler on it.
        EXPECT_EQ(w.groups[2].text(134), "DECK-UPPER-LEVEL");
        EXPECT_EQ(w.groups[3].text(135), "DECK-1");
        const Group& section = w.groups[4];
        EXPECT_EQ(section.fields(), (std::vector<int>{231, 234, 31}));
        EXPECT_EQ(section.text(231), "EURO");
        EXPECT_EQ(section.text(234), "IDX-200");
        EXPECT_EQ(section.text(31), "HE200A");
        // Key 51 comes last whenever it is present, with or without a group 25 before it.
        if (c.doubler2) {
            const Group& d = w.groups.back();
            EXPECT_EQ(d.fields(), (std::vector<int>{27, 171, 231, 234, 31}));
            EXPECT_EQ(d.real(27), 20.0);
            EXPECT_EQ(d.text(171), "J7DOUBL0");
            EXPECT_EQ(d.text(231), "DBLCAT");
            EXPECT_EQ(d.text(234), "DBL-IDX");
            EXPECT_EQ(d.text(31), "PL20");
        }
        // The end 1 doubler follows the five fixed groups, so it sits at index 5.
        if (c.doubler1) {
            EXPECT_EQ(w.groups[5].real(27), 15.0);
        }
        EXPECT_EQ(host::live_lists(), lists_before_);
        // Every case needs a host without the previous pillar. The framework's own SetUp comes
        // before the first case and its TearDown after the last, so this pair keeps the calls
        // balanced.
        TearDown();
        SetUp();
    }
}

// The two routines refuse differently: the writer returns 1 with error 4, whereas the listing
// returns 1 with error 0, meaning only that the part is not one it lists.
TEST_F(PillarRecords, APartWithoutAPillarIsRefusedByTheWriterAndNotListed) {
    build(false, false);
    const int other = object("F8MEMPHY", "STIFF-1", "J7SHETY0");
    host::ship::set_part_type(kModel, other, "J7SHETY0");
    objects::checkpoint();
    const Written w = write(other);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.ier, 4);
    EXPECT_TRUE(w.groups.empty());
    const Listed l = list(other, 300, 0);
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(l.ier, 0);
    EXPECT_TRUE(l.groups.empty());
    EXPECT_TRUE(l.l0.empty());
}

TEST_F(PillarRecords, ASecondPlacingConnectionIsRefused) {
    build(false, false);
    // build() has already given the pillar one F2CXLOCP connection, so this makes two and the
    // placing support is no longer unique.
    locate("F2CXLOCP", fr10, 5.0);
    objects::checkpoint();
    const Written w = write(pillar);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.ier, 4);
    // The part's own group stays.
    EXPECT_EQ(keys(w.groups), (std::vector<int>{34}));
    EXPECT_EQ(w.count, 1);
    // write() frees only what it was handed, so an equal count also shows that nothing begun for
    // the refused group 40 is still held.
    EXPECT_EQ(host::live_lists(), lists_before_);
}

// The order differs from the writer's: the section, key 21, comes before the supports 15 and 16.
// Fields differ too, with 235 ahead of 228 and the section running 31, 234, 231 instead of 231,
// 234, 31.
TEST_F(PillarRecords, TheListingGivesTheGroupsInItsOwnOrder) {
    build(false, true);
    host::ship::set_linked_type(kModel, pillar, "PILLAR TUBE");
    const Listed l = list(pillar, 300, 0);
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.ier, 0);
    EXPECT_EQ(l.output, 0);
    ASSERT_EQ(keys(l.groups), (std::vector<int>{34, 40, 21, 15, 16, 51}));
    // L0, L1, L4 and L5 get one entry for each group listed, here six: zeros in L0, the mode asked
    // for in L1, and an empty stack each in L4 and L5.
    EXPECT_EQ(l.l0, std::vector<int>(6, 0));
    EXPECT_EQ(l.l1, std::vector<int>(6, 300));
    EXPECT_EQ(l.l4, std::vector<std::vector<int>>(6));
    EXPECT_EQ(l.l5, std::vector<std::vector<int>>(6));
    EXPECT_EQ(l.groups[0].text(1), "PIL-1");
    EXPECT_EQ(l.groups[0].text(171), "PILLAR TUBE");
    const Group& location = l.groups[1];
    EXPECT_EQ(location.fields(), (std::vector<int>{11, 235, 228, 11, 235, 228}));
    EXPECT_EQ(location.text(11, 1), "FR10");
    EXPECT_EQ(location.real(228, 1), 120.0);
    EXPECT_EQ(location.text(11, 2), "LP5");
    EXPECT_EQ(location.real(228, 2), 250.5);
    // A real fills the slot's first 8 bytes, the rest is blank.
    EXPECT_EQ(location.values[2].second.substr(8), std::string(40, ' '));
    EXPECT_EQ(l.groups[2].fields(), (std::vector<int>{31, 234, 231}));
    EXPECT_EQ(l.groups[2].text(31), "HE200A");
    EXPECT_EQ(l.groups[2].text(234), "IDX-200");
    EXPECT_EQ(l.groups[2].text(231), "EURO");
    EXPECT_EQ(l.groups[4].text(135), "DECK-1");
    const Group& d = l.groups[5];
    EXPECT_EQ(d.fields(), (std::vector<int>{31, 234, 231, 27, 171}));
    EXPECT_EQ(d.real(27), 20.0);
    // Without a linked type the text stays the part type.
    EXPECT_EQ(d.text(171), "J7DOUBL0");

    // With doublers at both ends, that of end 1 comes first, each under its own key.
    TearDown();
    SetUp();
    build(true, true);
    const Listed both = list(pillar, 300, 0);
    ASSERT_EQ(both.result, 0);
    ASSERT_EQ(keys(both.groups), (std::vector<int>{34, 40, 21, 15, 16, 25, 51}));
    EXPECT_EQ(both.groups[5].real(27), 15.0);
    EXPECT_EQ(both.groups[6].real(27), 20.0);
}

// Selector 0 lists the whole record and another value keeps only the group with that key. An
// unknown key gives empty lists without an error, while an unknown mode sets error 20002 although
// the result is still 0.
TEST_F(PillarRecords, TheSelectorAndTheListsWantedChooseWhatIsListed) {
    struct Case {
        const char* name;
        int mode, selector;
        std::array<bool, 6> wanted;
        std::vector<int> keys;
        // Not always the number of keys: without L2 and L3 this pillar gives 3 entries, not one
        // for each of its seven groups.
        std::size_t others;  // entries in L0, L1, L4 and L5 each
        int ier;
    };
    const std::array<bool, 6> all{true, true, true, true, true, true};
    const std::vector<Case> cases = {
        {"group 16 alone", 300, 16, all, {16}, 1, 0},
        {"group 40 alone", 0, 40, all, {40}, 1, 0},
        {"a key the record has not", 300, 99, all, {}, 0, 0},
        {"no L2 and L3", 300, 0, {true, true, false, false, true, true}, {}, 3, 0},
        {"a mode other than 0 and 300", 5, 0, all, {}, 0, 20002},
    };
    build(true, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Listed l = list(pillar, c.mode, c.selector, c.wanted);
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(l.ier, c.ier);
        EXPECT_EQ(keys(l.groups), c.keys);
        EXPECT_EQ(l.l0.size(), c.others);
        EXPECT_EQ(l.l1.size(), c.others);
        EXPECT_EQ(l.l4.size(), c.others);
        EXPECT_EQ(l.l5.size(), c.others);
        guerjo();
    }
    EXPECT_EQ(host::live_lists(), lists_before_);
}

TEST_F(PillarRecords, AnUnreadablePlacingOffsetIsListedAsZero) {
    build(false, false);
    // The second offset read is the placing connection's.
    host::journal::fail("SH2RCNXA", 9100, 2);
    // Selector 40 leaves the location group alone in the lists, so index 0 below is that group.
    const Listed l = list(pillar, 300, 40);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.ier, 0);
    ASSERT_EQ(l.groups.size(), 1u);
    EXPECT_EQ(l.groups[0].real(228, 1), 120.0);
    EXPECT_EQ(l.groups[0].real(228, 2), 0.0);
    int pending = 0;
    // The failed read is absorbed completely: the call reports success and no error stays pending
    // in the host.
    EXPECT_EQ(gueror(&pending), 0);
}

// The section is listed before the supports, so keys 34, 40 and 21 are already in the lists when
// the call fails. Neither support group follows, not even that of the other end.
TEST_F(PillarRecords, ADoublerWithTwoSupportsFailsTheListing) {
    build(false, true);
    // The doubler is attached to the upper deck as well as to the lower.
    connect(upper, hulparts_test::pillar_ends().doubler[1], hulparts_test::pillar_ends().doubler[1], "F2CXATTD", "");
    objects::checkpoint();
    const Listed l = list(pillar, 300, 0);
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(l.ier, 4);
    // The groups listed before stay.
    EXPECT_EQ(keys(l.groups), (std::vector<int>{34, 40, 21}));
}

// Runs the writer and then the listing once for each host call they make, with that call failing.
// Leaks and pending changes are checked in every run, before the exceptions for tolerated failures
// apply.
TEST_F(PillarRecords, AFailingHostCallFailsWithItsErrorAndLeavesNothingBehind) {
    build(true, true);
    // Gives the call a temporary element to erase, so that the sweep also reaches the erasure and
    // its failure.
    host::ship::set_placing_temporary(kModel, pillar);
    for (bool listing : {false, true}) {
        if (listing) {
            int e = 0;
            const int four = 4;
            // Each listing run takes six lists off the pool, so 2400 handles last for 400 runs.
            // Should the pool run dry, list() would make its own, and both the list count and the
            // sweep would be off.
            pool_.resize(6 * 400);
            for (int& h : pool_) gusini(&four, &h, &e);
        }
        // An empty routine name marks the run in which nothing fails, which must succeed.
        each_call_failing([&](const std::string& routine, int nth) {
            // The lists a listing takes from the pool are freed after it.
            const std::size_t lists = host::live_lists() - (listing ? 6 : 0);
            const int elements = live_elements();
            on_call_ = [&] { call_made(); };
            const int r = listing ? list(pillar, 300, 0).result : write(pillar).result;
            on_call_ = nullptr;
            SCOPED_TRACE(routine + " " + std::to_string(nth) + (listing ? " listing" : " writing"));
            EXPECT_EQ(host::live_lists(), lists);
            // A temporary whose erasure the host refuses is the one element left.
            EXPECT_EQ(live_elements(), elements + (routine == "GIERAS" ? 1 : 0));
            EXPECT_EQ(objects::pending_changes(), 0u);
            if (routine.empty()) {
                EXPECT_EQ(r, 0);
                return;
            }
            // Class questions answered "no" by a failure, roll-backs, releases and the placing
            // offset's read may fail without failing the record.
            static const std::set<std::string> quiet = {"IBIPVO", "GJ2XRC", "GJ0RJO", "J70XIJX", "FINPPL"};
            // Only the result is left open for these routines; the checks above have already been
            // made for them.
            if (quiet.count(routine)) return;
            // The placing offset's read (the connection's class, then its value), and a release
            // reading the pile it frees.
            const bool offset = listing && (routine == "SH2RCNXA" || routine == "GJ0ERX");
            // Success is allowed here, not required. A run that does fail must still carry the
            // injected error, 9100.
            if (r == 0 && (offset || routine == "GUSREA")) return;
            EXPECT_EQ(r, 1);
            EXPECT_EQ(last_ier_, 9100);
        });
    }
    int e = 0;
    // Frees the pool lists that no run used up.
    for (int& h : pool_) gusend(&h, &e);
}

// The general part listing. The test below hands it the two lists that take the keys and the value
// stacks, as L2 and L3 do for the pillar's own routine.
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                      const int*, int*, int*)>
    j70xruu{"HULPARTS", "J70XRUU"};

// Key 21 ahead of 15 and 16 is the order of the pillar listing, not of the writer, so the keys
// alone show which routine answered.
TEST_F(PillarRecords, ThePartDataExchangeListsAPillarWithItsOwnReader) {
    build(false, false);
    int kinds = 0, piles = 0, e = 0;
    // The request 300 is the mode and the 0 in all is the selector for every group; none fills the
    // places of lists not asked for.
    const int four = 4, request = 300, all = 0, none = 0;
    gusini(&four, &kinds, &e);
    gusini(&four, &piles, &e);
    int ier = -1, extra = 0;
    EXPECT_EQ(j70xruu(&kModel, &pillar, &request, &all, &none, &kinds, &piles, &none, &none, &extra, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(keys(groups_of(kinds, piles)), (std::vector<int>{34, 40, 21, 15, 16}));
    hulparts_test::free_held(&piles);
    gusend(&kinds, &e);
}

}  // namespace pillar_records_test
