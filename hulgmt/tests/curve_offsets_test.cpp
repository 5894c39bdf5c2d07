// Offsets of curves on plane supports: a line moved towards the chosen side, a circle offset in
// its plane and checked for its side, the side vector of a point, and the kinds refused.
#include <cmath>
#include <string>

#include "host/kernel/curve_forms.h"
#include "hulgmt/tests/hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Checks sh2ofcv, which offsets a curve on a support, and sh2lncv, which tells a straight single
// curve from a planar one and can make its line. Each offset test builds a plane, a curve and
// perhaps a point, goes through offset(), and evaluates the result with the kernel's curve form.
// Geometry counts show that trial offsets and half-made results are erased, both on success and on
// failure.
class CurveOffsetsTest : public HulgmtTest {
  protected:
    // Side and distance are passed by reference because the routine takes pointers to them. With a
    // point in mode 1 the side vector is written back, so a caller must not count on its old value
    // afterwards.
    int offset(int curve, int support, int pt, V3& side, double& distance, int mode, int& result, int& ier) {
        const int option = 0;
        return sh2ofcv(&m_, &curve, &support, &pt, side.data(), &option, &distance, &mode, &result, &ier);
    }
    // Segments are counted from 1, and s runs from 0 at a segment's start to 1 at its end. The
    // curve must have a form, as the pointer is used at once.
    host::kernel::Vec at(int curve, int index, double s) { return host::kernel::curve_form(model(), curve)->point(index, s); }
};

TEST_F(CurveOffsetsTest, LineOnAPlaneMovesTowardsTheSideVector) {
    struct Case {
        V3 side;
        double y;
    };
    // The side vector just picks a side: its length and its part along the line have no effect, so
    // {0.3, 5, 0} gives y = 2, the same as {0, 1, 0}.
    for (const Case c : {Case{{0, 1, 0}, 2.0}, Case{{0, -1, 0}, -2.0}, Case{{0.3, 5, 0}, 2.0}}) {
        SCOPED_TRACE(c.y);
        const int pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        const int ln = line({0, 0, 0}, {10, 0, 0});
        const int before = geometry_count();
        V3 side = c.side;
        double distance = 2.0;
        int result = 0, ier = 0;
        ASSERT_EQ(offset(ln, pl, 0, side, distance, 3, result, ier), 0) << ier;
        expect_point(at(result, 1, 0), {0, c.y, 0});
        expect_point(at(result, 1, 1), {10, c.y, 0});
        EXPECT_EQ(geometry_count(), before + 1);
        EXPECT_EQ(distance, 2.0);
    }
}

TEST_F(CurveOffsetsTest, SideOfAPointIsWrittenBackAsTheVectorFromTheCurve) {
    const int pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int ln = line({0, 0, 0}, {10, 0, 0});
    const int pt = point({3, 4, 0});
    // Filled with nines so that the vector written back can be told from the input.
    V3 side{9, 9, 9};
    double distance = 1.5;
    int result = 0, ier = 0;
    ASSERT_EQ(offset(ln, pl, pt, side, distance, 1, result, ier), 0) << ier;
    // The foot of (3, 4, 0) on the line is (3, 0, 0), so the vector is (0, 4, 0), not scaled to
    // unit length. The offset still uses the distance 1.5.
    expect_point(side, {0, 4, 0});
    expect_point(at(result, 1, 0), {0, 1.5, 0});
}

