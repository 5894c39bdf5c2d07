// The joints between the extracted plates and webs of the ship fixture: a sub-plate joined where
// its plate is, each joint listed once, parts that give none, and a failure at each host call.
#include <algorithm>
#include <ctime>
#include <tuple>
#include <vector>

#include "host/ship/part_contacts.h"
#include "plntextr/ship_structure.h"
#include "ship_fixture.h"

namespace {

using Joints = std::vector<std::tuple<int, int, int>>;

struct JointLink {
    host::be_i32 part, partner, value;
};

class JointLinks : public ShipFixture {
  protected:
    struct Scan {
        int failed = 0, ier = -1;
        Joints joints;
        bool list = false;
    };
    Scan scan(const std::vector<plntextr::ObjectRecord>& entries, const char* inject = "") {
        const int objects = list_of(entries);
        if (*inject) host::journal::fail(inject, 77);
        Scan r;
        int joints = -1;
        r.failed = rtblink(&n_, &objects, &joints, &r.ier);
        r.list = joints != 0;
        for (const auto& j : read_list<JointLink>(joints)) r.joints.emplace_back(j.part, j.partner, j.value);
        own(joints);
        return r;
    }
};

TEST_F(JointLinks, EachJointBetweenExtractedPartsIsListedOnce) {
    const int face = make("F2BPLATE"), form = make("F2HUFORM");
    host::ship::set_joints(1, s_.p, 1, {{s_.q, 11}, {s_.w, 12}});
    host::ship::set_joints(1, s_.q, 1, {{s_.p, 21}});
    host::ship::set_joints(1, s_.q, 2, {{s_.w, 22}, {s_.c, 23}});
    host::ship::set_joints(1, s_.w, 2, {{s_.q, 31}, {s_.l, 32}});
    host::ship::set_joints(1, face, 1, {{s_.q, 41}});
    host::ship::set_joints(1, form, 1, {{s_.q, 51}});
    host::ship::set_part_type(1, face, "J7FACTY1");
    struct Case {
        const char* what;
        std::vector<plntextr::ObjectRecord> entries;
        Joints joints;
    };
    const Case cases[] = {
        {"an empty list", {}, {}},
        {"a sub-plate joined where its plate is", {object_entry(s_.s1), object_entry(s_.q)},
         {{s_.s1, s_.q, 11}}},
        {"a partner not extracted", {object_entry(s_.q), object_entry(s_.c, 0)}, {}},
        {"both sides of a joint, listed once",
         {object_entry(s_.q), object_entry(s_.w), object_entry(s_.l)},
         {{s_.q, s_.w, 22}, {s_.w, s_.l, 32}}},
        {"a partner listed twice counts by any entry with the flag",
         {object_entry(s_.q), object_entry(s_.c, 0), object_entry(s_.c)},
         {{s_.q, s_.c, 23}}},
        {"a face part gives none and the scan goes on",
         {object_entry(face), object_entry(s_.q), object_entry(s_.p)},
         {{s_.q, s_.p, 21}}},
        {"a hull form is no plate or web", {object_entry(form), object_entry(s_.q)}, {}},
        {"a collar gives none of its own", {object_entry(s_.c), object_entry(s_.q)}, {{s_.q, s_.c, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scan r = scan(c.entries);
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.ier, 0);
        EXPECT_TRUE(r.list);
        EXPECT_EQ(r.joints, c.joints);
    }
}

TEST_F(JointLinks, ALongChainOfPlatesIsScannedInLinearTime) {
    // Each plate joined to the next one and the one before: one joint each, the chain's length.
    // A scan comparing each joint with every entry and every joint listed grows with the square
    // of the length (tens of seconds at 100,000). The processor time of a chain four times as
    // long is compared with that of the short one: linear work gives about 4, the comparing 16.
    const auto chain = [&](int plates_in_chain) {
        std::vector<int> plates;
        for (int k = 0; k < plates_in_chain; ++k) plates.push_back(make("F2BPLATE"));
        std::vector<plntextr::ObjectRecord> entries;
        for (int k = 0; k < plates_in_chain; ++k) {
            if (k == 0) {
                host::ship::set_joints(1, plates[k], 1, {{plates[k + 1], k}});
            } else if (k + 1 == plates_in_chain) {
                host::ship::set_joints(1, plates[k], 1, {{plates[k - 1], k}});
            } else {
                host::ship::set_joints(1, plates[k], 1, {{plates[k - 1], k}, {plates[k + 1], k}});
            }
            entries.push_back(object_entry(plates[k]));
        }
        const std::clock_t start = std::clock();
        const Scan r = scan(entries);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        SCOPED_TRACE(plates_in_chain);
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.joints.size(), std::size_t(plates_in_chain - 1));
        if (!r.joints.empty()) {
            EXPECT_EQ(r.joints.back(),
                      std::make_tuple(plates[plates_in_chain - 2], plates[plates_in_chain - 1], plates_in_chain - 2));
        }
        return seconds;
    };
    chain(5000);  // warms the allocator and the caches
    const double small = chain(25000), large = chain(100000);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 25,000 plates, " << large << " s for 100,000";
}

TEST_F(JointLinks, AFailureAtEachHostCallFreesTheListAndFails) {
    host::ship::set_joints(1, s_.p, 1, {{s_.q, 11}});
    host::ship::set_joints(1, s_.q, 1, {{s_.p, 21}});
    for (const char* inject : {"GUSINI", "GUSREA", "GJ0ERX", "J70RFED", "GJ7RPTYP", "GJ7RPJNT"}) {
        SCOPED_TRACE(inject);
        const Scan r = scan({object_entry(s_.s1), object_entry(s_.q)}, inject);
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.ier, 77);
        EXPECT_FALSE(r.list);
        guerjo();
    }
}

}  // namespace
