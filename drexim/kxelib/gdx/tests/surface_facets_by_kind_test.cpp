// Surfaces tessellated by their own kind: grids of mesh lines and facet grids of planes, spheres,
// ruled, revolved and spline surfaces (and the sampled kinds beside them), measured on the
// surface: every point on it, every row and rung within the chord tolerance, seams and poles
// closed.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

// The checks read the workspace that gdx__ApproxData points at, so they belong between a Push and
// its gdx__FreeApprox. A test pushes a workspace with a method and limits, switches facets on if
// it wants them, runs a routine, then measures the points, polylines and facet edges left behind.
class SurfaceFacetsByKindTest : public TessellationTest {
  protected:
    static double Dist(const double* a, const double* b) { return std::sqrt(gdx__Dist2(a, b)); }
    // Along every polyline, and across every facet edge.
    static double WorstRowChord(MDA_PTR s) {
        // seg_ends[k] is one past the last point of polyline k, and start takes that value as k
        // steps on. The pairs (i, i + 1) therefore stay inside one polyline, and the gap between
        // two polylines is not measured as a chord.
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int k = 0, start = 0; k < ws->num_of_segs; start = ws->seg_ends[k++])
            for (int i = start; i + 1 < ws->seg_ends[k]; ++i)
                worst = std::max(worst, SurfaceChordDeviation(s, i, i + 1));
        return worst;
    }
    static double WorstRungChord(MDA_PTR s) {
        // Facet edge e is the index pair at 2e and 2e + 1. With no facet edges the result is 0,
        // which passes any tolerance, so the callers check the layout or the edge count too.
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int e = 0; e < ws->num_of_facet_edges; ++e)
            worst = std::max(worst, SurfaceChordDeviation(s, ws->facet_edges[2 * e], ws->facet_edges[2 * e + 1]));
        return worst;
    }
    // Rows of equal length joined point for point, strips one per pair of rows.
    static void ExpectGridLayout(int first_point) {
        // For three rows of three points from first_point 0 this asks for 9 points, 6 edges and 2
        // strips; edge 4 (i = 2, j = 1) joins points 4 and 7. At least one polyline must exist,
        // since seg_ends[0] gives the row length. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        const gdx_approx_data* ws = gdx__ApproxData;
        const int nu = ws->num_of_segs, nv = ws->seg_ends[0] - first_point;
        ASSERT_EQ(ws->num_of_pnts - first_point, nu * nv);
        ASSERT_EQ(ws->num_of_facet_edges, (nu - 1) * nv);
        ASSERT_EQ(ws->num_of_strips, nu - 1);
        for (int i = 1; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                const int e = (i - 1) * nv + j;
                EXPECT_EQ(ws->facet_edges[2 * e], first_point + (i - 1) * nv + j);
                EXPECT_EQ(ws->facet_edges[2 * e + 1], first_point + i * nv + j);
            }
    }
    template <class T, class F>
    static KXX_CODE Run(MDA_PTR s, F routine) {
        // This calls one kind's routine directly, without the dispatch of gdx_ApproxSurface. The
        // cast to T is unchecked, so T has to match the kind of s. The entity stays locked while
        // the routine reads it, and the code is kept until after the unlock.
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, s, &e), 0);
        const KXX_CODE rc = routine(0, static_cast<const T*>(e));
        mda_UnlockEntity(0, s);
        return rc;
    }
    // A quarter circle of radius r in the xz plane from (r, 0, 0) up to (0, 0, r), shifted along x.
    MDA_PTR Profile(double r, double shift) {
        // The middle control point sits where the end tangents meet and carries the weight cos 45
        // degrees, which makes the quadratic an exact arc. With weight 1 it would be a parabola.
        const double w = std::sqrt(0.5);
        return Nurbs(2, {0, 0, 0, 1, 1, 1}, {shift + r, 0, 0, 1, shift + r, 0, r, w, shift, 0, r, 1});
    }
    // The profile runs from (3, 0, 0) to (2, 0, 1), so its distance from the z axis stays between
    // 2 and 3 and no circle shrinks to a point.
    MDA_PTR Revolved(double sweep) { return Rev(Profile(1.0, 2.0), {0, 0, 0}, {0, 0, 1}, 0.0, sweep); }
    // A bicubic patch over two u spans and one v span, C0 at the join.
    MDA_PTR Patches() {
        std::vector<std::vector<double>> p;
        for (int iu = 0; iu < 2; ++iu) {
            // Each patch holds 16 power basis coefficients of three coordinates; at(j, i) is the
            // one multiplying t^j s^i, with s and t local to the patch.
            std::vector<double> c(3 * 16, 0.0);
            const auto at = [&c](int j, int i) { return &c[3 * (j * 4 + i)]; };
            at(0, 0)[0] = iu, at(0, 1)[0] = 1.0;           // x = iu + s
            at(1, 0)[1] = 1.0;                             // y = t
            at(0, 2)[2] = iu == 0 ? 0.5 : -0.5;            // z bends in s
            at(2, 1)[2] = 0.3, at(0, 3)[2] = 0.2;          // and twists
            // At s = 1 the first patch has z = 0.5 + 0.2 + 0.3 t^2, which these two constants
            // repeat at s = 0 of the second. The slopes differ: at t = 0, dz/ds is 1.6 on one side
            // and 0 on the other, so the join is a crease.
            if (iu == 1) at(0, 0)[2] = 0.7, at(2, 0)[2] = 0.3;  // meets the first patch's end
            p.push_back(c);
        }
        return Spline(3, 3, {0, 1, 2}, {0, 1}, p);
    }
};

