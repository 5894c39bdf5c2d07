// A member's present definition read into record groups: the member, its plane, its section, its
// attachment and end groups in record order; the trace line of its free edge; nothing changed or
// left behind when a host call fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "ship_fixture.h"

namespace member_reader_test {

using hulparts_test::ReadGroup;
namespace objects = host::objects;
using Fields = std::vector<std::pair<int, std::string>>;

// Reads a member with sh2xrup into six parallel lists and compares the record groups they hold:
// key, numbered fields and attached elements. Each test builds a stiffener on the fixture's deck,
// alters it where needed, counts the live elements and then reads. A mode and a key choose the
// groups, with key 0 for all of them. Elements handed over in the lists belong to the caller, so
// the tests check how many elements remain as well as what was read.
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                      const int*, const int*, int*, int*, int*, int*)>
    sh2xrup{"HULPARTS", "SH2XRUP"};

class MemberReader : public hulparts_test::ShipFixture {
protected:
    // Passes the six list handles in their fixed order. The result output must be 0 even in a
    // failing call, so it is checked here; the return value is left to the test. The two outputs
    // w1 and w2 are not looked at.
    int read(int member, int mode, int key, Lists& l, int* ier) {
        int result = -1, w1 = 0, w2 = 0;
        const int r = sh2xrup(&kModel, &member, &mode, &key, &l.h[0], &l.h[1], &l.h[2], &l.h[3], &l.h[4], &l.h[5],
                              &result, &w1, &w2, ier);
        EXPECT_EQ(result, 0);
        return r;
    }
};

TEST_F(MemberReader, TheStiffenerIsReadIntoItsGroupsInRecordOrder) {
    const Stiffener s = stiffener(deck());
    // Counted once the stiffener exists, so the increase by one at the end is the trace segment
    // alone.
    const int before = live_elements();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(s.member, 300, 0, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    // One group each for the member (34), its plane (40) and its section (21), then four of key 1:
    // the first end, the attachment, the second end and the free edge, told apart by field 230
    // with the values 1 to 4.
    EXPECT_EQ(l.keys(), (std::vector<int>{34, 40, 21, 1, 1, 1, 1}));
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 7u);
    // The direction runs against the plane's frame: the orientation is -1.
    EXPECT_EQ(g[0].fields, (Fields{{1, "L-1"}, {171, ""}, {245, "2"}, {32, "-1"}}));
    EXPECT_EQ(g[1].fields, (Fields{{11, "LONG 3"}, {235, "F2CXLOCR"}, {228, "0.000000"}}));
    EXPECT_EQ(g[2].fields, (Fields{{31, "HP 200x10"}, {234, "IDX-7"}, {231, "STD"}, {32, "0"}}));
    EXPECT_EQ(g[3].fields, (Fields{{12, "FR10"}, {235, "F2BPLATE"}, {229, ""}, {228, "0.000000"}, {230, "1"},
                                   {159, "DEFAULT"}, {134, ""}}));
    EXPECT_EQ(g[4].fields, (Fields{{12, "DECK-1"}, {235, "F2BPLATE"}, {229, ""}, {228, "0.000000"}, {179, "0.500000"},
                                   {230, "2"}, {159, "DEFAULT"}, {132, ""}}));
    EXPECT_EQ(g[5].value(12), "FR12");
    EXPECT_EQ(g[5].value(230), "3");
    EXPECT_EQ(g[5].count(135), 1);
    // The free edge lies a section height (scaled by the offset factor) away.
    EXPECT_EQ(g[6].fields, (Fields{{12, "DECK-1"}, {235, ""}, {229, ""}, {228, "100.000000"}, {230, "4"},
                                   {159, "DEFAULT"}, {133, ""}}));
    // The trace segment between the end points is the free edge group's; the rest is erased.
    ASSERT_EQ(g[6].elements.size(), 1u);
    EXPECT_TRUE(g[4].elements.empty());
    EXPECT_EQ(live_elements(), before + 1);
    // Reading must not leave a change waiting in the object store.
    EXPECT_EQ(objects::pending_changes(), 0u);
}

