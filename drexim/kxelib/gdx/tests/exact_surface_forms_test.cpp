// The exact NURBS builders: arc counts of revolutions, orientation options, plane framing and
// compatible rails.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class ExactSurfaceFormsTest : public SurfaceFixture {
  protected:
    GdxSurfPtr Take(const GDX_OUT& out) {
        return GdxSurfPtr(static_cast<gdx_nurb_surf*>(out.entity));
    }
};

TEST_F(ExactSurfaceFormsTest, RevolutionsTakeOneArcPerQuarterTurn) {
    // A segment off the axis, parallel to it.
    gdx_nurb_curve* gen = NurbsInMemory(1, {0, 0, 1, 1}, {2, 0, 0, 1, 2, 0, 3, 1});
    const double pnt[3] = {0, 0, 0}, vec[3] = {0, 0, 1};
    struct Case {
        double sweep;
        int points;
        char closed;
    };
    const Case cases[] = {{std::numbers::pi / 2, 3, 0},   {std::numbers::pi / 2 + 1e-9, 5, 0},  {std::numbers::pi, 5, 0},
                          {1.2 * std::numbers::pi, 7, 0}, {2 * std::numbers::pi - 0.001, 9, 0}, {2 * std::numbers::pi - 5e-6, 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        GDX_OUT out{};
        ASSERT_EQ(gdx__RevSurfToNurbSurf(0, model_, pnt, vec, gen, 0.3, 0.3 + c.sweep, &out), 0);
        auto s = Take(out);
        EXPECT_EQ(s->num_of_v_ctrl_pts, c.points);
        EXPECT_EQ(s->v_closed, c.closed);
        EXPECT_EQ(s->type, 6);
        // Every point on the cylinder of radius 2, the last section at the end angle (or, for a
        // full turn, the first section repeated).
        for (int i = 0; i <= 40; ++i) {
            double p[3];
            ASSERT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, s.get(), 0.5, i / 40.0, p), 0);
            EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-14);
        }
        const double end = c.closed ? 0.3 : 0.3 + c.sweep;
        double p[3];
        ASSERT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, s.get(), 0.0, 1.0, p), 0);
        EXPECT_NEAR(p[0], 2 * std::cos(end), 1e-14);
        EXPECT_NEAR(p[1], 2 * std::sin(end), 1e-14);
        for (int k = 0; c.closed && k < 8; ++k)
            EXPECT_EQ(s->ctrl_pts[0][k], s->ctrl_pts[c.points - 1][k]);
    }
    // The generatrix is read, not changed; along u the net is the transpose.
    GDX_OUT a{}, b{};
    ASSERT_EQ(gdx__RevSurfToNurbSurf(0, model_, pnt, vec, gen, 0.0, 1.0, &a), 0);
    ASSERT_EQ(gdx__RevSurfToNurbSurf(GDX_REV_ALONG_U, model_, pnt, vec, gen, 0.0, 1.0, &b), 0);
    auto sa = Take(a), sb = Take(b);
    ASSERT_EQ(sb->num_of_u_ctrl_pts, sa->num_of_v_ctrl_pts);
    ASSERT_EQ(sb->u_coords, 4 * sa->num_of_v_ctrl_pts);
    for (int i = 0; i < sa->num_of_v_ctrl_pts; ++i)
        for (int j = 0; j < sa->num_of_u_ctrl_pts; ++j)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(sb->ctrl_pts[j][4 * i + k], sa->ctrl_pts[i][4 * j + k]);
    EXPECT_EQ(gen->ctrl_pts[0], 2.0);
    EXPECT_EQ(gen->ctrl_pts[6], 3.0);
    // A point on the axis gives a row of that point, its weights scaled by the arc.
    gdx_nurb_curve* on_axis = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 1, 1, 1, 0, 2, 1});
    ASSERT_EQ(gdx__RevSurfToNurbSurf(0, model_, pnt, vec, on_axis, 0.0, std::numbers::pi, &a), 0);
    auto sc = Take(a);
    EXPECT_NEAR(sc->ctrl_pts[1][3], std::cos(std::numbers::pi / 4), 1e-15);
    EXPECT_NEAR(sc->ctrl_pts[1][2] / sc->ctrl_pts[1][3], 1.0, 1e-15);
    EXPECT_EQ(sc->ctrl_pts[1][0], 0.0);
    // A sweep that is no turn at all is refused.
    EXPECT_EQ(gdx__RevSurfToNurbSurf(0, model_, pnt, vec, gen, 1.0, 1.0, &a), GDX_BADDATA);
    mda_FreeEntity(0, gen);
    mda_FreeEntity(0, on_axis);
}

