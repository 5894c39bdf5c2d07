// The plates of a drawing of the ship fixture seen along the view normal (0, 0, 1): where each
// lies, which are face-on, the sub-plates reached through their plate, and a failure at each host
// call (one plate reported and left out, or the whole pass failed).
#include <array>
#include <string>
#include <vector>

#include "host/ship/plate_family.h"
#include "plntextr/ship_structure.h"
#include "ship_fixture.h"

namespace {

// One entry of the locations list. Its records word is itself a list handle, holding
// LocationRecord items, so releasing the outer list is not enough.
struct PlateLocation {
    host::be_i32 plate, records;
};
struct LocationRecord {
    host::be_f64 values[6];
};
struct Son {
    host::be_i32 son, plate;
};

// Directions relative to the view normal (0, 0, 1). Parallel counts as face-on either way round,
// so kAlong and kAgainst both qualify and kAcross does not.
constexpr std::array<double, 3> kAlong{0, 0, 1}, kAcross{1, 0, 0}, kAgainst{0, 0, -1};

// The parts are laid out so that each way of finding a location or a direction is met by at least
// one of them, and the tests name the parts expected in each result.
class PlateDrawing : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // This plate has a location and faces the view, but its entry below carries 0 where the
        // others take the default; its absence from the results shows that such an entry is passed
        // over.
        r_ = make("F2BPLATE");
        host::ship::set_location(1, s_.p, {1, 2, 3, 4, 5, 6}, kAlong);
        host::ship::set_location(1, s_.q, {7, 8, 9, 10, 11, 12}, kAcross);
        host::ship::set_location(1, s_.m, {0, 0, 0, 0, 0, 1}, kAgainst);
        host::ship::set_location(1, r_, {0, 0, 0, 0, 0, 1}, kAlong);
        // The nine values are an origin, an x axis and a y axis. The collar is located only
        // through this support, while the longitudinal below gets a direction and nothing to
        // locate it by.
        host::ship::set_part_support(1, s_.c, {10, 20, 30, 1, 0, 0, 0, 1, 0}, kAlong, true);
        host::ship::set_part_direction(1, s_.l, kAlong);
        // The web has no location.
        objects_ = list_of(std::vector<plntextr::ObjectRecord>{
            object_entry(s_.s1), object_entry(s_.s2), object_entry(s_.q), object_entry(s_.w), object_entry(s_.c),
            object_entry(s_.l), object_entry(s_.m), object_entry(s_.t), object_entry(s_.u), object_entry(r_, 0)});
    }
    // What one pass returned, copied out of the host lists into plain values. The ier of -1 shows
    // up if the pass never sets it.
    struct Pass {
        int failed = 0, ier = -1;
        std::vector<int> located;
        std::vector<std::vector<double>> records;
        std::vector<int> faceon;
        std::vector<std::pair<int, int>> submap;
        bool lists = false;
        std::string printed;
    };
    // Runs one pass over objects_ and hands every list it returns to own(). The object list itself
    // is reused by later passes of the same test.
    Pass classify() {
        Pass r;
        const double normal[3] = {0, 0, 1}, tolerance = 1e-6;
        int locations = -1, faceon = -1, submap = -1;
        // Only the pass is captured, so the printed text can be compared whole.
        testing::internal::CaptureStdout();
        r.failed = rtbrpla(&n_, &objects_, normal, &tolerance, &locations, &faceon, &submap, &r.ier);
        r.printed = testing::internal::GetCapturedStdout();
        // A handle of 0 means no list was made. The submap is left out of this check.
        r.lists = locations != 0 && faceon != 0;
        for (const auto& p : read_list<PlateLocation>(locations)) {
            r.located.push_back(p.plate);
            const auto recs = read_list<LocationRecord>(p.records);
            std::vector<double> v;
            // Anything but exactly one record leaves an empty vector, which keeps records in step
            // with located and makes the comparison of values fail.
            if (recs.size() == 1)
                for (const auto& d : recs[0].values) v.push_back(d);
            r.records.push_back(v);
            own(p.records);
        }
        r.faceon = read_words(faceon);
        for (const auto& s : read_list<Son>(submap)) r.submap.emplace_back(s.son, s.plate);
        for (int h : {locations, faceon, submap}) own(h);
        return r;
    }
    // Counts the elements of one type in model 1 by walking from 0 until the walk returns 0.
    // Comparing counts before and after a pass shows whether temporary geometry was left behind.
    static int elements(int type) {
        const host::model::Model& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, type); e != 0; e = host::model::next_element(m, e, type)) ++n;
        return n;
    }
    int r_ = 0;
    int objects_ = 0;
};

