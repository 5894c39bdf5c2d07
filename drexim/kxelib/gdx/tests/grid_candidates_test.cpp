// Start candidates of the surface projection on a sample grid: collapsed boundaries, the single
// cell, strips of two rows, the sorted list and its early stop.
#include "kxelib/gdx/gdx_surfproj_int.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
class GridCandidates : public SurfaceFixture {
  protected:
    // The grid of a locked surface at the normalised values, one u per row.
    struct Grid {
        int nu, nv;
        std::vector<double> pts, parms;
    };
    Grid Sample(const void* s, const std::vector<double>& U, const std::vector<double>& V) {
        Grid g{int(U.size()), int(V.size()), {}, {}};
        for (const double u : U)
            for (const double v : V) {
                double p[3];
                EXPECT_EQ(gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, s, u, v, p), 0);
                g.pts.insert(g.pts.end(), p, p + 3);
                g.parms.insert(g.parms.end(), {u, v});
            }
        return g;
    }
    GdxCandidates Find(const void* s, const Grid& g, const int* flags, std::array<double, 3> P,
                       double sqtol = 1e-6) {
        GdxCandidates c{};
        EXPECT_EQ(gdx__FindClosestSurfacePoint(0, s, g.nu * g.nv, g.nu, g.nv, g.pts.data(),
                                               g.parms.data(), flags, P.data(), sqtol,
                                               GdxCandidates::kCapacity, c.parms, &c.count,
                                               c.index, c.dist),
                  0);
        return c;
    }
};

TEST_F(GridCandidates, CollapsedBoundariesOfAGrid) {
    // Rows of a sphere's grid run in u at one latitude... here u rows hold one u, so the poles
    // are the first and last column.
    const MDA_PTR sph = Sphere(1);
    LockedSurf lock(sph);
    const Grid g = Sample(lock.surf(), {0, 0.25, 0.5, 0.75, 1}, {0, 0.5, 1});
    int f[4];
    ASSERT_EQ(gdx__GetApproxSurfDegBndry(0, 0, 0, 15, 5, 3, g.pts.data(), &f[0], &f[1], &f[2],
                                         &f[3]),
              0);
    EXPECT_EQ(std::vector<int>(f, f + 4), (std::vector<int>{0, 0, 1, 1}));
    // A closed direction copies the first flag onto the last.
    const Grid h = Sample(lock.surf(), {0, 0.5, 1}, {0, 0.25, 0.5});
    ASSERT_EQ(gdx__GetApproxSurfDegBndry(0, 0, 1, 9, 3, 3, h.pts.data(), &f[0], &f[1], &f[2],
                                         &f[3]),
              0);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 1);
}

TEST_F(GridCandidates, SortedSamplesSkipPolesAndStopWithinTheTolerance) {
    const MDA_PTR sph = Sphere(1);
    LockedSurf lock(sph);
    const Grid g = Sample(lock.surf(), {0, 0.25, 0.5, 0.75, 1}, {0, 0.25, 0.5, 0.75, 1});
    const int poles[4] = {0, 0, 1, 1};
    // Near the south pole (centre (1, 2, 3)): the pole column is never a candidate.
    GdxCandidates c = Find(lock.surf(), g, poles, {1, 2, 3 - 5});
    EXPECT_EQ(c.count, 5);
    for (int i = 0; i < c.count; ++i) {
        EXPECT_NE(c.index[i] % 5, 0);
        if (i > 0) {
            EXPECT_LE(c.dist[i - 1], c.dist[i]);
        }
    }
    // Equal distances keep the order found: the four points of latitude -45 degrees at u = 0,
    // 0.25, 0.5, 0.75 and 1 lie equally far; the first of them leads.
    EXPECT_EQ(c.index[0], 1);
    // A grid point within the tolerance ends the scan there: the first sample off the pole is
    // the only one taken.
    const double* at = &g.pts[3 * 1];
    c = Find(lock.surf(), g, poles, {at[0], at[1], at[2]});
    EXPECT_EQ(c.index[0], 1);
    EXPECT_EQ(c.dist[0], 0.0);
    EXPECT_EQ(c.count, 1);
}

