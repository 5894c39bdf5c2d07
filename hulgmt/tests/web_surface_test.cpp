// The surface of a part standing on a support plane: planes through the trace, tilted about it,
// the support plane itself, and the B-spline surface of two pole rows, whose check and extension
// answer as declared.
#include <cmath>

#include "host/kernel/frame_transforms.h"
#include "host/kernel/web_surfaces.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

namespace hk = host::kernel;
constexpr double kHalfPi = 1.5707963;

// SetUp makes support_ the plane z = 0 with normal (0, 0, 1). A test that needs another support
// replaces support_ before it calls run, which passes the member's address on.
class WebSurfaceTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        support_ = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    void TearDown() override {
        hk::reset_transformations();
        hk::reset_bspline_forms();
        HulgmtTest::TearDown();
    }
    // A plane's origin, first axis and second axis.
    std::vector<double> block_reals(int e) {
        hm::PlaneAxes a;
        EXPECT_TRUE(hm::planar_axes(model(), e, a));
        std::vector<double> out;
        for (const auto* v : {&a.origin, &a.u, &a.v}) out.insert(out.end(), v->begin(), v->end());
        return out;
    }
    // The cross product of the first axis (d[3] to d[5]) and the second (d[6] to d[8]), scaled to
    // length 1. Its sign follows the order of the axes, so a plane turned over gives the opposite
    // vector and tests can tell the sides apart.
    V3 plane_normal(int e) {
        const auto d = block_reals(e);
        V3 n{d[4] * d[8] - d[5] * d[7], d[5] * d[6] - d[3] * d[8], d[3] * d[7] - d[4] * d[6]};
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return {n[0] / l, n[1] / l, n[2] / l};
    }
    // The distance of a point from a plane element.
    double off_plane(int e, V3 p) {
        const auto d = block_reals(e);
        const V3 n = plane_normal(e);
        return std::fabs((p[0] - d[0]) * n[0] + (p[1] - d[1]) * n[1] + (p[2] - d[2]) * n[2]);
    }
    // Two lines meeting at a right angle: the curve is planar without being straight, starts along
    // x, ends along y, and as a composite is first merged into one curve by sh2mas.
    int l_shape() { return composite({line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {5, 5, 0})}); }
    // Gives the new element, or -1 when sh2mas reports failure, with the code left in *ier. Angles
    // are in radians; the height is converted to metres inside, so 1600 becomes 1.6.
    int run(int trace, double angle, double height, double factor, int* ier) {
        int result = -1;
        *ier = 0;
        const int failed = sh2mas(&m_, &support_, &trace, &angle, &height, &factor, &result, ier);
        return failed ? -1 : result;
    }
    int support_ = 0;
};

TEST_F(WebSurfaceTest, AStraightTraceGivesThePlaneThroughItTurnedByTheAngle) {
    for (double angle : {0.0, 0.3, -1.2}) {
        SCOPED_TRACE(angle);
        const int trace = line({0, 0, 0}, {10, 0, 0});
        const int before = geometry_count();
        int ier = 0;
        const int r = run(trace, angle, 100, 0, &ier);
        ASSERT_GT(r, 0) << ier;
        ASSERT_EQ(type_of(r), 4);
        // Through the trace, its normal the support's y axis turned about x by the angle.
        EXPECT_NEAR(off_plane(r, {0, 0, 0}), 0, 1e-9);
        EXPECT_NEAR(off_plane(r, {10, 0, 0}), 0, 1e-9);
        const V3 n = plane_normal(r);
        // For 0.3, (0, 1, 0) turns to (0, 0.955, 0.296), and the product with itself is 0.913 +
        // 0.087 = 1. The absolute value accepts a normal on either side.
        EXPECT_NEAR(std::fabs(n[1] * std::cos(angle) + n[2] * std::sin(angle)), 1.0, 1e-9);
        EXPECT_EQ(geometry_count(), before + 1);  // the result alone
    }
}

// The L lies in z = 0, so its plane is already parallel to the support. planar_trace hands that
// plane over as the result and web_surface returns before tilt, or the quarter turn would be
// applied to it as well.
TEST_F(WebSurfaceTest, ATraceLyingOnThePlaneAtAQuarterTurnGivesThatPlane) {
    const int trace = l_shape();
    int ier = 0;
    const int before = geometry_count();
    const int r = run(trace, kHalfPi, 100, 0, &ier);
    ASSERT_GT(r, 0) << ier;
    EXPECT_EQ(type_of(r), 4);
    const V3 n = plane_normal(r);
    EXPECT_NEAR(n[2], 1.0, 1e-9);  // turned, when it was not, to the support's own side
    EXPECT_NEAR(off_plane(r, {5, 5, 0}), 0, 1e-9);
    EXPECT_EQ(geometry_count(), before + 1);
}

