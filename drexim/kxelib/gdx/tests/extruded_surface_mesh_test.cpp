// Extruded surfaces as curve meshes: straight lines of constant u, copies of the generating
// curve's own tessellation along v, the reach of the extrusion, and parameter points for every
// point.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

// These tests mesh extruded surfaces and compare the points, parameters and index arrays left in
// the current workspace with values worked out by hand or taken from the generating curve. Push
// makes a workspace current, a mesh call fills it, and gdx__FreeApprox drops it again, so results
// have to be read in between. Where the curve's own tessellation is the reference, CurveAlone runs
// first with the same settings and copies it out. The later tests cover point counts by method, a
// failing curve, single lines of constant u, and facet rows.
class ExtrudedSurfaceMeshTest : public TessellationTest {
  protected:
    // The curve's own tessellation in a workspace of the same settings: its points and parameters.
    static void CurveAlone(MDA_PTR curve, int method, double tol, int num, std::vector<double>* pts,
                           std::vector<double>* parms) {
        gdx_approx_data* ws = Push(method, tol, 10, num);
        // A failed ASSERT only leaves this helper, not the test that called it. The vectors then
        // stay empty, and the callers' checks on n stop them before they index into pts.
        ASSERT_EQ(gdx_ApproxCurve(0, curve), 0);
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            pts->insert(pts->end(), ws->point(i), ws->point(i) + 3);
            parms->push_back(ws->parm(i)[0]);
        }
        // The copies above have to be finished by now, since ws belongs to the workspace dropped
        // here.
        gdx__FreeApprox();
    }
    // Turns the running totals in seg_ends into a point count for each line: ends of 2, 4, 9 give
    // 2, 2, 5. The first line has no predecessor and counts from 0.
    static std::vector<int> Lines() {
        const gdx_approx_data* ws = gdx__ApproxData;
        std::vector<int> n;
        for (int k = 0; k < ws->num_of_segs; ++k)
            n.push_back(ws->seg_ends[k] - (k == 0 ? 0 : ws->seg_ends[k - 1]));
        return n;
    }
};

TEST_F(ExtrudedSurfaceMeshTest, LinesAlongTheCurveAreItsTessellationMovedAlongTheExtrusion) {
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    // Reaches 2.5 x (0, 0.4, 4) = (0, 1, 10).
    const MDA_PTR s = Ext(arc, {0, 0.4, 4}, 2.5);
    std::vector<double> pts, parms;
    CurveAlone(arc, GDX_APPROX_CHORD, 1e-3, 100, &pts, &parms);
    const int n = static_cast<int>(parms.size());
    ASSERT_GT(n, 10);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxSurface(0, s), 0);
    // Five lines of constant u come first, two points each because they are straight, followed by
    // five lines of constant v with the curve's n points each.
    std::vector<int> expected(5, 2);
    expected.insert(expected.end(), 5, n);
    ASSERT_EQ(Lines(), expected);
    for (int k = 0; k < 5; ++k) {
        const double v = 0.25 * k;
        for (int j = 0; j < n; ++j) {
            // The five straight lines take points 0 to 9, so line k along the curve begins at 10 +
            // k * n.
            const int i = 10 + k * n + j;
            EXPECT_NEAR(ws->point(i)[0], pts[3 * j], 1e-14);
            EXPECT_NEAR(ws->point(i)[1], pts[3 * j + 1] + v, 1e-14);
            EXPECT_NEAR(ws->point(i)[2], pts[3 * j + 2] + 10.0 * v, 1e-14);
            // Parameters are compared exactly, while points get 1e-14 for rounding in the added
            // offset. The v values are multiples of 0.25, which binary doubles hold without error.
            EXPECT_EQ(ws->parm(i)[0], parms[j]);
            EXPECT_EQ(ws->parm(i)[1], v);
        }
    }
    // The lines of constant u run straight from the curve to its far copy.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(ws->parm(2 * k)[0], 0.25 * k);
        EXPECT_EQ(ws->parm(2 * k)[1], 0.0);
        EXPECT_EQ(ws->parm(2 * k + 1)[1], 1.0);
        EXPECT_NEAR(ws->point(2 * k + 1)[2] - ws->point(2 * k)[2], 10.0, 1e-14);
        EXPECT_NEAR(ws->point(2 * k + 1)[1] - ws->point(2 * k)[1], 1.0, 1e-14);
    }
    // Every point and every chord along the curve against C(u) + 2.5 v (0, 0.4, 4), sampled densely.
    const auto surface = [&](double u, double v, double* q) {
        ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, arc, u, 0, q), 0);
        // The scaled extrusion is (0, 1, 10), so v = 0.5 moves the curve point by (0, 0.5, 5).
        q[1] += v, q[2] += 10.0 * v;
    };
    double off = 0.0, worst = 0.0;
    for (int i = 0; i < ws->num_of_pnts; ++i) {
        double q[3];
        surface(ws->parm(i)[0], ws->parm(i)[1], q);
        off = std::max(off, std::sqrt(gdx__Dist2(q, ws->point(i))));
        // Only chords along the curve are sampled. The straight lines are skipped, the last point
        // has no successor, and a change of v means that the next point starts another line. The
        // index test has to precede the read of parm(i + 1).
        if (i < 10 || i + 1 == ws->num_of_pnts || ws->parm(i + 1)[1] != ws->parm(i)[1]) continue;
        for (int m = 1; m < 32; ++m) {
            surface(ws->parm(i)[0] + (ws->parm(i + 1)[0] - ws->parm(i)[0]) * m / 32.0, ws->parm(i)[1], q);
            worst = std::max(worst, SegmentDistance(ws->point(i), ws->point(i + 1), q));
        }
    }
    EXPECT_LE(off, 1e-14);
    EXPECT_LE(worst, 1e-3);
    EXPECT_GT(worst, 0.5e-3);  // the curve's own count, not a finer one
}

