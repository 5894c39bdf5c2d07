// Knot removal, degree elevation and the spline form of NURBS surfaces keep the shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
class SurfaceKnotWorkTest : public SurfaceFixture {
  protected:
    // A copy in memory of an entered NURBS surface, owned by the test.
    GdxSurfPtr Copy(MDA_PTR s) {
        // The lock is needed only while copying; the result lives on without it, and the tests can
        // change it without touching the entered surface.
        LockedSurf l(s);
        gdx_nurb_surf* c = nullptr;
        EXPECT_EQ(gdx__CopyNurbSurf(0, model_, l.surf(), &c), 0);
        return GdxSurfPtr(c);
    }
    // The largest distance between a and b over a 31 x 31 grid of normalised parameters.
    static double Apart(const gdx_nurb_surf* a, const gdx_nurb_surf* b) {
        // Points are paired by equal normalised parameters, not by closest distance, so a shift in
        // parametrisation counts as a difference too.
        double worst = 0.0;
        for (int i = 0; i <= 30; ++i)
            for (int j = 0; j <= 30; ++j) {
                double p[3], q[3];
                EXPECT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, a, i / 30.0, j / 30.0, p), 0);
                EXPECT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, b, i / 30.0, j / 30.0, q), 0);
                worst = std::max(worst, mth_GetDistance(3, p, q));
            }
        return worst;
    }
};

// Knots inserted into the wavy surface come out again; the knots it was built with stay.
TEST_F(SurfaceKnotWorkTest, RemovalTakesBackInsertedKnotsOnly) {
    // Six copies go in: 0.7 twice in u, 2.0 three times in v and one more 2.5 in v, where the
    // surface already has that knot once. Removal has to take out 2 + 3 + 1 = 6 and leave the
    // original 0.4 and 2.5.
    for (const bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        const MDA_PTR wavy = Wavy(rational);
        auto ref = Copy(wavy), s = Copy(wavy);
        int mult = 0;
        ASSERT_EQ(gdx_InsertKnotSurface(GDX_INSERT_IN_U, s.get(), 0.7, 2, &mult), 0);
        ASSERT_EQ(gdx_InsertKnotSurface(0, s.get(), 2.0, 3, &mult), 0);
        ASSERT_EQ(gdx_InsertKnotSurface(0, s.get(), 2.5, 1, &mult), 0);
        int removed = 0;
        // One call with option 0 works on both directions, as the count of 6 shows.
        ASSERT_EQ(gdx_RemoveKnotsSurface(0, s.get(), 1e-9, &removed), 0);
        EXPECT_EQ(removed, 6);
        EXPECT_EQ(s->num_of_u_knots, ref->num_of_u_knots);
        EXPECT_EQ(s->num_of_v_knots, ref->num_of_v_knots);
        EXPECT_EQ(s->num_of_u_ctrl_pts, ref->num_of_u_ctrl_pts);
        EXPECT_EQ(s->u_coords, 4 * s->num_of_u_ctrl_pts);
        EXPECT_LT(Apart(s.get(), ref.get()), 1e-12);
        // Nothing more can go at this tolerance.
        ASSERT_EQ(gdx_RemoveKnotsSurface(0, s.get(), 1e-9, &removed), 0);
        // The variable still held 6 from the first pass, so this also shows that the call writes
        // the count when nothing is removed.
        EXPECT_EQ(removed, 0);
    }
}

