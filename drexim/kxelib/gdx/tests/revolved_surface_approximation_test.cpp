// Revolved surfaces with non-rational circles: the sample and control-point counts of the
// circle fit, and surfaces that stay within the tolerance of the true revolution everywhere.
#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kPiRevolvedSurfaceApproximation = M_PI;

class RevolvedApproximation : public SurfaceFixture {};

// The sample and control-point counts are pinned exactly, because a change in either alters the
// size of every fitted circle that relies on them. The angle goes in as radians, so a row of 180
// degrees is passed as pi.
TEST_F(RevolvedApproximation, CircleCountsComeFromTheTables) {
    struct Case {
        int degree;
        double degrees, rel_tol;
        int samples, ctrl;
    } cases[] = {
        {2, 30, 0.01, 8, 3},   {4, 30, 0.05, 10, 5},  {2, 60, 0.01, 8, 3},
        {3, 300, 1e-9, 208, 107}, {2, 180, 5e-4, 16, 9}, {4, 135, 2e-3, 10, 5},
        // Raised to degree + 1 control points and 5 more samples than control points.
        {3, 10, 0.5, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        int ns = 0, nc = 0;
        ASSERT_EQ(gdx__NonRatCircleApproxUtil(0, c.degree, c.degrees * kPiRevolvedSurfaceApproximation / 180, c.rel_tol, &ns,
                                              &nc),
                  0);
        EXPECT_EQ(ns, c.samples);
        EXPECT_EQ(nc, c.ctrl);
        // A floor that has to hold whatever the row says: the quartic rows meet it with equality
        // (10 samples for 5 control points), while the fine cubic row is far above it (208 for
        // 107).
        EXPECT_GE(ns, nc + 5);
    }
    int ns = 0, nc = 0;
    // Degrees 1 and 5 lie just outside the accepted 2 to 4; an angle of 0 sweeps nothing and 7.0
    // is more than a full turn (about 6.283). The first element spells out its pair type so that
    // the bare braces after it are read as the same type.
    for (const auto& [degree, angle] : {std::pair{1, 1.0}, {5, 1.0}, {2, 0.0}, {2, 7.0}})
        EXPECT_EQ(gdx__NonRatCircleApproxUtil(0, degree, angle, 1e-3, &ns, &nc), GDX_BADDATA);
}

TEST_F(RevolvedApproximation, SurfaceStaysWithinToleranceOfTheRevolution) {
    // The segment from (2, 0, 0) to (1, 0, 3), and a rational quarter arc bulging outwards,
    // turned about the z axis: the true surface has radius rho(z) at height z.
    const double w = std::sqrt(0.5);
    // Four numbers per control point: x, y, z and weight. The arc's middle point (2, 0, -1) is the
    // corner where its end tangents meet, and the weight cos 45 degrees makes the quadratic an
    // exact quarter circle of radius 1 about (1, 0, 0).
    gdx_nurb_curve* segment = NurbsInMemory(1, {0, 0, 1, 1}, {2, 0, 0, 1, 1, 0, 3, 1});
    gdx_nurb_curve* arc =
        NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {1, 0, -1, 1, 2, 0, -1, w, 2, 0, 0, 1});
    const auto rho_segment = [](double z) { return 2 - z / 3; };
    // The arc runs from z = -1, where the radius is 1, to z = 0, where it is 2. The max keeps the
    // root real if an evaluated z rounds to just below -1. Neither lambda captures, so the + in
    // the table can turn it into a plain function pointer.
    const auto rho_arc = [](double z) { return 1 + std::sqrt(std::max(0.0, 1 - z * z)); };
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    struct Case {
        const char* name;
        gdx_nurb_curve* curve;
        double (*rho)(double);
        double angle, tol;
        int degree;
        bool along_u;
    } cases[] = {
        {"segment, full turn, quadratic", segment, +rho_segment, 2 * kPiRevolvedSurfaceApproximation, 1e-3, 2, false},
        {"segment, quarter, cubic, circles in u", segment, +rho_segment, kPiRevolvedSurfaceApproximation / 2, 1e-5, 3, true},
        {"segment, 200 degrees, quartic", segment, +rho_segment, 200 * kPiRevolvedSurfaceApproximation / 180, 1e-6, 4, false},
        {"rational arc, full turn, cubic", arc, +rho_arc, 2 * kPiRevolvedSurfaceApproximation, 1e-4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GDX_OUT out{};
        ASSERT_EQ(gdx__NonRatApproxNurbRevSurf(c.along_u ? GDX_REV_ALONG_U : 0, model_, o, z,
                                               c.curve, c.angle, c.degree, c.tol, &out),
                  0);
        const GdxSurfPtr s(static_cast<gdx_nurb_surf*>(out.entity));
        EXPECT_EQ(c.along_u ? s->u_degree : s->v_degree, c.degree);
        // The fitted circles carry no weights of their own, so the profile alone decides whether
        // the surface is rational.
        EXPECT_EQ(s->rational, c.curve->rational);
        EXPECT_EQ(c.along_u ? s->u_closed : s->v_closed, c.angle == 2 * kPiRevolvedSurfaceApproximation ? 1 : 0);
        double worst = 0, last_angle = 0;
        // f runs along the circles and g along the profile. Comparing the distance from the axis
        // with rho at the point's own height leaves out the angle, so the check does not depend on
        // how the fit spreads its parameter around the circle.
        for (int i = 0; i <= 400; ++i)
            for (int j = 0; j <= 20; ++j) {
                const double f = i / 400.0, g = j / 20.0;
                double p[3];
                gdx_EvalNurbSurfPnt(1, s.get(), c.along_u ? f : g, c.along_u ? g : f, p);
                worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - c.rho(p[2])));
                if (i == 400 && j == 10) last_angle = std::atan2(p[1], p[0]);
            }
        EXPECT_LE(worst, c.tol);
        // The circles end at the sweep.
        const double want = c.angle > kPiRevolvedSurfaceApproximation ? c.angle - 2 * kPiRevolvedSurfaceApproximation : c.angle;
        EXPECT_NEAR(last_angle, want, 1e-12);
    }
    mda_FreeEntity(0, segment);
    mda_FreeEntity(0, arc);
}

