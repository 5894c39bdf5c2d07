// Surfaces as curve meshes and facet grids: rows and edges as laid out, every point on the
// surface, chords within the tolerance, seams that close.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

// The tests share one pattern: Push sets up the approximation workspace, options are set, the
// surface is approximated into that workspace, and the helpers then read points, parameters and
// segment ends back from gdx__ApproxData. The helpers must therefore run after the approximation
// and before gdx__FreeApprox.
class SurfaceTessellationTest : public TessellationTest {
  protected:
    // The stored parameter point of every point, evaluated, gives the point itself.
    static double WorstOffSurface(MDA_PTR s) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            double q[3];
            // Stored parameters are fractions from 0 to 1 of the surface's range, so they need the
            // normalised form of evaluation.
            EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, ws->parm(i)[0], ws->parm(i)[1], q), 0);
            worst = std::max(worst, std::sqrt(gdx__Dist2Public(q, ws->point(i))));
        }
        return worst;
    }
    // The squared distance; the caller takes the root.
    static double gdx__Dist2Public(const double* a, const double* b) {
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
               (a[2] - b[2]) * (a[2] - b[2]);
    }
    // The worst chord of every polyline against the surface line it follows (constant u or v,
    // taken from its parameter points).
    static double WorstMeshChord(MDA_PTR s) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        // seg_ends holds the index one past the last point of each polyline. The step expression
        // reads the end of polyline k as the next start before k moves on: with ends 7 and 14 the
        // second polyline starts at 7.
        for (int k = 0, start = 0; k < ws->num_of_segs; start = ws->seg_ends[k++]) {
            // Stops one short of the end, so that no chord joins the last point of one polyline to
            // the first of the next.
            for (int i = start; i + 1 < ws->seg_ends[k]; ++i) {
                const double* a = ws->parm(i);
                const double* b = ws->parm(i + 1);
                // The 31 inner points of the surface line are measured against the chord; the ends
                // are the chord's own points.
                for (int m = 1; m < 32; ++m) {
                    const double f = m / 32.0;
                    double q[3];
                    EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, a[0] + f * (b[0] - a[0]),
                                                 a[1] + f * (b[1] - a[1]), q),
                              0);
                    worst = std::max(worst, SegmentDistance(ws->point(i), ws->point(i + 1), q));
                }
            }
        }
        return worst;
    }
    // A closed tube: a full rational circle of radius 2 in u swept along z over [0, 3] in v.
    MDA_PTR Tube() {
        // The weight of the middle point of a rational quadratic quarter arc is cos 45 degrees,
        // that is sqrt(0.5).
        const double w = std::sqrt(0.5);
        // Each entry is x, y, weight, with x and y not multiplied by the weight. Four quarter arcs
        // share their end points, and the last point repeats the first to close the circle.
        const double circle[9][3] = {{2, 0, 1}, {2, 2, w}, {0, 2, 1}, {-2, 2, w}, {-2, 0, 1},
                                     {-2, -2, w}, {0, -2, 1}, {2, -2, w}, {2, 0, 1}};
        std::vector<double> net;
        for (int j = 0; j < 2; ++j)
            for (const auto& c : circle) net.insert(net.end(), {c[0], c[1], 3.0 * j, c[2]});
        // Nine points of degree 2 need 12 knots. Each double inner knot separates two quarter
        // arcs, so u runs from 0 to 4.
        return NurbSurf(2, 1, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, {0, 0, 1, 1}, 9, 2, net, true);
    }
};

TEST_F(SurfaceTessellationTest, CurveMeshHasItsLinesInOrderOnTheSurface) {
    const MDA_PTR s = Wavy(true);
    for (const double tol : {1e-2, 1e-4}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
        LockedSurf locked(s);
        ASSERT_EQ(gdx__ApproxSurface(0, locked.surf()), 0);
        // Five lines in each direction, as no mesh size is set here.
        ASSERT_EQ(ws->num_of_segs, 10);
        EXPECT_EQ(ws->run_start, 0);
        // The first five lines hold u at 0, 1/4, ..., 1; the next five hold v.
        for (int k = 0, start = 0; k < 10; start = ws->seg_ends[k++]) {
            const double fixed = k < 5 ? ws->parm(start)[0] : ws->parm(start)[1];
            // Line k holds the value (k % 5) / 4, so k = 7 is the v line at 0.5. The value itself
            // may be off by rounding, but below every point of a line must repeat it exactly.
            EXPECT_NEAR(fixed, (k % 5) / 4.0, 1e-15) << k;
            for (int i = start; i < ws->seg_ends[k]; ++i)
                EXPECT_EQ(k < 5 ? ws->parm(i)[0] : ws->parm(i)[1], fixed) << k;
        }
        EXPECT_LE(WorstOffSurface(s), 1e-12);
        EXPECT_LE(WorstMeshChord(s), tol) << tol;
        // The next pass pushes a workspace of its own, so this one is released first.
        gdx__FreeApprox();
    }
}

