// Boundary loops (composite edge curves) tessellated on their surfaces, closed and open, by their
// parameter curves or projected from their model curves.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using Pts = std::vector<double>;  // (u, v) pairs in the surface's own units

class BoundaryLoops : public CbsFixture {
  protected:
    // A loop of edge curves without model curves, one parameter polyline each.
    MDA_PTR ParmLoop(MDA_PTR surf, const std::vector<Pts>& pieces) {
        std::vector<MDA_PTR> ecs;
        for (const Pts& p : pieces) ecs.push_back(EdgeCurve(0, {surf}, {ParmPoly(p)}, 0));
        return Cec(std::vector<std::int32_t>(ecs.size(), 1), ecs);
    }
    MDA_PTR ParmPoly(const Pts& p) {
        std::vector<double> xyz;
        for (std::size_t i = 0; i < p.size(); i += 2) xyz.insert(xyz.end(), {p[i], p[i + 1], 0.0});
        return Poly(xyz);
    }
    // The model points along the pieces, densely.
    static std::vector<double> Truth(MDA_PTR surf, const std::vector<Pts>& pieces) {
        std::vector<double> out;
        for (const Pts& p : pieces)
            for (std::size_t i = 0; i + 3 < p.size(); i += 2)
                for (int k = 0; k <= 400; ++k) {
                    const double f = k / 400.0;
                    double q[3];
                    EXPECT_EQ(gdx_EvalSurfacePnt(0, surf, p[i] + f * (p[i + 2] - p[i]),
                                                 p[i + 1] + f * (p[i + 3] - p[i + 1]), q),
                              0);
                    out.insert(out.end(), q, q + 3);
                }
        return out;
    }
    // The farthest the polyline of points first..last and the curve (dense samples) lie from
    // each other, either way.
    static double Gap(const std::vector<double>& truth, int first, int last) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (std::size_t s = 0; s < truth.size(); s += 3) {
            double best = 1e300;
            for (int i = first; i < last; ++i)
                best = std::min(best, SegmentDistance(ws->point(i), ws->point(i + 1), &truth[s]));
            worst = std::max(worst, best);
        }
        for (int i = first; i < last; ++i)
            for (int k = 0; k <= 16; ++k) {
                double q[3];
                for (int c = 0; c < 3; ++c)
                    q[c] = ws->point(i)[c] + k / 16.0 * (ws->point(i + 1)[c] - ws->point(i)[c]);
                double best = 1e300;
                for (std::size_t s = 0; s + 3 < truth.size(); s += 3)
                    best = std::min(best, SegmentDistance(&truth[s], &truth[s + 3], q));
                worst = std::max(worst, best);
            }
        return worst;
    }
    // The largest distance of a model point from the surface at its parameter point, values past
    // the seam taken a turn back.
    static double Mismatch(MDA_PTR surf, int first = 0) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int i = first; i < ws->num_of_pnts; ++i) {
            double u = ws->parm(i)[0], v = ws->parm(i)[1];
            if (u > 1.0) u -= 1.0;
            if (v > 1.0) v -= 1.0;
            double q[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, u, v, q), 0);
            worst = std::max(worst, std::sqrt(gdx__Dist2(q, ws->point(i))));
        }
        return worst;
    }
    // What every loop must satisfy: chords within the tolerance of the surface curve (the dense
    // truth is itself a polyline, good to 1e-6 here), each model point the surface point of its
    // parameter point, one run ended by one segment end.
    static void ExpectFaithful(MDA_PTR surf, const std::vector<double>& truth, double tol) {
        const gdx_approx_data* ws = gdx__ApproxData;
        ASSERT_GT(ws->num_of_pnts, 2);
        EXPECT_LE(Gap(truth, 0, ws->num_of_pnts - 1), tol + 1e-6);
        EXPECT_LE(Mismatch(surf), 1e-12);
        ASSERT_EQ(ws->num_of_segs, 1);
        EXPECT_EQ(ws->seg_ends[0], ws->num_of_pnts);
    }
    // A rational cylinder round the z axis, of radius r and height h, its u over [0, ku] and
    // its v over [0, kv].
    MDA_PTR NurbCylinder(double r, double h, double ku, double kv) {
        const double w = std::sqrt(0.5), x[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1},
                     y[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
        std::vector<double> net;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 9; ++i)
                net.insert(net.end(), {r * x[i], r * y[i], h * j, i % 2 ? w : 1});
        std::vector<double> uk = {0, 0, 0, .25, .25, .5, .5, .75, .75, 1, 1, 1};
        for (double& k : uk) k *= ku;
        const MDA_PTR s = NurbSurf(2, 1, uk, {0, 0, kv, kv}, 9, 2, net, true);
        With<gdx_nurb_surf>(s, [](gdx_nurb_surf* n) { n->u_closed = 1; });
        return s;
    }
    static std::vector<double> Us() {
        std::vector<double> u;
        for (int i = 0; i < gdx__ApproxData->num_of_pnts; ++i)
            u.push_back(gdx__ApproxData->parm(i)[0]);
        return u;
    }
};