TEST_F(ExtrudedSurfaceMeshTest, StraightLineCountsAndReachFollowTheSettings) {
    struct Case {
        const char* name;
        int method, num;
        double v_parm;
        int per_line;
        double reach;
    };
    // The extrusion vector is (0, 0, 10), so v_parm 2.5 reaches z = 25. A v_parm of zero or below
    // does not scale or flip it: the reach stays 10.
    const Case cases[] = {
        {"chord", GDX_APPROX_CHORD, 100, 2.5, 2, 25.0},
        {"per segment", GDX_APPROX_PER_SEG, 100, 2.5, 2, 25.0},
        {"number", GDX_APPROX_NUM_PNTS, 7, 2.5, 7, 25.0},
        {"no v_parm", GDX_APPROX_CHORD, 100, 0.0, 2, 10.0},
        {"negative v_parm", GDX_APPROX_NUM_PNTS, 7, -3.0, 7, 10.0},
    };
    const MDA_PTR line = Line({0, 0, 0}, {3, 0, 0});
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(c.method, 1e-3, 10, c.num);
        With<gdx_ext_surf>(Ext(line, {0, 0, 10}, c.v_parm), [&](gdx_ext_surf* s) {
            ASSERT_EQ(gdx__ApproxExtSurf(0, s), 0) << c.name;
        });
        for (int k = 0; k < 5; ++k) {
            // Only the first five segments are checked, the lines of constant u. Seven points per
            // line give ends of 7, 14, 21, 28 and 35.
            EXPECT_EQ(ws->seg_ends[k], (k + 1) * c.per_line) << c.name;
            const int first = k * c.per_line, last = first + c.per_line - 1;
            EXPECT_EQ(ws->point(first)[2], 0.0) << c.name;
            EXPECT_NEAR(ws->point(last)[2], c.reach, 1e-14) << c.name;
            // The five lines split the base line of length 3 evenly, at x = 0, 0.75, 1.5, 2.25 and
            // 3.
            EXPECT_NEAR(ws->point(first)[0], 0.75 * k, 1e-15) << c.name;
            for (int j = first; j <= last; ++j)
                EXPECT_NEAR(ws->point(j)[2], c.reach * ws->parm(j)[1], 1e-14) << c.name;
        }
        gdx__FreeApprox();
    }
}

TEST_F(ExtrudedSurfaceMeshTest, FailuresOfTheCurveLeaveTheCallersWorkspaceCurrent) {
    // A generating curve that is no curve: its tessellation fails, the pushed workspace goes.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    With<gdx_ext_surf>(Ext(Cylinder(1, 1), {0, 0, 1}, 1.0), [&](gdx_ext_surf* s) {
        EXPECT_NE(gdx__ApproxExtSurf(0, s), 0);
    });
    // The failed call has to drop its own workspace but not the caller's, which must stay current,
    // at depth 1 and with nothing written to it.
    EXPECT_EQ(gdx__ApproxData, ws);
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(ws->num_of_pnts, 0);
    EXPECT_EQ(ws->num_of_segs, 0);
}