TEST_F(RevolvedApproximation, DirectionsAreTransposesAndBadInputIsRefused) {
    gdx_nurb_curve* segment = NurbsInMemory(1, {0, 0, 1, 1}, {2, 0, 0, 1, 1, 0, 3, 1});
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    GDX_OUT a{}, b{};
    ASSERT_EQ(gdx__NonRatApproxNurbRevSurf(0, model_, o, z, segment, 1.0, 3, 1e-4, &a), 0);
    ASSERT_EQ(gdx__NonRatApproxNurbRevSurf(GDX_REV_ALONG_U, model_, o, z, segment, 1.0, 3, 1e-4, &b),
              0);
    const GdxSurfPtr sa(static_cast<gdx_nurb_surf*>(a.entity)), sb(static_cast<gdx_nurb_surf*>(b.entity));
    ASSERT_EQ(sa->num_of_u_ctrl_pts, sb->num_of_v_ctrl_pts);
    ASSERT_EQ(sa->num_of_v_ctrl_pts, sb->num_of_u_ctrl_pts);
    // The first index of ctrl_pts is the v row, and u runs inside the row with four doubles per
    // point, so point (i, j) of one surface is (j, i) of the other. Exact equality means the
    // direction flag may change the layout but not the arithmetic.
    for (int i = 0; i < sa->num_of_u_ctrl_pts; ++i)
        for (int j = 0; j < sa->num_of_v_ctrl_pts; ++j)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(sa->ctrl_pts[j][4 * i + k], sb->ctrl_pts[i][4 * j + k]);
    EXPECT_EQ(sa->v_bounds[1], 1.0);
    EXPECT_EQ(sb->u_bounds[1], 1.0);
    // Both ends lie on the z axis, so every point of this curve has radius 0 and turning it gives
    // no surface.
    gdx_nurb_curve* on_axis = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 0, 0, 3, 1});
    GDX_OUT c{};
    EXPECT_EQ(gdx__NonRatApproxNurbRevSurf(0, model_, o, z, on_axis, 1.0, 3, 1e-4, &c), GDX_BADDATA);
    EXPECT_EQ(gdx__NonRatApproxNurbRevSurf(0, model_, o, z, segment, 1.0, 5, 1e-4, &c), GDX_BADDATA);
    EXPECT_EQ(gdx__NonRatApproxNurbRevSurf(0, model_, o, z, segment, 7.0, 3, 1e-4, &c), GDX_BADDATA);
    // An axis of no length has no circles to fit; the failure of its rotation is returned.
    const double no_axis[3] = {0, 0, 0};
    EXPECT_NE(gdx__NonRatApproxNurbRevSurf(0, model_, o, no_axis, segment, 1.0, 3, 1e-4, &c), 0);
    // c is shared by all the refused calls above, so this also shows that none of them left an
    // entity in it.
    EXPECT_EQ(c.entity, nullptr);
    mda_FreeEntity(0, segment);
    mda_FreeEntity(0, on_axis);
}

}  // namespace
