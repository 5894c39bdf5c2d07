// The start and end steps of a collection: the work area PI writes, and PZ's release and
// deletion, also when there is no area to end.
#include <string>
#include <vector>

#include "plntextr/tests/plant_fixture.h"

namespace {

using plntextr::ElementEntry;

// Start and end share nothing but the named work area: start stores the number of its object list
// there, and end has to find the area again by name to release that list and delete the area.
class PlantCollectionSteps : public PlantFixture {};

TEST_F(PlantCollectionSteps, StartListsEachObjectOnceAndEndDeletesTheArea) {
    struct Case {
        int (*start)(const int*, const int*, int*);
        int (*end)(const int*, int*);
        const char* area;
        const char* rep;
    };
    // The four pairs behave alike except for the representation: piping records carry DOUBLE3D,
    // the others a blank one.
    for (const Case& c : {Case{rtaurpi, rtaurpz, "RTARWCOM", ""}, Case{rtauppi, rtauppz, "RTPIPCOM", "DOUBLE3D"},
                          Case{rtauepi, rtauepz, "RTEQTCOM", ""}, Case{rtaucpi, rtaucpz, "RTACDCOM", ""}}) {
        SCOPED_TRACE(c.area);
        active_area(c.area);  // an area from before is replaced
        // The valve comes twice, the second time as PIPEPART. Objects are told apart by number and
        // the first entry wins, so three entries give two records and the valve keeps the type
        // VALVE.
        const int stack = list_of<ElementEntry>({entry(1, 9, "R6PHSGRR", p_.valve, "VALVE"),
                                                 entry(2, 9, "R6PHSGRR", p_.flange, "FLANGE"),
                                                 entry(3, 9, "R6PHSGRR", p_.valve, "PIPEPART")});
        int ier = 0;
        // The reset comes after the stack and the earlier area are made, so the counts cover the
        // two callbacks alone.
        host::journal::reset();
        host::journal::record(true);
        EXPECT_EQ(c.start(&n_, &stack, &ier), 0);
        EXPECT_EQ(host::journal::count("GJ0WMV"), 1);
        const plntextr::WorkArea a = area(c.area);
        EXPECT_EQ(a.setup, 0);
        EXPECT_EQ(a.active, 1);
        const auto records = read_list<plntextr::ObjectRecord>(a.objstk);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].obj, p_.valve);
        // The type is eight characters filled with blanks and has no terminator, so the length
        // must be given.
        EXPECT_EQ(std::string(records[0].objtype, 8), "VALVE   ");
        EXPECT_EQ(host::rtrim({records[0].rep, 8}), c.rep);
        EXPECT_EQ(records[1].members, 0);
        EXPECT_EQ(c.end(&n_, &ier), 0);
        EXPECT_EQ(host::journal::count("GTBDAP"), 1);
        int left = 0, size = 0, count = 0;
        // The list number comes from the copy read before the end step, because the area itself
        // can no longer be read by now. An error from gusinf means the list is gone.
        left = a.objstk;
        EXPECT_NE(gusinf(&left, &size, &count, &ier), 0) << "objstk released";
        const int len = 40, off = 0;
        plntextr::WorkArea gone{};
        EXPECT_NE(giarea(host::Fixed<8>(c.area).data(), &len, &off, &gone, &ier, 8), 0);
        EXPECT_TRUE(host::extract::reports().empty());
        guerjo();
    }
}

// The junction callbacks start a collection with drawn entries, each an element entry with the drawn
// element after it: every entry is read whole and its object listed once.
TEST_F(PlantCollectionSteps, StartReadsTheDrawnEntriesOfTheJunctionCallbacks) {
    // Layout of one drawn entry: the element entry comes first, so its fields keep their offsets,
    // and four more bytes follow.
    struct DrawnEntry {
        ElementEntry element;
        host::be_i32 delem;
    };
    // Padding would change the entry size and the list would no longer have the layout under test.
    static_assert(sizeof(DrawnEntry) == sizeof(ElementEntry) + 4);
    struct Case {
        int (*start)(const int*, const int*, int*);
        int (*end)(const int*, int*);
        const char* area;
    };
    for (const Case& c : {Case{rtauppi, rtauppz, "RTPIPCOM"}, Case{rtauepi, rtauepz, "RTEQTCOM"}}) {
        SCOPED_TRACE(c.area);
        // The start step has to advance by the size of a whole drawn entry. Advancing by the size
        // of an element entry would begin the second one at the number 77, and the flange would
        // not be found.
        const int stack = list_of<DrawnEntry>({{entry(1, 9, "R6PHSGRR", p_.valve, "VALVE"), host::be_i32(77)},
                                               {entry(2, 9, "R6PHSGRR", p_.flange, "FLANGE"), host::be_i32(78)},
                                               {entry(3, 9, "R6PHSGRR", p_.valve, "VALVE"), host::be_i32(79)}});
        int ier = 0;
        ASSERT_EQ(c.start(&n_, &stack, &ier), 0);
        const auto records = read_list<plntextr::ObjectRecord>(area(c.area).objstk);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].obj, p_.valve);
        // The second record is the one that shows a wrong step, as the first entry is read
        // correctly with either size.
        EXPECT_EQ(records[1].obj, p_.flange);
        EXPECT_EQ(std::string(records[1].objtype, 8), "FLANGE  ");
        EXPECT_EQ(c.end(&n_, &ier), 0);
        guerjo();
    }
}

TEST_F(PlantCollectionSteps, NoStackWritesNothingAndNoAreaIsReportedButNotFatal) {
    const int none = 0;
    int ier = 0;
    host::journal::record(true);
    EXPECT_EQ(rtaurpi(&n_, &none, &ier), 0);
    // Stack number 0 means that there is no list, so neither the objects are looked up nor an area
    // written.
    EXPECT_EQ(host::journal::count("GJ0WMV"), 0);
    EXPECT_EQ(host::journal::count("GIAWRI"), 0);

    // An empty list differs from no list: the area is written, with a record list that holds
    // nothing, and the end step then works as usual.
    const int empty = list_of<ElementEntry>({});
    EXPECT_EQ(rtaucpi(&n_, &empty, &ier), 0);
    EXPECT_TRUE(read_list<plntextr::ObjectRecord>(area("RTACDCOM").objstk).empty());
    EXPECT_EQ(rtaucpz(&n_, &ier), 0);

    host::extract::set_error_stands(true);  // the answer is ignored
    EXPECT_EQ(rtaurpz(&n_, &ier), 0);
    EXPECT_EQ(ier, 0);
    // Without an area the end step still returns 0 and clears the code, but leaves one report,
    // 39000, with the blank-filled name of the collection.
    ASSERT_EQ(host::extract::reports().size(), 1u);
    EXPECT_EQ(host::extract::reports()[0].code, 39000);
    EXPECT_EQ(host::extract::reports()[0].texts, std::vector<std::string>{"Raceway "});
    // One call comes from rtaucpz and one from rtaurpz, so the table service runs even when no
    // area was found.
    EXPECT_EQ(host::journal::count("GTBDAP"), 2);

    // A failed table service ends PZ with its code; the area stays.
    active_area("RTARWCOM");
    // The failure is set after the area is made, and the end step must stop on it before the
    // deletion: 812 comes back and the area is still active.
    host::journal::fail("GTBDAP", 812);
    EXPECT_EQ(rtaurpz(&n_, &ier), 1);
    EXPECT_EQ(ier, 812);
    EXPECT_EQ(area("RTARWCOM").active, 1);
    guerjo();
}

}  // namespace
