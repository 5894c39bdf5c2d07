// Offset surfaces tessellated by the kind of their base, as curve meshes and as facet grids:
// every point is the offset point of its own parameters, every chord along a line and across a
// facet edge stays within the chord tolerance of the offset, the layouts are as laid out, bases
// changed for the call get their values back and the workspace stack is left as found.
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "kxelib/gdx/gdx_offsurf_int.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

class OffsetSurfaceTessellationTest : public TessellationTest {
  protected:
    static double Dist(const double* a, const double* b) { return std::sqrt(gdx__Dist2(a, b)); }
    static double WorstRowChord(MDA_PTR s) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int k = 0, start = 0; k < ws->num_of_segs; start = ws->seg_ends[k++])
            for (int i = start; i + 1 < ws->seg_ends[k]; ++i)
                worst = std::max(worst, SurfaceChordDeviation(s, i, i + 1));
        return worst;
    }
    static double WorstRungChord(MDA_PTR s) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int e = 0; e < ws->num_of_facet_edges; ++e)
            worst = std::max(worst, SurfaceChordDeviation(s, ws->facet_edges[2 * e],
                                                          ws->facet_edges[2 * e + 1]));
        return worst;
    }
    // The largest departure of the points from the base's points at their parameters, against
    // the offset distance.
    static double WorstDistanceFromBase(MDA_PTR base, double d) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            double q[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, base, ws->parm(i)[0], ws->parm(i)[1], q), 0);
            worst = std::max(worst, std::fabs(Dist(q, ws->point(i)) - std::fabs(d)));
        }
        return worst;
    }
    // Tessellates the offset surface through the surface dispatch, facets or mesh lines.
    static KXX_CODE Tessellate(MDA_PTR off, int facets) {
        gdx__ApproxData->settings->facets = facets;
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, off, &e), 0);
        const KXX_CODE rc = gdx__ApproxSurface(0, e);
        mda_UnlockEntity(0, off);
        return rc;
    }
    MDA_PTR QuarterProfile() {  // a quarter circle of radius 1 in the xz plane, 2 off the z axis
        const double w = std::sqrt(0.5);
        return Nurbs(2, {0, 0, 0, 1, 1, 1}, {3, 0, 0, 1, 3, 0, 1, w, 2, 0, 1, 1});
    }
    MDA_PTR DomeProfile() {  // a quarter circle of radius 2 from the pole on the z axis down
        const double w = std::sqrt(0.5);
        return Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 2, 1, 2, 0, 2, w, 2, 0, 0, 1});
    }
    // Two bicubic patches along u meeting with a common tangent, one along v.
    MDA_PTR TwoPatches() {
        std::vector<std::vector<double>> p;
        for (int iu = 0; iu < 2; ++iu) {
            std::vector<double> c(3 * 16, 0.0);
            const auto at = [&c](int j, int i) { return &c[3 * (j * 4 + i)]; };
            at(0, 0)[0] = iu, at(0, 1)[0] = 1.0;  // x = iu + s
            at(1, 0)[1] = 2.0;                    // y = 2 t
            at(0, 2)[2] = iu == 0 ? 0.6 : -0.6;   // z = 0.6 s^2, then 0.6 + 1.2 s - 0.6 s^2
            if (iu == 1) at(0, 0)[2] = 0.6, at(0, 1)[2] = 1.2;
            at(2, 0)[2] = 0.4;                    // and bends in t
            p.push_back(c);
        }
        return Spline(3, 3, {0, 1, 2}, {0, 1}, p);
    }
    struct Base {
        const char* name;
        MDA_PTR base;
        double d;
    };
    // Bases every curve mesh and facet grid serves.
    std::vector<Base> LineBases() {
        const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.2, 0.6 * std::numbers::pi);
        return {
            {"plane", Plane(4.0, 2.0), 0.3},
            {"extruded", Ext(Arc(0, 0, 0, 1.5, 0.0, 1.2 * std::numbers::pi), {0, 0, 1}, 2.0), 0.2},
            {"extruded inwards", Ext(Arc(0, 0, 0, 1.5, 0.0, 1.2 * std::numbers::pi), {0, 0, 1}, 2.0), -0.4},
            {"oblique extrusion", Ext(Arc(0, 0, 0, 1.5, 0.0, 1.2 * std::numbers::pi), {0.6, 0, 1}, 2.0), 0.2},
            {"revolved", Rev(QuarterProfile(), {0, 0, 0}, {0, 0, 1}, 0.0, 1.5 * std::numbers::pi), 0.25},
            {"revolved space curve", Rev(Bent(), {-1, 0, 0}, {0.6, 0, 0.8}, 0.2, 1.4 * std::numbers::pi), 0.1},
            {"dome", Rev(DomeProfile(), {0, 0, 0}, {0, 0, 1}, 0.0, 1.5 * std::numbers::pi), 0.25},
            {"cone from its apex", Rev(Line({0, 0, 0}, {1, 0, 1}), {0, 0, 0}, {0, 0, 1}, 0.0, 1.5 * std::numbers::pi), 0.2},
            {"ruled", Ruled(arc, Arc(0, 0, 2, 3.0, 0.0, 0.7 * std::numbers::pi), 0), 0.3},
            {"nurbs", Wavy(false), 0.1},
            {"rational nurbs", Wavy(true), -0.15},
            {"spline", TwoPatches(), 0.2},
        };
    }
};