TEST_F(SurfaceFacetsByKindTest, PlaneMeshLinesFollowTheMethod) {
    const MDA_PTR s = Plane(4.0, 2.0);
    struct Case {
        int method, num, per_line;
    };
    for (const Case c : {Case{GDX_APPROX_CHORD, 100, 2}, Case{GDX_APPROX_NUM_PNTS, 4, 4},
                         Case{GDX_APPROX_NUM_OR_LINEAR, 4, 2}}) {
        // The chord case also passes a count of 100 and still expects two points a line, which
        // shows that the count is not read by that method.
        gdx_approx_data* ws = Push(c.method, 1e-3, 10, c.num);
        ASSERT_EQ(Run<gdx_plane>(s, gdx__ApproxPlane), 0);
        ASSERT_EQ(ws->num_of_segs, 10);
        EXPECT_EQ(ws->num_of_pnts, 10 * c.per_line) << c.method;
        for (int k = 0; k < 10; ++k) EXPECT_EQ(ws->seg_ends[k], (k + 1) * c.per_line);
        // The third line of constant u runs from (2, 0) to (2, 2) off the corner.
        const int third = 2 * c.per_line;
        // Five lines of constant u across a width of 4 are 1 apart, so the third is 2 from the
        // corner, whose x and y are both 1. Its last point lies the full height of 2 above the
        // corner.
        EXPECT_NEAR(ws->point(third)[0], 1.0 + 2.0, 1e-15);
        EXPECT_NEAR(ws->point(third + c.per_line - 1)[1], 1.0 + 2.0, 1e-15);
        EXPECT_LE(WorstOffSurface(s), 1e-15);
        // Push stacks workspaces, so each case drops its own before the next one begins.
        gdx__FreeApprox();
    }
}

TEST_F(SurfaceFacetsByKindTest, UnboundedPlaneIsRefusedByTheGridAndFacetedAsGiven) {
    Push(GDX_APPROX_CHORD, 1e-3);
    EXPECT_EQ(Run<gdx_plane>(Plane(-1.0, 2.0), gdx__ApproxPlane), GDX_UNBOUNDEDPLANE);
    EXPECT_EQ(gdx__ApproxData->num_of_pnts, 0);
    // Only a negative first size makes the grid refuse the plane; a negative second size passes.
    // The facet routine accepts even the plane that the grid has just refused.
    EXPECT_EQ(Run<gdx_plane>(Plane(1.0, -1.0), gdx__ApproxPlane), 0);
    EXPECT_EQ(gdx__ApproxSurfAsFacets(0, Plane(-1.0, 2.0)), 0);
}

