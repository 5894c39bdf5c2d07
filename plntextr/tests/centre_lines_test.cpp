// Centre lines of plant objects: which geometry each type reads, which pairs of points give a
// line, how the ends move, and how failures are reported.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/extract/centre_lines.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
using Line = extract::CentreLine;

// Checks the lines rtobjcl gathers for different object types, and the moving of their ends by
// rtextca. A test declares how its type behaves, gives the object geometry of the kind that type
// reads (drawn elements, nodes or connection points) and calls lines_of, which passes the object
// on with a single member. The resulting lines pile up in extract::centre_lines over successive
// calls until reset_centre_lines. Patterns, projection and geometry must therefore be set before
// lines_of, and a test that repeats a case clears the lines first.
class ObjectCentreLines : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        for (const char* c : {"R2DUCT", "J7PILLA0", "R6FLUCTR", "R6DATUM", "CRTRDATA"}) host::objects::define_class(c);
        // Starting point for the listed types: mode 1 lets them give centre lines and extension 0
        // leaves the ends where they are. Tests override one or both.
        for (const char* t : {"SEGMNTST", "SEGMNTBE", "FLANGE", "NOZZLE", "EQUIP", "R2DUCT", "J7PILLA0"}) {
            extract::declare_pattern(t, "O6CTLMOD", 1);
            extract::declare_pattern(t, "O6CTLEXT", 0);
        }
        extract::reset_centre_lines();
        double curve = 0, infinity = 0, sag = 0, distance = 0;
        int ier = 0;
        // Of the values girtol gives, tol_ alone is kept; a later test uses it as the length of a
        // line too short to be moved.
        ASSERT_EQ(girtol(&n_, &curve, &tol_, &infinity, &sag, &distance, &ier), 0);
    }
    void TearDown() override {
        extract::reset_centre_lines();
        PlantFixture::TearDown();
    }

    // rtobjcl on an object of a type with one member whose drawn list holds the elements.
    int lines_of(int obj, const char* type, std::vector<int> drawn = {}) {
        plntextr::MemberRecord m{};
        // A recognisable number and not a real element; a test checks that it is carried into the
        // line's elem.
        m.elem = 4321;
        m.drawn = drawn.empty() ? 0 : list_of(drawn_words(drawn));
        const int members = list_of(std::vector<plntextr::MemberRecord>{m});
        const host::Fixed<8> t(type);
        int patstk = 0, ier = -1;
        rtobjcl(&n_, &obj, t.data(), &patstk, &members, &ier, t.size());
        // The pattern list comes back from rtobjcl through patstk, and the caller has to let it
        // go, after a failure too.
        release(&patstk);
        return ier;
    }
    static std::vector<host::be_i32> drawn_words(const std::vector<int>& v) {
        return std::vector<host::be_i32>(v.begin(), v.end());
    }
    int point(double x, double y, double z) {
        const double p[3] = {x, y, z};
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&n_, p, &e, &ier), 0);
        return e;
    }
    int generated(const char* kind, std::vector<int> points) {
        const int list = list_of(drawn_words(points));
        const host::Fixed<8> k(kind);
        int e = 0, ier = 0;
        EXPECT_EQ(gj0dcg(&n_, k.data(), &list, &e, &ier, k.size()), 0);
        // The generated element does not need its points any more. Erasing them here lets the
        // tests take live elements found later for leftovers of the routine.
        for (int p : points) EXPECT_EQ(gieras(&n_, &p, &ier), 0);
        return e;
    }
    bool alive(int elem) {
        int type = 0, form = 0, ier = 0;
        // girtps fails for a handle that no longer exists. It is an ordinary host routine, so an
        // injected GIRTPS failure would make a live element look erased.
        return girtps(&n_, &elem, &type, &form, &ier) == 0;
    }
    // A connection point of an object that is itself an object of the point's type.
    int connector(int owner, const char* kind, const char* type, std::array<double, 3> pos,
                  std::array<double, 3> dir = {}, int number = 0) {
        const int cp = make(type);
        extract::ConnectionPoint p;
        p.name = type;
        p.position = pos;
        p.direction = dir;
        p.number = number;
        extract::add_connection_point(n_, owner, kind, p, cp);
        return cp;
    }
    // A flow point of a part: its connector data under its type's relation, with its size index
    // and alignment.
    void flow_point(int part, int number, std::array<double, 3> pos, int spec, int align) {
        const int cp = connector(part, "CONNECTR", "R6FLUCTR", pos, {}, number);
        const int data = make("CRTRDATA");
        ASSERT_EQ(host::objects::link({n_, cp}, "R6FLUCTR", "R6FLUCTR", {n_, data}), 0);
        // The index counts from 1 into the catalogue's diameters: with {0.1, 0.2, 0.4}, index 2
        // means 0.2. CRTALIGN holds the number of the partner point.
        extract::set_column_integers(n_, data, "CRTRDATA", "CRTSPEC", {spec});
        extract::set_column_integers(n_, data, "CRTRDATA", "CRTALIGN", {align});
    }
    void datum_point(int part, int number, std::array<double, 3> pos) {
        const int cp = connector(part, "CONNECTR", "R6DATUM", pos, {}, number);
        const int data = make("CRTRDATA");
        // A datum point's data gets neither a size index nor a partner number, so a line to it has
        // to take both from the flow point.
        ASSERT_EQ(host::objects::link({n_, cp}, "R6DATUM", "R6DATUM", {n_, data}), 0);
    }
    // The segment's pipe and the catalogue that gives its outside diameters.
    void pipe_sizes(int seg, std::vector<double> diameters) {
        extract::set_segment_pipe(n_, seg, p_.pipe);
        const int catalogue = make("CATALOG");
        ASSERT_EQ(host::objects::link({n_, p_.pipe}, "PIPE", "PIPE", {n_, catalogue}), 0);
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", std::move(diameters));
    }
    // A flange whose catalogue gives the outside diameters.
    int flange(std::vector<double> diameters) {
        const int part = make("FLANGE");
        const int catalogue = make("CATALOG");
        EXPECT_EQ(host::objects::link({n_, part}, "FLANGE", "FLANGE", {n_, catalogue}), 0);
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", std::move(diameters));
        return part;
    }
    static void expect_line(const Line& l, std::array<double, 2> a, std::array<double, 2> b, double tol = 1e-12) {
        EXPECT_NEAR(l.p1[0], a[0], tol);
        EXPECT_NEAR(l.p1[1], a[1], tol);
        EXPECT_NEAR(l.p2[0], b[0], tol);
        EXPECT_NEAR(l.p2[1], b[1], tol);
    }
    double tol_ = 0;
};