TEST_F(OffsetSurfaceTessellationTest, MeshLinesOfEveryBaseLieOnTheOffsetWithinTheTolerance) {
    constexpr double kTol = 1e-3;
    for (const Base& b : LineBases()) {
        const MDA_PTR off = OffsetSurf(b.base, b.d);
        for (const int method : {GDX_APPROX_CHORD, GDX_APPROX_NUM_PNTS, GDX_APPROX_PER_SEG}) {
            SCOPED_TRACE(std::string(b.name) + " method " + std::to_string(method));
            gdx_approx_data* ws = Push(method, kTol, 6, 12);
            ASSERT_EQ(Tessellate(off, 0), 0);
            ASSERT_EQ(ws->num_of_segs, ws->u_mesh_curves + ws->v_mesh_curves);
            ASSERT_EQ(ws->seg_ends[ws->num_of_segs - 1], ws->num_of_pnts);
            for (int k = 0; k < ws->num_of_segs; ++k)
                EXPECT_GE(ws->seg_ends[k] - (k == 0 ? 0 : ws->seg_ends[k - 1]), 2) << k;
            EXPECT_LE(WorstOffSurface(off), 1e-12);
            EXPECT_LE(WorstDistanceFromBase(b.base, b.d), 1e-12);
            if (method == GDX_APPROX_CHORD) {
                EXPECT_LE(WorstRowChord(off), kTol);
            }
            EXPECT_EQ(Depth(), 1);
            gdx__FreeApprox();
        }
    }
}

TEST_F(OffsetSurfaceTessellationTest, FacetGridsOfEveryBaseLieOnTheOffsetWithinTheTolerance) {
    // Coarser than the mesh lines': every facet edge is measured, and there are many.
    constexpr double kTol = 4e-3;
    for (const Base& b : LineBases()) {
        SCOPED_TRACE(b.name);
        const MDA_PTR off = OffsetSurf(b.base, b.d);
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, kTol);
        ASSERT_EQ(Tessellate(off, 1), 0);
        const int nu = ws->num_of_segs, nv = ws->seg_ends[0];
        ASSERT_EQ(ws->num_of_pnts, nu * nv);
        EXPECT_EQ(ws->num_of_facet_edges, (nu - 1) * nv);
        EXPECT_EQ(ws->num_of_strips, nu - 1);
        EXPECT_LE(WorstOffSurface(off), 1e-12);
        EXPECT_LE(WorstRowChord(off), kTol);
        EXPECT_LE(WorstRungChord(off), kTol);
        EXPECT_EQ(Depth(), 1);
        gdx__FreeApprox();
    }
}