TEST_F(SurfaceFacetsByKindTest, PlaneFacetsAreOnePolygonAroundItOrAGridPerSegment) {
    const MDA_PTR s = Plane(4.0, 2.0);
    {
        // Whatever the workspace held stays; the polygon indexes its own points.
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        // Three points are pretended to be there already, so an index counted from 0 instead of
        // from the first new point would show up below.
        ws->num_of_pnts = 3;
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(Run<gdx_plane>(s, gdx__ApproxPlane), 0);
        // Four corners and the first one again, which closes the polygon. Its single facet edge
        // names the first and the last of these points, 3 and 7.
        ASSERT_EQ(ws->num_of_pnts, 3 + 5);
        const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(ws->parm(3 + i)[0], corners[i][0]);
            EXPECT_EQ(ws->parm(3 + i)[1], corners[i][1]);
        }
        EXPECT_EQ(ws->num_of_facet_edges, 1);
        EXPECT_EQ(ws->facet_edges[0], 3);
        EXPECT_EQ(ws->facet_edges[1], 7);
        EXPECT_EQ(ws->num_of_strips, 1);
        EXPECT_EQ(ws->num_of_segs, 1);
        EXPECT_EQ(ws->run_start, 3);
        gdx__FreeApprox();
    }
    {
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 3);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(Run<gdx_plane>(s, gdx__ApproxPlane), 0);
        // Three points a side with shared corners make 4 * 2 + 1 = 9, the last repeating the
        // first.
        ASSERT_EQ(ws->num_of_pnts, 9);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(ws->point(8)[c], ws->point(0)[c]);
        EXPECT_EQ(ws->parm(2)[0], 1.0);  // the first side ends on the corner (1, 0)
        gdx__FreeApprox();
    }
    {
        gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 1e-3, 3);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(Run<gdx_plane>(s, gdx__ApproxPlane), 0);
        ExpectGridLayout(0);
        EXPECT_EQ(ws->num_of_pnts, 9);
        EXPECT_EQ(ws->num_of_segs, 3);
        // In a grid run_start is the first point of the last row: two rows of three come before it
        // here.
        EXPECT_EQ(ws->run_start, 6);
        EXPECT_LE(WorstOffSurface(s), 1e-15);
        gdx__FreeApprox();
    }
}

TEST_F(SurfaceFacetsByKindTest, SphereFacetsCloseAtTheSeamAndMeetAtThePoles) {
    const MDA_PTR s = Sphere(1.0);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    // A step of 2 acos(0.999): 37 latitudes per meridian, 72 meridians.
    ASSERT_EQ(ws->num_of_segs, 72);
    // The step is about 0.0894. Half a turn holds 35.1 of them, rounded up to 36 intervals and 37
    // points; a full turn holds 70.2, rounded up to 71 intervals and 72 points.
    ASSERT_EQ(ws->seg_ends[0], 37);
    ExpectGridLayout(0);
    EXPECT_EQ(ws->run_start, 71 * 37);
    const double centre[3] = {1, 2, 3};
    for (int i = 0; i < ws->num_of_pnts; ++i) EXPECT_NEAR(Dist(ws->point(i), centre), 1.0, 1e-15);
    EXPECT_LE(WorstOffSurface(s), 1e-15);
    EXPECT_LE(WorstRowChord(s), 1e-3);
    EXPECT_LE(WorstRungChord(s), 1e-3);
    // The last meridian repeats the first as points of its own, so the seam closes by position and
    // not by shared indices.
    for (int j = 0; j < 37; ++j) EXPECT_LE(Dist(ws->point(j), ws->point(71 * 37 + j)), 1e-15) << j;
    for (int i = 0; i < 72; ++i) {
        // Each meridian keeps its own copy of both poles. That holds the rows at equal length, as
        // the grid layout needs, although the facets there shrink to triangles.
        EXPECT_LE(Dist(ws->point(i * 37), ws->point(0)), 1e-15);
        EXPECT_LE(Dist(ws->point(i * 37 + 36), ws->point(36)), 1e-15);
    }
    EXPECT_NEAR(ws->point(0)[2], 2.0, 1e-15);
    EXPECT_NEAR(ws->point(36)[2], 4.0, 1e-15);
}

