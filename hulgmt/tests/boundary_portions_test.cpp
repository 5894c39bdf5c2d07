// Stretches of a support's boundary running along another support's boundary.
#include <cmath>

#include "curve_ends_helper.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class BoundaryPortionsTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        double t[5] = {};
        int ier = 0;
        ASSERT_EQ(girtol(&m_, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
        t[0] = kT1;
        ASSERT_EQ(gictol(&m_, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
        infinite_ = t[2];
        basis_ = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        // The square whose second side runs from (10, 0) to (10, 10).
        square_ = face(basis_, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    }
    // A face to the right of the square whose first side runs down x = left from y = top to
    // y = bottom; its other sides leave at a steep angle.
    int neighbour(double left, double bottom, double top) {
        return face(basis_, {{left, top, 0},
                             {left, bottom, 0},
                             {left + 10, bottom - 6, 0},
                             {left + 10, top + 6, 0}});
    }
    struct Result {
        int ier = 0, found = -1, pieces = -1, count = -1;
        double gap = 0;
    };
    Result run(int first, int second, double distance) {
        Result r;
        sh2dbas(&m_, &first, &second, &distance, &r.found, &r.gap, nullptr, &r.pieces, &r.count,
                &r.ier);
        return r;
    }

    static constexpr double kT1 = 0.01;
    double infinite_ = 0;
    int basis_ = 0, square_ = 0;
};

TEST_F(BoundaryPortionsTest, ParallelSidesGiveOneStretchCutInsideItsZone) {
    const int other = neighbour(10.5, 2, 7);
    const int before = geometry_count();
    const Result r = run(square_, other, 1.0);
    ASSERT_EQ(r.ier, 0);
    EXPECT_EQ(r.found, 1);
    ASSERT_EQ(r.count, 1);
    const auto pieces = entries(r.pieces);
    const auto e = curve_end_points(pieces[0]);
    // The zone runs where the square's side is within 1 of the other side: y from 2 - sqrt(0.75)
    // to 7 + sqrt(0.75), to one step of the walk (10 / 2000).
    const double reach = std::sqrt(0.75);
    EXPECT_NEAR(e[0][0], 10.0, 1e-9);
    EXPECT_NEAR(e[0][1], 2 - reach, 0.005 + 1e-9);
    EXPECT_NEAR(e[1][1], 7 + reach, 0.005 + 1e-9);
    EXPECT_EQ(geometry_count(), before + 1);  // the boundary copies are gone, the stretch stays
    free_stack(r.pieces);
}

TEST_F(BoundaryPortionsTest, AStretchToTheCurveEndIsKept) {
    const int other = neighbour(10.5, -3, 20);
    const Result r = run(square_, other, 1.0);
    ASSERT_EQ(r.ier, 0);
    ASSERT_EQ(r.count, 1);
    const auto e = curve_end_points(entries(r.pieces)[0]);
    EXPECT_NEAR(e[0][1], 0.005, 1e-9);  // the first inside position is one step along
    EXPECT_NEAR(e[1][1], 10.0, 0.005 + 1e-9);
    free_stack(r.pieces);
}

TEST_F(BoundaryPortionsTest, NoStretchLeavesNothing) {
    struct Case {
        const char* name;
        int other;
        double distance;
    };
    // Meeting at an angle: the second face's first side leans across the square's side.
    const int leaning = face(basis_, {{10.2, 9, 0}, {11.5, 1, 0}, {20, 1, 0}, {20, 9, 0}});
    const Case cases[] = {
        {"too far", neighbour(12, 2, 7), 1.0},
        {"at an angle", leaning, 1.0},
        {"short", neighbour(10.5, 5, 5 + 0.002), 0.5 + 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = geometry_count();
        const Result r = run(square_, c.other, c.distance);
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.found, 0);
        EXPECT_EQ(r.pieces, 0);
        EXPECT_EQ(r.count, 0);
        EXPECT_LT(r.gap, infinite_);  // the last pair compared
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(BoundaryPortionsTest, InjectedFailuresLeaveOnlyTheStretchesPushed) {
    const int other = neighbour(10.5, 2, 7);
    for (const char* routine :
         {"GSFGBD", "YSRLIM", "WSDDWW", "YSSDMP", "WSDDOW", "GIWPT", "GSMLMP", "GUSPUS"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 4242);
        const int before = geometry_count();
        const std::size_t held = host::host_storage_counts().lists;
        const Result r = run(square_, other, 1.0);
        EXPECT_EQ(r.ier, 4242);
        EXPECT_EQ(geometry_count(), before + r.count);
        EXPECT_EQ(host::host_storage_counts().lists, held + (r.pieces != 0 ? 1 : 0));
        free_stack(r.pieces);
    }
}

TEST_F(BoundaryPortionsTest, AnotherElementIsRefused) {
    const int l = line({0, 0, 0}, {1, 0, 0});
    const Result r = run(l, square_, 1.0);
    EXPECT_NE(r.ier, 0);
    EXPECT_EQ(r.pieces, 0);
}

}  // namespace
}  // namespace hulgmt_test