// Under method 0 the grid is evaluated directly, so every base the offset point serves has
// facets, cylinders, spheres and tori included; the grid is n x n at even parameters.
TEST_F(OffsetSurfaceTessellationTest, EvenFacetGridsServeEveryBase) {
    for (const Base& b : std::vector<Base>{{"cylinder", Cylinder(2.0, 5.0), 0.5},
                                           {"cone", Cone(1.0, 0.3, 4.0), 0.2},
                                           {"sphere", Sphere(3.0), -1.0},
                                           {"torus", Torus(5.0, 1.0), 0.4},
                                           {"nurbs", Wavy(true), 0.1}}) {
        SCOPED_TRACE(b.name);
        const MDA_PTR off = OffsetSurf(b.base, b.d);
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 3);
        ASSERT_EQ(Tessellate(off, 1), 0);
        ASSERT_EQ(ws->num_of_pnts, 9);
        ASSERT_EQ(ws->num_of_segs, 3);
        ASSERT_EQ(ws->num_of_facet_edges, 6);
        ASSERT_EQ(ws->num_of_strips, 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ws->seg_ends[i], 3 * (i + 1));
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(ws->parm(3 * i + j)[0], 0.5 * i);
                EXPECT_EQ(ws->parm(3 * i + j)[1], 0.5 * j);
            }
        }
        for (int e = 0; e < 6; ++e) {
            EXPECT_EQ(ws->facet_edges[2 * e], e);
            EXPECT_EQ(ws->facet_edges[2 * e + 1], e + 3);
        }
        EXPECT_EQ(ws->strip_ends[0], 3);
        EXPECT_EQ(ws->strip_ends[1], 6);
        EXPECT_LE(WorstOffSurface(off), 1e-12);
        // The sphere's poles have no normal to move along.
        if (std::string(b.name) != "sphere") {
            EXPECT_LE(WorstDistanceFromBase(b.base, b.d), 1e-12);
        }
        gdx__FreeApprox();
    }
}

// A distance that is no finite number is refused as bad data, as mesh, as facets and as one
// line, with no point written and the workspace left as found.
TEST_F(OffsetSurfaceTessellationTest, ADistanceThatIsNoFiniteNumberIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const MDA_PTR plane = Plane(4.0, 2.0);
    const MDA_PTR ext = Ext(Arc(0, 0, 0, 1.5, 0.0, 1.2 * std::numbers::pi), {0, 0, 1}, 2.0);
    for (const double d : {nan, inf, -inf})
        for (const MDA_PTR base : {plane, ext, Sphere(5.0)})
            for (const int method : {GDX_APPROX_CHORD, GDX_APPROX_NUM_PNTS}) {
                SCOPED_TRACE(std::to_string(d) + " method " + std::to_string(method));
                const MDA_PTR off = OffsetSurf(base, d);
                for (const int facets : {0, 1}) {
                    gdx_approx_data* ws = Push(method, 1e-3, 6, 12);
                    EXPECT_EQ(Tessellate(off, facets), GDX_BADDATA);
                    EXPECT_EQ(ws->num_of_pnts, 0);
                    EXPECT_EQ(Depth(), 1);
                    gdx__FreeApprox();
                }
                gdx_approx_data* ws = Push(method, 1e-3, 6, 12);
                With<gdx_offset_surf>(off, [](gdx_offset_surf* s) {
                    EXPECT_EQ(gdx__ApproxIsoParmOffsetSurf(1, s, 1, 0.5, 0.0, 1.0), GDX_BADDATA);
                });
                EXPECT_EQ(ws->num_of_pnts, 0);
                EXPECT_EQ(Depth(), 1);
                gdx__FreeApprox();
            }
}