TEST_F(SurfaceFacetsByKindTest, FacetsBeyondWhatAWorkspaceCountsAreRefused) {
    // Some 7e7 points a meridian: a grid past any point count, refused before the arrays grow.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-9);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    EXPECT_EQ(gdx_ApproxSurface(0, Sphere(1e6)), GDX_NOMEMORY);
    EXPECT_EQ(ws->num_of_pnts, 0);
    // The product of the two counts is far beyond a 32 bit int, so the size has to be judged
    // before it is used. An unchanged capacity shows that no larger arrays were asked for.
    EXPECT_EQ(ws->capacity, 5000);
}

TEST_F(SurfaceFacetsByKindTest, SphereMeshAndCountsByMethod) {
    const MDA_PTR s = Sphere(1.0);
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
        ASSERT_EQ(ws->num_of_segs, 10);
        // Five meridians of 37 points come first, then five parallels of 72, 545 points in all.
        // The equator therefore starts at 185 + 144 = 329.
        EXPECT_EQ(ws->num_of_pnts, 5 * 37 + 5 * 72);
        // Meridians at longitudes 0, pi/2, ...: the second one lies in the plane x = 1.
        for (int i = 37; i < 74; ++i) EXPECT_NEAR(ws->point(i)[0], 1.0, 1e-15);
        // Parallels at latitudes -pi/2, -pi/4, 0, ...: the third one is the equator.
        const int equator = 5 * 37 + 2 * 72;
        for (int i = equator; i < equator + 72; ++i) EXPECT_NEAR(ws->point(i)[2], 3.0, 1e-15);
        EXPECT_LE(WorstRowChord(s), 1e-3);
        gdx__FreeApprox();
    }
    {
        // Three latitudes but four longitudes at least.
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 3);
        // The last longitude repeats the first. Three would leave two distinct meridians half a
        // turn apart, enclosing nothing; four leave three.
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
        EXPECT_EQ(ws->num_of_segs, 4);
        EXPECT_EQ(ws->seg_ends[0], 3);
        gdx__FreeApprox();
    }
    Push(GDX_APPROX_CHORD, 1e-3);
    // A sphere gets its facets through gdx_ApproxSurface with the facet flag set; the facet
    // routine called directly turns it down.
    EXPECT_EQ(gdx__ApproxSurfAsFacets(0, s), GDX_ENTITYNOTSURFACE);
}

TEST_F(SurfaceFacetsByKindTest, TorusFacetsAreItsCirclesClosedBothWays) {
    const MDA_PTR s = Torus(9.0, 1.0);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    // Rows are circles about the axis at angles about the tube: the tube circle of radius 1 takes
    // 72 rows, the outer circle, radius 10, 224 points a row.
    ASSERT_EQ(ws->num_of_segs, 72);
    // At radius 10 the step is 2 acos(0.9999), about 0.0283, and a turn takes 223 of them, so 224
    // points. The inner circles, down to radius 8, could do with fewer but keep this count because
    // the rows must be of equal length.
    ASSERT_EQ(ws->seg_ends[0], 224);
    ExpectGridLayout(0);
    EXPECT_EQ(ws->run_start, 71 * 224);
    EXPECT_LE(WorstOffSurface(s), 1e-14);
    EXPECT_LE(WorstRowChord(s), 1e-3);
    EXPECT_LE(WorstRungChord(s), 1e-3);
    for (int i = 0; i < 72; ++i) {
        // Row i at the tube angle i/71 of a turn: a circle about the axis of radius 9 + cos.
        const double r = 9.0 + std::cos(2.0 * std::numbers::pi * i / 71);
        EXPECT_NEAR(std::hypot(ws->point(i * 224)[0], ws->point(i * 224)[1]), r, 1e-13);
        // Two points far apart in one row share their height, so the row lies in a plane square to
        // the axis.
        EXPECT_NEAR(ws->point(i * 224 + 100)[2], ws->point(i * 224)[2], 1e-15);
        EXPECT_LE(Dist(ws->point(i * 224), ws->point(i * 224 + 223)), 1e-14);
    }
    for (int j = 0; j < 224; ++j) EXPECT_LE(Dist(ws->point(j), ws->point(71 * 224 + j)), 1e-14);
    gdx__FreeApprox();
    // Two points asked: four rows of three.
    ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 2);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    // A request for two points is raised to the least counts that still give a body: three
    // distinct tube angles and two distinct points a circle, each plus the closing repeat.
    ASSERT_EQ(ws->num_of_segs, 4);
    ASSERT_EQ(ws->seg_ends[0], 3);
    ExpectGridLayout(0);
    EXPECT_EQ(ws->run_start, 9);
}