TEST_F(ObjectCentreLines, ATypeWithoutCentreLinesReadsNoGeometry) {
    const int seg = make("SEGMNTBE");
    extract::set_segment_nodes(n_, seg, 1, 2, 0);
    // Modes 0 and 2 both mean no centre line of this kind, and the bend's nodes must not even be
    // read.
    for (auto mode : {0, 2}) {
        extract::declare_pattern("SEGMNTBE", "O6CTLMOD", mode);
        host::journal::record(true);
        EXPECT_EQ(lines_of(seg, "SEGMNTBE"), 0);
        EXPECT_EQ(host::journal::count("GTBSSN"), 0);
        host::journal::reset();
    }
    EXPECT_EQ(lines_of(p_.seg1, "SEGMNTXX"), 0);  // no setting at all: rolled back, no line
    EXPECT_TRUE(extract::centre_lines().empty());
    EXPECT_TRUE(extract::reports().empty());
}

TEST_F(ObjectCentreLines, AStraightSegmentGivesALinePerGeneratedCylinderOrLine) {
    // The rows give paper x = x + 100 and paper y = z. The cylinder axis from {0, 0, 0} to {10, 5,
    // 0} thus runs from (100, 0) to (110, 0), its y of 5 lost along the view.
    extract::set_view_projection({1, 0, 0, 100}, {0, 0, 1, 0});  // the view looks along y
    const int seg = make("SEGMNTST");
    // Of the two diameters the second and larger one, 0.3, decides how far the ends move.
    pipe_sizes(seg, {0.2, 0.3});
    const int cyl = generated("C_CYL   ", {point(0, 0, 0), point(10, 5, 0), point(0, 9, 9)});
    const int lin = generated("L_LIN   ", {point(10, 0, 0), point(10, 0, 20)});
    const int sphere = generated("C_SPH   ", {point(1, 1, 1), point(2, 2, 2)});
    const int plain = point(3, 3, 3);
    extract::declare_pattern("SEGMNTST", "O6CTLEXT", 3);
    extract::declare_pattern("SEGMNTST", "RTCTLEXD", 2.0);
    // The sphere and the plain point come first and give nothing; the two lines follow the order
    // of the drawn list.
    ASSERT_EQ(lines_of(seg, "SEGMNTST", {sphere, plain, cyl, lin}), 0);
    const auto& lines = extract::centre_lines();
    ASSERT_EQ(lines.size(), 2u);
    // Ends pushed outwards by 2.0 times the size 0.3 along the line.
    expect_line(lines[0], {99.4, 0}, {110.6, 0});
    expect_line(lines[1], {110, -0.6}, {110, 20.6});
    EXPECT_EQ(lines[0].cls, 1);
    EXPECT_EQ(lines[0].elem, 4321);
    EXPECT_EQ(lines[0].obj, seg);
    EXPECT_EQ(lines[0].objtype, "SEGMNTST");
    // The points read from the generated elements are gone again: only the elements stay.
    int last = 0;
    // The scan begins just after the last element the test made itself, so a live handle found
    // there was left behind by the routine.
    for (int e = plain + 1; e < plain + 20; ++e)
        if (alive(e)) last = e;
    EXPECT_EQ(last, 0);
    EXPECT_TRUE(alive(cyl) && alive(lin) && alive(plain));
}