// A sphere and a torus are tessellated as the sphere and torus of the grown radius, and the
// base record has its own radius again, bit for bit.
TEST_F(OffsetSurfaceTessellationTest, SpheresAndToriAreTheirGrownSelvesAndKeepTheirRadius) {
    struct Case {
        bool sphere;
        MDA_PTR base, grown;
        double d;
    };
    const double r = 0.1 + 0.2;  // a radius that does not survive r + d - d
    for (const Case& c : {Case{true, Sphere(5.0), Sphere(3.0), -2.0},
                          Case{false, Torus(4.0, 2.0), Torus(4.0, 2.5), 0.5},
                          Case{false, Torus(4.0, r), Torus(4.0, r + 0.7), 0.7}}) {
        for (const int facets : {0, 1}) {
            gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
            ws->settings->facets = facets;
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, c.grown, &e), 0);
            ASSERT_EQ(gdx__ApproxSurface(0, e), 0);
            mda_UnlockEntity(0, c.grown);
            const std::vector<double> want(ws->points.data(), ws->points.data() + 3 * ws->num_of_pnts);
            const int segs = ws->num_of_segs;
            gdx__FreeApprox();

            const bool sphere = c.sphere;
            const double before = sphere ? Read<gdx_sphere>(c.base).radius : Read<gdx_torus>(c.base).min_radius;
            ws = Push(GDX_APPROX_CHORD, 1e-3);
            ws->settings->facets = facets;
            ASSERT_EQ(Tessellate(OffsetSurf(c.base, c.d), facets), facets == 1 ? GDX_ENTITYNOTSURFACE : 0);
            const double after = sphere ? Read<gdx_sphere>(c.base).radius : Read<gdx_torus>(c.base).min_radius;
            EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
            if (facets == 0) {
                ASSERT_EQ(ws->num_of_segs, segs);
                ASSERT_EQ(ws->num_of_pnts * 3, static_cast<int>(want.size()));
                for (int i = 0; i < ws->num_of_pnts; ++i)
                    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ws->point(i)[k], want[3 * i + k], 1e-12);
            }
            gdx__FreeApprox();
        }
    }
}

TEST_F(OffsetSurfaceTessellationTest, AnOffsetOfAnOffsetIsTheBaseOffsetByTheSum) {
    const MDA_PTR plane = Plane(4.0, 2.0);
    const MDA_PTR wavy = Wavy(false);
    for (const auto& [inner, outer, sum] :
         {std::tuple{OffsetSurf(plane, 1.0), 2.0, OffsetSurf(plane, 3.0)},
          std::tuple{OffsetSurf(wavy, 0.05), -0.15, OffsetSurf(wavy, -0.1)}}) {
        for (const int method : {GDX_APPROX_CHORD, GDX_APPROX_NUM_PNTS}) {
            gdx_approx_data* ws = Push(method, 1e-3, 10, 7);
            ASSERT_EQ(Tessellate(sum, 0), 0);
            const std::vector<double> want(ws->points.data(), ws->points.data() + 3 * ws->num_of_pnts);
            gdx__FreeApprox();
            ws = Push(method, 1e-3, 10, 7);
            ASSERT_EQ(Tessellate(OffsetSurf(inner, outer), 0), 0);
            ASSERT_EQ(3 * ws->num_of_pnts, static_cast<int>(want.size()));
            for (int i = 0; i < 3 * ws->num_of_pnts; ++i)
                EXPECT_NEAR(ws->points.data()[i], want[i], 1e-12);
            gdx__FreeApprox();
        }
    }
}