TEST_F(SurfaceFacetsByKindTest, RuledSurfaceRowsFollowTheRailsParameters) {
    const MDA_PTR lines = Ruled(Line({0, 0, 0}, {2, 0, 0}), Line({0, 1, 1}, {2, 1, 1}), 0);
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        ASSERT_EQ(gdx_ApproxSurface(0, lines), 0);
        ASSERT_EQ(ws->num_of_segs, 10);
        EXPECT_EQ(ws->num_of_pnts, 20);
        EXPECT_LE(WorstOffSurface(lines), 1e-15);
        gdx__FreeApprox();
    }
    {
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 4);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, lines), 0);
        ExpectGridLayout(0);
        EXPECT_EQ(ws->num_of_pnts, 16);
        EXPECT_EQ(ws->num_of_facet_edges, 12);
        gdx__FreeApprox();
    }
    // A half circle joined to a line running the other way: rows at the merged parameters.
    const MDA_PTR bent = Ruled(Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi), Line({-3, 0, 2}, {3, 0, 2}), 1);
    // The last argument, 1, turns one rail round, so the start of the half circle is joined to the
    // end of the line and the rulings do not cross.
    for (const double tol : {1e-2, 1e-4}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, bent), 0);
        ExpectGridLayout(0);
        EXPECT_EQ(ws->seg_ends[0], 2);
        EXPECT_GT(ws->num_of_segs, 8);
        EXPECT_LE(WorstOffSurface(bent), 1e-14);
        // A row runs along a ruling, so only rounding may appear here. The chord tolerance is
        // spent on the rungs, which follow the rails.
        EXPECT_LE(WorstRowChord(bent), tol * 1e-9);  // rulings are straight
        EXPECT_LE(WorstRungChord(bent), tol) << tol;
        gdx__FreeApprox();
    }
    {
        gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 0.0, 10);
        ws->settings->v_pnts_per_seg = 5;
        // This method works from counts alone: a tolerance of 0 is left as given, and a ruling
        // gets the five points asked for although two would describe it.
        ASSERT_EQ(ws->tolerance, 0.0);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, bent), 0);
        EXPECT_EQ(ws->seg_ends[0], 5);
        EXPECT_LE(WorstOffSurface(bent), 1e-14);
    }
}

TEST_F(SurfaceFacetsByKindTest, RuledRowsMergeARailRunningTheOtherWay) {
    // Two bent lines, the first tessellated at 0, 0.25 and 1, the second at 0, 0.5 and 1; turned
    // round, the first gives 0, 0.75 and 1.
    const MDA_PTR first = Nurbs(1, {0, 0, 0.25, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1, 4, 3, 0, 1});
    const MDA_PTR second = Nurbs(1, {0, 0, 0.5, 1, 1}, {0, 0, 1, 1, 2, 0, 1, 1, 4, 3, 1, 1});
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    ASSERT_EQ(gdx_ApproxSurface(0, Ruled(first, second, 1)), 0);
    const double expected[] = {0.0, 0.5, 0.75, 1.0};
    ASSERT_EQ(ws->num_of_segs, 4);
    // Rows have two points, so row i starts at point 2i. The ends 0 and 1 occur in both lists and
    // give one row each, hence four rows and not six.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ws->parm(2 * i)[0], expected[i]) << i;
}