// The free edge group still gets one element when the trace gives none. It must be of type 2, and
// it is the only element the call leaves.
TEST_F(MemberReader, WithoutATraceSegmentTheFreeEdgeTakesTheContoursFourthLine) {
    const Stiffener s = stiffener(deck());
    // A representation without a contour member gives no trace line.
    host::model::set16(host::model::record(*host::model::slot(kModel), s.graphic)[0], 0, 17);
    const int before = live_elements();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(s.member, 0, 0, l, &ier), 0);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 7u);
    ASSERT_EQ(g[6].elements.size(), 1u);
    int type = 0, form = 0;
    ASSERT_EQ(girtps(&kModel, &g[6].elements[0], &type, &form, &ier), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(live_elements(), before + 1);
}

// Modes -5 and 300 both read all seven groups. A key keeps only the groups of that key, and 13
// gives empty lists because this member is not twisted. Mode 1 reads nothing and sets ier to
// 20002, although the return value is still 0.
TEST_F(MemberReader, ModesAndKeysChooseTheGroups) {
    const Stiffener s = stiffener(deck());
    const struct {
        int mode, key;
        std::vector<int> keys;
        int error;
    } cases[] = {
        {-5, 0, {34, 40, 21, 1, 1, 1, 1}, 0}, {300, 21, {21}, 0}, {0, 34, {34}, 0},
        {0, 13, {}, 0},                        {1, 0, {}, 20002},
    };
    for (const auto& c : cases) {
        Lists l;
        int ier = -1;
        EXPECT_EQ(read(s.member, c.mode, c.key, l, &ier), 0);
        EXPECT_EQ(ier, c.error) << c.mode << " " << c.key;
        EXPECT_EQ(l.keys(), c.keys) << c.mode << " " << c.key;
        guerjo();
    }
}

TEST_F(MemberReader, ATwistedMemberHasItsSweepReferenceAndWeldingLines) {
    const Deck d = deck();
    const Stiffener s = stiffener(d);
    host::ship::set_twisted(kModel, s.member);
    const int weld = object("F2CXLRST");
    objects::link({kModel, weld}, "HAS", "LOG_LINK", {kModel, s.member});
    // The context of the welding connection names the member and then FR10; the added group of key
    // 13 must give FR10 and its class.
    host::ship::set_reference_context(kModel, weld, {{s.member, "", 0}, {d.fr10, "", 0}});
    objects::checkpoint();
    const int before = live_elements();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(s.member, 300, 0, l, &ier), 0);
    EXPECT_EQ(l.keys(), (std::vector<int>{34, 40, 21, 1, 1, 1, 1, 13}));
    const std::vector<ReadGroup> g = l.groups();
    EXPECT_EQ(g[0].value(260), "Welded Edge");
    EXPECT_EQ(g[7].fields, (Fields{{71, "FR10"}, {235, "F2BPLATE"}}));
    // No segment and no trace geometry for a twisted member.
    EXPECT_TRUE(g[6].elements.empty());
    // A straight stiffener leaves one element more, the segment of its free edge; here the count
    // must not change.
    EXPECT_EQ(live_elements(), before);
}

// Read with key 1, a stiffener normally gives four groups. Here two remain, whether the
// attachment's context names just the member or also a plate whose type has the code 23.
TEST_F(MemberReader, AnAttachmentOfTheMemberAloneOrToAPlateOfKind23GivesNoGroup) {
    const Deck d = deck();
    const Stiffener s = stiffener(d);
    for (bool alone : {true, false}) {
        if (alone) {
            host::ship::set_reference_context(kModel, s.attached, {{s.member, "", 0}});
        } else {
            host::ship::set_reference_context(kModel, s.attached, {{s.member, "", 0}, {d.plate, "", 0}});
            host::ship::set_part_type(kModel, d.plate, "J7BRACK");
            host::ship::set_type_code("J7BRACK", 23);
        }
        Lists l;
        int ier = -1;
        ASSERT_EQ(read(s.member, 300, 1, l, &ier), 0);
        EXPECT_EQ(l.keys(), (std::vector<int>{1, 1})) << alone;
        // All six lists must have the same length: a group dropped from only some of them would
        // shift every later one.
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(l.count(i), 2) << alone;
    }
}