TEST_F(OffsetSurfaceTessellationTest, MeshLayoutsFollowTheCountsAndTheMethod) {
    // A plane's lines are straight: two points unless a count is asked for.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3, 10, 7);
    ws->u_mesh_curves = 5, ws->v_mesh_curves = 3;
    ASSERT_EQ(Tessellate(OffsetSurf(Plane(4.0, 2.0), 0.5), 0), 0);
    ASSERT_EQ(ws->num_of_segs, 8);
    ASSERT_EQ(ws->num_of_pnts, 16);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(ws->seg_ends[k], 2 * (k + 1));
        const bool u_line = k < 5;
        const double f = u_line ? k / 4.0 : (k - 5) / 2.0;
        EXPECT_EQ(ws->parm(2 * k)[u_line ? 0 : 1], f);
        EXPECT_EQ(ws->parm(2 * k)[u_line ? 1 : 0], 0.0);
        EXPECT_EQ(ws->parm(2 * k + 1)[u_line ? 1 : 0], 1.0);
    }
    gdx__FreeApprox();
    // A NURBS base under method 0: 5 + 5 lines of n points each.
    ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 9);
    ASSERT_EQ(Tessellate(OffsetSurf(Wavy(false), 0.2), 0), 0);
    EXPECT_EQ(ws->num_of_pnts, 90);
    ASSERT_EQ(ws->num_of_segs, 10);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(ws->seg_ends[k], 9 * (k + 1));
    gdx__FreeApprox();
    // A revolved base under method 0 with 5 lines of constant curve parameter and 3 of angle.
    ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 6);
    ws->u_mesh_curves = 5, ws->v_mesh_curves = 3;
    const MDA_PTR rev = OffsetSurf(Rev(QuarterProfile(), {0, 0, 0}, {0, 0, 1}, 0.0, std::numbers::pi), 0.3);
    ASSERT_EQ(Tessellate(rev, 0), 0);
    ASSERT_EQ(ws->num_of_segs, 8);
    EXPECT_EQ(ws->num_of_pnts, 48);
    EXPECT_EQ(ws->parm(6 * 5)[1], 0.0);  // the first line of constant angle is at the start
    EXPECT_LE(WorstOffSurface(rev), 1e-12);
    gdx__FreeApprox();
    // Counts of 0 and 1: no lines of constant u; one line of constant v, at the start.
    ws = Push(GDX_APPROX_CHORD, 1e-3);
    ws->u_mesh_curves = 0, ws->v_mesh_curves = 1;
    ASSERT_EQ(Tessellate(OffsetSurf(Wavy(false), 0.2), 0), 0);
    ASSERT_EQ(ws->num_of_segs, 1);
    for (int i = 0; i < ws->num_of_pnts; ++i) EXPECT_EQ(ws->parm(i)[1], 0.0);
    gdx__FreeApprox();
}

// Under method 1 a NURBS line whose running direction is straight per span is sampled span by
// span; a curved one takes the even grid.
TEST_F(OffsetSurfaceTessellationTest, NurbsLinesUnderMethodOneFollowTheRunningDegree) {
    // Degree 1 in u over two spans, degree 2 in v.
    std::vector<double> net;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) net.insert(net.end(), {double(i), double(j), 0.3 * i * j, 1.0});
    const MDA_PTR s = NurbSurf(1, 2, {0, 0, 0.5, 1, 1}, {0, 0, 0, 1, 1, 1}, 3, 3, net, false);
    // A tolerance that keeps every sampled point of the twisted offset.
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_OR_LINEAR, 1e-12, 4, 9);
    ws->u_mesh_curves = 1, ws->v_mesh_curves = 3;
    ASSERT_EQ(Tessellate(OffsetSurf(s, 0.1), 0), 0);
    ASSERT_EQ(ws->num_of_segs, 4);
    EXPECT_EQ(ws->seg_ends[0], 9);  // constant u: v curved, the grid of 9
    // Constant v = 0.5: u of degree 1, two spans of 4 points sharing the knot's point.
    EXPECT_EQ(ws->seg_ends[2] - ws->seg_ends[1], 7);
    for (int i = ws->seg_ends[1]; i < ws->seg_ends[2]; ++i)
        EXPECT_NEAR(ws->parm(i)[0], (i - ws->seg_ends[1]) / 6.0, 1e-15);
    EXPECT_LE(WorstOffSurface(OffsetSurf(s, 0.1)), 1e-12);
    gdx__FreeApprox();
}