TEST_F(ExactSurfaceFormsTest, TabulatedCylindersInEitherDirection) {
    gdx_nurb_curve* c =
        NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 0.5, 2, 0, 0, 1});
    const double vec[3] = {0, 0, 3};
    GDX_OUT a{}, b{};
    ASSERT_EQ(gdx__TabcylToNurbSurf(0, model_, vec, c, &a), 0);
    ASSERT_EQ(gdx__TabcylToNurbSurf(GDX_TABCYL_CURVE_IN_V, model_, vec, c, &b), 0);
    GdxSurfPtr sa(static_cast<gdx_nurb_surf*>(a.entity)), sb(static_cast<gdx_nurb_surf*>(b.entity));
    EXPECT_EQ(sa->rational, 1);
    EXPECT_EQ(sa->type, 7);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(sb->ctrl_pts[i][4 * j + k], sa->ctrl_pts[j][4 * i + k]);
    // The moved row keeps the weights and moves every point by the vector.
    EXPECT_EQ(sa->ctrl_pts[1][7], 0.5);
    EXPECT_DOUBLE_EQ(sa->ctrl_pts[1][6] / sa->ctrl_pts[1][7], 3.0);
    mda_FreeEntity(0, c);
}

TEST_F(ExactSurfaceFormsTest, PlanesFramedAroundABox) {
    const double z_plane[4] = {0, 0, 1, 0}, box[6] = {0, 0, 0, 1, 1, 1};
    double corners[12];
    ASSERT_EQ(gdx__GetExtentsPlaneBounds(0, z_plane, box, corners), 0);
    const double d = std::sqrt(3.0);
    const double want[12] = {-0.1 * d, -0.1 * d, 0, 1.1 * d,  -0.1 * d, 0,
                             1.1 * d,  1.1 * d,  0, -0.1 * d, 1.1 * d,  0};
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(corners[k], want[k], 1e-15) << k;
    // A slanted plane: a square in the plane around the box's shadow.
    const double n = 1 / std::sqrt(3.0);
    const double slant[4] = {n, n, n, 0.5};
    ASSERT_EQ(gdx__GetExtentsPlaneBounds(0, slant, box, corners), 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(n * (corners[3 * c] + corners[3 * c + 1] + corners[3 * c + 2]), 0.5, 1e-15);
    EXPECT_NEAR(mth_GetDistance(3, corners, corners + 3),
                mth_GetDistance(3, corners + 3, corners + 6), 1e-14);
    // Four points off the plane become its corners on it.
    const double pts[12] = {0, 0, 1, 2, 0, -1, 0, 3, 2, 2, 3, 0.5};
    GDX_OUT out{};
    ASSERT_EQ(gdx__BoundedPlaneToNurbSurf(GDX_PLANE_CORNERS, model_, z_plane, pts, &out), 0);
    GdxSurfPtr s(static_cast<gdx_nurb_surf*>(out.entity));
    EXPECT_EQ(s->type, 1);
    for (int k = 0; k < 4; ++k) {
        const double* P = s->ctrl_pts[k / 2] + 4 * (k % 2);
        EXPECT_EQ(P[0], pts[3 * k]);
        EXPECT_EQ(P[1], pts[3 * k + 1]);
        EXPECT_EQ(P[2], 0.0);
    }
}

TEST_F(ExactSurfaceFormsTest, CompatibleRailsShareKnotsWithinKnotTolerance) {
    struct Case {
        double other;  // the second rail's interior knot
        int knots;     // of both rails afterwards
    };
    // The linear rail, raised to degree 2, has its knot twice, as the quadratic rail has 0.5.
    for (const Case& c : {Case{0.5 + 5e-11, 8}, Case{0.5 + 1e-9, 10}}) {
        gdx_nurb_curve* a =
            NurbsInMemory(2, {0, 0, 0, 0.5, 0.5, 1, 1, 1},
                          {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1});
        gdx_nurb_curve* b =
            NurbsInMemory(1, {0, 0, c.other, 1, 1}, {0, 5, 0, 1, 1, 5, 1, 1, 4, 5, 0, 1});
        const auto point = [](gdx_nurb_curve* k, double t) {
            std::array<double, 3> p{};
            EXPECT_EQ(gdx__EvalNurbCurveDerivs(0, k, t, 0, p.data()), 0);
            return p;
        };
        std::vector<std::array<double, 3>> before;
        for (int i = 0; i <= 20; ++i) before.push_back(point(b, i / 20.0));
        gdx_nurb_curve* both[2] = {a, b};
        ASSERT_EQ(gdx__MakeNurbCurvesCompatible(0, 2, both), 0);
        EXPECT_EQ(a->degree, 2);
        EXPECT_EQ(b->degree, 2);
        EXPECT_EQ(a->num_of_knots, c.knots);
        ASSERT_EQ(b->num_of_knots, c.knots);
        for (int k = 0; k < c.knots; ++k) EXPECT_EQ(a->knots[k], b->knots[k]);
        for (int i = 0; i <= 20; ++i) {
            const auto p = point(b, i / 20.0);
            EXPECT_LT(mth_GetDistance(3, p.data(), before[i].data()), 1e-9);
        }
        mda_FreeEntity(0, a);
        mda_FreeEntity(0, b);
    }
}
}  // namespace