TEST_F(WebSurfaceTest, OnASurfaceTheTracePlaneIsTestedAtBothEndsOfTheTrace) {
    support_ = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int trace = l_shape();
    host::journal::record(true);
    int ier = 0;
    const int before = geometry_count();
    const int r = run(trace, kHalfPi, 100, 0, &ier);
    ASSERT_GT(r, 0) << ier;
    EXPECT_EQ(type_of(r), 4);
    EXPECT_NEAR(plane_normal(r)[2], 1.0, 1e-9);  // on the support's own side
    // One call gives both ends of the trace. planar_trace makes it for a surface support only, so
    // the count also shows that this branch ran.
    EXPECT_EQ(host::journal::count("YSSLMO"), 1);
    EXPECT_EQ(geometry_count(), before + 1);  // the end points made for the test are gone
}

TEST_F(WebSurfaceTest, AStraightTraceOnASurfaceGivesThePlaneThroughItAndTheNormal) {
    support_ = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int trace = line({0, 0, 0}, {10, 0, 0});
    hk::Answer feet;  // the middle (5, 0, 0) of the chord, on the support
    feet.creates.push_back({1, 1, {0x40140000, 0, 0, 0, 0, 0}});
    feet.lists.push_back({hk::made(1)});
    hk::declare("GSOPOB", "", feet);
    int ier = 0;
    const int before = geometry_count();
    const int r = run(trace, 0.0, 100, 0, &ier);
    ASSERT_GT(r, 0) << ier;
    ASSERT_EQ(type_of(r), 4);
    EXPECT_NEAR(off_plane(r, {0, 0, 0}), 0, 1e-9);
    EXPECT_NEAR(off_plane(r, {10, 0, 0}), 0, 1e-9);
    EXPECT_NEAR(std::fabs(plane_normal(r)[1]), 1.0, 1e-9);
    EXPECT_EQ(geometry_count(), before + 1);
}