TEST_F(OffsetSurfaceTessellationTest, AGapAtABreakKnotIsBridgedAndReported) {
    // Degree 1 in u with a double knot at 0.5 where the net jumps up by 0.5.
    std::vector<double> net;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) {
            const double x = i < 2 ? 0.5 * i : 0.5 * (i - 1);
            net.insert(net.end(), {x, double(j), i < 2 ? 0.0 : 0.5, 1.0});
        }
    const MDA_PTR s = NurbSurf(1, 1, {0, 0, 0.5, 0.5, 1, 1}, {0, 0, 1, 1}, 4, 2, net, false);
    for (const int method : {GDX_APPROX_CHORD, GDX_APPROX_PER_SEG}) {
        gdx_approx_data* ws = Push(method, 1e-3, 3);
        mpm__LastError = 0;
        LockedSurf lock(s);
        ASSERT_EQ(gdx__ApproxIsoParmOffNurbSurf(1, lock.surf(), 0.25, 1, 0.5, 0.0, 1.0), 0);
        int at_knot = 0;
        for (int i = 0; i < ws->num_of_pnts; ++i) at_knot += ws->parm(i)[0] == 0.5;
        EXPECT_EQ(at_knot, 2) << method;
        // Both sides of the gap are the offset's, 0.25 above the base.
        EXPECT_NEAR(ws->point(0)[2], 0.25, 1e-15);
        EXPECT_NEAR(ws->point(ws->num_of_pnts - 1)[2], 0.75, 1e-15);
        if (method == GDX_APPROX_CHORD) {
            EXPECT_EQ(mpm__LastError, GDX_UDISCONTINUOUS);
            EXPECT_EQ(mpm__LastErrorLevel, MPM_WARNING);
        }
        gdx__FreeApprox();
    }
}

TEST_F(OffsetSurfaceTessellationTest, SplineLinesOutsideTheBreakpointsAreRefused) {
    const MDA_PTR s = TwoPatches();
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, s, &e), 0);
    const auto* spl = static_cast<const gdx_spline_surf*>(e);
    EXPECT_EQ(gdx__ApproxIsoParmOffSplSurf(0, spl, 0.2, 0, 2.5, 0.0, 1.0), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(ws->num_of_pnts, 0);
    // A line along u at v = 0.5 crosses the join at u = 1 once.
    ASSERT_EQ(gdx__ApproxIsoParmOffSplSurf(0, spl, 0.2, 1, 0.5, 0.0, 2.0), 0);
    int at_join = 0;
    for (int i = 0; i < ws->num_of_pnts; ++i) at_join += ws->parm(i)[0] == 0.5;
    EXPECT_EQ(at_join, 1);
    EXPECT_LE(WorstOffSurface(OffsetSurf(s, 0.2)), 1e-12);
    mda_UnlockEntity(0, s);
    gdx__FreeApprox();
}

TEST_F(OffsetSurfaceTessellationTest, BasesWithoutAnOffsetTessellatorAreRefused) {
    const MDA_PTR cylinder = Cylinder(2.0, 5.0);
    for (const MDA_PTR off : {OffsetSurf(cylinder, 0.5), OffsetSurf(Cone(1.0, 0.3, 4.0), 0.1),
                              OffsetSurf(OffsetSurf(cylinder, 0.5), 0.2)}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        EXPECT_EQ(Tessellate(off, 0), GDX_ENTITYNOTSURFACE);
        EXPECT_EQ(ws->num_of_pnts, 0);
        EXPECT_EQ(ws->num_of_segs, 0);
        gdx__FreeApprox();
    }
    // Facets by the tolerance need the lines, which these bases lack; the temporary workspace
    // goes again.
    for (const MDA_PTR base : {cylinder, Sphere(2.0), Torus(4.0, 1.0)}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        EXPECT_EQ(Tessellate(OffsetSurf(base, 0.5), 1), GDX_ENTITYNOTSURFACE);
        EXPECT_EQ(gdx__ApproxData, ws);
        EXPECT_EQ(ws->num_of_pnts, 0);
        gdx__FreeApprox();
    }
    // The base was unlocked again: it can be deleted.
    EXPECT_EQ(gdx_DeleteEntity(0, cylinder), 0);
}