TEST_F(SurfaceFacetsByKindTest, RevolvedSurfaceFacetsAreCirclesOfOneCount) {
    for (const double sweep : {2.0 * std::numbers::pi, std::numbers::pi}) {
        const MDA_PTR s = Revolved(sweep);
        for (const double tol : {1e-2, 1e-3}) {
            gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
            ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
            ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
            ExpectGridLayout(0);
            EXPECT_LE(WorstOffSurface(s), 1e-14);
            EXPECT_LE(WorstRowChord(s), tol) << sweep << " " << tol;
            EXPECT_LE(WorstRungChord(s), tol) << sweep << " " << tol;
            // This picks out the full turn, about 6.28, from the half turn, about 3.14, whose
            // circles stay open.
            if (sweep > 4.0) {
                // Every circle closes on its first point.
                const int nc = ws->seg_ends[0];
                for (int k = 0; k < ws->num_of_segs; ++k)
                    EXPECT_LE(Dist(ws->point(k * nc), ws->point(k * nc + nc - 1)), 1e-14);
            }
            gdx__FreeApprox();
        }
    }
    {
        // A half turn by ten points a quarter: 19 per circle.
        gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 1e-3, 10);
        ws->settings->v_pnts_per_seg = 10;
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, Revolved(std::numbers::pi)), 0);
        // Two quarters of ten points share the one between them: 2 * 9 + 1 = 19. The caller's
        // method must also read the same after the run.
        EXPECT_EQ(ws->seg_ends[0], 19);
        EXPECT_EQ(ws->method, GDX_APPROX_PER_SEG);
        gdx__FreeApprox();
    }
}

TEST_F(SurfaceFacetsByKindTest, RevolvedSurfaceMeshCountsItsCirclesByTheLargestRadius) {
    // A unit radius line parallel to the axis: h halves from pi to pi/128, 129 points a turn.
    const MDA_PTR s = Rev(Line({1, 0, 0}, {1, 0, 2}), {0, 0, 0}, {0, 0, 1}, 0.0, 2.0 * std::numbers::pi);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    ASSERT_EQ(ws->num_of_segs, 10);
    // Polylines 0 to 4 follow the line and 5 is the first circle. With h as half the step, the
    // error 1 - cos h is 0.0012 at pi/64, too much, and 0.0003 at pi/128, so the turn is cut into
    // 128 steps.
    EXPECT_EQ(ws->seg_ends[5] - ws->seg_ends[4], 129);
    EXPECT_LE(WorstOffSurface(s), 1e-14);
    EXPECT_LE(WorstRowChord(s), 1e-3);
    gdx__FreeApprox();
    // On the axis a circle is two points.
    EXPECT_EQ(gdx__RevArcCount(2.0 * std::numbers::pi, 0.0, 1e-3), 2);
    // A half turn starts from h = pi/2 and stops at the same pi/128, which gives 64 steps and 65
    // points.
    EXPECT_EQ(gdx__RevArcCount(std::numbers::pi, 1.0, 1e-3), 65);
    // An angle off the numbers or beyond any workspace is refused before room is sought.
    for (const double end : {std::nan(""), 1e300}) {
        // A NaN compares false with every limit, so a plain "too large" test would let it through;
        // 1e300 is finite but gives a count no int can hold.
        const MDA_PTR bad = Rev(Line({1, 0, 0}, {1, 0, 2}), {0, 0, 0}, {0, 0, 1}, 0.0, end);
        for (const int facets : {0, 1}) {
            gdx_approx_data* w = Push(GDX_APPROX_CHORD, 1e-3);
            ASSERT_EQ(gdx_SetLinearApproxFacets(facets), 0);
            EXPECT_EQ(gdx_ApproxSurface(0, bad), GDX_NOCONVERGE) << end << " " << facets;
            EXPECT_EQ(w->num_of_pnts, 0);
            // A refusal must leave just the pushed workspace on the stack, with no inner one
            // forgotten on the way out.
            EXPECT_EQ(Depth(), 1);
            gdx__FreeApprox();
        }
    }
}

