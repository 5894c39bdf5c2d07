// The axes of a view plane: isometric, principal and general planes, the declaration of the
// front plane, the host's plane service and the current axis system.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/drafting/view_operations.h"
#include "host/errors/errors.h"
#include "host/model/axis_systems.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using V3 = std::array<double, 3>;
using Plan = int (*)(const int*, const int*, const int*, double*, double*, double*, int*);
// The routines take their integers by address, so the model number needs an object of its own. It
// is the slot in which SetUp puts the model.
const int kModelPlaneAxes = 1;

// This fixture does not build on ViewTest, so it clears the models, the declarations and the
// special planes itself. It does so before and after each test, because the declaration and the
// plane service that some tests switch on would otherwise change the axes found by the next one.
class PlaneAxes : public ::testing::Test {
protected:
    void SetUp() override {
        guerjo();
        host::model::clear_all();
        host::decl::reset();
        host::drafting::reset_special_planes();
        std::string why;
        auto m = host::model::build("draft D1\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        int ier = 0;
        // The cast is not checked by the compiler: Plan has to match the argument list of A1PLAN
        // exactly.
        plan_ = reinterpret_cast<Plan>(host::binder::resolve("VIEWGEN", "A1PLAN", &ier));
        ASSERT_NE(plan_, nullptr);
    }
    void TearDown() override {
        host::drafting::reset_special_planes();
        host::decl::reset();
        host::model::clear_all();
        guerjo();
    }
    // A plane element through the origin with axes a and b.
    static int plane(V3 a, V3 b) { return viewtest::plane_element(a.data(), b.data()); }
    struct Axes {
        V3 u, v, w;
        // The tests expect 0 or 1, so -1 shows a call that never set the value.
        int special = -1;
    };
    // With keep 1 the axes come back in absolute coordinates, with 0 in the current axis system.
    Axes axes(int p, int keep = 1) {
        Axes a;
        EXPECT_EQ(plan_(&kModelPlaneAxes, &p, &keep, a.u.data(), a.v.data(), a.w.data(), &a.special), 0);
        return a;
    }
    Plan plan_ = nullptr;
};

void expect_vec(const V3& got, const V3& want, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-14) << what << " " << i;
}

// Lengths used to make unit vectors: (-1, 1, 0) has length r2 and (-1, -1, 2) has length r6.
const double r2 = std::sqrt(2.0), r6 = std::sqrt(6.0);

TEST_F(PlaneAxes, ConventionalAndOwnAxesByPlane) {
    const V3 iso_u{-1 / r2, 1 / r2, 0}, iso_v{-1 / r6, -1 / r6, 2 / r6};
    const struct {
        const char* what;
        V3 a, b, u, v;
    } cases[] = {
        {"isometric (1, 1, 1)", {1 / r2, -1 / r2, 0}, {1 / r6, 1 / r6, -2 / r6}, iso_u, iso_v},
        {"isometric (-1, 1, -1)", {1 / r2, 1 / r2, 0}, {1 / r6, -1 / r6, -2 / r6}, iso_u, iso_v},
        {"side plane", {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}},
        {"horizontal plane", {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"front plane, no declaration", {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}},
        {"general plane with a negative axis", {0, 0, -1}, {0.6, 0.8, 0}, {0, 0, 1}, {0.6, 0.8, 0}},
        {"general plane", {0.6, 0.8, 0}, {0, 0.6, 0.8}, {0.6, 0.8, 0}, {0, 0.6, 0.8}},
    };
    // The horizontal plane is built with (0, 1, 0) first, yet U is (1, 0, 0) and V is (0, 1, 0),
    // so W = V x U is (0, 0, -1). A general plane keeps the order of its own axes, but an axis
    // given as (0, 0, -1) comes back as (0, 0, 1).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Axes a = axes(plane(c.a, c.b));
        expect_vec(a.u, c.u, "U");
        expect_vec(a.v, c.v, "V");
        // W = V x U.
        expect_vec(a.w, {c.u[2] * c.v[1] - c.u[1] * c.v[2], c.u[0] * c.v[2] - c.u[2] * c.v[0],
                         c.u[1] * c.v[0] - c.u[0] * c.v[1]},
                   "W");
        EXPECT_EQ(a.special, 0);
    }
}

TEST_F(PlaneAxes, FrontPlaneFollowsTheDeclaration) {
    // The same plane without this declaration gives U (0, 0, 1) and V (1, 0, 0), as the table
    // above expects. The text has to be loaded before the axes are asked for.
    ASSERT_TRUE(host::decl::load_text("[VLKDRAW]\nVLKDRAW.QUICKDRW.SPACE_LINES_MODE LOGICAL .TRUE.\n"));
    const Axes a = axes(plane({1, 0, 0}, {0, 0, 1}));
    expect_vec(a.u, {1, 0, 0}, "U");
    expect_vec(a.v, {0, 0, 1}, "V");
}

TEST_F(PlaneAxes, HostPlaneServiceGivesTheAxes) {
    const int p = plane({0, 1, 0}, {1, 0, 0});
    // These axes differ from the conventional ones of the plane, so the result tells which source
    // was used.
    const double point[3] = {1, 2, 3}, u[3] = {0, 0, 1}, v[3] = {0, 1, 0};
    host::drafting::take_plane(p, point, u, v);
    Axes off = axes(p);
    EXPECT_EQ(off.special, 0) << "the service is off";
    expect_vec(off.u, {1, 0, 0}, "U");
    host::drafting::special_plane_service(true);
    const Axes a = axes(p);
    EXPECT_EQ(a.special, 1);
    expect_vec(a.u, {0, 0, 1}, "U");
    expect_vec(a.v, {0, 1, 0}, "V");
    expect_vec(a.w, {1, 0, 0}, "W");
}

TEST_F(PlaneAxes, KeepFlagZeroExpressesThemInTheCurrentAxisSystem) {
    const int p = plane({0, 1, 0}, {1, 0, 0});
    // The third axis is first x second = (0, 0, 1). The absolute U (1, 0, 0) has the components 0,
    // -1 and 0 along the three axes, hence (0, -1, 0) below. The origin (5, 5, 5) plays no part,
    // since directions are expressed and not points.
    const double origin[3] = {5, 5, 5}, first[3] = {0, 1, 0}, second[3] = {-1, 0, 0};
    const int direct = 0;
    int axis = 0, ier = 0;
    ASSERT_EQ(gcwaxs(&kModelPlaneAxes, origin, first, second, &direct, &axis, &ier), 0);
    ASSERT_EQ(giccax(&kModelPlaneAxes, &axis, &ier), 0);
    const Axes local = axes(p, 0);
    expect_vec(local.u, {0, -1, 0}, "U");
    expect_vec(local.v, {1, 0, 0}, "V");
    expect_vec(local.w, {0, 0, -1}, "W");
    // The axis system is still the current one here; keep 1 alone brings back the absolute axes.
    const Axes absolute = axes(p, 1);
    expect_vec(absolute.u, {1, 0, 0}, "U");
    expect_vec(absolute.v, {0, 1, 0}, "V");
}

}  // namespace