// A piece between two parameter pairs is halved until its chords hold to the offset; the caller
// adds the end point.
TEST_F(OffsetSurfaceTessellationTest, OffsetPiecesAreHalvedUntilTheirChordsHold) {
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    const MDA_PTR ruled = Ruled(arc, Line({-2, 0, 2}, {2, 0, 2}), 0);
    const MDA_PTR plane = Plane(4.0, 2.0);
    const MDA_PTR cone = Cone(1.0, 0.3, 4.0);
    struct Case {
        const char* name;
        MDA_PTR base;
        double tol, w0[2], w1[2];
        int force;
        KXX_CODE rc;
        int min_points, max_points;
    };
    const Case cases[] = {
        {"flat piece stands at once", plane, 1e-3, {0.1, 0.2}, {0.9, 0.7}, 0, 0, 1, 1},
        {"curved piece halved", ruled, 1e-3, {0.0, 0.0}, {1.0, 0.0}, 0, 0, 20, 200},
        {"forced piece stands", ruled, 1e-3, {0.0, 0.0}, {1.0, 0.0}, 1, 0, 1, 1},
        {"empty piece stands", ruled, 1e-3, {0.3, 0.4}, {0.3, 0.4}, 0, 0, 1, 1},
        {"no tolerance never holds", ruled, 0.0, {0.0, 0.0}, {1.0, 0.0}, 0, GDX_NOCONVERGE, 0, 1000},
        {"no offset point stands", cone, 1e-3, {0.0, 0.0}, {1.0, 0.5}, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        ws->tolerance = c.tol, ws->tolerance_sq = c.tol * c.tol;
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, c.base, &e), 0);
        double w0[2] = {c.w0[0], c.w0[1]}, P0[3] = {0, 0, 0}, P1[3] = {0, 0, 0};
        const bool has_offset = c.base != cone;
        if (has_offset) {
            ASSERT_EQ(gdx__OffPointN(e, 0.3, w0[0], w0[1], P0), 0);
            ASSERT_EQ(gdx__OffPointN(e, 0.3, c.w1[0], c.w1[1], P1), 0);
        }
        mpm__LastError = 0;
        EXPECT_EQ(gdx__SubDivOffsetSurf(0, e, 0.3, c.force, w0, c.w1, P0, P1), c.rc);
        mda_UnlockEntity(0, c.base);
        EXPECT_GE(ws->num_of_pnts, c.min_points);
        EXPECT_LE(ws->num_of_pnts, c.max_points);
        if (c.rc == 0) {
            EXPECT_EQ(w0[0], c.w1[0]);
            EXPECT_EQ(w0[1], c.w1[1]);
            EXPECT_EQ(std::memcmp(P0, P1, sizeof P0), 0);
            EXPECT_EQ(ws->parm(0)[0], c.w0[0]);
            EXPECT_EQ(ws->parm(0)[1], c.w0[1]);
        }
        if (!has_offset) {
            EXPECT_EQ(mpm__LastError, GDX_ENTITYNOTSURFACE);
        }
        if (c.base == ruled && c.rc == 0 && c.force == 0 && ws->num_of_pnts > 1) {
            // Every piece added, with the piece's end, holds to the offset.
            ASSERT_EQ(gdx__AddApproxPointSurfParm(P1, ws->tolerance, c.w1[0], c.w1[1], 0, 0, 1, 1), 0);
            const MDA_PTR off = OffsetSurf(ruled, 0.3);
            for (int i = 0; i + 1 < ws->num_of_pnts; ++i)
                EXPECT_LE(SurfaceChordDeviation(off, i, i + 1), c.tol) << i;
        }
        gdx__FreeApprox();
    }
}