TEST_F(BoundaryLoops, PatchOnACylinderAwayFromTheSeam) {
    const MDA_PTR cyl = Cylinder(2, 3);
    gdx_approx_data* ws = Push(2, 0.001);
    ws->attr_proc = 1;
    const std::vector<Pts> pieces = {
        {1, 0.5, 2, 0.5}, {2, 0.5, 2, 2.5}, {2, 2.5, 1, 2.5}, {1, 2.5, 1, 0.5}};
    ASSERT_EQ(gdx_ApproxCurve(0, ParmLoop(cyl, pieces)), 0);
    ExpectFaithful(cyl, Truth(cyl, pieces), 0.001);
    EXPECT_EQ(ws->edge_result_a, 0);
    EXPECT_EQ(ws->edge_result_b, 0);
    EXPECT_EQ(ws->edge_result, 0.0);
    EXPECT_EQ(ws->attr_proc, 1);
    EXPECT_EQ(Depth(), 1);
    // Closed exactly, in the parameters too; nothing past the seam.
    const int n = ws->num_of_pnts;
    EXPECT_EQ(ws->parm(0)[0], ws->parm(n - 1)[0]);
    EXPECT_EQ(ws->parm(0)[1], ws->parm(n - 1)[1]);
    for (const double u : Us()) EXPECT_LT(u, 1.0);
}

TEST_F(BoundaryLoops, PatchOnACylinderByPointCounts) {
    // Seven points per parameter polyline (method 0), only their ends (method 1), or three
    // points per step of the loop with straight runs merged (method 3, four per segment): each
    // step of the loop contributes its start, the loop's end comes last.
    const MDA_PTR cyl = Cylinder(2, 3);
    const std::vector<Pts> pieces = {
        {1, 0.5, 2, 0.5}, {2, 0.5, 2, 2.5}, {2, 2.5, 1, 2.5}, {1, 2.5, 1, 0.5}};
    const struct {
        int method, want;
    } cases[] = {{0, 4 * 6 + 1}, {1, 4 + 1}, {3, 3 + 2 + 3 + 1 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        gdx_approx_data* ws = Push(c.method, 0.001, 4, 7);
        ASSERT_EQ(gdx_ApproxCurve(0, ParmLoop(cyl, pieces)), 0);
        EXPECT_EQ(ws->num_of_pnts, c.want);
        EXPECT_LE(Mismatch(cyl), 1e-12);
        // Every point lies on the patch's edges.
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            const double u = ws->parm(i)[0] * 2 * std::numbers::pi, v = ws->parm(i)[1] * 3;
            EXPECT_TRUE(std::fabs(u - 1) < 1e-12 || std::fabs(u - 2) < 1e-12 ||
                        std::fabs(v - 0.5) < 1e-12 || std::fabs(v - 2.5) < 1e-12);
        }
        gdx__FreeApprox();
    }
}

TEST_F(BoundaryLoops, PatchAcrossTheSeamOfACylinder) {
    // Its bottom and top edges are cut at the seam, as the parameter curves of a closed surface
    // are.
    const MDA_PTR cyl = Cylinder(2, 3);
    const gdx_approx_data* ws = Push(2, 0.001);
    const double a = 5.5, b = 0.8, lo = 0.5, hi = 2.5, T = 2 * std::numbers::pi;
    const std::vector<Pts> pieces = {{a, lo, T, lo}, {0, lo, b, lo}, {b, lo, b, hi},
                                     {b, hi, 0, hi}, {T, hi, a, hi}, {a, hi, a, lo}};
    ASSERT_EQ(gdx_ApproxCurve(0, ParmLoop(cyl, pieces)), 0);
    ExpectFaithful(cyl, Truth(cyl, pieces), 0.001);
    EXPECT_EQ(ws->edge_result_a, 1);
    EXPECT_EQ(ws->edge_result_b, 0);
    // The loop starts carried a turn on, at a / 2 pi + 1, and meets the seam on its way: the seam
    // point is stored twice, and the top edge runs down through 1 to the near side.
    const std::vector<double> u = Us();
    EXPECT_NEAR(u.front(), a / T + 1, 1e-15);
    EXPECT_NEAR(u.back(), a / T, 1e-15);
    int doubled = 0;
    for (std::size_t i = 1; i < u.size(); ++i) {
        EXPECT_LE(u[i], 2.0);
        if (u[i] == 1.0 && u[i - 1] == 1.0) ++doubled;
    }
    EXPECT_EQ(doubled, 1);
}

TEST_F(BoundaryLoops, PatchAcrossTheSeamAlongTheCylindersBottom) {
    // The bottom edge runs along v = 0: the pieces after the seam are carried a turn on, up to
    // the point on the seam that the top edge comes back to, so the loop runs on without a jump.
    const MDA_PTR cyl = Cylinder(2, 3);
    const gdx_approx_data* ws = Push(2, 0.001);
    const double a = 5.5, b = 0.8, hi = 2.5, T = 2 * std::numbers::pi;
    const std::vector<Pts> pieces = {{a, 0, T, 0},   {0, 0, b, 0},   {b, 0, b, hi},
                                     {b, hi, 0, hi}, {T, hi, a, hi}, {a, hi, a, 0}};
    ASSERT_EQ(gdx_ApproxCurve(0, ParmLoop(cyl, pieces)), 0);
    ExpectFaithful(cyl, Truth(cyl, pieces), 0.001);
    EXPECT_EQ(ws->edge_result_a, 0);
    const std::vector<double> u = Us();
    for (std::size_t i = 1; i < u.size(); ++i) EXPECT_LT(std::fabs(u[i] - u[i - 1]), 0.05) << i;
    EXPECT_NEAR(*std::min_element(u.begin(), u.end()), a / T, 1e-15);
    EXPECT_NEAR(*std::max_element(u.begin(), u.end()), b / T + 1, 1e-15);
}

