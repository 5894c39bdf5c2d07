// Cones, cylinders and tori as curve meshes and facet grids: counts by method, the layout of
// lines, rows and strips, every point on the surface and every chord within the tolerance, the
// seam closed, and unbounded or hopeless surfaces refused with the workspace as it was.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

class AxialSurfaceTessellationTest : public TessellationTest {
  protected:
    static double Dist(const double* a, const double* b) { return std::sqrt(gdx__Dist2(a, b)); }
    // The largest deviation along every polyline and across every facet edge.
    static double WorstChord(MDA_PTR s) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int k = 0, start = 0; k < ws->num_of_segs; start = ws->seg_ends[k++])
            for (int i = start; i + 1 < ws->seg_ends[k]; ++i)
                worst = std::max(worst, SurfaceChordDeviation(s, i, i + 1));
        for (int e = 0; e < ws->num_of_facet_edges; ++e)
            worst = std::max(worst, SurfaceChordDeviation(s, ws->facet_edges[2 * e],
                                                          ws->facet_edges[2 * e + 1]));
        return worst;
    }
    // Lengths of the polylines from segment first on.
    static std::vector<int> Lines(int first_seg = 0) {
        const gdx_approx_data* ws = gdx__ApproxData;
        std::vector<int> n;
        for (int k = first_seg; k < ws->num_of_segs; ++k)
            n.push_back(ws->seg_ends[k] - (k == 0 ? 0 : ws->seg_ends[k - 1]));
        return n;
    }
    static std::vector<int> Repeat(int times, int value) { return std::vector<int>(times, value); }
    static std::vector<int> Mesh(int nv, int nu) {
        std::vector<int> n = Repeat(5, nv);
        for (int k = 0; k < 5; ++k) n.push_back(nu);
        return n;
    }
};

TEST_F(AxialSurfaceTessellationTest, DefaultMeshOfACylinderIsGeneratorsAndChordCountedCircles) {
    const MDA_PTR s = Cylinder(10.0, 5.0);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    // A step of 2 acos(1 - 1e-4) round a circle of radius 10: 224 points.
    EXPECT_EQ(Lines(), Mesh(2, 224));
    EXPECT_EQ(ws->num_of_pnts, 1130);
    EXPECT_LE(WorstOffSurface(s), 1e-14);
    EXPECT_LE(WorstChord(s), 1e-3);
    // Generators at 0, pi/2, ...: the second runs up x = 0, y = 10 from z = 0 to z = 5.
    EXPECT_NEAR(ws->point(2)[0], 0.0, 1e-14);
    EXPECT_NEAR(ws->point(2)[1], 10.0, 1e-14);
    EXPECT_EQ(ws->point(3)[2], 5.0);
    // Circles at z = 0, 1.25, ... 5, each closed on its first point.
    for (int k = 0; k < 5; ++k) {
        const int first = 10 + 224 * k;
        EXPECT_NEAR(ws->point(first)[2], 1.25 * k, 1e-14);
        EXPECT_LE(Dist(ws->point(first), ws->point(first + 223)), 1e-14);
        EXPECT_EQ(ws->parm(first + 223)[0], 1.0);
    }
}

TEST_F(AxialSurfaceTessellationTest, MeshCountsFollowTheMethod) {
    // nv points along a line of constant u, nu along a line of constant v.
    struct Case {
        const char* name;
        int method, num, per_seg, nv, nu;
    };
    const Case cyl_cone[] = {
        {"number", GDX_APPROX_NUM_PNTS, 7, 10, 7, 7},
        {"number or linear", GDX_APPROX_NUM_OR_LINEAR, 100, 10, 2, 100},
        {"per segment", GDX_APPROX_PER_SEG, 100, 6, 2, 6},
        {"two points raised", GDX_APPROX_NUM_PNTS, 2, 10, 2, 4},
    };
    for (const MDA_PTR s : {Cylinder(2.0, 3.0), Cone(2.0, 0.3, 3.0)})
        for (const Case& c : cyl_cone) {
            Push(c.method, 1e-3, c.per_seg, c.num);
            ASSERT_EQ(gdx_ApproxSurface(0, s), 0) << c.name;
            EXPECT_EQ(Lines(), Mesh(c.nv, c.nu)) << c.name;
            EXPECT_LE(WorstOffSurface(s), 1e-14) << c.name;
            gdx__FreeApprox();
        }
    const Case torus[] = {
        {"number", GDX_APPROX_NUM_PNTS, 7, 10, 7, 7},
        {"number or linear", GDX_APPROX_NUM_OR_LINEAR, 100, 10, 100, 100},
        {"per segment", GDX_APPROX_PER_SEG, 100, 6, 6, 6},
        {"two points raised", GDX_APPROX_NUM_PNTS, 2, 10, 4, 4},
        // Round the axis at radius 6, round the tube at radius 1.
        {"chord", GDX_APPROX_CHORD, 100, 10, 174, 72},
    };
    const MDA_PTR t = Torus(5.0, 1.0);
    for (const Case& c : torus) {
        Push(c.method, 1e-3, c.per_seg, c.num);
        ASSERT_EQ(gdx_ApproxSurface(0, t), 0) << c.name;
        EXPECT_EQ(Lines(), Mesh(c.nv, c.nu)) << c.name;
        EXPECT_LE(WorstOffSurface(t), 1e-14) << c.name;
        if (c.method == GDX_APPROX_CHORD) {
            EXPECT_LE(WorstChord(t), 1e-3);
        }
        gdx__FreeApprox();
    }
}