TEST_F(ObjectCentreLines, AFailedSegmentLeavesNoPointsItRead) {
    extract::set_view_projection({1, 0, 0, 100}, {0, 0, 1, 0});
    const int seg = make("SEGMNTST");
    pipe_sizes(seg, {0.3});
    const int cyl = generated("C_CYL   ", {point(0, 0, 0), point(10, 5, 0), point(0, 9, 9)});
    const int plain = point(3, 3, 3);
    extract::declare_pattern("SEGMNTST", "O6CTLEXT", 3);
    struct Case {
        const char* routine;
        int nth;
    };
    // Failures after the points were read: before one is erased, between them, on the line.
    for (const Case& c : {Case{"GIRTPS", 5}, Case{"GIRMAT", 2}, Case{"IAPZDLF", 1}}) {
        host::objects::checkpoint();
        host::journal::fail(c.routine, 5000, c.nth);
        // Reports add up over the cases, so the check is for growth and not for a fixed number.
        const std::size_t reported = extract::reports().size();
        lines_of(seg, "SEGMNTST", {cyl});
        EXPECT_GT(extract::reports().size(), reported) << c.routine;
        // Must come before the scan, because alive calls girtps and an injection still pending
        // there would hide a leftover.
        host::journal::reset();
        for (int e = plain + 1; e < plain + 40; ++e) EXPECT_FALSE(alive(e)) << c.routine << " left " << e;
    }
}

TEST_F(ObjectCentreLines, ABendGivesOneLineOrTwoMeetingAtItsMiddleNode) {
    const int seg = make("SEGMNTBE");
    pipe_sizes(seg, {0.3});
    extract::set_node_position(n_, 1, {0, 0, 0});
    extract::set_node_position(n_, 2, {5, 0, 0});
    extract::set_node_position(n_, 3, {5, 5, 0});
    struct Case {
        int node3;
        std::size_t lines;
    };
    // A third node of 0 means the bend has just its first leg. With node 3 present the second line
    // runs from node 3 back to node 2, so both lines end at the middle node.
    for (const Case c : {Case{0, 1}, Case{3, 2}}) {
        extract::reset_centre_lines();
        extract::set_segment_nodes(n_, seg, 1, 2, c.node3);
        ASSERT_EQ(lines_of(seg, "SEGMNTBE"), 0);
        const auto& lines = extract::centre_lines();
        ASSERT_EQ(lines.size(), c.lines);
        expect_line(lines[0], {0, 0}, {5, 0});
        if (c.lines == 2) expect_line(lines[1], {5, 5}, {5, 0});
    }
}

TEST_F(ObjectCentreLines, APipingPartJoinsItsAlignedFlowPointsOnce) {
    extract::declare_pattern("FLANGE", "O6CTLEXT", 3);
    extract::declare_pattern("FLANGE", "RTCTLEXD", 1.0);
    const int part = flange({0.1, 0.2, 0.4});
    flow_point(part, 1, {0, 0, 0}, 2, 2);    // size 0.2
    flow_point(part, 2, {10, 0, 0}, 3, 1);   // size 0.4
    flow_point(part, 3, {0, 5, 0}, 1, 4);    // aligned with the datum point: both ends 0.1
    datum_point(part, 4, {0, 9, 0});
    flow_point(part, 5, {7, 7, 0}, 1, 6);    // slot 6 is empty
    datum_point(part, 7, {1, 1, 0});         // alone
    ASSERT_EQ(lines_of(part, "FLANGE"), 0);
    const auto& lines = extract::centre_lines();
    ASSERT_EQ(lines.size(), 2u);
    // Points 1 and 2 name each other and still give a single line. With factor 1.0 each end moves
    // out by its own size: 0 - 0.2 = -0.2 and 10 + 0.4 = 10.4.
    expect_line(lines[0], {-0.2, 0}, {10.4, 0});
    // The datum end borrows the flow point's size of 0.1, so 5 becomes 4.9 and 9 becomes 9.1.
    expect_line(lines[1], {0, 4.9}, {0, 9.1});
}