TEST_F(WebSurfaceTest, AHostFailureOnASurfaceSupportLeavesNoElementBehind) {
    support_ = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    struct Case {
        const char* routine;
        bool straight;
    };
    // The flag picks the path that reaches the routine: a line at angle 0 goes through
    // straight_on_surface, the L at a quarter turn through the end tests of planar_trace.
    const Case cases[] = {{"GSOPOB", true}, {"GSOPOS", true}, {"GIRMAT", true},
                          {"GCWPLN", true}, {"GSPNEL", true}, {"YSSLMO", false},
                          {"GIWPT", false}, {"GSOIBP", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        // Planted failures and declared answers are cleared for each case, so GSOPOB has to be
        // declared anew below. support_ was made before the loop and serves each case.
        host::journal::reset();
        hk::reset();
        hk::Answer feet;
        feet.creates.push_back({1, 1, {0x40140000, 0, 0, 0, 0, 0}});
        feet.lists.push_back({hk::made(1)});
        hk::declare("GSOPOB", "", feet);
        const int trace = c.straight ? line({0, 0, 0}, {10, 0, 0}) : l_shape();
        const double angle = c.straight ? 0.0 : kHalfPi;
        const int before = geometry_count();
        host::journal::fail(c.routine, 2120);
        int ier = 0;
        EXPECT_EQ(run(trace, angle, 100, 0, &ier), -1);
        EXPECT_EQ(ier, 2120);
        EXPECT_EQ(geometry_count(), before);
    }
}

// Trace plane and support are parallel here, which at angle 0 is neither lying nor standing for
// planar_trace, so general_surface takes over and calls gcwscl. Factor 0.5 would ask for an
// extension, but the sweep returns before that step.
TEST_F(WebSurfaceTest, ACurvedTraceStandingSquareIsSweptAlongTheNormal) {
    hk::Answer swept;
    swept.creates.push_back({5, 1, {}});
    hk::declare("GCWSCL", "", swept);
    const int trace = l_shape();
    host::journal::record(true);
    int ier = 0;
    const int before = geometry_count();
    const int r = run(trace, 0.0, 1600, 0.5, &ier);
    ASSERT_GT(r, 0) << ier;
    EXPECT_EQ(type_of(r), 5);
    EXPECT_EQ(host::journal::count("GSEXSS"), 0);  // a sweep is never extended
    EXPECT_EQ(geometry_count(), before + 1);
}

TEST_F(WebSurfaceTest, ARefusedSurfaceIsRebuiltAtHalfTheHeightDownToTheLeast) {
    // VERDIR answers 1 at each call, so only the height limit ends the loop: 0.4 is no longer
    // above 0.5, and the last surface is kept although it was refused.
    hk::Answer refused;
    refused.ints = {1};
    hk::declare("VERDIR", "", refused);
    const int trace = l_shape();
    host::journal::record(true);
    int ier = 0;
    const int before = geometry_count();
    const double angle = 0.3;
    const int r = run(trace, angle, 1600, 0, &ier);  // 1.6 once converted
    ASSERT_GT(r, 0) << ier;
    EXPECT_EQ(host::journal::count("GSSBSP"), 3);  // 1.6, 0.8, 0.4
    EXPECT_EQ(geometry_count(), before + 1);
    const auto b = hm::block(hm::record(model(), r));
    ASSERT_EQ(hm::get32(b[1], 0), 3);  // three poles along
    ASSERT_EQ(hm::get32(b[1], 4), 2);  // two rows across
    // Poles are stored row by row, three reals each from b[2]: 0 to 2 lie at plus the height, 3 to
    // 5 at minus. Pole 3 therefore faces pole 0 across the start of the trace, and pole 2 is the
    // end of the first row.
    auto pole = [&](int i) {
        return V3{hm::get_real(b[2 + 3 * i]), hm::get_real(b[3 + 3 * i]),
                  hm::get_real(b[4 + 3 * i])};
    };
    // At the start the normal (0, 0, 1) turned about the tangent (1, 0, 0) by the angle.
    expect_point(pole(0), {0, -0.4 * std::sin(angle), 0.4 * std::cos(angle)});
    expect_point(pole(3), {0, 0.4 * std::sin(angle), -0.4 * std::cos(angle)});
    // At the end the tangent is (0, 1, 0).
    expect_point(pole(2), {5 + 0.4 * std::sin(angle), 5, 0.4 * std::cos(angle)});
}

TEST_F(WebSurfaceTest, ARefusedExtensionLeavesThatSideAsItWas) {
    hk::Answer ok;
    ok.ints = {0};
    hk::declare("VERDIR", "", ok);
    hk::Answer refused;
    refused.code = 4573;
    // Side 2 is refused with 4573, one of the codes extend accepts, so the work goes on to side 4
    // with the first surface.
    hk::declare("GSEXSS", hk::key_of({2}), refused);
    hk::Answer extended;
    extended.creates.push_back({5, 2, {}});
    hk::declare("GSEXSS", hk::key_of({4}), extended);
    const int trace = l_shape();
    int ier = 0;
    const int before = geometry_count();
    const int r = run(trace, 0.3, 1000, 0.1, &ier);
    ASSERT_GT(r, 0) << ier;
    EXPECT_EQ(hm::block_length(hm::record(model(), r)), 0u);  // the extended one, from side 4
    EXPECT_EQ(geometry_count(), before + 1);                  // the surface before it is gone
}

TEST_F(WebSurfaceTest, AnExtensionFailingOtherwiseFailsAndLeavesNothing) {
    hk::Answer ok;
    ok.ints = {0};
    hk::declare("VERDIR", "", ok);
    hk::Answer broken;
    broken.code = 2120;
    // 2120 is not among the accepted codes, so it ends the run at side 2, after the surface was
    // built, and that surface has to go too.
    hk::declare("GSEXSS", hk::key_of({2}), broken);
    const int trace = l_shape();
    int ier = 0;
    const int before = geometry_count();
    EXPECT_EQ(run(trace, 0.3, 1000, 0.1, &ier), -1);
    EXPECT_EQ(ier, 2120);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(WebSurfaceTest, ASupportOfAnotherKindIsRefused) {
    const int trace = line({0, 0, 0}, {10, 0, 0});
    support_ = point({1, 1, 1});
    int ier = 0;
    EXPECT_EQ(run(trace, 0, 100, 0, &ier), -1);
    EXPECT_EQ(ier, 27);
}

TEST_F(WebSurfaceTest, AHostFailureLeavesNoElementBehind) {
    struct Case {
        const char* routine;
        bool straight;
    };
    // Lines at angle 0.3 reach the plane built by GSPNEL and the turning in tilt; the L reaches
    // the pole surface and, with factor 0.1, the length from GSDICV.
    const Case cases[] = {{"GIRTOL", true},  {"GIRTPS", true},  {"GSCTMP", false},
                          {"GSTIMP", true},  {"GSPNEL", true},  {"GIWPT", true},
                          {"WSDDOW", true},  {"YPREVA", true},  {"YNAWRT", true},
                          {"GIRCTR", true},  {"GIWTRA", true},  {"GSEGEL", true},
                          {"GICCTR", true},  {"GJ0VUM", false}, {"GSCBCV", false},
                          {"GSLNCV", false}, {"GSCNCV", false}, {"GSOPOC", false},
                          {"GSOIOM", false}, {"GSSBSP", false}, {"GSDICV", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        host::journal::reset();
        hk::reset();
        hk::Answer ok;
        ok.ints = {0};
        hk::declare("VERDIR", "", ok);
        hk::Answer extended;
        extended.creates.push_back({5, 2, {}});
        hk::declare("GSEXSS", "", extended);
        const int trace = c.straight ? line({0, 0, 0}, {10, 0, 0}) : l_shape();
        const int before = geometry_count();
        host::journal::fail(c.routine, 2120);
        int ier = 0;
        EXPECT_EQ(run(trace, 0.3, 1000, 0.1, &ier), -1);
        EXPECT_EQ(ier, 2120);
        EXPECT_EQ(geometry_count(), before);
        // tilt makes a transformation current on the way, so the state read here must be 0 again
        // after each failure, including those that strike while it is current.
        int state = 0, extra = 0, scratch = 0;
        girctr(&m_, &state, &extra, &scratch);
        EXPECT_EQ(state, 0);
    }
}

TEST_F(WebSurfaceTest, PolesLieHeightApartAlongTheTurnedNormal) {
    const int trace = line({0, 0, 0}, {10, 0, 0});
    // Turning (0, 0, 1) about x by a gives (0, -sin a, cos a). At a quarter turn the point (2, 0,
    // 0) with h 1.5 gives the poles (2, -1.5, 0) and (2, 1.5, 0).
    const struct {
        double angle;
        V3 normal;
    } cases[] = {
        {0.0, {0, 0, 1}}, {M_PI / 2, {0, -1, 0}}, {-0.5, {0, std::sin(0.5), std::cos(0.5)}}};
    const double p[6] = {2, 0, 0, 7, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const int before = geometry_count();
        double x[16] = {};
        const int n = 2;
        const double h = 1.5;
        int ier = 0;
        ASSERT_EQ(sh2pole(&m_, &support_, &trace, &n, p, x, &h, &c.angle, &ier), 0) << ier;
        for (int i = 0; i < 2; ++i) {
            const V3 pi{p[3 * i], p[3 * i + 1], p[3 * i + 2]};
            expect_point(
                {x[4 * i], x[4 * i + 1], x[4 * i + 2]},
                {pi[0] + h * c.normal[0], pi[1] + h * c.normal[1], pi[2] + h * c.normal[2]});
            expect_point(
                {x[4 * (2 + i)], x[4 * (2 + i) + 1], x[4 * (2 + i) + 2]},
                {pi[0] - h * c.normal[0], pi[1] - h * c.normal[1], pi[2] - h * c.normal[2]});
            EXPECT_EQ(x[4 * i + 3], 1.0);
            EXPECT_EQ(x[4 * (2 + i) + 3], 1.0);
        }
        EXPECT_EQ(geometry_count(), before);  // both point elements of each pole gone
    }
}

TEST_F(WebSurfaceTest, APoleFailureSetsTheTemporaryModeBack) {
    const int trace = line({0, 0, 0}, {10, 0, 0});
    const double p[3] = {2, 0, 0}, h = 1, angle = 0;
    const int n = 1;
    // These three are called while pole_normal has the temporary mode on. A failure in one of them
    // must still reach the call that switches it off, or the mode would stay on for the caller.
    for (const char* routine : {"GSOPOC", "GSOIOM", "YPREVA"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 2120);
        double x[8] = {};
        int ier = 0;
        EXPECT_EQ(sh2pole(&m_, &support_, &trace, &n, p, x, &h, &angle, &ier), 1);
        EXPECT_EQ(ier, 2120);
        EXPECT_EQ(model().g(hm::ges::kTempMode), 0);
    }
}

}  // namespace
}  // namespace hulgmt_test