TEST_F(AxialSurfaceTessellationTest, ConeCirclesAreCountedAtItsWiderEnd) {
    // Radius 1 at the base, widening by tan 0.5 per unit to 1 + 4 tan 0.5 = 3.185 at the top.
    const MDA_PTR s = Cone(1.0, 0.5, 4.0);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    const double top = 1.0 + 4.0 * std::tan(0.5);
    const int n = static_cast<int>(std::ceil(2 * std::numbers::pi / (2 * std::acos((top - 1e-3) / top)))) + 1;
    EXPECT_EQ(Lines(), Mesh(2, n));
    EXPECT_LE(WorstChord(s), 1e-3);
    // The top circle lies at the wider radius.
    const double* p = ws->point(ws->num_of_pnts - 1);
    EXPECT_NEAR(std::hypot(p[0], p[1]), top, 1e-14);
    EXPECT_NEAR(p[2], 4.0, 1e-14);
}

TEST_F(AxialSurfaceTessellationTest, FacetRowsAreGeneratorsJoinedPointForPoint) {
    const MDA_PTR s = Cylinder(1.0, 2.0);
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_OR_LINEAR, 1e-3, 10, 4);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    // Three points of an earlier polyline: the grid's indices start after them.
    for (int i = 0; i < 3; ++i) ws->point(i)[0] = ws->point(i)[1] = ws->point(i)[2] = 0.0;
    ws->num_of_pnts = 3;
    ASSERT_EQ(gdx__ApproxEndSeg(ws), 0);
    const int f = 3;
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    EXPECT_EQ(ws->num_of_pnts, f + 8);
    EXPECT_EQ(Lines(1), Repeat(4, 2));
    ASSERT_EQ(ws->num_of_facet_edges, 6);
    ASSERT_EQ(ws->num_of_strips, 3);
    const int edges[6][2] = {{f, f + 2}, {f + 1, f + 3}, {f + 2, f + 4},
                             {f + 3, f + 5}, {f + 4, f + 6}, {f + 5, f + 7}};
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(ws->facet_edges[2 * e], edges[e][0]) << e;
        EXPECT_EQ(ws->facet_edges[2 * e + 1], edges[e][1]) << e;
    }
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ws->strip_ends[k], 2 * (k + 1));
    EXPECT_EQ(ws->run_start, f + 6);
    // Rows at u = 0, 1/3, 2/3, 1: the last on the first.
    EXPECT_EQ(ws->parm(f + 2)[0], 1.0 / 3.0);
    EXPECT_LE(Dist(ws->point(f), ws->point(f + 6)), 1e-15);
    EXPECT_LE(Dist(ws->point(f + 1), ws->point(f + 7)), 1e-15);
}

TEST_F(AxialSurfaceTessellationTest, ChordFacetsCloseAtTheSeamWithinTheTolerance) {
    struct Case {
        const char* name;
        MDA_PTR surface;
    };
    const Case cases[] = {
        {"cylinder", Cylinder(2.0, 3.0)},
        {"cone narrowing", Cone(2.0, -0.3, 3.0)},
        {"torus", Torus(5.0, 1.0)},
    };
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, c.surface), 0) << c.name;
        const int rows = ws->num_of_segs, per_row = ws->seg_ends[0];
        ASSERT_EQ(ws->num_of_pnts, rows * per_row) << c.name;
        ASSERT_EQ(ws->num_of_facet_edges, (rows - 1) * per_row) << c.name;
        ASSERT_EQ(ws->num_of_strips, rows - 1) << c.name;
        EXPECT_LE(WorstOffSurface(c.surface), 1e-14) << c.name;
        EXPECT_LE(WorstChord(c.surface), 1e-3) << c.name;
        // The last row on the first: no gap at the seam.
        for (int j = 0; j < per_row; ++j)
            EXPECT_LE(Dist(ws->point(j), ws->point((rows - 1) * per_row + j)), 1e-14) << c.name;
        EXPECT_EQ(ws->run_start, (rows - 1) * per_row) << c.name;
        gdx__FreeApprox();
    }
}

TEST_F(AxialSurfaceTessellationTest, FlatOrTinyButBoundedSurfacesAreStillTessellated) {
    // A cylinder of no height: every generator stays on its circle.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxSurface(0, Cylinder(1.0, 0.0)), 0);
    for (int i = 0; i < ws->num_of_pnts; ++i) EXPECT_EQ(ws->point(i)[2], 0.0);
    gdx__FreeApprox();
    // A radius within the tolerance: circles of 4 points (3 chords).
    ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxSurface(0, Cylinder(1e-3, 1.0)), 0);
    EXPECT_EQ(Lines(), Mesh(2, 4));
}