TEST_F(ObjectCentreLines, APipingPartLooksAtItsFirstEightConnectionPointsOnly) {
    const int part = flange({0.1});
    // Datum points alone give no line. The flow point added after them names number 2, a datum
    // point, and would give one if it were reached.
    for (int k = 1; k <= 8; ++k) datum_point(part, k, {double(k), 0, 0});
    flow_point(part, 1, {0, 0, 0}, 1, 2);  // the ninth point: not looked at
    ASSERT_EQ(lines_of(part, "FLANGE"), 0);
    EXPECT_TRUE(extract::centre_lines().empty());
}

TEST_F(ObjectCentreLines, EquipmentDatumPointsGiveALineWhenTheyFaceEachOther) {
    const int equip = make("EQUIP");
    connector(equip, "R6CLNDTM", "R6DATUM", {0, 0, 0}, {1, 0, 0});
    connector(equip, "R6CLNDTM", "R6DATUM", {8, 0, 0}, {-1, 0, 0});  // faces the first
    connector(equip, "R6CLNDTM", "R6DATUM", {8, 4, 0}, {1, 0, 0});   // off the axis
    connector(equip, "R6CLNDTM", "R6DATUM", {12, 4, 0}, {1, 0, 0});  // same way as the third
    // The first two points lie on one axis and their directions run towards each other. The last
    // two share the axis y = 4 but both point along +x, so they do not face each other and give
    // nothing.
    ASSERT_EQ(lines_of(equip, "EQUIP"), 0);
    const auto& lines = extract::centre_lines();
    ASSERT_EQ(lines.size(), 1u);
    expect_line(lines[0], {0, 0}, {8, 0});
    EXPECT_EQ(lines[0].cls, 2);
}

TEST_F(ObjectCentreLines, NozzlesDuctsAndPillarsJoinTheirTwoPoints) {
    const int nozzle = make("NOZZLE"), duct = make("R2DUCT"), pillar = make("J7PILLA0");
    connector(nozzle, "CONNECTR", "R6FLUCTR", {0, 0, 0});
    connector(nozzle, "CONNECTR", "R6FLUCTR", {0, 3, 0});
    connector(duct, "R2DTCTR", "R6FLUCTR", {1, 0, 0});
    connector(duct, "R2DTCTR", "R6FLUCTR", {4, 0, 0});
    // The first six numbers are the two ends of the axis, {2, 2, 0} and {2, 2, 9}.
    extract::set_pillar_axis(n_, pillar, {2, 2, 0, 2, 2, 9, 7});
    extract::declare_pattern("NOZZLE", "O6CTLEXT", 3);  // size factor 0: nothing moves
    extract::declare_pattern("NOZZLE", "RTCTLEXD", 5.0);
    ASSERT_EQ(lines_of(nozzle, "NOZZLE"), 0);
    ASSERT_EQ(lines_of(duct, "R2DUCT"), 0);
    ASSERT_EQ(lines_of(pillar, "J7PILLA0"), 0);
    const auto& lines = extract::centre_lines();
    ASSERT_EQ(lines.size(), 3u);
    expect_line(lines[0], {0, 0}, {0, 3});
    expect_line(lines[1], {1, 0}, {4, 0});
    // Seen along z the upright pillar shrinks to a point, and the line of zero length is still
    // recorded.
    expect_line(lines[2], {2, 2}, {2, 2});
    // The class follows the object's type: 1 for the nozzle, 4 for the duct and 6 for the pillar,
    // whatever geometry gave the line.
    EXPECT_EQ(lines[0].cls, 1);
    EXPECT_EQ(lines[1].cls, 4);
    EXPECT_EQ(lines[2].cls, 6);
}

