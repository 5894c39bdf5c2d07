// Groups of drawn elements at junctions: a double-line segment with the segment of a branch
// pipe, tee-like parts with themselves, and equipment with its nozzles and supporting members.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/model/generated_graphics.h"
#include "host/model/graphic_values.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;

// The tests call rtaupef for piping and rtaueef for equipment with a list of drawn elements and
// read back a list of groups, whose group1 and group2 are themselves handles of element lists. The
// objects under work are not passed as arguments: area_of writes them into the named work area,
// RTPIPCOM or RTEQTCOM, which has to be done before the call. groups() makes the call, turns the
// result into text and releases each list it was handed. The last test repeats the equipment call
// with a host failure at one place after another and compares the number of lists before and
// after.
struct Drawn {
    plntextr::ElementEntry element;
    host::be_i32 delem;
};
struct Groups {
    host::be_i32 group1, group2, code;
};

class JunctionGroups : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        host::objects::define_class("F8MEMBER");
        host::model::reset_graphic_values();
        extract::declare_pattern("PIPE", "RTPINSUL", 0);
    }
    void TearDown() override {
        // Reset here as well as in SetUp, so that a test neither inherits graphic values nor hands
        // them on.
        host::model::reset_graphic_values();
        PlantFixture::TearDown();
    }
    // Every element is a point at the origin, so the elements differ by number alone and no
    // expected group can rest on where they lie.
    int element() {
        const double p[3] = {0, 0, 0};
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&n_, p, &e, &ier), 0);
        return e;
    }
    static Drawn drawn(int obj, const char* type, int delem) {
        Drawn d{};
        d.element = entry(1, 0, "", obj, type);
        d.delem = delem;
        return d;
    }
    // The work area as the collection leaves it: one record per object, extracted.
    void area_of(const char* name, std::vector<std::pair<int, const char*>> objects, const char* rep = "DOUBLE3D") {
        std::vector<plntextr::ObjectRecord> records;
        for (auto [obj, type] : objects) {
            plntextr::ObjectRecord r{};
            r.obj = obj;
            r.xflag = 1;
            host::copy_out(type, r.objtype, 8);
            host::copy_out(rep, r.rep, 8);
            records.push_back(r);
        }
        {
            // The pattern list of an area written before goes with it.
            plntextr::WorkArea old{};
            const int len = 40, off = 0;
            int ier = 0;
            // The first time a name is used the read fails and there is nothing to release. On a
            // later use the pattern list has to go now, because the area that holds its handle is
            // deleted below.
            if (giarea(host::Fixed<8>(name).data(), &len, &off, &old, &ier, 8) == 0) {
                int h = old.patstk;
                release(&h);
            }
        }
        active_area(name);
        // The copy is taken before giadel removes the area. It is then written back under the same
        // name with the new object list in place.
        plntextr::WorkArea a = area(name);
        a.objstk = list_of(records);
        int ier = 0;
        const int len = 40;
        giadel(host::Fixed<8>(name).data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>(name).data(), &len, &a, &ier, 8), 0);
    }
    using Ef = int (*)(const int*, const int*, const int*, int*, int*, int*);
    // The pairs as "group1 | group2 : code", each group its elements by position in `names`.
    std::vector<std::string> groups(Ef cb, const std::vector<Drawn>& input, int ready = 1) {
        const int in = list_of(input);
        int out1 = -1, out2 = -1, ier = -1;
        host::objects::checkpoint();
        const int result = cb(&n_, &ready, &in, &out1, &out2, &ier);
        // The return value and the error code have to agree: both zero or both non-zero.
        EXPECT_EQ(result != 0, ier != 0);
        EXPECT_EQ(out1, 0);
        if (out2 == 0) return {"none"};
        std::vector<std::string> got;
        auto text = [&](int g) {
            std::string s;
            // Each number is followed by a blank, the last one too, so two elements 7 and 8 read
            // "7 8 " and the whole group "7 8 | 9 : 1".
            for (host::be_i32 e : read_list<host::be_i32>(g)) s += std::to_string(int(e)) + " ";
            return s;
        };
        for (const Groups& g : read_list<Groups>(out2)) {
            got.push_back(text(g.group1) + "| " + text(g.group2) + ": " + std::to_string(int(g.code)));
            int g1 = g.group1, g2 = g.group2;
            release(&g1);
            // A part grouped with itself may carry one handle in both fields; releasing it twice
            // would hit a list that is already gone.
            if (g2 != int(g.group1)) release(&g2);
        }
        release(&out2);
        return got;
    }
};