TEST_F(ExtrudedSurfaceMeshTest, StraightIsoLineCountsByMethod) {
    // Reaches 0.5 x (0, 0, 10) = (0, 0, 5).
    const MDA_PTR s = Ext(Line({0, 0, 0}, {2, 0, 0}), {0, 0, 10}, 0.5);
    struct Case {
        const char* name;
        int method;
        double tol;
        int count;
    };
    // The count of 7 is the last argument of Push below and the 5 is the one before it. Per
    // segment uses that 5 only when the tolerance is 0; with a tolerance, a straight line needs
    // just its two ends.
    const Case cases[] = {
        {"number", GDX_APPROX_NUM_PNTS, 1e-3, 7},
        {"per segment without tolerance", GDX_APPROX_PER_SEG, 0.0, 5},
        {"per segment with tolerance", GDX_APPROX_PER_SEG, 1e-3, 2},
        {"chord", GDX_APPROX_CHORD, 1e-3, 2},
    };
    for (const Case& c : cases) {
        // Either way along the line.
        for (const bool down : {false, true}) {
            gdx_approx_data* ws = Push(c.method, c.tol, 5, 7);
            // Here u is held at 0.25 while v runs from the first limit to the second, so swapping
            // the limits has to reverse the order of the points.
            ASSERT_EQ(gdx__ApproxIsoParmSurf(1, s, 0, 0.25, down ? 1.0 : 0.2, down ? 0.2 : 1.0), 0)
                << c.name;
            ASSERT_EQ(ws->num_of_pnts, c.count) << c.name;
            // The call appends points but closes no segment.
            EXPECT_EQ(ws->num_of_segs, 0) << c.name;
            for (int i = 0; i < c.count; ++i) {
                // With seven points, i = 3 gives f = 0.5 and v = 0.6 in both directions, hence z =
                // 3.
                const double f = double(i) / (c.count - 1), v = down ? 1.0 - 0.8 * f : 0.2 + 0.8 * f;
                EXPECT_NEAR(ws->point(i)[0], 0.5, 1e-15) << c.name << " " << i;
                EXPECT_EQ(ws->point(i)[1], 0.0) << c.name << " " << i;
                EXPECT_NEAR(ws->point(i)[2], 5.0 * v, 1e-14) << c.name << " " << i;
                EXPECT_NEAR(ws->parm(i)[0], 0.25, 1e-15) << c.name << " " << i;
                EXPECT_NEAR(ws->parm(i)[1], v, 1e-15) << c.name << " " << i;
            }
            gdx__FreeApprox();
        }
    }
}
}  // namespace

namespace {
// Facets: one straight row per parameter of the curve's own tessellation, reaching the extrusion
// scaled by v_parm (extrude_vec itself without one), rows joined point for point.
TEST_F(ExtrudedSurfaceMeshTest, FacetRowsRunStraightUpToTheWholeExtrusion) {
    struct Case {
        const char* name;
        int method;
        double tol;
        int num;
        double v_parm;
        int per_row;
    };
    const Case cases[] = {
        {"chord", GDX_APPROX_CHORD, 1e-3, 100, 2.5, 2},
        {"number", GDX_APPROX_NUM_PNTS, 1e-3, 7, 2.5, 7},
        {"per segment without tolerance", GDX_APPROX_PER_SEG, 0.0, 100, 0.4, 10},
        {"per segment with tolerance", GDX_APPROX_PER_SEG, 1e-3, 100, 0.4, 2},
        {"no v_parm", GDX_APPROX_CHORD, 1e-3, 100, 0.0, 2},
        {"negative v_parm", GDX_APPROX_NUM_PNTS, 1e-3, 5, -1.0, 5},
    };
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    const double vec[3] = {0, 0.4, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> pts, parms;
        // The reference needs the same method, tolerance and number as the surface below, or the
        // row count n would not match.
        CurveAlone(arc, c.method, c.tol, c.num, &pts, &parms);
        const int n = static_cast<int>(parms.size()), m = c.per_row;
        ASSERT_GE(n, 2);
        gdx_approx_data* ws = Push(c.method, c.tol, 10, c.num);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_ApproxSurface(0, Ext(arc, {vec[0], vec[1], vec[2]}, c.v_parm)), 0);
        ASSERT_EQ(ws->num_of_pnts, n * m);
        ASSERT_EQ(ws->num_of_segs, n);
        // Each pair of neighbouring rows is joined by m edges and forms one strip. With n = 7 and
        // m = 7 that makes 49 points, 42 edges and 6 strips.
        ASSERT_EQ(ws->num_of_facet_edges, (n - 1) * m);
        ASSERT_EQ(ws->num_of_strips, n - 1);
        // run_start ends up level with the edge total, which is also the end of the last strip.
        EXPECT_EQ(ws->run_start, (n - 1) * m);
        const double reach = c.v_parm > 0.0 ? c.v_parm : 1.0;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(ws->seg_ends[i], (i + 1) * m);
            if (i > 0) {
                EXPECT_EQ(ws->strip_ends[i - 1], i * m);
            }
            for (int j = 0; j < m; ++j) {
                // Points are stored row by row, so the same place in the previous row is k - m.
                const int k = i * m + j;
                const double v = double(j) / (m - 1);
                for (int a = 0; a < 3; ++a)
                    EXPECT_NEAR(ws->point(k)[a], pts[3 * i + a] + v * reach * vec[a], 1e-14)
                        << i << " " << j;
                EXPECT_EQ(ws->parm(k)[0], parms[i]);
                EXPECT_NEAR(ws->parm(k)[1], v, 1e-16);
                if (i > 0) {
                    // An edge takes two entries, previous row first. With m = 7, i = 1 and j = 2,
                    // k is 9 and edge 2 holds 2 and 9 in entries 4 and 5.
                    EXPECT_EQ(ws->facet_edges[2 * ((i - 1) * m + j)], k - m);
                    EXPECT_EQ(ws->facet_edges[2 * ((i - 1) * m + j) + 1], k);
                }
            }
        }
        gdx__FreeApprox();
    }
}
}  // namespace
