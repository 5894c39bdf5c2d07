// The rings of double-line bends in 2D: at each tangent point the lines and arcs of the ring are
// erased, shortened or kept, as the double-line tangent setting says.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/drafting/records.h"
#include "host/model/generated_graphics.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
namespace hm = host::model;
using P3 = std::array<double, 3>;

// Hands hand-made lines and arcs to rtbnd2d as the pieces of a double-line bend and checks which
// of them survive. The bend's place comes from its three nodes, which a test positions before it
// calls clean. That helper nests the pieces in a member and the member in an object record, then
// calls the routine, which rewrites the piece list held in aux1_. Tests judge the outcome in two
// ways: kept reads the list, and alive asks whether the element still exists in the model.
class BendRings : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        bend_ = make("SEGMNTBE");
        const int catalogue = make("CATALOG");
        extract::set_segment_pipe(n_, bend_, p_.pipe);
        ASSERT_EQ(host::objects::link({n_, p_.pipe}, "PIPE", "PIPE", {n_, catalogue}), 0);
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {2});  // r = 1
        extract::set_segment_nodes(n_, bend_, 1, 2, 3);
        declare("");
        torus_ = generated("C_TOR_C");
    }
    void TearDown() override {
        host::decl::reset();
        PlantFixture::TearDown();
    }
    void declare(const char* tangent) {
        host::decl::reset();
        std::string text = "[VLKAEC]\n";
        if (*tangent) text += std::string("VLKAEC.SETUP.JQR.BEND_TANGENT_DL LOGICAL ") + tangent + "\n";
        ASSERT_TRUE(host::decl::load_text(text + "[VLKJQR]\n"));
    }
    int generated(const char* kind) {
        int ier = 0, points = 0, size = 4, elem = 0;
        // The point list stays empty: the torus only fills the member's element and drawn list,
        // and the tests place the bend through its nodes.
        gusini(&size, &points, &ier);
        EXPECT_EQ(gj0dcg(&n_, host::Fixed<8>(kind).data(), &points, &elem, &ier, 8), 0);
        gusend(&points, &ier);
        return elem;
    }
    int line(std::array<double, 2> a, std::array<double, 2> b) {
        int e = 0, ier = 0;
        const int one = 1;
        EXPECT_EQ(gcdln(&n_, a.data(), &one, b.data(), &one, &e, &ier), 0);
        return e;
    }
    // An elliptic arc of semi-axes 1 and 0.5 about a centre, angles in radians.
    int arc(std::array<double, 2> c, double from, double to) {
        int e = 0;
        // The angles go in as degrees. The same rounded pi is used when the test converts them
        // back, so the rounding cancels out in the comparison.
        const double k = 180 / 3.141592654;
        EXPECT_EQ(hm::make_draw_ellipse(*hm::slot(n_), c.data(), 1, 0.5, 0, from * k, to * k, &e), 0);
        return e;
    }
    // Cleans the bend's own pieces; gives ier and leaves the pieces kept.
    int clean(const std::vector<int>& pieces, const char* rep = "DOUBLE3D", P3 direction = {0, 0, 1}) {
        std::vector<plntextr::PieceRecord> entries;
        for (int p : pieces) entries.push_back({p, 0, 0});
        aux1_ = list_of(entries);
        plntextr::MemberRecord m{};
        m.elem = torus_;
        m.drawn = list_of(std::vector<host::be_i32>{torus_});
        m.aux1 = aux1_;
        plntextr::ObjectRecord o{};
        o.obj = bend_;
        o.xflag = 1;
        host::copy_out("SEGMNTBE", o.objtype, 8);
        host::copy_out(rep, o.rep, 8);
        o.members = list_of(std::vector<plntextr::MemberRecord>{m});
        const int objstk = list_of(std::vector<plntextr::ObjectRecord>{o}), spare = 0;
        const double tolerance = 0.01;
        // The pieces and records are in place by now, so a roll-back inside rtbnd2d leaves them
        // for kept and alive to read.
        host::objects::checkpoint();
        int ier = -1;
        rtbnd2d(&n_, &objstk, direction.data(), &spare, &tolerance, &ier);
        return ier;
    }
    std::vector<int> kept() {
        std::vector<int> out;
        for (const auto& r : read_list<plntextr::PieceRecord>(aux1_)) out.push_back(r.piece);
        return out;
    }
    bool alive(int e) { return hm::record(*hm::slot(n_), e) != nullptr; }
    std::vector<double> values(int e) {
        int words = 0, ier = 0;
        // The size is asked first because it differs by element kind; the buffer must hold as many
        // words as girmat is told to read.
        girsiz(&n_, &e, &words, &ier);
        std::vector<hm::Word> w(static_cast<std::size_t>(words));
        girmat(&n_, &e, &words, w.data(), &ier);
        std::vector<double> v;
        for (const auto& x : w) v.push_back(hm::get_real(x));
        return v;
    }
    int bend_ = 0, torus_ = 0, aux1_ = 0;
};