TEST_F(BoundaryLoops, PatchAcrossTheSeamWhateverTheParameterUnits) {
    // One cylinder with its parameters over [0, 1] and over [0, 1000]: the same patch across the
    // seam gives the same loop. Measured in the larger units the step near the seam was read as
    // most of the normalised range, every piece's start taken for a seam jump.
    std::vector<double> want_uv;
    for (const double k : {1.0, 1000.0}) {
        SCOPED_TRACE(k);
        const MDA_PTR cyl = NurbCylinder(2, 3, k, k);
        const gdx_approx_data* ws = Push(2, 0.01);
        const double a = 0.875 * k, b = 0.125 * k, lo = 0.2 * k, hi = 0.8 * k;
        const std::vector<Pts> pieces = {{a, lo, k, lo}, {0, lo, b, lo}, {b, lo, b, hi},
                                         {b, hi, 0, hi}, {k, hi, a, hi}, {a, hi, a, lo}};
        ASSERT_EQ(gdx_ApproxCurve(0, ParmLoop(cyl, pieces)), 0);
        ExpectFaithful(cyl, Truth(cyl, pieces), 0.01);
        EXPECT_EQ(ws->edge_result_a, 1);
        EXPECT_NEAR(Us().front(), 1.875, 1e-15);
        std::vector<double> uv;
        for (int i = 0; i < ws->num_of_pnts; ++i) uv.insert(uv.end(), ws->parm(i), ws->parm(i) + 2);
        if (want_uv.empty()) want_uv = uv;
        ASSERT_EQ(uv.size(), want_uv.size());
        for (std::size_t i = 0; i < uv.size(); ++i) EXPECT_NEAR(uv[i], want_uv[i], 1e-12) << i;
        gdx__FreeApprox();
    }
}

TEST_F(BoundaryLoops, LoopOnASphereThroughItsPole) {
    // Up a meridian to the pole and down another; the two pole points keep their own u.
    const MDA_PTR sph = Sphere(1.5);
    const gdx_approx_data* ws = Push(2, 0.0005);
    const double top = std::numbers::pi / 2;
    const std::vector<Pts> pieces = {{1, 0, 1, top}, {2, top, 2, 0}, {2, 0, 1, 0}};
    ASSERT_EQ(gdx_ApproxCurve(0, ParmLoop(sph, pieces)), 0);
    ExpectFaithful(sph, Truth(sph, pieces), 0.0005);
    EXPECT_EQ(ws->edge_result_a, 0);
    // The pole is reached: the point there is the pole, at v = 1 and a u of a meridian.
    int at_pole = 0;
    for (int i = 0; i < ws->num_of_pnts; ++i)
        if (ws->parm(i)[1] == 1.0) {
            ++at_pole;
            EXPECT_NEAR(ws->point(i)[2], 3 + 1.5, 1e-15);
            EXPECT_TRUE(std::fabs(ws->parm(i)[0] - 1 / (2 * std::numbers::pi)) < 1e-15 ||
                        std::fabs(ws->parm(i)[0] - 2 / (2 * std::numbers::pi)) < 1e-15);
        }
    EXPECT_GE(at_pole, 1);
}

TEST_F(BoundaryLoops, LoopOnANurbsSurfaceClosedByTheCaller) {
    const MDA_PTR surf = Wavy(true);
    const gdx_approx_data* ws = Push(2, 0.001);
    const std::vector<Pts> pieces = {
        {0.1, 1.2, 0.9, 1.4}, {0.9, 1.4, 0.7, 2.8}, {0.7, 2.8, 0.1, 1.2}};
    ASSERT_EQ(gdx_ApproxCurve(GDX_CEC_CLOSE_LOOP, ParmLoop(surf, pieces)), 0);
    ExpectFaithful(surf, Truth(surf, pieces), 0.001);
    // Edge curves meet in one point each, and the loop's last point is its first.
    const int n = ws->num_of_pnts;
    for (int i = 1; i < n; ++i) EXPECT_GT(gdx__Dist2(ws->point(i), ws->point(i - 1)), 0.0) << i;
    for (int k = 0; k < 2; ++k) EXPECT_EQ(ws->parm(n - 1)[k], ws->parm(0)[k]);
    EXPECT_LE(std::sqrt(gdx__Dist2(ws->point(n - 1), ws->point(0))), 1e-12);
}

TEST_F(BoundaryLoops, ChordsHoldWhereTheSurfaceCurveCrossesThem) {
    // Diagonals over the wavy rational surface: between some chord's ends the surface curve
    // turns from one side of the chord to the other, its middle on the chord.
    const MDA_PTR surf = Wavy(true);
    const double a = 0.31, b = 0.73;
    const std::vector<Pts> pieces = {{a, 1.05, b, 2.95}, {b, 2.95, 0.5, 1.9}, {0.5, 1.9, a, 1.05}};
    for (const double tol : {0.01, 0.003}) {
        SCOPED_TRACE(tol);
        Push(2, tol);
        ASSERT_EQ(gdx_ApproxCurve(GDX_CEC_CLOSE_LOOP, ParmLoop(surf, pieces)), 0);
        ExpectFaithful(surf, Truth(surf, pieces), tol);
        gdx__FreeApprox();
    }
}

