// Hostile requests to the surface kernel: sub-surfaces asked for with rectangles that are not
// numbers or that run across a seam, projections whose closest point lies on an open edge, and
// first-order evaluation from several threads over surfaces that share knots.
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
using SurfaceHostileInput = SurfaceFixture;

TEST_F(SurfaceHostileInput, RectanglesThatAreNoNumbersAreRefused) {
    const struct {
        const char* name;
        MDA_PTR surface;
    } kinds[] = {
        {"plane", Plane(4, 6)},
        {"nurbs", Wavy(true)},
        {"revolved", Rev(Bent(), {0, 0, -1}, {0.1, 0, 1}, 0, 2 * M_PI)},
        {"extruded", Ext(Bent(), {0.3, -0.2, 1}, 4)},
        {"unbounded extruded", Ext(Bent(), {0.3, -0.2, 1}, 0)},
        {"cylinder", Cylinder(2, 5)},
        {"sphere", Sphere(2)},
        {"torus", Torus(3, 1)},
        {"cone", Cone(2, 0.3, 4)},
        {"offset", OffsetSurf(Cylinder(2, 5), 1)},
        {"trimmed", RectTrim(Wavy(false), 0.2, 0.9, 1, 1, 3, 1)},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, k.surface, b), 0);
        const double um = 0.5 * (b[0] + b[1]), vm = 0.5 * (b[2] + b[3]);
        const double ue = b[1], ve = b[3];
        const double rects[4][4] = {{NAN, ue, b[2], ve},
                                    {b[0], NAN, b[2], ve},
                                    {b[0], um, NAN, vm},
                                    {b[0], um, b[2], NAN}};
        for (const auto& r : rects) {
            int reparm = -1;
            MDA_PTR piece = 7;
            const KXX_CODE rc =
                gdx_ExtractSubSurface(0, k.surface, model_, r[0], r[1], r[2], r[3], 1e-3, &reparm,
                                      &piece);
            EXPECT_NE(rc, 0) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
            EXPECT_EQ(piece, 0u);
        }
    }
}

// A bicubic surface of 8 x 7 points over [0, 5] x [0, 4], curved, with uneven weights when
// rational; open in both directions.
struct EdgeFixture : SurfaceFixture {
    MDA_PTR Bumpy(bool rational) {
        std::vector<double> net;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 8; ++i) {
                const double w = rational ? 1.0 + 0.25 * ((i + 2 * j) % 3) : 1.0;
                net.insert(net.end(), {double(i), 0.8 * j + 0.3 * i,
                                       0.6 * std::sin(0.8 * i) * std::cos(0.6 * j), w});
            }
        return NurbSurf(3, 3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5},
                        {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, 8, 7, net, rational);
    }
};
using SurfaceEdgeProjection = EdgeFixture;