TEST_F(MemberReader, AFailingHostCallLeavesNothingBehind) {
    const Stiffener s = stiffener(deck());
    const int before = live_elements();
    // One set of lists serves all rounds and is therefore cleared at the end of each.
    Lists l;
    each_call_failing([&](const std::string& routine, int nth) {
        int ier = 0;
        const int r = read(s.member, 300, 0, l, &ier);
        call_made();
        const int left = live_elements() - before;
        // Only the class tests, the link question, the plane angle and the end offsets are asked
        // quietly: any other failure fails the read.
        const bool quiet = routine == "IBIPVO" || routine == "GJ2XRC" || routine == "GIAREA" || routine == "GJ0RJO" ||
                           routine == "SH2RCNXA";
        // The quiet routines may go either way: a read that returns 0 must then be complete, with
        // ier 0 and its one segment, and a read that fails must meet the same conditions as any
        // other failure.
        if (routine.empty() || (quiet && r == 0)) {
            EXPECT_EQ(r, 0) << routine << " " << nth;
            EXPECT_EQ(ier, 0) << routine << " " << nth;
            EXPECT_EQ(left, 1) << routine << " " << nth;
        } else {
            EXPECT_EQ(r, 1) << routine << " " << nth;
            EXPECT_NE(ier, 0) << routine << " " << nth;
            // Only a segment handed to the caller's lists may stay, and what the host failed to erase.
            EXPECT_LE(left, routine == "GIERAS" ? 2 : 1) << routine << " " << nth;
        }
        l.clear();
        // What the lists held goes with them.
        EXPECT_EQ(objects::pending_changes(), 0u) << routine;
        int scratch = 0;
        // Erases whatever lies above the starting count, so that the next round starts from the
        // same number of elements. Numbers without a record are skipped, as those elements are
        // already gone.
        for (int e = before + 1; e <= host::model::slot(kModel)->elements(); ++e)
            if (host::model::record(*host::model::slot(kModel), e)) gieras(&kModel, &e, &scratch);
    });
}

}  // namespace member_reader_test

namespace member_reader_test {

// The hole has no definition of its own here: the member that contains it is read, as the name L-1
// and the plane LONG 3 show. For an object of another class the plane group is not left out but
// comes with empty names and a zero offset.
TEST_F(MemberReader, AHoleIsReadThroughItsMemberAndAnotherClassHasNoPlane) {
    const Stiffener s = stiffener(deck());
    const int hole = object("F2BAHOLE", "HOLE-7"), other = object("F2CURSEA", "SEA-1");
    objects::link({kModel, s.member}, "HAS", "CONTAINS", {kModel, hole});
    objects::checkpoint();
    {
        Lists l;
        int ier = -1;
        ASSERT_EQ(read(hole, 300, 0, l, &ier), 0);
        const std::vector<ReadGroup> g = l.groups();
        ASSERT_EQ(g.size(), 7u);
        EXPECT_EQ(g[0].value(1), "L-1");
        EXPECT_EQ(g[1].value(11), "LONG 3");
    }
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(other, 300, 40, l, &ier), 0);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].fields, (Fields{{11, ""}, {235, ""}, {228, "0.000000"}}));
}

// With the factor 0.5 the free edge lay at 100 for a section height of 200. Once the factor's
// group is removed, the full 200 is used, and field 179 is missing from the attachment group
// instead of being zero.
TEST_F(MemberReader, WithoutAnOffsetFactorTheFreeEdgeLiesAtTheSectionHeight) {
    const Stiffener s = stiffener(deck());
    objects::remove_group({kModel, s.attached}, "F2LOPOOF", 1);
    objects::checkpoint();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(s.member, 300, 1, l, &ier), 0);
    const std::vector<ReadGroup> g = l.groups();
    // Key 1 leaves out the member, plane and section groups, so the attachment is now at index 1
    // and the free edge at index 3.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[1].count(179), 0);
    EXPECT_EQ(g[3].value(228), "200.000000");
    // The elements in the groups are the caller's, so the test erases them itself.
    for (const ReadGroup& r : g)
        for (int e : r.elements) gieras(&kModel, &e, &ier);
}

}  // namespace member_reader_test