TEST_F(BoundaryLoops, EdgeCurvesMeetingAtAPoleKeepBothEnds) {
    // A flat triangle as a surface whose side v = 1 is one point; the loop goes up to that point
    // along one edge curve and leaves it along another.
    const MDA_PTR tri = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                 {0, 0, 0, 1, 4, 0, 0, 1, 2, 4, 0, 1, 2, 4, 0, 1}, false);
    int poles = 0;
    ASSERT_EQ(gdx_GetSurfPoles(0, tri, &poles), 0);
    ASSERT_EQ(poles, 4);
    const gdx_approx_data* ws = Push(2, 0.001);
    const std::vector<Pts> pieces = {{0.25, 0, 0.25, 1}, {0.75, 1, 0.75, 0}, {0.75, 0, 0.25, 0}};
    ASSERT_EQ(gdx_ApproxCurve(GDX_CEC_CLOSE_LOOP, ParmLoop(tri, pieces)), 0);
    ExpectFaithful(tri, Truth(tri, pieces), 0.001);
    // The pole twice; where the other edge curves meet, one point.
    ASSERT_EQ(ws->num_of_pnts, 5);
    const double uv[5][2] = {{0.25, 0}, {0.25, 1}, {0.75, 1}, {0.75, 0}, {0.25, 0}};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 2; ++k) EXPECT_EQ(ws->parm(i)[k], uv[i][k]) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ws->point(1)[k], ws->point(2)[k]);
}

TEST_F(BoundaryLoops, StraightLoopOnAPlaneKeepsItsBreaks) {
    const MDA_PTR plane = Plane(10, 10);
    const gdx_approx_data* ws = Push(2, 0.001);
    const std::vector<Pts> pieces = {{1, 1, 6, 1, 8, 1}, {8, 1, 8, 9}, {8, 9, 1, 1}};
    ASSERT_EQ(gdx_ApproxCurve(0, ParmLoop(plane, pieces)), 0);
    ExpectFaithful(plane, Truth(plane, pieces), 0.001);
    // Points where the parameter curves break are kept, straight on or not.
    ASSERT_EQ(ws->num_of_pnts, 5);
    const double corners[5][2] = {{0.1, 0.1}, {0.6, 0.1}, {0.8, 0.1}, {0.8, 0.9}, {0.1, 0.1}};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(ws->parm(i)[k], corners[i][k], 1e-15) << i;
}

TEST_F(BoundaryLoops, ProjectedEdgesReportTheLastEdgesDeviation) {
    // Model curves above the plane (z = 1) by 0.02 and then by 0.01, preferred over the parameter
    // curves while the settings allow.
    const MDA_PTR plane = Plane(10, 10);
    gdx_approx_data* ws = Push(2, 0.001);
    const MDA_PTR m1 = Line({2, 2, 1.02}, {6, 2, 1.02}), m2 = Line({6, 2, 1.01}, {2, 2, 1.01});
    const MDA_PTR p1 = ParmPoly({1, 1, 5, 1}), p2 = ParmPoly({5, 1, 1, 1});
    const MDA_PTR cec =
        Cec({1, 1}, {EdgeCurve(m1, {plane}, {p1}, 1), EdgeCurve(m2, {plane}, {p2}, 1)});
    ASSERT_EQ(gdx_ApproxCurve(0, cec), 0);
    EXPECT_NEAR(ws->edge_result, 0.01, 1e-12);
    EXPECT_LE(Mismatch(plane), 1e-12);
    for (int i = 0; i < ws->num_of_pnts; ++i) EXPECT_NEAR(ws->point(i)[2], 1.0, 1e-12);
    // Without the setting the parameter curves are followed: nothing moves.
    ASSERT_EQ(gdx_ResetApprox(), 0);
    ASSERT_EQ(gdx_SetLinearApproxPointType(2), 0);
    ws->settings->edge_flag = 0;
    ASSERT_EQ(gdx_ApproxCurve(0, cec), 0);
    EXPECT_EQ(ws->edge_result, 0.0);
    EXPECT_LE(Mismatch(plane), 1e-12);
}

TEST_F(BoundaryLoops, CompositeParameterCurveGivesOnePiecePerMember) {
    const MDA_PTR cyl = Cylinder(2, 3);
    Push(2, 0.001);
    const std::vector<Pts> pieces = {{1, 0.5, 1.5, 0.5},
                                     {1.5, 0.5, 2, 0.5},
                                     {2, 0.5, 2, 2.5},
                                     {2, 2.5, 1, 2.5},
                                     {1, 2.5, 1, 0.5}};
    // The bottom edge's parameter curve holds three members, the middle one a single point that
    // adds nothing: the loop goes on along the third.
    const MDA_PTR bottom =
        Composite({ParmPoly(pieces[0]), ParmPoly({1.5, 0.5, 1.5, 0.5}), ParmPoly(pieces[1])});
    std::vector<MDA_PTR> ecs = {EdgeCurve(0, {cyl}, {bottom}, 0)};
    for (int i = 2; i < 5; ++i) ecs.push_back(EdgeCurve(0, {cyl}, {ParmPoly(pieces[i])}, 0));
    ASSERT_EQ(gdx_ApproxCurve(0, Cec({1, 1, 1, 1}, ecs)), 0);
    ExpectFaithful(cyl, Truth(cyl, pieces), 0.001);
    // The members are released again: the composite can be deleted.
    EXPECT_EQ(gdx_DeleteEntity(0, bottom), 0);
}