TEST_F(GridCandidates, OneCellAndStripsAreRefinedInTheirCells) {
    // The bilinear patch (0,0,0), (1,0,0), (0,1,0), (1,1,1): x = u, y = v, z = u v.
    const MDA_PTR s = Bilinear();
    LockedSurf lock(s);
    const int none[4] = {0, 0, 0, 0};
    const Grid cell = Sample(lock.surf(), {0, 1}, {0, 1});
    // A point on the line of the edge u = 0 takes that edge's parameters directly.
    GdxCandidates c = Find(lock.surf(), cell, none, {0, 0.3, 0});
    ASSERT_EQ(c.count, 1);
    EXPECT_EQ(c.index[0], -1);
    EXPECT_EQ(c.parms[0], 0.0);
    EXPECT_NEAR(c.parms[1], 0.3, 1e-15);
    // Inside: the meeting point of the lines through the feet on opposite edges.
    c = Find(lock.surf(), cell, none, {0.4, 0.6, 0.24 + 0.5});
    ASSERT_EQ(c.count, 1);
    EXPECT_GT(c.parms[0], 0.0);
    EXPECT_LT(c.parms[0], 1.0);
    // Two rows of five: every candidate comes back refined inside its cell, index -1.
    const Grid strip = Sample(lock.surf(), {0, 1}, {0, 0.25, 0.5, 0.75, 1});
    const std::array<double, 3> P = {0.3, 0.6, 0.18};  // on the surface at (0.3, 0.6)
    c = Find(lock.surf(), strip, none, P, 0.0);
    ASSERT_EQ(c.count, 5);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(c.index[i], -1);
    // The leader lies in the cell that holds P, nearer than any rung of the strip comes.
    EXPECT_GE(c.parms[1], 0.5);
    EXPECT_LE(c.parms[1], 0.75);
    EXPECT_GT(c.parms[0], 0.0);
    EXPECT_LT(c.parms[0], 1.0);
    // The rung at v = 0.5, from (0, 0.5, 0) along (1, 0, 0.5).
    const double rung2 = 0.3 * 0.3 + 0.1 * 0.1 + 0.18 * 0.18 - std::pow(0.3 + 0.5 * 0.18, 2) / 1.25;
    EXPECT_LT(c.dist[0], rung2);
}

TEST_F(GridCandidates, RefinementTriesThePoleOfItsColumnAndItsNeighbours) {
    const MDA_PTR sph = Sphere(1);
    LockedSurf lock(sph);
    const Grid g = Sample(lock.surf(), {0, 0.25, 0.5, 0.75, 1}, {0, 0.25, 0.5, 0.75, 1});
    const int poles[4] = {0, 0, 1, 1};
    // Just above the south pole: the candidate at (u 0.5, v 0.25) gives way to the pole point.
    double uv[2];
    const std::array<double, 3> P = {1, 2, 3 - 1.01};
    const int k = 2 * 5 + 1;
    const double d = mth_GetSquaredDistance(3, &g.pts[3 * k], P.data());
    ASSERT_EQ(gdx__RefineGridCandidate(0, lock.surf(), P.data(), k, d, 25, 5, 5, g.pts.data(),
                                       g.parms.data(), poles, 1e-6, uv),
              0);
    EXPECT_EQ(uv[1], 0.0);
    // Between grid points on the equator the neighbours' feet bring the start closer.
    const double a = 2 * M_PI * 0.3;
    const std::array<double, 3> Q = {1 + std::cos(a), 2 + std::sin(a), 3};
    const int e = 1 * 5 + 2;  // (u 0.25, v 0.5)
    const double de = mth_GetSquaredDistance(3, &g.pts[3 * e], Q.data());
    ASSERT_EQ(gdx__RefineGridCandidate(0, lock.surf(), Q.data(), e, de, 25, 5, 5, g.pts.data(),
                                       g.parms.data(), poles, 1e-6, uv),
              0);
    double S[3];
    ASSERT_EQ(gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, lock.surf(), uv[0], uv[1], S), 0);
    EXPECT_LT(mth_GetSquaredDistance(3, S, Q.data()), de);
    EXPECT_NEAR(uv[0], 0.3, 0.02);
}

}  // namespace