// Beyond an open edge the closest point is the foot of P on the edge curve: the result stays on
// the bound at the v where S - P is perpendicular to the edge. On a sheared net the tangents are
// not orthogonal, so a step coupled with the u step cut off at the bound would leave that v.
TEST_F(SurfaceEdgeProjection, PointsBeyondAnOpenEdgeLandOnTheEdgesFoot) {
    const struct {
        const char* name;
        double edge, v, out, up;  // the foot (edge, v); P lies out across the edge and up off it
        double us, vs;            // the start
    } cases[] = {
        {"before u = 0", 0.0, 1.7, 0.4, 0.05, 0.4, 2.0},
        {"beyond u = 5", 5.0, 2.6, 0.3, -0.1, 4.5, 2.2},
        {"beyond u = 5, near a corner", 5.0, 0.2, 0.2, 0.0, 4.8, 0.5},
    };
    for (const bool rational : {false, true}) {
        const MDA_PTR surf = Bumpy(rational);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rational ? ", rational" : ""));
            const SurfDerivs f = Eval(surf, c.edge, c.v, 1);
            const double *E = f.data(), *Su = At(f, 1, 0), *Sv = At(f, 0, 1);
            // Outward: the part of Su across the edge, pointing away from the surface.
            double n[3], t[3], P[3];
            mth_CrossVector(Su, Sv, n);
            mth_UnitizeVector(3, n, n);
            const double sv2 = Sv[0] * Sv[0] + Sv[1] * Sv[1] + Sv[2] * Sv[2];
            const double a = (Su[0] * Sv[0] + Su[1] * Sv[1] + Su[2] * Sv[2]) / sv2;
            for (int k = 0; k < 3; ++k) t[k] = (c.edge == 0.0 ? -1 : 1) * (Su[k] - a * Sv[k]);
            mth_UnitizeVector(3, t, t);
            for (int k = 0; k < 3; ++k) P[k] = E[k] + c.out * t[k] + c.up * n[k];
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, surf, &e), 0);
            const double b[4] = {0, 5, 0, 4};
            double u = -1, v = -1, q[3];
            const int st = gdx__ProjectPtSurfaceNewton(0, e, 0, 0, b, P, c.us, c.vs, 50, 1e-13,
                                                       1e-12, 0, &u, &v, q);
            mda_UnlockEntity(0, surf);
            EXPECT_GE(st, 1);
            EXPECT_EQ(u, c.edge);
            EXPECT_NEAR(v, c.v, 1e-9);
            EXPECT_NEAR(mth_GetDistance(3, q, P), std::hypot(c.out, c.up), 1e-12);
        }
    }
}

// A ruled surface between two closed NURBS loops, cut from u0 forward across its seam to u1,
// over its whole height and inside it, with and without the end flag: the piece runs over the
// range at the rails' own fractions.
TEST_F(SurfaceHostileInput, RuledSurfacesOnClosedNurbsRailsAcrossTheSeam) {
    const std::vector<double> k = {0, 0, 0, 1, 2, 3, 3, 3};
    const MDA_PTR low = Nurbs(2, k, {0, 0, 0, 1, 2, 0, 0, 1, 2, 2, 0, 1, 0, 2, 0, 1, 0, 0, 0, 1});
    const MDA_PTR high = Nurbs(2, k, {0, 0, 3, 1, 3, 0, 3, 1, 3, 3, 3, 1, 0, 3, 3, 1, 0, 0, 3, 1});
    // The closed flag as the constructor sets it.
    for (const MDA_PTR r : {low, high}) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, r, &e), 0);
        EXPECT_EQ(gdx_SetNurbCurveClosedFlag(0, static_cast<gdx_nurb_curve*>(e), 1e-3), 0);
        EXPECT_EQ(static_cast<gdx_nurb_curve*>(e)->closed, 1);
        mda_UnlockEntity(0, r);
    }
    const struct {
        double u0, u1, v0, v1;
    } cases[] = {{0.75, 0.25, 0, 1}, {0.75, 0.25, 0.2, 0.7}, {0.6, 0.1, 0, 0.4}, {0.9, 0.5, 0.3, 1}};
    for (const char flag : {0, 1}) {
        const MDA_PTR ruled = Ruled(low, high, flag);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "end flag " << int(flag) << ", u " << c.u0 << " to "
                                              << c.u1 << ", v " << c.v0 << " to " << c.v1);
            int reparm = -1;
            MDA_PTR piece = 0;
            ASSERT_EQ(gdx_ExtractSubSurface(0, ruled, model_, c.u0, c.u1, c.v0, c.v1, 1e-3, &reparm,
                                            &piece),
                      0);
            EXPECT_EQ(reparm, 1);
            double pb[4];
            ASSERT_EQ(gdx_GetSurfPBounds(0, piece, pb), 0);
            const double span = 1 - c.u0 + c.u1;
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 4; ++j) {
                    const double fu = i / 8.0, fv = j / 4.0;
                    double u = c.u0 + fu * span;
                    if (u > 1) u -= 1;
                    double p[3], q[3];
                    ASSERT_EQ(gdx_EvalSurfacePnt(0, piece, pb[0] + fu * (pb[1] - pb[0]),
                                                 pb[2] + fv * (pb[3] - pb[2]), p),
                              0);
                    ASSERT_EQ(gdx_EvalSurfacePnt(0, ruled, u, c.v0 + fv * (c.v1 - c.v0), q), 0);
                    EXPECT_LE(mth_GetDistance(3, p, q), 1e-13) << fu << ", " << fv;
                }
        }
    }
}