TEST_F(BendRings, ASquareOnEndLosesItsCrossLineAndKeepsItsArcs) {
    // Both legs lie in the plane of the view.
    extract::set_node_position(n_, 1, {0, 0, 0});
    extract::set_node_position(n_, 2, {10, 0, 0});
    extract::set_node_position(n_, 3, {10, 10, 0});
    // With r = 1 the ring seen from the side is a line from -1 to 1, which cross matches exactly.
    // The line from -3 to 3 lies at the same place but is longer than the diameter, so it is not
    // part of the ring. The arc stays because this end is not seen obliquely.
    const int cross = line({0, -1}, {0, 1}), long_cross = line({0, -3}, {0, 3}), a = arc({0, 0}, 0.5, 2.0);
    ASSERT_EQ(clean({cross, long_cross, a}), 0);
    EXPECT_EQ(kept(), (std::vector<int>{long_cross, a}));
    EXPECT_FALSE(alive(cross));
}

TEST_F(BendRings, RingArcsOfAnObliqueEndByTheirAngles) {
    // The first leg rises towards the viewer; its tangent point is drawn at the origin.
    extract::set_node_position(n_, 1, {0, 0, -10});
    extract::set_node_position(n_, 2, {10, 0, 0});
    extract::set_node_position(n_, 3, {10, 10, 0});
    struct Case {
        const char* tangent;
        double from, to;
        bool stays;
        double start;  // the arc's start after the call, radians
    };
    const double q1 = 0.7853981635;
    // The arc from 0.5 to 2.0 begins before the edge at q1 and ends after it, so without a setting
    // it loses 0.5 to q1, and with .FALSE. it goes entirely. The arc from 2.5 to 3.8 lies within a
    // window and is erased under both settings, while 2.0 to 4.5 reaches past that window on both
    // sides.
    const Case cases[] = {
        {"", 0.5, 2.0, true, q1},  // shortened to start at a quarter turn's half, end unchanged
        {".FALSE.", 0.5, 2.0, false, 0},
        {"", 2.5, 3.8, false, 0},
        {".FALSE.", 2.5, 3.8, false, 0},
        {"", 2.0, 4.5, true, 2.0},  // spans the window: whole
    };
    for (const Case& c : cases) {
        declare(c.tangent);
        const int a = arc({0, 0}, c.from, c.to);
        ASSERT_EQ(clean({a}), 0) << c.tangent << c.from;
        EXPECT_EQ(kept().size(), c.stays ? 1u : 0u) << c.tangent << " " << c.from;
        EXPECT_EQ(alive(a), c.stays) << c.tangent << " " << c.from;
        if (c.stays) {
            const auto v = values(a);
            ASSERT_EQ(v.size(), 7u);
            // Of the seven values, the last two are the start and end angles in degrees.
            EXPECT_NEAR(v[5] * 3.141592654 / 180, c.start, 1e-9) << c.from;
            EXPECT_NEAR(v[6] * 3.141592654 / 180, c.to, 1e-9) << c.from;
        }
    }
}

