// Faces and compound webs read into record groups: a plate face through the plate reader, a
// member face through the member reader, each with its production mode and edge fields; a
// compound web's plate and member with the compound's own group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "ship_fixture.h"

namespace face_readers_test {

using hulparts_test::ReadGroup;
namespace objects = host::objects;

using Reader = host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                               const int*, const int*, const int*, int*, int*)>;
const Reader sh2xruf{"HULPARTS", "SH2XRUF"};
const Reader sh2xruc{"HULPARTS", "SH2XRUC"};

class FaceReaders : public hulparts_test::ShipFixture {
protected:
    static int read(const Reader& reader, int part, int mode, int key, Lists& l, int* ier) {
        int result = -1;
        const int r = reader(&kModel, &part, &mode, &key, &l.h[0], &l.h[1], &l.h[2], &l.h[3], &l.h[4], &l.h[5],
                             &result, ier);
        EXPECT_EQ(result, 0);
        return r;
    }
    // Each limit group holds the field its order number names, and no other of them.
    static void edge_fields_follow_order(const std::vector<ReadGroup>& g) {
        for (const ReadGroup& r : g) {
            if (r.key != 1) continue;
            const int order = std::stoi(r.value(230));
            const int named[] = {134, 132, 135, 133};
            for (int i = 0; i < 4; ++i) EXPECT_EQ(r.count(named[i]), order == i + 1 ? 1 : 0) << order;
        }
    }
};

TEST_F(FaceReaders, APlateFaceIsThePlateWithItsProductionModeAndEdgeFields) {
    const Deck d = deck();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(sh2xruf, d.plate, 300, 0, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 9u);
    EXPECT_EQ(g[0].count(196), 2);
    EXPECT_EQ(g[0].value(196, 2), "FLAME BURNT");
    edge_fields_follow_order(g);
    EXPECT_EQ(g[8].count(133), 1);
}

TEST_F(FaceReaders, AMemberFaceIsTheMemberInRecordOrder) {
    const Stiffener s = stiffener(deck());
    for (bool element_lists : {true, false}) {
        Lists l({true, true, true, true, element_lists, true});
        int ier = -1;
        ASSERT_EQ(read(sh2xruf, s.member, 0, 0, l, &ier), 0);
        const std::vector<ReadGroup> g = l.groups();
        ASSERT_EQ(g.size(), 7u);
        EXPECT_EQ(g[0].value(196), "PROFILE");
        std::vector<std::string> orders;
        for (std::size_t i = 3; i < 7; ++i) orders.push_back(g[i].value(230));
        EXPECT_EQ(orders, (std::vector<std::string>{"1", "2", "3", "4"})) << element_lists;
        if (element_lists) {
            EXPECT_EQ(g[6].elements.size(), 1u);
        }
        // The trace segment no list takes is not left behind.
        int ier2 = 0;
        for (const ReadGroup& r : g)
            for (int e : r.elements) gieras(&kModel, &e, &ier2);
    }
}

TEST_F(FaceReaders, ACompoundWebIsItsPlateAndItsMemberWithTheCompoundsGroup) {
    const Deck d = deck();
    const Stiffener s = stiffener(d);
    const int compound = object("F2CMPWEB", "T-1");
    host::ship::set_compound_parts(kModel, compound, compound, d.plate, s.member);
    host::ship::set_keyword(kModel, s.design, "BF", 90.0);
    objects::checkpoint();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(sh2xruc, compound, 300, 0, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(l.keys(), (std::vector<int>{34, 40, 1, 1, 1, 1, 1, 1, 1, 34, 40, 21, 1, 1, 1, 1, 52}));
    const std::vector<ReadGroup> g = l.groups();
    EXPECT_EQ(g[0].value(171), "HP 200x10");
    EXPECT_EQ(g[9].value(196), "PROFILE");
    EXPECT_EQ(g[16].fields, (std::vector<std::pair<int, std::string>>{{196, "PROFILE"},
                                                                       {31, "HP 200x10"},
                                                                       {234, "IDX-7"},
                                                                       {231, "STD"},
                                                                       {94, "0.000000"},
                                                                       {95, "90.000000"},
                                                                       {185, "0.000000"},
                                                                       {186, "0.000000"},
                                                                       {185, "0.000000"},
                                                                       {186, "0.000000"}}));
    // An element of a compound web that is itself a plate gives the plate's groups only.
    Lists plate_only;
    ASSERT_EQ(read(sh2xruc, d.plate, 300, 0, plate_only, &ier), 0);
    EXPECT_EQ(plate_only.keys().size(), 9u);
}

TEST_F(FaceReaders, AWrongModeFailsWhenTheErrorStands) {
    const Deck d = deck();
    for (const Reader* reader : {&sh2xruf, &sh2xruc}) {
        Lists l;
        int ier = -1;
        EXPECT_EQ(read(*reader, d.plate, 1, 0, l, &ier), 1);
        EXPECT_EQ(ier, 20002);
        EXPECT_TRUE(l.keys().empty());
        guerjo();
    }
}

TEST_F(FaceReaders, AFailingHostCallLeavesNothingBehind) {
    const Deck d = deck();
    const Stiffener s = stiffener(d);
    const int compound = object("F2CMPWEB", "T-1");
    host::ship::set_compound_parts(kModel, compound, compound, d.plate, s.member);
    objects::checkpoint();
    const int before = live_elements();
    Lists l;
    each_call_failing([&](const std::string& routine, int nth) {
        int ier = 0;
        const int r = read(sh2xruc, compound, 300, 0, l, &ier);
        call_made();
        // Only the class tests, the link question, the plane angle and the end offsets are asked quietly.
        const bool quiet = routine == "IBIPVO" || routine == "GJ2XRC" || routine == "GIAREA" || routine == "GJ0RJO" ||
                           routine == "SH2RCNXA";
        if (routine.empty() || (quiet && r == 0)) {
            EXPECT_EQ(r, 0) << routine << " " << nth;
            EXPECT_EQ(ier, 0) << routine << " " << nth;
        } else {
            EXPECT_EQ(r, 1) << routine << " " << nth;
            EXPECT_NE(ier, 0) << routine << " " << nth;
        }
        EXPECT_LE(live_elements() - before, routine == "GIERAS" ? 2 : 1) << routine << " " << nth;
        l.clear();
        EXPECT_EQ(objects::pending_changes(), 0u) << routine;
        int scratch = 0;
        for (int e = before + 1; e <= host::model::slot(kModel)->elements(); ++e)
            if (host::model::record(*host::model::slot(kModel), e)) gieras(&kModel, &e, &scratch);
    });
}

}  // namespace face_readers_test