TEST_F(ObjectCentreLines, FailuresAreReportedWithTheirCodes) {
    const int nozzle = make("NOZZLE");
    connector(nozzle, "CONNECTR", "R6FLUCTR", {0, 0, 0});
    extract::set_error_stands(true);
    EXPECT_EQ(lines_of(nozzle, "NOZZLE"), 31501);  // one connection point only
    connector(nozzle, "CONNECTR", "R6FLUCTR", {0, 3, 0});
    host::journal::fail("IAPZDLF", 5000);
    // A host failure becomes the routine's own code 31500, and the host's 5000 moves into the
    // report's ints; the missing point above had no host code to pass on.
    EXPECT_EQ(lines_of(nozzle, "NOZZLE"), 31500);
    const auto& r = extract::reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].routine, "rtobjcl");
    EXPECT_EQ(r[0].code, 31501);
    EXPECT_TRUE(r[0].ints.empty());
    EXPECT_EQ(r[1].code, 31500);
    EXPECT_EQ(r[1].ints, std::vector<int>{5000});
    // An error dealt with by the framework lets the caller go on.
    extract::set_error_stands(false);
    host::journal::fail("O6PUCTL", 5000);
    EXPECT_EQ(lines_of(nozzle, "NOZZLE"), 0);
    // Covers the two failed calls before as well: none of the three left a line behind.
    EXPECT_TRUE(extract::centre_lines().empty());
}

TEST_F(ObjectCentreLines, TheEndsMoveAsTheTypeSays) {
    extract::set_centre_line_exit([](const std::string& type, double* p1, double* p2) {
        // The exit sees the bare name, without the fill of the eight-character field.
        EXPECT_EQ(type, "VALVE");
        p1[0] -= 1;
        p2[1] += 2;
    });
    struct Case {
        int mode;
        std::array<double, 2> q1, q2, p1, p2;
    };
    const double e = 0.5, f1 = 2, f2 = 4;
    // Mode 2 leaves the moving to the exit. In mode 3 the line is 5 long with direction (0.6,
    // 0.8): the first end moves out by -0.5 * 2 = -1, that is 1 inwards to (0.6, 0.8), and the
    // second by -0.5 * 4 = -2, to (1.8, 2.4). A line as short as tol_ stays put, as does a line in
    // mode 1 despite its extension.
    for (const Case& c : {Case{2, {0, 0}, {3, 4}, {-1, 0}, {3, 6}},
                         Case{3, {0, 0}, {3, 4}, {0.6, 0.8}, {1.8, 2.4}},  // a negative extension pulls them in
                         Case{3, {1, 1}, {1, 1 + tol_}, {1, 1}, {1, 1 + tol_}},  // too short
                         Case{1, {0, 0}, {3, 4}, {0, 0}, {3, 4}}}) {
        extract::declare_pattern("VALVE", "O6CTLEXT", c.mode);
        extract::declare_pattern("VALVE", "RTCTLEXD", -e);
        double p1[2] = {c.q1[0], c.q1[1]}, p2[2] = {c.q2[0], c.q2[1]};
        int ier = -1;
        const host::Fixed<8> t("VALVE");
        ASSERT_EQ(rtextca(&n_, t.data(), &f1, &f2, p1, p2, &ier, t.size()), 0) << c.mode;
        EXPECT_EQ(ier, 0);
        EXPECT_NEAR(p1[0], c.p1[0], 1e-12) << c.mode;
        EXPECT_NEAR(p1[1], c.p1[1], 1e-12) << c.mode;
        EXPECT_NEAR(p2[0], c.p2[0], 1e-12) << c.mode;
        EXPECT_NEAR(p2[1], c.p2[1], 1e-12) << c.mode;
    }
    host::journal::fail("O6EXTCA", 5000);
    // The loop above ended with mode 1, which does not call the exit; mode 2 brings the call back
    // so the injected failure is met.
    extract::declare_pattern("VALVE", "O6CTLEXT", 2);
    double p1[2] = {0, 0}, p2[2] = {1, 1};
    int ier = 0;
    const host::Fixed<8> t("VALVE");
    EXPECT_NE(rtextca(&n_, t.data(), &f1, &f2, p1, p2, &ier, t.size()), 0);
    // Here the host's code comes back as it is, where rtobjcl gives a code of its own.
    EXPECT_EQ(ier, 5000);
    ASSERT_FALSE(extract::reports().empty());
    EXPECT_EQ(extract::reports().back().routine, "rtextca");
}

}  // namespace