TEST_F(SurfaceFacetsByKindTest, SplineSurfaceFacetsByFixedAndProbedLists) {
    const MDA_PTR s = Patches();
    {
        gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 10);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
        ExpectGridLayout(0);
        EXPECT_EQ(ws->num_of_pnts, 100);
        EXPECT_LE(WorstOffSurface(s), 1e-14);
        gdx__FreeApprox();
    }
    // The crease between the two patches is the hard place: a rung that crossed it instead of
    // ending on it would cut the corner.
    for (const double tol : {1e-2, 1e-4}) {
        Push(GDX_APPROX_CHORD, tol);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
        ExpectGridLayout(0);
        EXPECT_LE(WorstOffSurface(s), 1e-14);
        EXPECT_LE(WorstRowChord(s), tol) << tol;
        EXPECT_LE(WorstRungChord(s), tol) << tol;
        gdx__FreeApprox();
    }
}

TEST_F(SurfaceFacetsByKindTest, SplineSurfaceListsPerSegmentSitOnTheBreakpoints) {
    std::vector<std::vector<double>> flat(3, std::vector<double>(3 * 4, 0.0));
    // With degree 1 both ways a patch has four coefficients in the order 1, s, t, st. The three
    // patches cover the same square, which does no harm because only the parameters of the rows
    // are checked.
    for (int i = 0; i < 3; ++i) flat[i][3 * 1 + 0] = 1.0, flat[i][3 * 2 + 1] = 1.0;  // x = s, y = t
    const MDA_PTR s = Spline(1, 1, {0, 1, 3, 4}, {0, 1}, flat);
    gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 0.0, 4);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    // Four points a segment are three equal steps, and neighbours share a breakpoint: 3 * 3 + 1 =
    // 10 rows. The u range 0 to 4 is scaled to 0 to 1, so in twelfths the segments of length 1, 2
    // and 1 step by 1, 2 and 1.
    const double expected[] = {0, 1, 2, 3, 5, 7, 9, 10, 11, 12};
    ASSERT_EQ(ws->num_of_segs, 10);
    const int nv = ws->seg_ends[0];
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(ws->parm(i * nv)[0], expected[i] / 12.0, 1e-15) << i;
}

TEST_F(SurfaceFacetsByKindTest, SplineSurfaceListsPastAWorkspaceAreRefusedBeforeTheyAreMade) {
    // 2^30 points a segment over three u segments: more rows than a workspace counts.
    std::vector<std::vector<double>> flat(3, std::vector<double>(3 * 4, 0.0));
    const MDA_PTR s = Spline(1, 1, {0, 1, 3, 4}, {0, 1}, flat);
    gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 0.0, 1 << 30);
    // The v count is kept small so that u alone is too large. One segment's 2^30 points would
    // still fit an int; three segments give about 3.2e9, past its limit of 2147483647.
    ws->settings->v_pnts_per_seg = 4;
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    EXPECT_EQ(gdx_ApproxSurface(0, s), GDX_NOMEMORY);
    EXPECT_EQ(ws->num_of_pnts, 0);
    EXPECT_EQ(ws->capacity, 5000);
}

TEST_F(SurfaceFacetsByKindTest, SplineSurfaceWhosePatchesCannotHoldItsDegreesIsRefused) {
    struct Case {
        const char* name;
        // A pointer to member lets one table name a different field of the entity for each case.
        int gdx_spline_surf::*field;
        int value;
    };
    const Case cases[] = {
        {"u degree past the largest", &gdx_spline_surf::u_degree, GDX_MAX_DEG + 10},
        {"negative v degree", &gdx_spline_surf::v_degree, -3},
        {"u order beyond its degree", &gdx_spline_surf::u_order, 8},
    };
    for (const Case& c : cases)
        for (const int method : {GDX_APPROX_CHORD, GDX_APPROX_NUM_PNTS})
            for (const int facets : {0, 1}) {
                // The surface is built anew for every run because the next line spoils the entity
                // itself.
                const MDA_PTR s = Patches();
                With<gdx_spline_surf>(s, [&](gdx_spline_surf* r) { r->*c.field = c.value; });
                gdx_approx_data* ws = Push(method, 1e-3, 10, 10);
                ASSERT_EQ(gdx_SetLinearApproxFacets(facets), 0);
                const KXX_CODE rc = gdx_ApproxSurface(0, s);
                // A mesh by number reads neither the orders nor past its degrees' rows.
                if (facets == 0 && c.field == &gdx_spline_surf::u_order) {
                    EXPECT_EQ(rc, 0) << c.name;
                } else {
                    EXPECT_EQ(rc, GDX_BADDATA) << c.name << " method " << method << " facets " << facets;
                    EXPECT_EQ(ws->num_of_pnts, 0) << c.name;
                }
                gdx__FreeApprox();
            }
}