TEST_F(JunctionGroups, ADoubleLineSegmentMeetsTheSegmentOfItsBranch) {
    const int branch_pipe = make("PIPE"), branch_seg = make("SEGMNTPI"), point = 61, counterpart = 62;
    extract::set_segment_pipe(n_, branch_seg, branch_pipe);
    extract::set_segment_nodes(n_, branch_seg, 11, 0, 12);
    // This end of the branch segment lies exactly on the connection point at (5, 0, 0), which is
    // what picks the segment out of the branch pipe. The other end, at (5, 10, 0), is away from
    // it.
    extract::set_node_position(n_, 11, {5, 0, 0});
    extract::set_node_position(n_, 12, {5, 10, 0});
    extract::ConnectionPoint cp;
    cp.position = {5, 0, 0};
    extract::add_connection_point(n_, p_.seg1, "BRCNCTR", cp, point);
    extract::set_counterpart(n_, point, counterpart);
    // The counterpart also names the segment itself and its own pipe; the expected result holds a
    // group for the branch pipe alone.
    extract::set_connected_objects(n_, counterpart, {p_.seg1, p_.pipe, branch_pipe});
    // A centre line of the segment never joins a group.
    const int e1 = element(), e2 = element(), b1 = element();
    int centre = 0, ier = 0, points = 0;
    const int four = 4, on = 1;
    gusini(&four, &points, &ier);
    ASSERT_EQ(gj0dcg(&n_, host::Fixed<8>("L_LIN").data(), &points, &centre, &ier, 8), 0);
    gusend(&points, &ier);
    const host::Fixed<16> name("NHR_CENTERLI_PIP");
    ASSERT_EQ(gicgvs(&n_, &centre, name.data(), &on, &ier, name.size()), 0);
    // The centre line stands between e1 and e2, so the result also shows that leaving it out does
    // not cut off the elements after it.
    const std::vector<Drawn> input{drawn(p_.seg1, "SEGMNTPI", e1), drawn(p_.seg1, "SEGMNTPI", centre),
                                   drawn(p_.seg1, "SEGMNTPI", e2), drawn(branch_seg, "SEGMNTPI", b1)};
    const std::string want = std::to_string(e1) + " " + std::to_string(e2) + " | " + std::to_string(b1) + " : 1";
    area_of("RTPIPCOM", {{p_.seg1, "SEGMNTPI"}});
    EXPECT_EQ(groups(rtaupef, input), std::vector<std::string>{want});
    // Drawn single-line, the segment has no junction.
    area_of("RTPIPCOM", {{p_.seg1, "SEGMNTPI"}}, "SINGLE3D");
    EXPECT_EQ(groups(rtaupef, input), std::vector<std::string>{"none"});
    // No segment end at the point: the pipe itself, which draws nothing.
    extract::set_node_position(n_, 11, {6, 0, 0});
    // The area is written again because the step before left SINGLE3D in it, which alone would
    // give "none" and hide the effect of the moved node.
    area_of("RTPIPCOM", {{p_.seg1, "SEGMNTPI"}});
    EXPECT_EQ(groups(rtaupef, input), std::vector<std::string>{"none"});
}

// Three connection points make the valve tee-like: its two elements come back as both groups, with
// code 1. The flange has two points and gives nothing. Equipment is grouped with itself under code
// -1, then with its nozzle and its supporting member under code 1.
TEST_F(JunctionGroups, ATeeLikePartGroupsItselfAndEquipmentItsConnections) {
    for (int k = 0; k < 3; ++k) extract::add_connection_point(n_, p_.valve, "PTCNCTR", {}, 80 + k);
    for (int k = 0; k < 2; ++k) extract::add_connection_point(n_, p_.flange, "PTCNCTR", {}, 90 + k);
    const int v1 = element(), v2 = element(), f1 = element(), f2 = element();
    area_of("RTPIPCOM", {{p_.valve, "VALVE"}, {p_.flange, "FLANGE"}});
    const std::string vs = std::to_string(v1) + " " + std::to_string(v2) + " ";
    EXPECT_EQ(groups(rtaupef, {drawn(p_.valve, "VALVE", v1), drawn(p_.valve, "VALVE", v2),
                               drawn(p_.flange, "FLANGE", f1), drawn(p_.flange, "FLANGE", f2)}),
              std::vector<std::string>{vs + "| " + vs + ": 1"});

    const int nozzle_point = 70, counterpart = 71, member = make("F8MEMBER"), support = 72;
    extract::add_connection_point(n_, p_.equip, "NZCNCTR", {}, nozzle_point);
    extract::set_counterpart(n_, nozzle_point, counterpart);
    extract::set_connected_objects(n_, counterpart, {p_.equip, p_.nozzle});
    // The valve is attached at the support too, but no element of it is in the input, and no group
    // is expected for it.
    extract::set_equipment_support(n_, p_.equip, support, {member, p_.valve});
    const int q1 = element(), q2 = element(), n1 = element(), m1 = element();
    area_of("RTEQTCOM", {{p_.equip, "EQUIP"}}, "");
    const std::string qs = std::to_string(q1) + " " + std::to_string(q2) + " ";
    EXPECT_EQ(groups(rtaueef, {drawn(p_.equip, "EQUIP", q1), drawn(p_.equip, "EQUIP", q2),
                               drawn(p_.nozzle, "NOZZLE", n1), drawn(member, "F8MEMBER", m1)}),
              (std::vector<std::string>{qs + "| " + qs + ": -1", qs + "| " + std::to_string(n1) + " : 1",
                                        qs + "| " + std::to_string(m1) + " : 1"}));
}