TEST_F(AxialSurfaceTessellationTest, UnboundedOrHopelessSurfacesLeaveTheWorkspaceAsItWas) {
    struct Case {
        const char* name;
        MDA_PTR surface;
        int facets;
        KXX_CODE code;
    };
    const Case cases[] = {
        {"cylinder", Cylinder(1.0, -1.0), 0, GDX_UNBOUNDEDCYLINDER},
        {"cylinder facets", Cylinder(1.0, -1.0), 1, GDX_UNBOUNDEDCYLINDER},
        {"cone", Cone(1.0, 0.2, -1.0), 0, GDX_UNBOUNDEDCONE},
        {"cone facets", Cone(1.0, 0.2, -1.0), 1, GDX_UNBOUNDEDCONE},
        // A height that is no finite number bounds nothing either.
        {"cylinder of infinite height", Cylinder(1.0, INFINITY), 0, GDX_UNBOUNDEDCYLINDER},
        {"cylinder of no number", Cylinder(1.0, NAN), 1, GDX_UNBOUNDEDCYLINDER},
        {"cone of infinite height", Cone(1.0, 0.0, INFINITY), 1, GDX_UNBOUNDEDCONE},
        {"cone of no number", Cone(1.0, 0.2, NAN), 0, GDX_UNBOUNDEDCONE},
        // A radius no chord count can follow at this tolerance.
        {"huge cylinder", Cylinder(1e9, 1.0), 0, GDX_NOCONVERGE},
        {"huge cone facets", Cone(1e9, 0.0, 1.0), 1, GDX_NOCONVERGE},
        {"huge torus", Torus(1e9, 1.0), 0, GDX_NOCONVERGE},
    };
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-9);
        ASSERT_EQ(gdx_SetLinearApproxFacets(c.facets), 0);
        EXPECT_EQ(gdx_ApproxSurface(0, c.surface), c.code) << c.name;
        EXPECT_EQ(mpm__LastErrorLevel, MPM_ERROR) << c.name;
        EXPECT_EQ(ws->num_of_pnts, 0) << c.name;
        EXPECT_EQ(ws->num_of_segs, 0) << c.name;
        EXPECT_EQ(ws->num_of_facet_edges, 0) << c.name;
        EXPECT_EQ(gdx__ApproxData, ws) << c.name;
        gdx__FreeApprox();
    }
}

TEST_F(AxialSurfaceTessellationTest, EntryLeavesTheStackAsItWasAfterSuccessAndFailure) {
    Push(GDX_APPROX_CHORD, 1e-3);
    gdx_approx_data* caller = gdx__ApproxData;
    gdx_approx_params p{};
    p.method = GDX_APPROX_CHORD;
    p.tolerance = 1e-4;
    p.u_mesh_curves = p.v_mesh_curves = 3;
    for (const MDA_PTR s : {Cylinder(1.0, 2.0), Cone(1.0, 0.2, 2.0), Torus(3.0, 1.0)}) {
        int count = 0;
        GDX_OUT* list = nullptr;
        ASSERT_EQ(gdx_LinearApproxEntity(0, &p, s, model_, &count, &list), 0);
        ASSERT_EQ(count, 1);
        gdx_FreeEntity(0, list[0].entity);
        std::free(list);
        EXPECT_EQ(gdx__ApproxData, caller);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
    }
    int count = 0;
    GDX_OUT* list = nullptr;
    EXPECT_EQ(gdx_LinearApproxEntity(0, &p, Cylinder(1.0, -1.0), model_, &count, &list),
              GDX_UNBOUNDEDCYLINDER);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(gdx__ApproxData, caller);
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
}

TEST_F(AxialSurfaceTessellationTest, TorusIsoLineRunsTheWayItIsAsked) {
    // A line asked from 0.75 down to 0.25 holds the points of the line from 0.25 up to 0.75, in
    // the other order.
    const MDA_PTR t = Torus(5.0, 1.0);
    for (const int selector : {0, 1}) {
        for (const int method : {GDX_APPROX_NUM_PNTS, GDX_APPROX_CHORD}) {
            gdx_approx_data* ws = Push(method, 1e-3, 10, 5);
            ASSERT_EQ(gdx__ApproxIsoParmSurf(1, t, selector, 0.4, 0.25, 0.75), 0);
            const int n = ws->num_of_pnts;
            ASSERT_EQ(gdx__ApproxIsoParmSurf(1, t, selector, 0.4, 0.75, 0.25), 0);
            ASSERT_EQ(ws->num_of_pnts, 2 * n) << selector << " " << method;
            const int run = selector == 0 ? 1 : 0;
            for (int i = 0; i < n; ++i) {
                const int j = 2 * n - 1 - i;
                EXPECT_NEAR(ws->parm(j)[run], ws->parm(i)[run], 1e-15) << selector << " " << i;
                EXPECT_EQ(ws->parm(j)[1 - run], 0.4);
                EXPECT_LE(Dist(ws->point(j), ws->point(i)), 1e-14) << selector << " " << i;
            }
            gdx__FreeApprox();
        }
    }
}
}  // namespace
