// Masters and slaves of the ship fixture's parts, and the order a conversion takes them in.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/ship/plate_family.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// Checks which parts carry a part or hang on it, and the order in which a list of parts can be
// taken so that masters come first. The helpers start the error word at -1, call the routine, copy
// the returned host lists into vectors and release them, so the tests compare plain values. An
// ordering call gives two parallel lists, the placed parts and, at the same position, a handle to
// the masters of that part. The last part of the tests covers refused lists, cycles, sub-plates, a
// broken link and host calls made to fail, where list handles are counted for leaks.
class PartOrder : public ShipFixture {
protected:
    // The error word starts at -1, so a 0 afterwards proves that the routine wrote it. The handles
    // are copied out before the list is released, which leaves the caller nothing to free.
    std::vector<int> collected(int o, int mode, int* result = nullptr) {
        int list = 0, ier = -1;
        const int r = sh2gsla(&kModel, &o, &mode, &list, &ier);
        if (result) *result = r;
        EXPECT_EQ(ier, 0);
        std::vector<int> out = handles(list);
        free_list(&list);
        return out;
    }
    // has_list keeps a zero handle apart from a list that exists but is empty, which masters alone
    // would show alike.
    struct Order {
        int result = -1, ier = -1;
        std::vector<int> parts;
        std::vector<std::vector<int>> masters;  // per placed part, empty for none
        std::vector<bool> has_list;
    };
    Order order(std::initializer_list<int> parts, int mode) {
        Order o;
        // The second list argument works both ways: it goes in holding the mode and comes back
        // holding the handle of the ordered list. Mode 0 is the strict order, mode 2 the one that
        // tolerates a cycle.
        int list = list_of(parts), ordered = mode, aux = 0;
        o.result = sh2trih(&kModel, &list, &ordered, &aux, &o.ier);
        o.parts = handles(ordered);
        // aux is a list of list handles. The inner lists are released one by one here, and aux
        // itself only after its entries have been read.
        for (int m : handles(aux)) {
            o.has_list.push_back(m != 0);
            o.masters.push_back(handles(m));
            free_list(&m);
        }
        free_list(&ordered);
        free_list(&aux);
        free_list(&list);
        return o;
    }
};