TEST_F(JunctionGroups, AFailureIsReportedAndTheOthersGiveNothing) {
    for (int k = 0; k < 3; ++k) extract::add_connection_point(n_, p_.valve, "PTCNCTR", {}, 80 + k);
    area_of("RTPIPCOM", {{p_.valve, "VALVE"}});
    host::journal::fail("GTBSCR", 5);
    const int in = list_of(std::vector<Drawn>{drawn(p_.valve, "VALVE", element())}), ready = 1;
    int out1 = -1, out2 = -1, ier = 0;
    EXPECT_EQ(rtaupef(&n_, &ready, &in, &out1, &out2, &ier), 1);
    EXPECT_EQ(ier, 5);
    release(&out2);
    ASSERT_FALSE(extract::reports().empty());
    EXPECT_EQ(extract::reports().back().routine, "rtaupef");
    using Ef = int (*)(const int*, const int*, const int*, int*, int*, int*);
    for (Ef cb : {rtauref, rtauhef, rtaucef}) {
        // Both handles start at -1, so the zeros expected below must have been written by the
        // callback.
        out1 = out2 = -1;
        EXPECT_EQ(cb(&n_, &ready, &in, &out1, &out2, &ier), 0);
        EXPECT_EQ(out1, 0);
        EXPECT_EQ(out2, 0);
    }
}

}  // namespace

namespace {

// Whatever list call fails, the groups already handed out stay readable and nothing else is
// left behind.
TEST_F(JunctionGroups, AFailureLeavesTheHandedGroupsAliveAndNothingElse) {
    const int nozzle_point = 70, counterpart = 71;
    extract::add_connection_point(n_, p_.equip, "NZCNCTR", {}, nozzle_point);
    extract::set_counterpart(n_, nozzle_point, counterpart);
    extract::set_connected_objects(n_, counterpart, {p_.equip, p_.nozzle});
    const int q1 = element(), q2 = element(), n1 = element();
    area_of("RTEQTCOM", {{p_.equip, "EQUIP"}}, "");
    const int in = list_of(std::vector<Drawn>{drawn(p_.equip, "EQUIP", q1), drawn(p_.equip, "EQUIP", q2),
                                              drawn(p_.nozzle, "NOZZLE", n1)}),
              ready = 1;
    int failures = 0;
    for (const char* routine : {"GUSINI", "GUSPUS", "GUSREA", "GIRTPS"})
        for (int nth = 1; nth <= 14; ++nth) {
            SCOPED_TRACE(std::string(routine) + " " + std::to_string(nth));
            // Counted after the input list was made, so the difference shows only what the call
            // itself leaves.
            const auto before = host::host_storage_counts();
            host::journal::fail(routine, 5, nth);
            int out1 = -1, out2 = -1, ier = 0;
            const int result = rtaueef(&n_, &ready, &in, &out1, &out2, &ier);
            // A failure set for a call that was never reached would otherwise strike the list
            // calls of the checks below.
            host::journal::reset();
            guerjo();
            failures += result;
            for (const Groups& g : read_list<Groups>(out2)) {
                int g1 = g.group1, g2 = g.group2, width = 0, count = 0, own = 0;
                // A group that was handed out must still be a living, filled list, even when the
                // call failed later on.
                EXPECT_EQ(gusinf(&g1, &width, &count, &own), 0);
                EXPECT_GT(count, 0);
                release(&g1);
                if (g2 != int(g.group1)) release(&g2);
            }
            if (out2 != 0) release(&out2);
            // With the groups and the outer list released, any surplus is a list the call left
            // behind.
            EXPECT_EQ(host::host_storage_counts().lists, before.lists);
        }
    // With a high count the call may end before the failure is reached and return 0. At least one
    // run has to fail, or the sweep would prove nothing.
    EXPECT_GT(failures, 0);
}

}  // namespace