TEST_F(BoundaryLoops, ModelCurvesProjectedOntoAClosedSurface) {
    // A circle 0.01 outside a cylinder of radius 2, at height 1, preferred to its parameter
    // curve: the loop lies on the cylinder and reports how far it moved.
    const MDA_PTR cyl = Cylinder(2, 3);
    const gdx_approx_data* ws = Push(2, 0.001);
    const double frame[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1};
    const MDA_PTR circle = PlacedArc(2.01, 0, 2 * std::numbers::pi, frame);
    const MDA_PTR ec = EdgeCurve(circle, {cyl}, {ParmPoly({0, 1, 2 * std::numbers::pi, 1})}, 1);
    ASSERT_EQ(gdx_ApproxCurve(0, Cec({1}, {ec})), 0);
    EXPECT_NEAR(ws->edge_result, 0.01, 1e-9);
    EXPECT_LE(Mismatch(cyl), 1e-9);
    for (int i = 0; i < ws->num_of_pnts; ++i) {
        EXPECT_NEAR(std::hypot(ws->point(i)[0], ws->point(i)[1]), 2.0, 1e-9);
        EXPECT_NEAR(ws->point(i)[2], 1.0, 1e-9);
    }
    // Without the setting the parameter curve is followed once round, from the seam at 0 up to
    // 1; its ends a turn apart, the loop is closed by a step of 1 back to its start.
    gdx_approx_data* w = gdx__ApproxData;
    ASSERT_EQ(gdx_ResetApprox(), 0);
    ASSERT_EQ(gdx_SetLinearApproxPointType(2), 0);
    w->settings->edge_flag = 0;
    ASSERT_EQ(gdx_ApproxCurve(0, Cec({1}, {ec})), 0);
    EXPECT_EQ(w->edge_result, 0.0);
    EXPECT_EQ(w->edge_result_a, 0);
    ExpectFaithful(cyl, Truth(cyl, {{0, 1, 2 * std::numbers::pi, 1}}), 0.001);
    const std::vector<double> u = Us();
    EXPECT_EQ(u.front(), 0.0);
    EXPECT_EQ(u[u.size() - 2], 1.0);
    EXPECT_EQ(u.back(), 0.0);
    for (std::size_t i = 1; i + 1 < u.size(); ++i) EXPECT_GT(u[i], u[i - 1]);
}

TEST_F(BoundaryLoops, CurveProjectedThroughAPoleKeepsThePoleTwice) {
    // Half a great circle over the north pole of a sphere, forced onto the open-surface path.
    const MDA_PTR sph = Sphere(1.5);
    const gdx_approx_data* ws = Push(2, 0.001);
    const double frame[12] = {1, 0, 0, 1, 0, 0, -1, 2, 0, 1, 0, 3};
    const MDA_PTR arc = PlacedArc(1.5, std::numbers::pi / 4, 3 * std::numbers::pi / 4, frame);
    ASSERT_EQ(gdx_ApproxCurve(GDX_CEC_AS_OPEN, Cec({1}, {EdgeCurve(arc, {sph}, {}, 1)})), 0);
    EXPECT_LE(ws->edge_result, 1e-9);
    EXPECT_LE(Mismatch(sph), 1e-9);
    // Two points at the pole in a row: one with the meridian it came up on, one with the one it
    // leaves by (a half turn apart).
    int pole = -1;
    for (int i = 0; i + 1 < ws->num_of_pnts; ++i)
        if (ws->parm(i)[1] == 1.0 && ws->parm(i + 1)[1] == 1.0) pole = i;
    ASSERT_GE(pole, 1);
    EXPECT_EQ(ws->parm(pole)[0], ws->parm(pole - 1)[0]);
    EXPECT_EQ(ws->parm(pole + 1)[0], ws->parm(pole + 2)[0]);
    EXPECT_NEAR(std::fabs(ws->parm(pole + 1)[0] - ws->parm(pole)[0]), 0.5, 1e-9);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ws->point(pole)[k], ws->point(pole + 1)[k]);
}

TEST_F(BoundaryLoops, ClosedModelCurveProjectedOntoAPlaneClosesOnItsStart) {
    // A circle 0.005 above the plane z = 1; the loop's last point takes the first one's (u, v).
    const MDA_PTR plane = Plane(10, 10);
    const gdx_approx_data* ws = Push(2, 0.001);
    const double frame[12] = {1, 0, 0, 6, 0, 1, 0, 6, 0, 0, 1, 1.005};
    const MDA_PTR circle = PlacedArc(2, 0, 2 * std::numbers::pi, frame);
    ASSERT_EQ(gdx_ApproxCurve(GDX_CEC_CLOSE_LOOP, Cec({1}, {EdgeCurve(circle, {plane}, {}, 1)})),
              0);
    EXPECT_NEAR(ws->edge_result, 0.005, 1e-12);
    EXPECT_LE(Mismatch(plane), 1e-12);
    const int n = ws->num_of_pnts;
    ASSERT_GT(n, 8);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(ws->parm(n - 1)[k], ws->parm(0)[k]);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(std::hypot(ws->point(i)[0] - 6, ws->point(i)[1] - 6), 2.0, 1e-12);
}

