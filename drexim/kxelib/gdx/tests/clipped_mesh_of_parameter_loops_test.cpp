// The curve mesh of a curve-bounded surface over loops of its parameter square: lines of
// constant u and then of constant v, clipped to the inside of the loops, each inside stretch a
// polyline, followed by the loops themselves.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/tests/parm_loop_fixture.h"

namespace {

class ClippedMesh : public ParmLoopFixture {
  protected:
    // Each polyline as (held value, first running value, last running value, point count).
    struct Run {
        double held, from, to;
        int n;
    };
    static std::vector<Run> Runs(int held) {
        const gdx_approx_data* ws = gdx__ApproxData;
        std::vector<Run> out;
        for (int s = 0, b = 0; s < ws->num_of_segs; b = ws->seg_ends[s++]) {
            const int e = ws->seg_ends[s];
            if (e == b) {
                out.push_back({0, 0, 0, 0});
                continue;
            }
            out.push_back({ws->parm(b)[held], ws->parm(b)[1 - held], ws->parm(e - 1)[1 - held], e - b});
        }
        return out;
    }
};

TEST_F(ClippedMesh, LinesStopAtTheOuterLoopAndAtHoles) {
    const MDA_PTR plane = Plane(2.0, 1.0);
    const UV square = {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1};
    const UV hole = {0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.6, 0.4, 0.4, 0.4};
    Load(plane, {square, hole});
    gdx_approx_data* ws = gdx__ApproxData;
    ws->u_mesh_curves = 5, ws->v_mesh_curves = 5;
    ASSERT_EQ(gdx__ApproxParmLoopsAsMesh(plane, set_), 0);
    ws = gdx__ApproxData;
    // Lines at 0.3, 0.5 and 0.7 of both kinds (the box edges get none); the middle one of each
    // is cut by the hole. Then the two loops.
    ASSERT_EQ(ws->num_of_segs, 10);
    const auto u_runs = Runs(0), v_runs = Runs(1);
    const struct {
        double held, from, to;
    } expect[] = {{0.3, 0.1, 0.9}, {0.5, 0.1, 0.4}, {0.5, 0.6, 0.9}, {0.7, 0.1, 0.9}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(u_runs[k].held, expect[k].held, 1e-15);
        EXPECT_NEAR(u_runs[k].from, expect[k].from, 1e-15);
        EXPECT_NEAR(u_runs[k].to, expect[k].to, 1e-15);
        EXPECT_NEAR(v_runs[4 + k].held, expect[k].held, 1e-15);
        EXPECT_NEAR(v_runs[4 + k].from, expect[k].from, 1e-15);
        EXPECT_NEAR(v_runs[4 + k].to, expect[k].to, 1e-15);
    }
    EXPECT_EQ(u_runs[8].n, 5);
    EXPECT_EQ(u_runs[9].n, 5);
    EXPECT_LE(WorstOffSurface(plane), 1e-12);
}

TEST_F(ClippedMesh, FewMeshCurvesGiveTheLoopsAlone) {
    const MDA_PTR plane = Plane(1.0, 1.0);
    Load(plane, {{0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.1}});
    gdx_approx_data* ws = gdx__ApproxData;
    ws->u_mesh_curves = 2, ws->v_mesh_curves = 2;
    ASSERT_EQ(gdx__ApproxParmLoopsAsMesh(plane, set_), 0);
    ws = gdx__ApproxData;
    EXPECT_EQ(ws->num_of_segs, 1);
    EXPECT_EQ(ws->num_of_pnts, 4);
}

TEST_F(ClippedMesh, BoundRoundTheSeamGetsLinesHalfAStepOffAndWholeCircles) {
    // A tube from seam to seam: constant-u lines half a step off the seam, so none falls on it;
    // the circle at mid height runs from one copy of the seam to the other.
    const MDA_PTR cyl = Cylinder(2.0, 3.0);
    Load(cyl, {Tube(16)}, 1);
    gdx_approx_data* ws = gdx__ApproxData;
    ws->u_mesh_curves = 5, ws->v_mesh_curves = 3;
    ASSERT_EQ(gdx__ApproxParmLoopsAsMesh(cyl, set_), 0);
    ws = gdx__ApproxData;
    ASSERT_EQ(ws->num_of_segs, 6);
    const auto runs = Runs(0);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(runs[k].held, 0.125 + 0.25 * k, 1e-15);
        EXPECT_EQ(runs[k].from, 0.0);
        EXPECT_EQ(runs[k].to, 1.0);
    }
    const auto circle = Runs(1)[4];
    EXPECT_EQ(circle.held, 0.5);
    EXPECT_EQ(circle.from, 1.0);
    EXPECT_EQ(circle.to, 2.0);
    // The circle closes on itself and keeps to the chord tolerance.
    const int first = ws->seg_ends[3], last = ws->seg_ends[4] - 1;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(ws->point(first)[c], ws->point(last)[c], 1e-12);
    // Values past the seam stand for their points in the base period.
    const auto at = [cyl](double u, double v, double* q) {
        ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cyl, u > 1.0 ? u - 1.0 : u, v, q), 0);
    };
    for (int i = first; i < last; ++i) {
        const double* a = ws->parm(i);
        const double* b = ws->parm(i + 1);
        for (int m = 1; m < 32; ++m) {
            double q[3];
            at(a[0] + (b[0] - a[0]) * m / 32.0, 0.5, q);
            EXPECT_LE(SegmentDistance(ws->point(i), ws->point(i + 1), q), 0.001 * (1 + 1e-9)) << i;
        }
    }
    for (int i = 0; i < ws->num_of_pnts; ++i) {
        double q[3];
        at(ws->parm(i)[0], ws->parm(i)[1], q);
        EXPECT_LE(std::sqrt(gdx__Dist2(q, ws->point(i))), 1e-12) << i;
    }
}

}  // namespace