// The piece tests of offset patch and offset NURBS lines: a straight piece stands, a curved one
// is halved to the tolerance, a piece whose point is not a number never stands.
TEST_F(OffsetSurfaceTessellationTest, OffsetPatchAndNurbsPiecesStandOnlyWhenTheirChordsHold) {
    const MDA_PTR spl = TwoPatches();
    const MDA_PTR nurbs = Wavy(false);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-4);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, spl, &e), 0);
    double*** patch = static_cast<gdx_spline_surf*>(e)->poly_surf[0][0].patches;
    const double ur[2] = {0, 2}, vr[2] = {0, 1};
    double P0[3], P1[3], M[3], m = 0.0;
    // Along v the patch is curved (0.4 t^2); along u at t = 0 it is a parabola too.
    gdx__EvalOffParmSplPatchPnt(patch, 3, 3, 0.2, 0.5, 0.0, P0);
    gdx__EvalOffParmSplPatchPnt(patch, 3, 3, 0.2, 0.5, 1.0, P1);
    EXPECT_FALSE(gdx__OffSplPatVSubDivCritMet(patch, 3, 3, 0.2, 0.5, 0, 0.0, 1.0, P0, P1, &m, M));
    EXPECT_EQ(m, 0.5);
    EXPECT_TRUE(gdx__OffSplPatVSubDivCritMet(patch, 3, 3, 0.2, 0.5, 1, 0.0, 1.0, P0, P1, &m, M));
    double t = 0.0;
    ASSERT_EQ(gdx__VSubDivOffSplPatch(patch, 3, 3, 0.2, 0.5, 0, &t, 1.0, P0, P1, 0.0, 0.0, ur, vr), 0);
    EXPECT_EQ(t, 1.0);
    ASSERT_EQ(gdx__AddApproxPointSurfParm(P1, ws->tolerance, 0.5, 1.0, 0, 0, 2, 1), 0);
    const MDA_PTR off = OffsetSurf(spl, 0.2);
    EXPECT_GT(ws->num_of_pnts, 4);
    for (int i = 0; i + 1 < ws->num_of_pnts; ++i) {
        EXPECT_EQ(ws->parm(i)[0], 0.25);
        EXPECT_LE(SurfaceChordDeviation(off, i, i + 1), 1e-4) << i;
    }
    double nan_point[3] = {NAN, 0, 0};
    t = 0.0;
    EXPECT_EQ(gdx__USubDivOffSplPatch(patch, 3, 3, 0.2, 0.0, 0, &t, 1.0, nan_point, P1, 0, 0, ur, vr),
              GDX_NOCONVERGE);
    mda_UnlockEntity(0, spl);
    ws->num_of_pnts = 0;

    LockedSurf lock(nurbs);
    const gdx_nurb_surf* s = lock.surf();
    gdx__EvalOffNurbSurfPnt(0, s, 0.1, 0.0, 2.0, P0);
    gdx__EvalOffNurbSurfPnt(0, s, 0.1, 1.0, 2.0, P1);
    EXPECT_FALSE(gdx__OffNurbSurfUSubDivCritMet(0, s, 0.1, 2.0, 0, 0.0, 1.0, P0, P1, &m, M));
    t = 0.0;
    ASSERT_EQ(gdx__USubDivOffNurbSurf(0, s, 0.1, 2.0, 0, &t, 1.0, P0, P1), 0);
    ASSERT_EQ(gdx__AddApproxPointSurfParm(P1, ws->tolerance, 1.0, 2.0, 0, 1, 1, 3), 0);
    const MDA_PTR offn = OffsetSurf(nurbs, 0.1);
    for (int i = 0; i + 1 < ws->num_of_pnts; ++i) {
        EXPECT_EQ(ws->parm(i)[1], 0.5);
        EXPECT_LE(SurfaceChordDeviation(offn, i, i + 1), 1e-4) << i;
    }
    gdx__FreeApprox();
}
}  // namespace