// Side 0 asks for masters and side 1 for slaves. The answer goes one step only and leaves out the
// object asked about, unlike the lists of sh2gsla.
TEST_F(PartOrder, DirectMastersAndSlaves) {
    struct Case {
        const char* what;
        int object, side;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"the stiffener's master", stiffener, 0, {deck}},
        {"the deck's slaves, its hole aside", deck, 1, {stiffener, pillar}},
        {"a bracket's master", bracket, 0, {bulkhead}},
        {"nobody hangs on the bracket", bracket, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int list = 0, ier = -1;
        EXPECT_EQ(sh2gmst(&kModel, &c.object, &c.side, &list, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(handles(list), c.expected);
        free_list(&list);
    }
}

// Modes 0 and 1 follow masters and slaves to the end, modes 2 and 3 stop after one step, and the
// object itself comes first. For the doubling, mode 2 stops at the pillar, while mode 0 goes on to
// the deck and the inner bottom that carry the pillar.
TEST_F(PartOrder, AllMastersOrSlaves) {
    struct Case {
        const char* what;
        int object, mode;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"all slaves of the deck, the pillar's doubling with it", deck, 1, {deck, stiffener, pillar, doubling}},
        {"the deck's direct slaves", deck, 3, {deck, stiffener, pillar}},
        {"all masters of the doubling: its pillar, then what carries it", doubling, 0,
         {doubling, pillar, deck, inner_bottom}},
        {"the doubling's direct master is its pillar", doubling, 2, {doubling, pillar}},
        {"the pillar's slaves hold its doubling", pillar, 3, {pillar, doubling}},
        {"nobody depends on the bracket", bracket, 1, {bracket}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(collected(c.object, c.mode), c.expected);
    }
}

TEST_F(PartOrder, AnotherModeCollectsNothing) {
    int list = 0, ier = -1;
    const int mode = 5;
    // An unknown mode is no error: result and error word are both 0, so a caller can notice it
    // only by the list handle staying 0.
    EXPECT_EQ(sh2gsla(&kModel, &deck, &mode, &list, &ier), 0);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(ier, 0);
}

TEST_F(PartOrder, SlavesComeAfterTheirMasters) {
    // Read from the last entry, the parts without masters are bulkhead, inner_bottom and deck. The
    // next pass takes bracket, leaves doubling because its pillar is not placed yet, then takes
    // pillar and stiffener. The doubling has to wait for one more pass.
    const Order o = order({deck, stiffener, inner_bottom, pillar, doubling, bulkhead, bracket}, 0);
    ASSERT_EQ(o.result, 0);
    EXPECT_EQ(o.ier, 0);
    // Parts without masters first (from the last to the first), then pass by pass.
    EXPECT_EQ(o.parts, (std::vector<int>{bulkhead, inner_bottom, deck, bracket, pillar, stiffener, doubling}));
    // The masters are indexed by placed position, not by input position: 3 is the bracket, 4 the
    // pillar, 6 the doubling. The size is asserted first because the lines below index up to 6.
    ASSERT_EQ(o.masters.size(), 7u);
    EXPECT_FALSE(o.has_list[0]);
    EXPECT_EQ(o.masters[3], std::vector<int>{bulkhead});
    EXPECT_EQ(o.masters[4], (std::vector<int>{deck, inner_bottom}));
    EXPECT_EQ(o.masters[6], std::vector<int>{pillar});
}

TEST_F(PartOrder, ListsOfFewOrRepeatedParts) {
    struct Case {
        const char* what;
        std::vector<int> input, expected;
        std::vector<bool> has_list;
    };
    // A master outside the list does not hold a part back, yet it is still reported: the stiffener
    // is placed alone and has a master list. A part given twice appears once, with one entry in
    // the parallel list.
    const Case cases[] = {
        {"independent parts come back reversed", {inner_bottom, bulkhead, deck},
         {deck, bulkhead, inner_bottom}, {false, false, false}},
        {"a repeated part is ordered once", {bracket, bulkhead, bracket}, {bulkhead, bracket}, {false, true}},
        {"one part with a master outside the list", {stiffener}, {stiffener}, {true}},
        {"one part without masters", {deck}, {deck}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int list = 0, ier = 0;
        const int four = 4;
        gusini(&four, &list, &ier);
        for (int p : c.input) {
            unsigned char w[4];
            // List entries are four-byte big-endian words, so the handle goes through store_be32;
            // the raw bytes of an int would read as another number on a little-endian machine.
            host::store_be32(w, static_cast<std::uint32_t>(p));
            int at = 0;
            guspus(&list, w, &at, &ier);
        }
        int ordered = 0, aux = 0;
        EXPECT_EQ(sh2trih(&kModel, &list, &ordered, &aux, &ier), 0);
        EXPECT_EQ(handles(ordered), c.expected);
        std::vector<bool> has;
        for (int m : handles(aux)) {
            has.push_back(m != 0);
            free_list(&m);
        }
        EXPECT_EQ(has, c.has_list);
        free_list(&ordered);
        free_list(&aux);
        free_list(&list);
    }
}

// Part lists must have four-byte entries. One with eight-byte entries gives result 1 and error
// 593, and the ordering call then hands back 0 for both of its lists.
TEST_F(PartOrder, AListOfOtherEntriesIsRefused) {
    int list = 0, ier = 0;
    const int eight = 8;
    gusini(&eight, &list, &ier);
    const host::Name8 entry("F2BPLATE");
    int at = 0;
    guspus(&list, entry.data(), &at, &ier);
    int ordered = 0, aux = 0;
    EXPECT_EQ(sh2trih(&kModel, &list, &ordered, &aux, &ier), 1);
    EXPECT_EQ(ier, 593);
    EXPECT_EQ(ordered, 0);
    EXPECT_EQ(aux, 0);
    const int mode = 1;
    int collected = 0;
    EXPECT_EQ(sh2amml(&kModel, &list, &ier), 1);
    EXPECT_EQ(ier, 593);
    // The list argument is read as well as written. Given an existing list of eight-byte entries,
    // the call refuses it with the same 593, which is why the other tests start from 0.
    EXPECT_EQ(sh2gsla(&kModel, &deck, &mode, &list, &ier), 1);
    EXPECT_EQ(ier, 593);
    (void)collected;
    free_list(&list);
}

TEST_F(PartOrder, DependencyCycle) {
    const int a = object("F2BPLATE", "GIRDER A");
    const int b = object("F2BPLATE", "GIRDER B");
    // Both parts enter one dependency on side 0, which is enough to make each wait for the other:
    // the strict order then fails with 7971 and gives no parts.
    dependency({{a, 0}, {b, 0}});
    Order strict = order({deck, a, b}, 0);
    EXPECT_EQ(strict.result, 1);
    EXPECT_EQ(strict.ier, 7971);
    EXPECT_EQ(strict.parts, std::vector<int>{});
    EXPECT_NE(host::error_message(7971).find("GIRDER"), std::string::npos) << host::error_message(7971);
    guerjo();
    // Tolerated: the cycle's part goes in after the first part placed, the other follows it.
    const Order tolerant = order({deck, a, b}, 2);
    EXPECT_EQ(tolerant.result, 0);
    EXPECT_EQ(tolerant.ier, 0);
    EXPECT_EQ(tolerant.parts, (std::vector<int>{deck, b, a}));
    // The part used to break the cycle is recorded without masters, while the one placed after it
    // still names it as its master.
    EXPECT_FALSE(tolerant.has_list[1]);
    EXPECT_EQ(tolerant.masters[2], std::vector<int>{b});
    // After the first part placed, also when more were placed before the cycle was met; first of
    // all when the cycle is all there is.
    const int x = object("F2BPLATE", "GIRDER X");
    // The parts without masters give x, deck. Breaking the cycle puts b right after x, not at the
    // end, and a then follows last, giving x, b, deck, a.
    EXPECT_EQ(order({deck, x, a, b}, 2).parts, (std::vector<int>{x, b, deck, a}));
    EXPECT_EQ(order({a, b}, 2).parts, (std::vector<int>{b, a}));
}

TEST_F(PartOrder, SubPlatesOfOnePlateWaitForTheirSisters) {
    const int first = object("F2PLASEC", "DECK 2 SUB 1");
    const int second = object("F2PLASEC", "DECK 2 SUB 2");
    // Setting the owner is all that ties the sub-plates to the deck here, and it is enough to make
    // the deck a master of both.
    host::ship::set_plate_owner(kModel, first, deck);
    host::ship::set_plate_owner(kModel, second, deck);
    const Order o = order({first, second, deck}, 0);
    ASSERT_EQ(o.result, 0) << o.ier;
    // The last sub-plate is the first whose sisters take it as a master.
    EXPECT_EQ(o.parts, (std::vector<int>{deck, second, first}));
    EXPECT_EQ(o.masters[2], (std::vector<int>{deck, second}));
}

TEST_F(PartOrder, BrokenLinkCountsAsNoSide) {
    host::ship::set_broken(kModel, stiffener_link, stiffener);
    // The broken link is reported on standard output and not through the error word, which stays
    // 0, so the output has to be captured around the call.
    testing::internal::CaptureStdout();
    int list = 0, ier = -1;
    const int side = 0;
    EXPECT_EQ(sh2gmst(&kModel, &stiffener, &side, &list, &ier), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, 0);
    // Side 0 is the one asked: the others of the link are listed as masters.
    EXPECT_EQ(handles(list), std::vector<int>{deck});
    free_list(&list);
    EXPECT_NE(out.find("Severe problem with element, jele="), std::string::npos) << out;
    EXPECT_NE(out.find("The velka ID of this element is  ="), std::string::npos);
    EXPECT_NE(out.find("Try to delete it...."), std::string::npos);
}

TEST_F(PartOrder, EveryHostFailureFailsTheOrderAndHandsNothingBack) {
    // The count is taken before the input list is made, so after every round exactly one more list
    // may be live: the input itself.
    const std::size_t lists = host::live_lists();
    int list = list_of({deck, stiffener, pillar, doubling, bracket, bulkhead});
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int ordered = 0, aux = 0, ier = -1;
        const int r = sh2trih(&kModel, &list, &ordered, &aux, &ier);
        call_made();
        if (r == 0) {
            EXPECT_EQ(ier, 0);
            EXPECT_EQ(handles(ordered).size(), 6u);
            // An empty routine name is the round without a failure. Besides that, only failures of
            // these two routines may still end in success; for others the call must fail with 9100
            // and zero handles.
            EXPECT_TRUE(routine.empty() || routine == "IBIPVO" || routine == "GUSREA") << "tolerated";
            for (int m : handles(aux)) free_list(&m);
            free_list(&ordered);
            free_list(&aux);
        } else {
            EXPECT_EQ(ier, 9100);
            EXPECT_EQ(ordered, 0);
            EXPECT_EQ(aux, 0);
        }
        EXPECT_EQ(host::live_lists(), lists + 1);
    });
    free_list(&list);
}

}  // namespace
}  // namespace hulfreep_test