TEST_F(SurfaceTessellationTest, NumberOfPointsMeshRowsAreEvaluatedOnAGrid) {
    const MDA_PTR s = Wavy(false);
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 7);
    ASSERT_EQ(gdx_SetLinearApproxMesh(2, 3), 0);
    ws->u_mesh_curves = 2, ws->v_mesh_curves = 3;
    LockedSurf locked(s);
    ASSERT_EQ(gdx__ApproxSurface(0, locked.surf()), 0);
    EXPECT_EQ(ws->num_of_segs, 5);
    // Two lines of constant u and three of constant v, with 7 points on each, make 35.
    EXPECT_EQ(ws->num_of_pnts, 5 * 7);
    // With two lines a direction has just its boundaries.
    EXPECT_EQ(ws->parm(0)[0], 0.0);
    // Point 7 is the first of the second line, which lies on the far u boundary.
    EXPECT_EQ(ws->parm(7)[0], 1.0);
    EXPECT_LE(WorstOffSurface(s), 1e-12);
}

TEST_F(SurfaceTessellationTest, FacetGridHasRowsEdgesAndStripsAsLaidOut) {
    const MDA_PTR s = Wavy(true);
    struct Case {
        int method;
        double tol;
        int per_seg, num;
    };
    for (const Case c : {Case{GDX_APPROX_NUM_PNTS, 1e-3, 10, 6}, Case{GDX_APPROX_PER_SEG, 0.0, 4, 10},
                         Case{GDX_APPROX_CHORD, 1e-3, 10, 100}}) {
        gdx_approx_data* ws = Push(c.method, c.tol, c.per_seg, c.num);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        LockedSurf locked(s);
        ASSERT_EQ(gdx__ApproxSurface(0, locked.surf()), 0);
        // In a facet grid each segment is a row at one u value, so the number of segments is nu
        // and the length of the first row is nv.
        const int nu = ws->num_of_segs, nv = ws->seg_ends[0];
        if (c.method == GDX_APPROX_NUM_PNTS) {
            // The count asked for is 6 in each direction, and the check is on the product.
            EXPECT_EQ(nu * nv, 36);
        }
        if (c.method == GDX_APPROX_PER_SEG) {
            EXPECT_EQ(nu, 3 * 2 + 1);  // two u spans, three values each past the first
            EXPECT_EQ(nv, 3 * 2 + 1);
        }
        ASSERT_EQ(ws->num_of_pnts, nu * nv) << c.method;
        ASSERT_EQ(ws->num_of_facet_edges, (nu - 1) * nv);
        ASSERT_EQ(ws->num_of_strips, nu - 1);
        for (int k = 0; k < nu; ++k) EXPECT_EQ(ws->seg_ends[k], (k + 1) * nv);
        for (int k = 0; k < nu - 1; ++k) EXPECT_EQ(ws->strip_ends[k], (k + 1) * nv);
        for (int i = 1; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                // Edge e joins a point to the one at the same place in the next row. With nv = 7,
                // i = 2 and j = 3 it is edge 10, from point 10 to point 17. The nv edges between
                // two rows form one strip.
                const int e = (i - 1) * nv + j;
                EXPECT_EQ(ws->facet_edges[2 * e], (i - 1) * nv + j);
                EXPECT_EQ(ws->facet_edges[2 * e + 1], i * nv + j);
            }
        EXPECT_LE(WorstOffSurface(s), 1e-12) << c.method;
        gdx__FreeApprox();
    }
}