TEST_F(SurfaceFacetsByKindTest, EveryKindFacetedOnItsSurfaceWithinTheTolerance) {
    struct Case {
        const char* name;
        MDA_PTR surface;
    };
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    const Case cases[] = {
        {"plane", Plane(4.0, 2.0)},
        {"sphere", Sphere(2.0)},
        {"cylinder", Cylinder(2.0, 3.0)},
        {"cone", Cone(2.0, 0.3, 3.0)},
        {"torus", Torus(5.0, 1.0)},
        {"revolved", Revolved(2.0 * std::numbers::pi)},
        {"ruled", Ruled(arc, Line({-3, 0, 2}, {3, 0, 2}), 1)},
        {"spline", Patches()},
        {"nurbs", Wavy(true)},
        {"extruded", Ext(arc, {0, 0.5, 2}, 1.0)},
    };
    for (const Case& c : cases) {
        for (const int facets : {0, 1}) {
            gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
            ASSERT_EQ(gdx_SetLinearApproxFacets(facets), 0);
            ASSERT_EQ(gdx_ApproxSurface(0, c.surface), 0) << c.name;
            EXPECT_GT(ws->num_of_pnts, 3) << c.name;
            // One bound serves all ten kinds, so it is wider than the 1e-14 or 1e-15 used where a
            // kind is tested alone.
            EXPECT_LE(WorstOffSurface(c.surface), 1e-13) << c.name;
            EXPECT_LE(WorstRowChord(c.surface), 1e-3) << c.name << " facets " << facets;
            // A plane under the chord method is a single polygon whose one edge marks its ends and
            // is not a rung between rows, so it is left out.
            if (facets == 1 && ws->num_of_facet_edges > 1) {
                EXPECT_LE(WorstRungChord(c.surface), 1e-3) << c.name;
            }
            gdx__FreeApprox();
        }
    }
}

TEST_F(SurfaceFacetsByKindTest, FacetDispatchByKindAndItsRefusals) {
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    for (const MDA_PTR s : {Plane(1.0, 1.0), Patches(), Ruled(arc, Line({-3, 0, 2}, {3, 0, 2}), 1),
                            Revolved(std::numbers::pi), Wavy(false), Ext(arc, {0, 0, 1}, 2.0),
                            OffsetSurf(Wavy(false), 0.1)}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-2);
        ASSERT_EQ(gdx__ApproxSurfAsFacets(0, s), 0);
        EXPECT_GE(ws->num_of_facet_edges, 1);
        // No test flag was set here: the routine makes facets whatever the setting says and leaves
        // it at 0.
        EXPECT_EQ(ws->settings->facets, 0);
        EXPECT_LE(WorstOffSurface(s), 1e-13);
        gdx__FreeApprox();
    }
    Push(GDX_APPROX_CHORD, 1e-2);
    // Cylinder, cone and torus are faceted by gdx_ApproxSurface in the test above, yet this
    // routine refuses them, as it does a trimmed surface.
    for (const MDA_PTR s : {Cylinder(1, 1), Cone(1, 0.2, 1), Torus(3, 1),
                            RectTrim(Cylinder(1, 1), 0, 1, 1, 0, 1, 1)})
        EXPECT_EQ(gdx__ApproxSurfAsFacets(0, s), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(gdx__ApproxSurfAsFacets(0, Line({0, 0, 0}, {1, 0, 0})), GDX_ENTITYNOTSURFACE);
    // For a pointer that belongs to no entity only failure is required, not a particular code.
    EXPECT_NE(gdx__ApproxSurfAsFacets(0, 0x7fffff), 0);
}
}  // namespace
