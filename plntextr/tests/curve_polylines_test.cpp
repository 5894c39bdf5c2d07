// Polylines of curves and the plane cut test on curves of known shape.
#include <gtest/gtest.h>

#include "host/kernel/curve_ends.h"
#include "plntextr/tests/ship_drawing_fixture.h"

namespace {

// Elements of the model below, in the order made.
enum : int { kLine = 2, kArc1, kArc2, kTwoArcs, kLine2, kTwoLines, kPlaneIn, kPlaneOut, kCollinear1, kCollinear2,
             kCollinearPair, kPlaneNear, kPlaneEdge };

// Builds one small model for all tests here. The elements are addressed by the constants above,
// which count up from 2 in the order of the model text, so the text and the enum must be changed
// together.
class CurvePolylines : public ShipDrawingTest {
  protected:
    void SetUp() override {
        ShipDrawingTest::SetUp();
        // The composite elements also name their parts by number: the count comes first, then the
        // parts, so "i:2,0 i:10,0 i:11,0" joins elements 10 and 11. A line inserted in the middle
        // shifts these references as well as the enum.
        model(
            "tolerances 0.001 0.001 100000 0.5 0.01\n"
            "line 0 0 0 10 20 30\n"
            "circle 0 1 0 0 0 1 0 0 0 0 0 0 10 0 90\n"
            "circle 0 1 0 0 0 1 0 0 0 0 0 0 10 90 180\n"
            "element 24:1 i:2,0 i:3,0 i:4,0\n"
            "line 10 20 30 10 25 30\n"
            "element 24:1 i:2,0 i:2,0 i:6,0\n"
            "plane 5 100 100 1 0 0 0 1 0\n"
            "plane -1 -1 40 1 0 0 0 1 0\n"
            "line 0 0 0 1 1 0\n"
            "line 1 1 0 3 3 0\n"
            "element 24:1 i:2,0 i:10,0 i:11,0\n"
            "plane 0.2 -0.3 0.4 1 0 0 0 1 0\n"
            "plane 0.2 25 35 1 0 0 0 1 0\n");
        // Two spot checks of the numbering, at elements 5 and 13. A line slipped in between them
        // would put the collinear pair at 13, where a plane is expected.
        ASSERT_EQ(hm::header(hm::record(m(), kTwoArcs)).type, hm::kind::kCompositeCurve);
        ASSERT_EQ(hm::header(hm::record(m(), kPlaneNear)).type, hm::kind::kPlane);
    }
};

TEST_F(CurvePolylines, StraightCurvesGiveTheirEndsAndOthersPointsAlongThem) {
    struct Case {
        const char* what;
        int curve;
        // Chooses the routine: j70zpll if true, rtbzpll if false.
        bool j70;
        std::vector<P3> expected;  // empty: the points of the quarter arc of radius 10
    } cases[] = {
        {"a line", kLine, false, {{0, 0, 0}, {10, 20, 30}}},
        {"a composite curve", kTwoLines, false, {{0, 0, 0}, {10, 25, 30}}},
        {"an arc", kArc1, false, {}},
        {"an arc, the host finding no line", kArc1, true, {}},
        {"collinear pieces, the host finding their line", kCollinearPair, true, {{0, 0, 0}, {3, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The polyline is the one element a call may add. It is erased at the end of each round.
        const int before = live();
        int poly = 0, ier = -1;
        ASSERT_EQ((c.j70 ? j70zpll : rtbzpll)(&n_, &c.curve, &poly, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(live(), before + 1) << "only the polyline stays";
        const auto pts = polyline(poly);
        if (c.expected.empty()) {
            // A quarter turn is sampled every sixteenth of a turn: five points on the circle.
            ASSERT_EQ(pts.size(), 5u);
            for (std::size_t i = 0; i < pts.size(); ++i) {
                // The angle grows by 22.5 degrees a point, so i = 0 gives (10, 0, 0) and i = 4
                // gives (0, 10, 0), the two ends of the arc.
                const double a = M_PI / 8 * double(i);
                EXPECT_LT(dist(pts[i], {10 * std::cos(a), 10 * std::sin(a), 0}), 1e-9) << i;
            }
        } else {
            // For the two joined lines the answer is just (0, 0, 0) and (10, 25, 30); the corner
            // at (10, 20, 30) is not among the points.
            ASSERT_EQ(pts.size(), c.expected.size());
            for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_LT(dist(pts[i], c.expected[i]), 1e-12) << i;
        }
        gieras(&n_, &poly, &ier);
    }
}

TEST_F(CurvePolylines, NeighbouringSpansShareTheirPoint) {
    int poly = 0, ier = -1;
    const int curve = kTwoArcs, density = 2;
    ASSERT_EQ(rtcvpl(&n_, &curve, &density, &poly, &ier), 0);
    const auto pts = polyline(poly);
    // Two quarter arcs of five points each would make ten. The point at 90 degrees, index 4, ends
    // the first and starts the second, which leaves nine, the last at 180 degrees.
    ASSERT_EQ(pts.size(), 9u);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double a = M_PI / 8 * double(i);
        EXPECT_LT(dist(pts[i], {10 * std::cos(a), 10 * std::sin(a), 0}), 1e-9) << i;
    }
}

TEST_F(CurvePolylines, EachFailingHostCallIsReportedAndLeavesNoTemporary) {
    struct Case {
        const char* routine;
        int curve;
        bool j70;
    } cases[] = {
        {"GIRTPS", kLine, false},  {"GSOILL", kLine, false}, {"GIRMAT", kTwoLines, false},
        {"GCWSLO", kLine, false},  {"GSDICV", kArc1, false}, {"YSRLIM", kArc1, false},
        {"YPRNDI", kArc1, false},  {"GIALR8", kArc1, false}, {"YPRLIM", kArc1, false},
        {"YPREVF", kArc1, false},  {"GCWSLO", kArc1, false}, {"J70XCTL", kCollinearPair, true},
        {"GSOILL", kCollinearPair, true}, {"GCWSLO", kCollinearPair, true}, {"YPREVF", kArc2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + (c.j70 ? " in j70zpll" : " in rtbzpll"));
        guerjo();
        const int before = live();
        host::journal::fail(c.routine, 4711);
        int poly = 0, ier = 0;
        EXPECT_EQ((c.j70 ? j70zpll : rtbzpll)(&n_, &c.curve, &poly, &ier), 1);
        EXPECT_EQ(ier, 4711);
        EXPECT_EQ(poly, 0);
        // Whatever the call had made before the failure must be gone again, so the count returns
        // to its starting value.
        EXPECT_EQ(live(), before);
        EXPECT_TRUE(on_error_stack(c.j70 ? "J70ZPLL" : "RTBZPLL"));
        // Clears the journal so that the failure set for this case cannot reach into the next one.
        host::journal::reset();
    }
}

TEST_F(CurvePolylines, ThePlaneMeetsABoxThroughOneCoordinateOrNearItsLowerCorner) {
    // The line's box runs from (0, 0, 0) to (10, 20, 30); the margin is the sag tolerance 0.5.
    struct Case {
        const char* what;
        int plane;
        int code;
    } cases[] = {
        {"x strictly inside, y and z outside", kPlaneIn, 1},
        {"outside on every axis", kPlaneOut, 2},
        {"within the margin of the lower corner", kPlaneNear, 1},
        {"x inside but within the margin of a face, y and z outside", kPlaneEdge, 2},
    };
    // Code 1 means that the plane meets the box, 2 that it does not. Origin (5, 100, 100) passes
    // by x alone. (0.2, -0.3, 0.4) passes because each coordinate is within 0.5 of the corner (0,
    // 0, 0). (0.2, 25, 35) fails: x is inside, but less than 0.5 from the face at 0, and y and z
    // lie beyond 20 and 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int code = 0, ier = -1;
        const int elem = kLine;
        ASSERT_EQ(rtcutpl(&n_, &elem, &c.plane, &code, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(code, c.code);
    }
    int code = 0, ier = 0;
    const int plane = kPlaneIn;
    // The same line and plane gave code 1 without error above, so the failure seen here comes from
    // the routine named.
    for (const char* routine : {"GCWBOX", "GIRTOL", "GIRMAT"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 4711);
        const int elem = kLine;
        EXPECT_EQ(rtcutpl(&n_, &elem, &plane, &code, &ier), 1);
        EXPECT_EQ(ier, 4711);
    }
}

}  // namespace