TEST_F(SurfaceTessellationTest, FacetsOfAClosedSurfaceMeetAtTheSeam) {
    const MDA_PTR s = Tube();
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    LockedSurf locked(s);
    ASSERT_EQ(gdx__ApproxSurface(0, locked.surf()), 0);
    const int nu = ws->num_of_segs, nv = ws->seg_ends[0];
    // A floor only: keeping a circle of radius 2 within 1e-3 takes about 100 equal chords. It
    // makes sure that the checks below run on a real tube and not on a few rows.
    ASSERT_GE(nu, 10);
    // The row at u = 0 and the row at u = 1 are the same points: the strips close the tube.
    for (int j = 0; j < nv; ++j)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(ws->point(j)[c], ws->point((nu - 1) * nv + j)[c], 1e-13) << j;
    // Each facet's corners lie on the tube and its sides within the tolerance of it.
    for (int i = 0; i < ws->num_of_pnts; ++i)
        EXPECT_NEAR(std::hypot(ws->point(i)[0], ws->point(i)[1]), 2.0, 1e-13);
    for (int i = 0; i + 1 < nu; ++i) {
        const double* a = ws->point(i * nv);
        const double* b = ws->point((i + 1) * nv);
        // A chord of a circle is farthest from it at its middle. The tube is straight along z, so
        // the first point of each row stands for the whole row.
        const double mid = std::hypot(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]));
        EXPECT_LE(2.0 - mid, 1e-3) << i;
    }
}

TEST_F(SurfaceTessellationTest, CollapsedEdgeTakesItsUValuesFromTheOtherEdge) {
    // A cone-like patch whose v = 0 edge is one point.
    std::vector<double> net;
    // The factor j makes all three points of the first row the origin, so the edge at v = 0 has no
    // length.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            net.insert(net.end(), {j * std::cos(i * 0.7), j * std::sin(i * 0.7), double(j), 1.0});
    const MDA_PTR s = NurbSurf(2, 2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 3, 3, net, false);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    LockedSurf locked(s);
    ASSERT_EQ(gdx__ApproxSurface(0, locked.surf()), 0);
    // An edge without length gives no reason to place u values between its ends, which would leave
    // two rows. More than two shows that the curved edge at v = 1 was used.
    EXPECT_GT(ws->num_of_segs, 2);
    EXPECT_LE(WorstOffSurface(s), 1e-12);
}

TEST_F(SurfaceTessellationTest, SurfacesWithoutATessellatorOfTheirOwnAreSampled) {
    for (const MDA_PTR s : {Cylinder(2.0, 3.0), Torus(5.0, 1.0), Sphere(2.0)}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        // This entry takes the handle, so no lock is needed, and the mesh has the same ten lines
        // as a NURBS surface.
        ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
        EXPECT_EQ(ws->num_of_segs, 10);
        EXPECT_LE(WorstOffSurface(s), 1e-12);
        EXPECT_LE(WorstMeshChord(s), 1e-3);
        gdx__FreeApprox();
    }
}

TEST_F(SurfaceTessellationTest, DispatchRefusesOtherKindsAndRestoresTheTolerance) {
    Push(GDX_APPROX_CHORD, 0.0001);
    EXPECT_EQ(gdx_ApproxSurface(0, Polyline({0, 0, 0, 1, 0, 0})), GDX_ENTITYNOTSURFACE);
    // The refused call must leave the model's point tolerance at 0.001 and not at the 0.0001 given
    // to the approximation.
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
    int closed = -1;
    {
        LockedSurf locked(Tube());
        // Direction 1 is u, where the circle returns to its start; direction 2 is v, whose ends
        // lie at z = 0 and z = 3.
        ASSERT_EQ(gdx__ApproxCheckSurfClosure(0, locked.surf(), 1, &closed), 0);
        EXPECT_EQ(closed, 1);
        ASSERT_EQ(gdx__ApproxCheckSurfClosure(0, locked.surf(), 2, &closed), 0);
        EXPECT_EQ(closed, 0);
    }
}

TEST_F(SurfaceTessellationTest, ParameterMergeKeepsOneOfCloseValues) {
    // The merge takes the address of the list and may move it when it grows, so the list has to
    // come from malloc, and the pointer held after the call is the one to free.
    double* list = static_cast<double*>(std::malloc(3 * sizeof(double)));
    list[0] = 0.0, list[1] = 0.5, list[2] = 1.0;
    int count = 3;
    // The values come in pairs of which only the first is to be read; a 9 in the result would show
    // a wrong step. 0.5 + 1e-9 falls together with the 0.5 already in the list, so 3 + 3 values
    // give 5, and the older 0.5 is kept exactly.
    const double parms[] = {0.25, 9, 0.5 + 1e-9, 9, 0.75, 9};
    ASSERT_EQ(gdx__ParmMerge(3, parms, 1, &count, &list), 0);
    ASSERT_EQ(count, 5);
    const double want[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], want[i]);
    std::free(list);
}

}  // namespace