TEST_F(BoundaryLoops, ParameterStepFromTheSurfaceCentre) {
    // Plane: 10 model units per unit of normalised parameter, so the step that moves less than
    // 0.001 halves to 9.765625e-5 and the one before the overshooting doubling is kept. Cylinder:
    // radius 10 round 2 pi and a height of 5; the u step is the smaller, in own units.
    const struct {
        MDA_PTR surf;
        int options;
        double want;
    } cases[] = {
        {Plane(10, 10), 1, 9.765625e-4},
        {Plane(10, 10), 0, 9.765625e-5},
        {Cylinder(10, 5), 1, 1.220703125e-5 * 2 * std::numbers::pi},
        {Cylinder(10, 5), 0, 1.220703125e-5},
    };
    for (const auto& c : cases) {
        double eps = 0.1;
        ASSERT_EQ(gdx__FindSurfaceApproxParmEps(c.options, c.surf, 0.001, &eps), 0);
        EXPECT_NEAR(eps, c.want, 1e-18) << c.options;
    }
    // A surface that cannot be evaluated leaves the step as it was.
    double eps = 0.1;
    EXPECT_NE(gdx__FindSurfaceApproxParmEps(1, Poly({0, 0, 0, 1, 0, 0}), 0.001, &eps), 0);
    EXPECT_EQ(eps, 0.1);
}

TEST_F(BoundaryLoops, FacePointsWithinRoundingOfTheBoxEdgesSnapOntoThem) {
    // The largest value that snaps is the machine epsilon itself, from either edge.
    const MDA_PTR plane = Plane(1, 1);
    const double box[4] = {0, 1, 0, 1}, eps = 2.220446049250313e-16;
    const struct {
        double u, v, want_u, want_v;
    } cases[] = {
        {eps, 1 - eps, 0.0, 1.0},
        {2 * eps, 1 - 2 * eps, 2 * eps, 1 - 2 * eps},
    };
    for (const auto& c : cases) {
        double uv[2], xyz[3];
        ASSERT_EQ(gdx__EvalFaceSurfPnt(GDX_EVAL_NORMALISED, plane, box,
                                       ParmPoly({c.u, c.v, c.u, c.v}), 0.5, uv, xyz),
                  0);
        EXPECT_EQ(uv[0], c.want_u);
        EXPECT_EQ(uv[1], c.want_v);
    }
}

TEST_F(BoundaryLoops, OpenSubdivisionPlacesPointsByMethod) {
    // A quarter turn at v = 1 on a cylinder wide enough that no point merges; breaks at the
    // curve's start, middle and end.
    const MDA_PTR cyl = Cylinder(100, 3);
    const MDA_PTR quarter = ParmPoly({0, 1, std::numbers::pi / 2, 1});
    const double breaks[3] = {0, 0.5, 1};
    const struct {
        int method;
        double tol;
        int want;
    } cases[] = {
        {3, 0.2, 3 + 3 + 1},   // ceil(0.5 / 0.2) per interval
        {3, 0.05, 9 + 9 + 1},  // capped below the points per segment
        {3, 0.6, 3},           // intervals no longer than the tolerance: their starts
        {0, 0.2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tol);
        gdx_approx_data* ws = Push(c.method, c.tol);
        ws->point_type = 0;
        ASSERT_EQ(gdx__SubDivOpenSurfLoopCurve(GDX_EVAL_NORMALISED, cyl, quarter, breaks, 3), 0);
        EXPECT_EQ(ws->num_of_pnts, c.want);
        EXPECT_EQ(ws->point_type, 0);
        ASSERT_EQ(ws->num_of_segs, 1);
        EXPECT_EQ(ws->seg_ends[0], c.want);
        EXPECT_LE(Mismatch(cyl), 1e-12);
        EXPECT_EQ(ws->parm(c.want - 1)[0], 0.25);
        gdx__FreeApprox();
    }
}