// The arrays a knot routine gives a surface are recorded where the surface holds them, so that a
// duplicate of it gets copies of its own.
TEST_F(SurfaceKnotWorkTest, ReplacedArraysGoWithADuplicate) {
    struct Change {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        KXX_CODE (*run)(gdx_nurb_surf* s);
    };
    const Change changes[] = {
        {"elevation in u",
         [](gdx_nurb_surf* s) { return gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, s); }},
        {"elevation in v", [](gdx_nurb_surf* s) { return gdx_ElevateSurfaceDegree(0, s); }},
        {"insertion and removal in u",
         [](gdx_nurb_surf* s) {
             int mult = 0, removed = 0;
             // A failed insertion returns its code at once, so the removal never runs on a surface
             // that lacks the knot.
             if (const KXX_CODE rc = gdx_InsertKnotSurface(GDX_INSERT_IN_U, s, 0.7, 1, &mult))
                 return rc;
             return gdx_RemoveOneKnotSurface(GDX_SURF_IN_U, s, 0.7, 1, 1e-9, &removed);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        auto s = Copy(Wavy(false));
        ASSERT_EQ(c.run(s.get()), 0);
        void* copy = nullptr;
        ASSERT_EQ(mda_DuplicateEntity2(0, model_, s.get(), &copy), 0);
        const GdxSurfPtr d(static_cast<gdx_nurb_surf*>(copy));
        // All three arrays are checked after every change, including the knot vector of the
        // direction that was not touched.
        EXPECT_NE(d->u_knots, s->u_knots);
        EXPECT_NE(d->v_knots, s->v_knots);
        EXPECT_NE(d->ctrl_pts, s->ctrl_pts);
        // Exactly zero, as a duplicate holds the same numbers and goes through the same
        // arithmetic.
        EXPECT_EQ(Apart(d.get(), s.get()), 0.0);
    }
}

// Rows of a split quadratic lose their knot together; one row bent off its quadratic keeps it in
// every row.
TEST_F(SurfaceKnotWorkTest, OneLineThatNeedsAKnotKeepsItEverywhere) {
    // The x values 0, 0.75, 2.25, 3 are the quadratic with points 0, 1.5, 3 split at 0.5, so
    // without a bump the knot is redundant. The bump lifts one point of row 1 by 0.3. Row 0 could
    // still do without the knot, but the rows share one knot vector, so it must stay for both.
    for (const double bump : {0.0, 0.3}) {
        std::vector<double> net;
        const double x[4] = {0, 0.75, 2.25, 3};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 4; ++i)
                net.insert(net.end(), {x[i], double(j), (j == 1 && i == 1) ? bump : 0.0, 1.0});
        const MDA_PTR s = NurbSurf(2, 1, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 1, 1}, 4, 2, net, false);
        auto c = Copy(s);
        int removed = 0;
        ASSERT_EQ(gdx_RemoveKnotsSurface(0, c.get(), 1e-6, &removed), 0);
        EXPECT_EQ(removed, bump == 0.0 ? 1 : 0);
        EXPECT_EQ(c->num_of_u_ctrl_pts, bump == 0.0 ? 3 : 4);
    }
}