// The span cache of first-order evaluation is one per thread and keyed by knot values: threads
// with knot vectors of their own, each switching between two surfaces whose knots agree and whose
// poles do not, get what the uncached second-order evaluation gives.
TEST_F(SurfaceHostileInput, SpanCachesServeEachThreadAndSurfaceItsOwnValues) {
    constexpr int kThreads = 4, kSteps = 3000;
    struct Pair {
        MDA_PTR handle[2];
        const gdx_nurb_surf* s[2];
        std::vector<double> want;  // S, Su, Sv of both surfaces at every step
    };
    std::vector<Pair> pairs(kThreads);
    const auto at = [](int i, int j) {
        return std::pair{5.0 * std::fmod(0.618034 * j + 0.1 * i, 1.0),
                         4.0 * std::fmod(0.414214 * j + 0.3 * i, 1.0)};
    };
    for (int i = 0; i < kThreads; ++i) {
        // Thread i's knots: interior knots moved by i; the second surface's poles lifted and
        // turned.
        const double a = 0.1 * i;
        const std::vector<double> uk = {0, 0, 0, 0, 1 + a, 2, 3 - a, 4, 5, 5, 5, 5};
        const std::vector<double> vk = {0, 0, 0, 0, 1, 2 + a, 3, 4, 4, 4, 4};
        for (int k = 0; k < 2; ++k) {
            std::vector<double> net;
            for (int jv = 0; jv < 7; ++jv)
                for (int iu = 0; iu < 8; ++iu)
                    net.insert(net.end(), {double(iu) + k * 0.3 * jv, jv + 0.2 * iu * k,
                                           std::sin(0.8 * iu + k + i) * std::cos(0.6 * jv),
                                           1.0 + 0.25 * ((iu + 2 * jv + k) % 3)});
            pairs[i].handle[k] = NurbSurf(3, 3, uk, vk, 8, 7, net, true);
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, pairs[i].handle[k], &e), 0);
            pairs[i].s[k] = static_cast<const gdx_nurb_surf*>(e);
        }
        for (int j = 0; j < kSteps; ++j)
            for (int k = 0; k < 2; ++k) {
                const auto [u, v] = at(i, j);
                SurfDerivs d = NewSurfDerivs();
                ASSERT_EQ(gdx__EvalNurbSurfDerivs(0, pairs[i].s[k], 2, u, v, d.data()), 0);
                for (const auto& [p, q] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
                    const double* e = At(d, p, q);
                    pairs[i].want.insert(pairs[i].want.end(), e, e + 3);
                }
            }
    }
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> pool;
    for (int i = 0; i < kThreads; ++i)
        pool.emplace_back([&, i] {
            const double* w = pairs[i].want.data();
            SurfDerivs d = NewSurfDerivs();
            for (int j = 0; j < kSteps; ++j)
                for (int k = 0; k < 2; ++k, w += 9) {
                    const auto [u, v] = at(i, j);
                    if (gdx__EvalNurbSurfDerivs(0, pairs[i].s[k], 1, u, v, d.data()) != 0)
                        ++wrong[i];
                    int m = 0;
                    for (const auto& [p, q] : {std::pair{0, 0}, {1, 0}, {0, 1}})
                        for (int c = 0; c < 3; ++c, ++m)
                            if (!(std::fabs(At(d, p, q)[c] - w[m]) <=
                                  1e-12 * (1 + std::fabs(w[m]))))
                                ++wrong[i];
                }
        });
    for (std::thread& t : pool) t.join();
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(wrong[i], 0) << "thread " << i;
    for (const Pair& p : pairs)
        for (const MDA_PTR h : p.handle) mda_UnlockEntity(0, h);
}
}  // namespace