TEST_F(BoundaryLoops, LoopSubdivisionAtTheSeam) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const gdx_approx_data* ws = Push(2, 0.001);
    const MDA_PTR along = ParmPoly({0, 1, 2 * std::numbers::pi, 1});
    // Two loop points a turn apart: the flag is set, nothing inserted.
    {
        double uv[4] = {1.0, 1.0 / 3, 2.0, 1.0 / 3};
        const std::int32_t ends[1] = {2};
        const double t[2] = {0.0, 0.0};
        std::int32_t us = 0, vs = 7;
        ASSERT_EQ(gdx__SubDivSurfLoopCurve(1, cyl, uv, ends, &along, t, 2, &us, &vs), 0);
        EXPECT_EQ(us, 1);
        EXPECT_EQ(vs, 0);
        EXPECT_EQ(ws->num_of_pnts, 1);
    }
    // A loop that starts at 1 and ends at 2 ends with a copy of its first point.
    ASSERT_EQ(gdx_ResetApprox(), 0);
    {
        const MDA_PTR turn = ParmPoly({0, 1, 2 * std::numbers::pi, 1});
        double uv[6] = {1.0, 1.0 / 3, 1.5, 1.0 / 3, 2.0, 1.0 / 3};
        const std::int32_t ends[1] = {3};
        const double t[3] = {0.0, 0.5, 1.0};
        std::int32_t us = 0, vs = 0;
        ASSERT_EQ(gdx__SubDivSurfLoopCurve(1, cyl, uv, ends, &turn, t, 3, &us, &vs), 0);
        EXPECT_EQ(us, 1);
        const int n = ws->num_of_pnts;
        ASSERT_GT(n, 3);
        EXPECT_EQ(ws->parm(n - 2)[0], 2.0);
        EXPECT_EQ(ws->parm(n - 1)[0], 1.0);
        EXPECT_EQ(ws->parm(0)[0], 1.0);
        EXPECT_LE(Mismatch(cyl), 1e-12);
    }
}

// ---- Seam stages on loops written by hand: model points (u, v, 0) -------------------------------
class LoopSeams : public BoundaryLoops {
  protected:
    static void Fill(const std::vector<double>& u, double v = 0.5) {
        gdx_approx_data* ws = gdx__ApproxData;
        ASSERT_EQ(gdx_ReallocApproxPoints(0, int(u.size()) + 4), 0);
        for (std::size_t i = 0; i < u.size(); ++i) {
            ws->point(i)[0] = u[i], ws->point(i)[1] = v, ws->point(i)[2] = double(i);
            ws->parm(i)[0] = u[i], ws->parm(i)[1] = v;
        }
        ws->num_of_pnts = int(u.size());
    }
};

TEST_F(LoopSeams, CrossingsCountPointsOnTheSeamBetweenBothSides) {
    Push(2, 0.001);
    const struct {
        std::vector<double> u;
        int want;
    } cases[] = {
        {{0.5, 0.9, 1.0, 1.1, 0.5}, 1},
        {{0.5, 0.9, 0.99, 1.1, 0.5}, 0},
        {{0.5, 0.9, 1.0, 0.95, 0.5}, 0},
        // A first (and last) point on the seam takes the point before the last as its
        // predecessor and the second as its successor, and the closing point counts once more.
        {{1.0, 1.2, 1.6, 0.7, 1.0}, 3},
    };
    for (const auto& c : cases) {
        Fill(c.u);
        std::int32_t us = 0, vs = 0;
        int crossings = -5;
        ASSERT_EQ(gdx__CECSeamPass(0, 1, 0, &us, &vs, &crossings), 0);
        EXPECT_EQ(crossings, c.want) << c.u[2];
        // Only a single crossing is made the loop's start.
        EXPECT_EQ(us, c.want == 1 ? 1 : 0);
    }
}

TEST_F(LoopSeams, SingleCrossingBecomesTheLoopsStart) {
    Push(2, 0.001);
    Fill({0.2, 0.6, 1.0, 1.2});
    const gdx_approx_data* ws = gdx__ApproxData;
    const double seam_z = ws->point(2)[2];
    std::int32_t us = 0, vs = 0;
    int crossings = -1;
    ASSERT_EQ(gdx__CECSeamPass(0, 1, 1, &us, &vs, &crossings), 0);
    EXPECT_EQ(Us(), (std::vector<double>{1.0, 1.2, 1.6, 2.0, 1.0}));
    EXPECT_EQ(us, 1);
    EXPECT_EQ(vs, 0);
    // The model points moved with their parameter points: the seam point leads and closes.
    EXPECT_EQ(ws->point(0)[2], seam_z);
    EXPECT_EQ(ws->point(4)[2], seam_z);
    // The final form leaves such a loop as it is.
    ASSERT_EQ(gdx__CECSeamFinalForm(0, 1, 1, 1, 1e-6, &us, &vs, crossings), 0);
    EXPECT_EQ(Us(), (std::vector<double>{1.0, 1.2, 1.6, 2.0, 1.0}));
    EXPECT_EQ(us, 1);
}

TEST_F(LoopSeams, FinalForm) {
    Push(2, 0.001);
    const struct {
        const char* what;
        std::vector<double> u;
        std::int32_t u_seam;
        int loop_closed, crossings;
        std::vector<double> want;
        std::int32_t want_seam;
    } cases[] = {
        {"open loop closed", {0.2, 0.4, 0.6}, 0, 0, 0, {0.2, 0.4, 0.6, 0.2}, 0},
        {"flag of a loop on the near side dropped",
         {0.2, 0.4, 0.6, 0.2},
         1,
         0,
         1,
         {0.2, 0.4, 0.6, 0.2},
         0},
        {"loop round the surface lifted onto one turn",
         {0.0, 0.25, 0.5, 0.75, 1.0},
         0,
         1,
         -1,
         {1.0, 1.25, 1.5, 1.75, 2.0, 1.0},
         1},
        {"excursion from 2 lifted",
         {1.5, 2.0, 1.0, 0.7, 2.0, 1.5},
         0,
         0,
         2,
         {1.5, 2.0, 1.7, 2.0, 1.5},
         0},
        // Brought down a turn and started on the seam; then wholly on the near side, unflagged.
        {"start on the far seam brought down",
         {2.0, 1.0, 1.25, 1.5, 2.0},
         1,
         0,
         1,
         {1.0, 0.0, 0.25, 0.5, 1.0},
         0},
        {"end on the far seam brought down",
         {1.5, 1.75, 1.0, 2.0},
         1,
         0,
         1,
         {0.5, 0.75, 0.0, 1.0},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.u);
        std::int32_t us = c.u_seam, vs = 0;
        ASSERT_EQ(gdx__CECSeamFinalForm(0, 1, 0, c.loop_closed, 1e-6, &us, &vs, c.crossings), 0);
        EXPECT_EQ(Us(), c.want);
        EXPECT_EQ(us, c.want_seam);
        EXPECT_EQ(vs, 0);
    }
}

