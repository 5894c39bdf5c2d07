// Walks along a curve while a direction condition holds, and curves passing near a point.
#include "curve_ends_helper.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Tests sh2fvf, which walks along a curve from a point while a direction condition holds, and
// sh2bord, which counts the curves of a stack passing a point at the distance of the nearest curve
// end. Expected positions are exact except where a walk stops at a corner, which is allowed some
// curve tolerances, read from the model in SetUp. Injected failures check that the error code
// comes back and, for the walk, that its working curve is erased.
class CurveServicesTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        // The curve tolerance, by which a case's slack is multiplied: a slack of 3 allows 3 * t1_.
        t1_ = model_tolerance(m_, 0);
    }
    double t1_ = 0;
};

TEST_F(CurveServicesTest, WalkWhileTheConditionHolds) {
    const int straight = line({0, 0, 0}, {10, 0, 0});
    const int corner = composite({line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 10, 0})});
    struct Case {
        const char* name;
        int curve;
        V3 direction, w, v;
        int mode;
        V3 x, n;
        double slack;  // how far the walk may end past the point where it should stop
    };
    // In these cases the walk goes on while n is at right angles to w. On the corner curve n turns
    // from (1, 0, 0) to (0, 1, 0), meets w and stops the walk. Walking backwards does not turn n
    // round. In mode 1 n is the tangent crossed with v: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    const Case cases[] = {
        {"no step when the condition fails at the start", straight, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0, {2, 1, 0}, {1, 0, 0}, 0},
        {"on to the corner of a composite curve", corner, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0, {10, 0, 0}, {0, 1, 0}, 3},
        {"off the end without error", straight, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 0, {10, 0, 0}, {1, 0, 0}, 0},
        {"backwards, off the start", straight, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 0, {0, 0, 0}, {1, 0, 0}, 0},
        {"tangent crossed with v", straight, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, {2, 1, 0}, {0, -1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point lies 1 off the curve. When no step is taken it comes back unchanged as x, not
        // as its foot (2, 0, 0).
        const int p = point({2, 1, 0}), before = geometry_count();
        double n[3] = {}, x[3] = {};
        int ier = 0;
        ASSERT_EQ(sh2fvf(&m_, &p, &c.curve, c.direction.data(), c.w.data(), c.v.data(), &c.mode, n, x, &ier), 0);
        EXPECT_EQ(ier, 0);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(x[k], c.x[k], c.slack * t1_ + 1e-9) << k;
            EXPECT_NEAR(n[k], c.n[k], 1e-9) << k;
        }
        EXPECT_EQ(geometry_count(), before);  // the single curve of a composite one is gone
    }
}

TEST_F(CurveServicesTest, WalkFailuresEraseTheWorkingCurve) {
    // A composite curve is used so that a single working curve has to be made, and erased again
    // when a later call fails.
    const int corner = composite({line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 10, 0})});
    const V3 direction{1, 0, 0}, w{0, 1, 0}, v{0, 0, 0};
    const int mode = 0;
    for (const char* routine : {"GIRMAT", "GIRTOL", "GSCTMP", "WSDDOW", "YPREVA", "YSSDMP"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 3130);
        const int p = point({2, 1, 0}), before = geometry_count();
        double n[3] = {}, x[3] = {};
        int ier = 0;
        host::ship::set_debug(true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(sh2fvf(&m_, &p, &corner, direction.data(), w.data(), v.data(), &mode, n, x, &ier), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   sh2fvf sort en erreur :3130\n");
        host::ship::set_debug(false);
        EXPECT_EQ(ier, 3130);
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(CurveServicesTest, CurvesPassingNearAPoint) {
    const V3 p{0, 0, 0};
    const int through = line({0, 0, 0}, {10, 0, 0});   // ends at p: neither nearest nor counted
    const int near = line({0, 3, 0}, {10, 3, 0});      // its start is the nearest end, at 3
    const int across = line({3, -1, 0}, {3, 1, 0});    // passes at 3, its ends farther
    const int far = line({0, 5, 0}, {5, 5, 0});
    // Long lines whose ends lie far off, passing within and beyond two curve tolerances of the
    // nearest end's distance.
    double t[5] = {};
    int tier = 0;
    ASSERT_EQ(girtol(&m_, &t[0], &t[1], &t[2], &t[3], &t[4], &tier), 0);
    // The nearest end is 3 away, so the limit is 3 + 2 * t[0]; 1.5 tolerances fall within it and
    // 2.5 beyond. Both lines end at x = -20 and 20, too far off to change the nearest end.
    const double y_in = -(3 + 1.5 * t[0]), y_out = -(3 + 2.5 * t[0]);
    const int inside = line({-20, y_in, 0}, {20, y_in, 0}), beyond = line({-20, y_out, 0}, {20, y_out, 0});
    struct Case {
        const char* name;
        std::vector<int> curves;
        int count;
    };
    // In the first case near has its start at 3 and across passes at 3 with its ends at sqrt(10),
    // so both count, while far at 5 does not.
    const Case cases[] = {
        {"two curves at the nearest distance", {through, near, across, far}, 2},
        {"the far one alone counts itself", {far}, 1},
        {"a curve ending at the point", {through}, 0},
        {"within two curve tolerances of the nearest distance, not beyond", {near, inside, beyond}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int stack = stack_of(c.curves);
        int count = -1, ier = 0;
        ASSERT_EQ(sh2bord(&m_, &stack, p.data(), &count, &ier), 0);
        EXPECT_EQ(count, c.count);
        free_stack(stack);
    }
    // The stack is still the caller's to free after a failed call.
    const int stack = stack_of({near});
    host::journal::fail("WSDDOW", 3131);
    int count = 0, ier = 0;
    EXPECT_EQ(sh2bord(&m_, &stack, p.data(), &count, &ier), 1);
    EXPECT_EQ(ier, 3131);
    free_stack(stack);
}

}  // namespace
}  // namespace hulgmt_test