TEST_F(PlateDrawing, EachExtractedPlateIsLocatedAndTestedAgainstTheViewNormal) {
    const int planes = elements(host::model::kind::kPlane), points = elements(host::model::kind::kPoint);
    const Pass r = classify();
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.printed, "");
    // The plate of the sub-plates once, the web without location skipped, the longitudinal with
    // a direction and no support element unlocated.
    EXPECT_EQ(r.located, (std::vector<int>{s_.p, s_.q, s_.c, s_.m}));
    ASSERT_EQ(r.records.size(), 4u);
    EXPECT_EQ(r.records[0], (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // The first six values of the support's plane record: origin x, axes x, origin y, axes y.
    EXPECT_EQ(r.records[2], (std::vector<double>{10, 1, 0, 20, 0, 1})) << "the support's first six values";
    // The sub-plates follow their plate, and the longitudinal is face-on by its direction although
    // it has no location. The plate at right angles to the view is located but missing here.
    EXPECT_EQ(r.faceon, (std::vector<int>{s_.p, s_.s1, s_.s2, s_.c, s_.l, s_.m}));
    EXPECT_EQ(r.submap, (std::vector<std::pair<int, int>>{{s_.s1, s_.p}, {s_.s2, s_.p}}));
    EXPECT_EQ(elements(host::model::kind::kPlane), planes) << "the support is erased";
    EXPECT_EQ(elements(host::model::kind::kPoint), points) << "and the second element with it";
}

TEST_F(PlateDrawing, AnEmptyObjectListGivesEmptyLists) {
    objects_ = list_of(std::vector<plntextr::ObjectRecord>{});
    const Pass r = classify();
    EXPECT_EQ(r.failed, 0);
    // Empty input still has to give real lists, not zero handles.
    EXPECT_TRUE(r.lists);
    EXPECT_TRUE(r.located.empty() && r.faceon.empty() && r.submap.empty());
}

// Each case makes one host call fail with 77 and expects the pass to succeed all the same, short
// of whatever depended on that call.
TEST_F(PlateDrawing, APlateThatFailsIsReportedAndLeftOut) {
    struct Case {
        const char* what;
        const char* inject;
        std::vector<int> located;
        std::vector<int> faceon;
    };
    const std::vector<int> all{s_.p, s_.q, s_.c, s_.m};
    // The failure strikes the first call of the named routine only. With GUVOVV that is the
    // parallel test of the first plate, so the plate and both its sub-plates leave the face-on
    // list while all locations stay. With GJ0ERX it is plate q that loses its location, and the
    // face-on list is unchanged because q was never in it.
    const Case cases[] = {
        {"the sub-plate's plate: the next sub-plate brings it", "J70RFED", all,
         {s_.p, s_.s1, s_.s2, s_.c, s_.l, s_.m}},
        {"the plate's type", "GJ7RTYP", all, {s_.p, s_.s1, s_.s2, s_.c, s_.l, s_.m}},
        {"the plate's sons", "J70RSON", all, {s_.p, s_.s1, s_.s2, s_.c, s_.l, s_.m}},
        {"a plate's class", "GJ0ERX", {s_.p, s_.c, s_.m}, {s_.p, s_.s1, s_.s2, s_.c, s_.l, s_.m}},
        {"the collar's support", "GJ7RSUP1", {s_.p, s_.q, s_.m}, {s_.p, s_.s1, s_.s2, s_.l, s_.m}},
        {"the support's values", "GIRMAT", {s_.p, s_.q, s_.m}, {s_.p, s_.s1, s_.s2, s_.l, s_.m}},
        {"the parallel test", "GUVOVV", all, {s_.c, s_.l, s_.m}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int planes = elements(host::model::kind::kPlane);
        host::journal::fail(c.inject, 77);
        const Pass r = classify();
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.located, c.located);
        EXPECT_EQ(r.faceon, c.faceon);
        // This holds in the GIRMAT case too, so the support's plane must be erased even when
        // reading its values fails.
        EXPECT_EQ(elements(host::model::kind::kPlane), planes);
        const std::string dashes = " <rtbrpla> " + std::string(65, '-') + "\n";
        // The whole output is compared, so exactly one report may appear per failure. The injected
        // 77 shows up in this text and not in ier, which stays 0.
        EXPECT_EQ(r.printed, dashes + " <rtbrpla> ***** WARNING ***** \n" +
                                 " <rtbrpla> non-fatal error during PNX pre-process in JQR update\n" +
                                 " <rtbrpla> error   : 77\n" + " <rtbrpla> on part : " + std::string(72, ' ') +
                                 "\n <rtbrpla> ikode   : 6\n" + " <rtbrpla> end of error description\n" + dashes);
        guerjo();
    }
}

TEST_F(PlateDrawing, AFatalFailureFailsThePassAndFreesItsLists) {
    struct Case {
        const char* what;
        const char* inject;
        int code;
    };
    // A part without a location is skipped quietly, as the web is, but any other error from
    // J70ALOC ends the pass. These failures are returned through ier and print no warning.
    const Case cases[] = {
        {"a list is not made", "GUSINI", 77},
        {"the object list is unreadable", "GUSREA", 77},
        {"the class test", "GJ0PTO", 77},
        {"a location error other than none", "J70ALOC", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The failure is set just before the pass because read_list() and list_of() go through the
        // same list routines and could otherwise use it up.
        host::journal::fail(c.inject, c.code);
        const Pass r = classify();
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.ier, c.code);
        EXPECT_TRUE(r.located.empty());
        EXPECT_TRUE(r.faceon.empty());
        EXPECT_EQ(r.printed, "");
        guerjo();
    }
}

}  // namespace