// ---- Bad input ----------------------------------------------------------------------------------
TEST_F(BoundaryLoops, LoopsThroughPointsThatAreNotNumbersAreRefused) {
    // A corner of a parameter curve, or the surface itself, that is not a number: no chord over
    // it ever holds, and halving it went on down to the convergence step, point after point.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const MDA_PTR cyl = Cylinder(2, 3), plane = Plane(10, 10), void_cyl = Cylinder(nan, 3);
    const std::vector<Pts> box = {
        {1, 0.5, 2, 0.5}, {2, 0.5, 2, 2.5}, {2, 2.5, 1, 2.5}, {1, 2.5, 1, 0.5}};
    const std::vector<Pts> corner = {
        {1, 0.5, 2, 0.5}, {2, 0.5, nan, 2.5}, {nan, 2.5, 1, 2.5}, {1, 2.5, 1, 0.5}};
    const struct {
        const char* what;
        MDA_PTR surf;
        const std::vector<Pts>& pieces;
        int method;
    } cases[] = {
        {"closed surface, corner", cyl, corner, 2},
        {"closed surface, corner, by point count", cyl, corner, 0},
        {"open surface, corner", plane, corner, 2},
        {"surface", void_cyl, box, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Push(c.method, 0.001);
        EXPECT_EQ(gdx_ApproxCurve(0, ParmLoop(c.surf, c.pieces)), GDX_BADDATA);
        EXPECT_EQ(Depth(), 1);
        gdx__FreeApprox();
    }
    // A model curve through such a point, projected onto an open surface.
    Push(2, 0.001);
    const MDA_PTR through = Poly({2, 2, 1, nan, 3, 1, 4, 4, 1, 2, 2, 1});
    EXPECT_EQ(gdx_ApproxCurve(0, Cec({1}, {EdgeCurve(through, {plane}, {}, 1)})), GDX_BADDATA);
    EXPECT_EQ(Depth(), 1);
}

TEST_F(BoundaryLoops, BadLoopsAreRefusedAndTheStackKept) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR plane = Plane(10, 10);
    Push(2, 0.001);
    const MDA_PTR not_an_edge = Poly({0, 0, 0, 1, 0, 0});
    const MDA_PTR no_faces = Topo<gdx_edge_curve>(GDX_EDGE_CURVE_TF, [&](gdx_edge_curve* e) {
        e->mod_curve = Line({0, 0, 0}, {1, 0, 0});
    });
    // On a closed surface a later edge curve without a parameter curve cannot be followed.
    const MDA_PTR good = EdgeCurve(0, {cyl}, {ParmPoly({1, 1, 2, 1})}, 0);
    const MDA_PTR bare = Topo<gdx_edge_curve>(GDX_EDGE_CURVE_TF, [&](gdx_edge_curve* e) {
        e->num_faces = 1;
        Array(e, e->faces, std::vector<gdx_edge_curve_face>{{cyl, 0}});
    });
    const auto loop = [&](std::vector<MDA_PTR> ecs) {
        return Topo<gdx_comp_edge_curve>(GDX_COMP_EDGE_CURVE_TF, [&](gdx_comp_edge_curve* c) {
            std::vector<gdx_surf_curve_use> uses;
            for (const MDA_PTR e : ecs) uses.push_back({1, e});
            c->num_of_edge_curves = int(uses.size());
            c->closed = 1;
            if (!uses.empty()) Array(c, c->surf_curves, uses);
        });
    };
    const struct {
        const char* what;
        MDA_PTR cec;
    } cases[] = {
        {"not an edge curve", loop({not_an_edge})},
        {"no faces", loop({no_faces})},
        {"no edge curves", loop({})},
        {"no parameter curve later on", loop({good, bare})},
        {"open surface, not an edge curve later on",
         loop({EdgeCurve(0, {plane}, {ParmPoly({1, 1, 2, 1})}, 0), not_an_edge})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gdx__ApproxData->attr_proc = 1;
        EXPECT_NE(gdx_ApproxCurve(0, c.cec), 0);
        EXPECT_EQ(Depth(), 1);
    }
    // Without a workspace.
    gdx__FreeApprox();
    EXPECT_NE(gdx_ApproxCurve(0, loop({good})), 0);
    EXPECT_EQ(gdx__ApproxData, nullptr);
}
}  // namespace