// Raising the degree by one adds a copy of every distinct knot. A direction with two ends and one
// simple interior knot gains 3 knots, and from points = knots - degree - 1 it gains 3 - 1 = 2
// points. The bilinear patch has only its ends: 2 knots and 1 point more.
TEST_F(SurfaceKnotWorkTest, ElevationKeepsShapeAndEnds) {
    struct Case {
        const char* name;
        MDA_PTR s;
        int option;
        int more_points, more_knots;
    };
    const MDA_PTR wavy = Wavy(false), rational = Wavy(true);
    const Case cases[] = {
        {"bilinear in u", Bilinear(), GDX_ELEVATE_U, 1, 2},
        {"wavy in u (one simple knot)", wavy, GDX_ELEVATE_U, 2, 3},
        {"wavy in v (one simple knot)", wavy, 0, 2, 3},
        {"rational wavy in v", rational, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is a separate copy, since elevation changes the surface in place.
        auto ref = Copy(c.s), s = Copy(c.s);
        ASSERT_EQ(gdx_ElevateSurfaceDegree(c.option, s.get()), 0);
        const bool u = c.option != 0;
        EXPECT_EQ(u ? s->u_degree : s->v_degree, (u ? ref->u_degree : ref->v_degree) + 1);
        EXPECT_EQ(u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts,
                  (u ? ref->num_of_u_ctrl_pts : ref->num_of_v_ctrl_pts) + c.more_points);
        EXPECT_EQ(u ? s->num_of_u_knots : s->num_of_v_knots,
                  (u ? ref->num_of_u_knots : ref->num_of_v_knots) + c.more_knots);
        EXPECT_EQ(s->u_order, s->u_degree + 1);
        EXPECT_EQ(s->v_order, s->v_degree + 1);
        EXPECT_LT(Apart(s.get(), ref.get()), 1e-13);
        // The corner points of the net stay.
        const int lu = s->num_of_u_ctrl_pts - 1, lv = s->num_of_v_ctrl_pts - 1;
        // Exact equality, weights included: the corners have to be carried over, not recomputed
        // with rounding.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(s->ctrl_pts[0][k], ref->ctrl_pts[0][k]);
            EXPECT_EQ(
                s->ctrl_pts[lv][4 * lu + k],
                ref->ctrl_pts[ref->num_of_v_ctrl_pts - 1][4 * (ref->num_of_u_ctrl_pts - 1) + k]);
        }
    }
    // The bilinear patch's new middle points are the midpoints of its edges.
    auto b = Copy(Bilinear());
    // Index 4 is x and index 6 is z of the second point in a row, as each point takes four
    // doubles.
    ASSERT_EQ(gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, b.get()), 0);
    EXPECT_DOUBLE_EQ(b->ctrl_pts[0][4], 0.5);
    EXPECT_DOUBLE_EQ(b->ctrl_pts[1][4], 0.5);
    EXPECT_DOUBLE_EQ(b->ctrl_pts[1][6], 0.5);
}

TEST_F(SurfaceKnotWorkTest, ElevationStopsAtTheLargestDegree) {
    auto s = Copy(Bilinear());
    // The patch starts at degree 1, so GDX_MAX_DEG - 1 elevations reach the limit and the next one
    // must be refused with the net unchanged.
    for (int d = 1; d < GDX_MAX_DEG; ++d) ASSERT_EQ(gdx_ElevateSurfaceDegree(0, s.get()), 0) << d;
    const int points = s->num_of_v_ctrl_pts;
    EXPECT_EQ(gdx_ElevateSurfaceDegree(0, s.get()), GDX_MAXDEGEXCEEDED);
    EXPECT_EQ(s->v_degree, GDX_MAX_DEG);
    EXPECT_EQ(s->num_of_v_ctrl_pts, points);
    // The sphere stays a sphere through elevation of both directions.
    GDX_OUT out{};
    const double c[3] = {1, -2, 0.5}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    ASSERT_EQ(gdx__SphereToNurbSurf(0, model_, c, z, x, 3.0, &out), 0);
    GdxSurfPtr sphere(static_cast<gdx_nurb_surf*>(out.entity));
    // A rational surface tests that the weights are elevated along with the coordinates; otherwise
    // points would leave the radius of 3 about c.
    ASSERT_EQ(gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, sphere.get()), 0);
    ASSERT_EQ(gdx_ElevateSurfaceDegree(0, sphere.get()), 0);
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            double p[3];
            ASSERT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, sphere.get(), i / 20.0, j / 20.0, p),
                      0);
            EXPECT_NEAR(mth_GetDistance(3, p, c), 3.0, 1e-14);
        }
}

