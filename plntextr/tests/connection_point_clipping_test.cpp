// Connection-point clipping of compact piping objects against a view's cut and keep solids,
// made as real boxes and half-spaces and classified by the host.
#include <array>
#include <string>
#include <vector>

#include "host/extract/clipping_solids.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

using P3 = std::array<double, 3>;

// rtcpclp reads an object's points, has the host classify them against the solids, and reports
// whether the object is shown. Its second result is the drawn list of the members, which is
// emptied for a hidden object, so the fixture keeps hold of that list.
class PipingConnectionClipping : public PlantFixture {
  protected:
    // A member list of one member whose drawn list holds one element.
    int members_with_drawing() {
        // The number is kept because the member record is the only other place that holds it, and
        // the tests look at the list after the call.
        drawn_ = list_of<host::be_i32>({host::be_i32(501)});
        plntextr::MemberRecord m{};
        m.elem = 500;
        m.drawn = drawn_;
        return list_of<plntextr::MemberRecord>({m});
    }
    // Gives 1 while the drawn element is still listed and 0 once the list was emptied.
    int drawn_count() const {
        int size = 0, count = 0, ier = 0;
        gusinf(&drawn_, &size, &count, &ier);
        return count;
    }
    int drawn_ = 0;
};

TEST_F(PipingConnectionClipping, PointsAgainstTheCutAndKeepSolids) {
    // The values index the solids array below, so both must keep the same order. The cut box and
    // the keep box are the same solid in two roles.
    enum Solid { kNone, kCutBox, kCutHalf, kKeepBox };
    struct Case {
        const char* what;
        const char* type;
        std::vector<P3> points;  // nodes of a segment or connection points of a part or nozzle
        Solid cut, keep;
        int shown;
        int tested;  // points read
    };
    // The first point lies in the box from 0 to 5 and in the half-space x <= 10; the second, at x
    // = 20, lies outside both.
    const P3 in{1, 1, 1}, out{20, 1, 1};
    // An object is hidden by the cut when all its points lie in it, and one point outside is
    // enough to show it: nodes in, in, out take three reads and are shown. With only a keep solid,
    // one point inside is enough. A point in both solids counts as cut. Without any connection
    // point the object is hidden as long as a solid is given.
    const Case cases[] = {
        {"no solid: shown, nothing read", "SEGMNTBE", {in, out}, kNone, kNone, 1, 0},
        {"segment: one node cut, the next not", "SEGMNTBE", {in, out}, kCutBox, kNone, 1, 2},
        {"segment of two nodes", "SEGMNTMI", {in, in}, kCutBox, kNone, 0, 2},
        {"segment of three nodes, the last shown", "SEGMNTMI", {in, in, out}, kCutBox, kNone, 1, 3},
        {"nozzle all inside the cut", "NOZZLE", {in, in}, kCutBox, kNone, 0, 2},
        {"half-space cut keeps the other side", "VALVE", {in, out}, kCutHalf, kNone, 1, 2},
        {"keep only, one point inside", "FLANGE", {out, in}, kNone, kKeepBox, 1, 2},
        {"keep only, all outside", "FLANGE", {out, out}, kNone, kKeepBox, 0, 2},
        {"cut beats keep", "NOZZLE", {in}, kCutBox, kKeepBox, 0, 1},
        {"a part without connection points", "VALVE", {}, kCutBox, kNone, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row on a fresh model. The framework has already run SetUp and will run
        // TearDown at the end, so the order here keeps the two paired.
        TearDown();
        SetUp();
        int ier = 0;
        const int object = make(c.type);
        const bool segment = std::string(c.type).rfind("SEGMNT", 0) == 0;
        if (segment) {
            // A node left at 0 means that the segment has no such node, so a row of two points is
            // read twice.
            int nodes[3] = {0, 0, 0};
            for (std::size_t i = 0; i < c.points.size(); ++i) {
                nodes[i] = 900 + int(i);
                host::extract::set_node_position(1, nodes[i], c.points[i]);
            }
            host::extract::set_segment_nodes(1, object, nodes[0], nodes[1], nodes[2]);
        } else {
            for (const P3& p : c.points) host::extract::add_connection_point(1, object, "R6FLUCTR", {"END", p, {}, {}});
            // This point lies outside and must not be tested. If it were, the nozzle with two
            // points inside would be shown and the count would be 3.
            host::extract::add_connection_point(1, object, "R6WELDCT", {"OTHER", out, {}, {}});
        }
        const int box = host::extract::make_box_solid(1, {0, 0, 0}, {5, 5, 5}, &ier);
        const int half = host::extract::make_half_space(1, {10, 0, 0}, {1, 0, 0}, &ier);  // x <= 10
        const int solids[] = {0, box, half, box};
        const int cut = solids[c.cut], keep = solids[c.keep];
        const int members = members_with_drawing();
        // Recording starts after the setup calls, so an empty journal means that rtcpclp itself
        // called nothing.
        host::journal::record(true);
        int shown = -1;
        const host::Fixed<8> type(c.type);
        EXPECT_EQ(rtcpclp(&n_, &object, type.data(), &members, &cut, &keep, &shown, &ier, 8), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(drawn_count(), c.shown ? 1 : 0);
        // Segments read their points as nodes and the other types as connection points, through
        // different host calls.
        EXPECT_EQ(host::journal::count(segment ? "GTBRND" : "GTBRCR"), c.tested);
        if (c.cut == kNone && c.keep == kNone) {
            EXPECT_TRUE(host::journal::calls().empty());
        }
        // Every temporary point is gone: the model holds the two solids only.
        const auto& m = *host::model::slot(1);
        // The search starts at 0 and answers 0 when there is no element of the kind.
        EXPECT_EQ(host::model::next_element(m, 0, host::model::kind::kPoint), 0);
    }
}

TEST_F(PipingConnectionClipping, AFailedClassificationEndsWithItsCodeAndLeavesNoPoint) {
    int ier = 0;
    const int nozzle = make("NOZZLE");
    host::extract::add_connection_point(1, nozzle, "R6FLUCTR", {"END", {1, 1, 1}, {}, {}});
    const int box = host::extract::make_box_solid(1, {0, 0, 0}, {5, 5, 5}, &ier), none = 0;
    const int members = members_with_drawing();
    // The failure hits the classification, after the temporary point was made, so the routine has
    // to delete that point on its error path too.
    host::journal::fail("GSOIOS", 3999);
    int shown = -1;
    const host::Fixed<8> type("NOZZLE");
    EXPECT_EQ(rtcpclp(&n_, &nozzle, type.data(), &members, &box, &none, &shown, &ier, 8), 1);
    EXPECT_EQ(ier, 3999);
    // An object that could not be classified is not treated as hidden, and its drawing stays
    // listed.
    EXPECT_EQ(drawn_count(), 1);
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, host::model::kind::kPoint), 0);
    // A solid that is no solid is refused.
    EXPECT_EQ(rtcpclp(&n_, &nozzle, type.data(), &members, &members, &none, &shown, &ier, 8), 1);
    guerjo();
}

}  // namespace