TEST_F(CurveOffsetsTest, CircleOnAPlaneIsOffsetAgainWhenItLandsOnTheWrongSide) {
    // Outwards from the start of the circle, and inwards: one of the two lands on the wrong side
    // first.
    int attempts = 0;
    for (const double sx : {1.0, -1.0}) {
        SCOPED_TRACE(sx);
        const int pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        const double frame[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, c[3] = {0, 0, 0};
        int circle = 0;
        ASSERT_EQ(hm::make_circle(model(), frame, c, 5.0, 0.0, 360.0, &circle), 0);
        const int before = geometry_count();
        // Starts the call count from zero in each pass, so that attempts can add up the passes.
        host::journal::reset();
        host::journal::record(true);
        V3 side{sx, 0, 0};
        double distance = 1.0;
        int result = 0, ier = 0;
        ASSERT_EQ(offset(circle, pl, 0, side, distance, 3, result, ier), 0) << ier;
        // At the circle's start +x points outwards, so the radius becomes 5 + 1 = 6, and with -x
        // it becomes 5 - 1 = 4.
        const double radius = sx > 0 ? 6.0 : 4.0;
        const auto f = host::kernel::curve_form(model(), result);
        ASSERT_TRUE(f);
        for (int i = 1; i <= f->segments(); ++i)
            for (double s : {0.0, 0.3, 0.7}) {
                const auto p = f->point(i, s);
                EXPECT_NEAR(std::hypot(p[0], p[1]), radius, 1e-6);
                EXPECT_NEAR(p[2], 0.0, 1e-12);
            }
        attempts += host::journal::count("GSCOCV");
        // The offset on the wrong side is gone.
        EXPECT_EQ(geometry_count(), before + 1);
    }
    // One direction needs a single offset and the other two, making three. The sum leaves open
    // which direction takes two.
    EXPECT_EQ(attempts, 3);
}

TEST_F(CurveOffsetsTest, CurvesAndSupportsNotHandledGive27) {
    const int pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int ln = line({0, 0, 0}, {10, 0, 0});
    const int pt = point({1, 1, 0});
    struct Case {
        int curve, support;
    };
    // A point fails both as the curve and as the support, with the same code.
    for (const Case c : {Case{pt, pl}, Case{ln, pt}}) {
        const int before = geometry_count();
        V3 side{0, 1, 0};
        double distance = 1.0;
        int result = 0, ier = 0;
        EXPECT_EQ(offset(c.curve, c.support, 0, side, distance, 3, result, ier), 1);
        EXPECT_EQ(ier, 27);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(CurveOffsetsTest, FailingHostCallLeavesNothingBehind) {
    for (const char* routine : {"GIWLN", "GSLIMP", "GIWPT", "YPREVA", "GIRMA2", "GSOPOM"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        const int pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        const int ln = line({0, 0, 0}, {10, 0, 0});
        const int pt = point({3, 4, 0});
        const int before = geometry_count();
        // Armed after the plane, line and point exist, so the failure falls inside the offset call
        // and not in the preparation.
        host::journal::fail(routine, 77);
        V3 side{0, 1, 0};
        double distance = 1.0;
        int result = 0, ier = 0;
        // The foot search runs in mode 1 only.
        const int mode = std::string(routine) == "GSOPOM" ? 1 : 3;
        EXPECT_EQ(offset(ln, pl, pt, side, distance, mode, result, ier), 1);
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(CurveOffsetsTest, StraightCurveIsToldFromAPlanarOneAndGivesItsLine) {
    const int straight = line({1, 2, 3}, {4, 6, 3});
    int single = 0, ier = 0;
    // The line is first turned into a single curve, the form in which sh2lncv gets it; the circle
    // goes in as it is.
    ASSERT_EQ(gsctmp(&m_, &straight, &single, &ier), 0);
    const double frame[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, c[3] = {0, 0, 0};
    int circle = 0;
    ASSERT_EQ(hm::make_circle(model(), frame, c, 5.0, 0.0, 90.0, &circle), 0);
    const int make = 1;
    int kind = 0, made = 0;
    ASSERT_EQ(sh2lncv(&m_, &single, &make, &kind, &made, &ier), 0) << ier;
    EXPECT_EQ(kind, 1);
    ASSERT_NE(made, 0);
    expect_point(at(made, 1, 0), {1, 2, 3});
    expect_point(at(made, 1, 1), {4, 6, 3});
    const int before = geometry_count();
    // Here made still holds the line from the call before, so the 0 expected below shows that the
    // routine clears it.
    ASSERT_EQ(sh2lncv(&m_, &circle, &make, &kind, &made, &ier), 0) << ier;
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(CurveOffsetsTest, FailingLineTestLeavesNoLineBehind) {
    const int straight = line({1, 2, 3}, {4, 6, 3});
    int single = 0, ier = 0;
    ASSERT_EQ(gsctmp(&m_, &straight, &single, &ier), 0);
    for (const char* routine : {"GIUCNZ", "TYPCRV", "DEFLN2", "GIUPLA"}) {
        SCOPED_TRACE(routine);
        const int before = geometry_count();
        host::journal::fail(routine, 77);
        const int make = 1;
        int kind = 0, made = -1;
        EXPECT_EQ(sh2lncv(&m_, &single, &make, &kind, &made, &ier), 1);
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(made, 0);
        EXPECT_EQ(geometry_count(), before);
        // Disarms the failure at the end of the pass, so that it does not reach the next one or
        // outlast the loop.
        host::journal::reset();
        guerjo();
    }
}

}  // namespace
}  // namespace hulgmt_test