// Power-basis patches and back: the same surface over the same domain.
TEST_F(SurfaceKnotWorkTest, SplineFormRoundTrip) {
    // One interior knot per direction splits the surface into 2 x 2 patches. With the bounds at
    // the ends of the knots, the break points keep the knot values 0.4 and 2.5.
    const MDA_PTR wavy = Wavy(false);
    auto ref = Copy(wavy);
    GDX_OUT spl{};
    ASSERT_EQ(gdx__NurbSurfToParmSpl(0, model_, ref.get(), 1e-9, &spl), 0);
    auto* sp = static_cast<gdx_spline_surf*>(spl.entity);
    EXPECT_EQ(sp->nusegs, 2);
    EXPECT_EQ(sp->nvsegs, 2);
    EXPECT_EQ(sp->ubrkpt[1], 0.4);
    EXPECT_EQ(sp->vbrkpt[1], 2.5);
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            double p[3], q[3];
            ASSERT_EQ(gdx_EvalParmSplSurfPnt(GDX_EVAL_NORMALISED, sp, i / 20.0, j / 20.0, p), 0);
            ASSERT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, ref.get(), i / 20.0, j / 20.0, q),
                      0);
            EXPECT_LT(mth_GetDistance(3, p, q), 1e-13);
        }
    GDX_OUT back{};
    ASSERT_EQ(gdx__ParmSplToNurbSurf(0, model_, sp, 0.0, &back), 0);
    GdxSurfPtr n(static_cast<gdx_nurb_surf*>(back.entity));
    // The spline surface is freed by hand, as no owning pointer holds it; from here on only n and
    // ref are used.
    mda_FreeEntity(0, sp);
    // Equal counts mean that the smooth joints were recognised. Patches joined with full
    // multiplicity would hold 0.4 twice in u, making 8 knots instead of 7.
    EXPECT_EQ(n->num_of_u_knots, ref->num_of_u_knots);
    EXPECT_EQ(n->num_of_v_knots, ref->num_of_v_knots);
    EXPECT_LT(Apart(n.get(), ref.get()), 1e-12);

    // Bounds inside the knots: break points over [0, 1].
    auto inner = Copy(wavy);
    // The domain shrinks to [0.2, 1] x [1, 2.8] while the knots stay. The last v break point is
    // then 1.0, not 2.8.
    inner->u_bounds[0] = 0.2, inner->v_bounds[1] = 2.8;
    ASSERT_EQ(gdx__NurbSurfToParmSpl(0, model_, inner.get(), 1e-9, &spl), 0);
    sp = static_cast<gdx_spline_surf*>(spl.entity);
    EXPECT_EQ(sp->ubrkpt[0], 0.0);
    EXPECT_EQ(sp->ubrkpt[sp->nusegs], 1.0);
    EXPECT_EQ(sp->vbrkpt[sp->nvsegs], 1.0);
    mda_FreeEntity(0, sp);

    // Patches hold no weights.
    auto rational = Copy(Wavy(true));
    // Nothing is freed after this call, because a refusal hands over no new surface.
    EXPECT_EQ(gdx__NurbSurfToParmSpl(0, model_, rational.get(), 1e-9, &spl),
              GDX_ENTITYNOTSUPPORTED);
}

// Knot vectors that do not ascend (a NaN among them, a knot below the one before) are refused,
// with the surface left as it was.
TEST_F(SurfaceKnotWorkTest, ElevationRefusesKnotsThatDoNotAscend) {
    // Every ordered comparison with a NaN is false, so a check that only looks for a knot smaller
    // than the one before would let these vectors pass.
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::vector<double> uk;
    } cases[] = {{"NaN inside", {0, 0, nan, 1, 1}},
                 {"falling inside", {0, 0, 0, 0.7, 0.3, 1, 1, 1}},
                 {"NaN at the end", {0, 0, 0.5, nan, nan}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The length tells the degree: 5 knots are taken as degree 1 with 3 points, 8 knots as
        // degree 2 with 5 points.
        const int p = static_cast<int>(c.uk.size()) == 5 ? 1 : 2;
        const int nu = static_cast<int>(c.uk.size()) - p - 1;
        std::vector<double> net;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < nu; ++i)
                net.insert(net.end(), {double(i), double(j), 0.1 * i * j, 1});
        // The bad knots have to survive entering and copying, so that it is the elevation that
        // meets them.
        auto s = Copy(NurbSurf(p, 1, c.uk, {0, 0, 1, 1}, nu, 2, net, false));
        EXPECT_EQ(gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, s.get()), GDX_BADDATA);
        // Degree and point count still have their old values, so the refusal came before the
        // surface was changed.
        EXPECT_EQ(s->u_degree, p);
        EXPECT_EQ(s->num_of_u_ctrl_pts, nu);
    }
}
}  // namespace