TEST_F(BendRings, OnlyExtractedDoubleLineBendsAreCleaned) {
    extract::set_node_position(n_, 1, {0, 0, 0});
    extract::set_node_position(n_, 2, {10, 0, 0});
    extract::set_node_position(n_, 3, {10, 10, 0});
    const int cross = line({0, -1}, {0, 1});
    host::journal::record(true);
    ASSERT_EQ(clean({cross}, "SINGLE3D"), 0);
    EXPECT_EQ(kept(), std::vector<int>{cross});
    // The representation is checked before the nodes are read, so such a bend costs no lookup and
    // its cross line stays.
    EXPECT_EQ(host::journal::count("GTBSSN"), 0);
}

TEST_F(BendRings, AMissingNodeIsReportedAndTheBendPassedOver) {
    extract::set_segment_nodes(n_, bend_, 1, 0, 3);
    const int cross = line({0, -1}, {0, 1});
    // With the error taken by the framework the call succeeds, yet the bend is left alone: the
    // cross line that would otherwise go is kept.
    ASSERT_EQ(clean({cross}), 0);
    EXPECT_EQ(kept(), std::vector<int>{cross});
    ASSERT_EQ(extract::reports().size(), 1u);
    EXPECT_EQ(extract::reports()[0].routine, "rtbnd2d");
    EXPECT_EQ(extract::reports()[0].code, 36401);
    // The same missing node now comes back as the return code, since the error stands.
    extract::set_error_stands(true);
    EXPECT_EQ(clean({cross}), 36401);
    extract::set_error_stands(false);
    // A host failure is reported with its code.
    extract::set_segment_nodes(n_, bend_, 1, 2, 3);
    // The positions are needed only from here on; the calls above stop at the node number 0 before
    // a position matters.
    extract::set_node_position(n_, 1, {0, 0, 0});
    extract::set_node_position(n_, 2, {10, 0, 0});
    extract::set_node_position(n_, 3, {10, 10, 0});
    extract::set_error_stands(true);
    host::journal::fail("GDO2PT", 5);
    EXPECT_EQ(clean({cross}), 36400);
    EXPECT_EQ(extract::reports().back().ints, std::vector<int>{5});
    // A failure in the middle of the work must not leave the list half cleaned.
    EXPECT_EQ(kept(), std::vector<int>{cross});
}

}  // namespace

namespace {

// The first neighbour found at an end settles the order: the second is not asked, so damaged
// node numbers of a neighbour that is not drawn do not stop the cleaning.
TEST_F(BendRings, TheFirstMatchingNeighbourSettlesTheOrder) {
    extract::set_node_position(n_, 1, {0, 0, 0});
    extract::set_node_position(n_, 2, {10, 0, 0});
    extract::set_node_position(n_, 3, {10, 10, 0});
    const int before = make("SEGMNTST"), after = make("SEGMNTST");
    extract::set_segment_nodes(n_, before, 21, 0, 22);
    // Node 21 differs in number from the bend's node 1 but has the same position, which is what
    // makes this neighbour match.
    extract::set_node_position(n_, 21, {0, 0, 0});
    extract::set_node_position(n_, 22, {-10, 0, 0});
    // Node numbers of 0 would raise an error if this neighbour were read. Errors stand during the
    // call, so a result of 0 shows that it was not.
    extract::set_segment_nodes(n_, after, 0, 0, 0);
    extract::set_bend_neighbours(n_, bend_, before, after);
    const int cross = line({0, -1}, {0, 1});
    extract::set_error_stands(true);
    EXPECT_EQ(clean({cross}), 0);
    extract::set_error_stands(false);
    EXPECT_TRUE(extract::reports().empty());
    EXPECT_TRUE(kept().empty());
    EXPECT_FALSE(alive(cross));
}

}  // namespace
