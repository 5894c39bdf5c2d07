// The clipping callbacks of piping and equipment select the entries their 3D content clips.
#include <string>
#include <vector>

#include "plntextr/tests/plant_fixture.h"

namespace {

using plntextr::ElementEntry;

// Both callbacks get no work area as an argument: they find it by name, RTPIPCOM for rtaupcl and
// RTEQTCOM for rtauecl, so a test must store the area before it calls.
class PlantClippingSelection : public PlantFixture {};

TEST_F(PlantClippingSelection, PipingAndEquipmentKeepWhatTheyClip) {
    // PIPESUB is a subclass of PIPE, yet entry 4 is in none of the kept lists: the type must match
    // by name, and descent from PIPE is not enough.
    host::objects::define_class("PIPESUB", "PIPE");
    const std::vector<ElementEntry> input = {
        entry(1, 9, "R6PHSGRR", p_.pipe, "PIPE"),      entry(2, 9, "R6PHSGRR", p_.seg1, "SEGMNTBE"),
        entry(3, 9, "R6PHSGRR", p_.valve, "VALVE"),    entry(4, 9, "R6PHSGRR", p_.pipe, "PIPESUB"),
        entry(5, 9, "R6PHSGRR", p_.nozzle, "NOZZLE"),  entry(6, 9, "R6PHSGRR", p_.equip, "EQUIP"),
        entry(77, 0, "", 0, ""),                       entry(3, 9, "R6PHSGRR", p_.valve, "VALVE"),
    };
    struct Case {
        int (*callback)(const int*, const int*, const int*, int*, int*);
        const char* area;
        int tmpelt;
        std::vector<int> kept;
    };
    // Entry 77 has object 0 and is kept only while tmpelt is 77; with tmpelt 0 it drops out. Order
    // and repeats survive, so entry 3 comes out twice.
    for (const Case& c : {Case{rtaupcl, "RTPIPCOM", 77, {1, 2, 3, 77, 3}}, Case{rtauecl, "RTEQTCOM", 77, {5}},
                          Case{rtaupcl, "RTPIPCOM", 0, {1, 2, 3, 3}}}) {
        SCOPED_TRACE(c.area);
        active_area(c.area);
        plntextr::WorkArea a = area(c.area);
        a.tmpelt = c.tmpelt;
        const int len = 40, off = 0;
        int ier = 0;
        // The changed copy must go back before the call, since the callback reads the stored area.
        giamod(host::Fixed<8>(c.area).data(), &len, &off, &a, &ier, 8);
        const int in = list_of(input);
        int out = -1;
        EXPECT_EQ(c.callback(&n_, &n_, &in, &out, &ier), 0);
        own(out);
        std::vector<int> kept;
        for (const ElementEntry& e : read_list<ElementEntry>(out)) kept.push_back(e.elem);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(PlantClippingSelection, NothingToSelectAndTheTrivialMembers) {
    const int none = 0, empty = list_of<ElementEntry>({});
    // Starting at -1 shows that the 0 after the first call was written by the callback.
    int out = -1, ier = 0;
    host::journal::record(true);
    EXPECT_EQ(rtaupcl(&n_, &n_, &none, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(rtauecl(&n_, &n_, &empty, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    // A list number of 0 and an empty list both end the call before the area is looked up, which
    // is why no area is needed up to here.
    EXPECT_EQ(host::journal::count("GIAREA"), 0);
    EXPECT_EQ(host::journal::count("GUEUSE"), 0);
    // Inactive: read and written back, no list.
    plntextr::WorkArea a{};
    a.setup = 3;
    const int len = 40, in = list_of<ElementEntry>({entry(5, 9, "R6PHSGRR", p_.nozzle, "NOZZLE")});
    ASSERT_EQ(giawri(host::Fixed<8>("RTEQTCOM").data(), &len, &a, &ier, 8), 0);
    EXPECT_EQ(rtauecl(&n_, &n_, &in, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(host::journal::count("GIAMOD"), 1);
    // No work area: the read's error through o6error.
    EXPECT_EQ(rtaupcl(&n_, &n_, &in, &out, &ier), 1);
    // Only RTEQTCOM was stored above, so the piping callback fails on the same input list.
    EXPECT_EQ(ier, host::err::kNoSuchArea);
    ASSERT_EQ(host::extract::reports().size(), 1u);
    EXPECT_EQ(host::extract::reports()[0].routine, "rtaupcl");
    guerjo();
    // The value 31 must survive: rtauccl succeeds without an area and leaves the output alone.
    out = 31;
    EXPECT_EQ(rtauccl(&n_, &n_, &in, &out, &ier), 0);
    EXPECT_EQ(out, 31);
}

}  // namespace
