// Projection of points onto surfaces: Newton refinement from a start, and the global search of a
// NURBS surface, against closed forms and points placed along known normals.
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
using SurfaceProjectionTest = SurfaceFixture;
constexpr double kPiSurfaceProjection = M_PI;

void Normal(MDA_PTR s, double u, double v, double* p, double* n) {
    SurfDerivs d = NewSurfDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, s, u, v, 1, d.data()), 0);
    mth_CrossVector(At(d, 1, 0), At(d, 0, 1), n);
    mth_UnitizeVector(3, n, n);
    for (int k = 0; k < 3; ++k) p[k] = d[k];
}

class Projection : public SurfaceProjectionTest {
  protected:
    // A bicubic NURBS surface of 8 x 7 points over [0, 5] x [0, 4], gently curved, with
    // uneven weights when rational.
    MDA_PTR Bumpy(bool rational) {
        std::vector<double> net;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 8; ++i) {
                const double w = rational ? 1.0 + 0.25 * ((i + 2 * j) % 3) : 1.0;
                net.insert(net.end(),
                           {double(i), double(j), 0.6 * std::sin(0.8 * i) * std::cos(0.6 * j), w});
            }
        return NurbSurf(3, 3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5},
                        {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, 8, 7, net, rational);
    }
    // Newton from a start on a locked surface within its bounds.
    int Newton(MDA_PTR surf, const double* P, double us, double vs, double* u, double* v, double* q,
               int poles = 0, int limit = 30) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, surf, &e), 0);
        double b[4];
        EXPECT_EQ(gdx_GetSurfPBounds(0, surf, b), 0);
        int uc = 0, vc = 0;
        EXPECT_EQ(gdx_GetSurfaceClosure(0, surf, &uc, &vc), 0);
        const int st = gdx__ProjectPtSurfaceNewton(0, e, uc, vc, b, P, us, vs, limit, 1e-12, 1e-10,
                                                   poles, u, v, q);
        mda_UnlockEntity(0, surf);
        return st;
    }
};

TEST_F(Projection, PointsAlongTheNormalComeBack) {
    for (const bool rational : {false, true}) {
        const MDA_PTR surf = Bumpy(rational);
        const struct {
            double u, v, h, us, vs;
        } cases[] = {
            {2.5, 2.0, 0.3, 2.2, 1.7},
            {0.7, 3.1, -0.2, 1.0, 3.0},
            {4.2, 0.4, 0.05, 4.5, 0.2},
            {1.0, 1.0, 0.0, 1.3, 0.8},  // a knot crossing, P on the surface
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.u << ", " << c.v << " rational " << rational);
            double S[3], n[3], P[3];
            Normal(surf, c.u, c.v, S, n);
            for (int k = 0; k < 3; ++k) P[k] = S[k] + c.h * n[k];
            double u = 0, v = 0, q[3];
            EXPECT_GE(Newton(surf, P, c.us, c.vs, &u, &v, q), 1);
            EXPECT_NEAR(u, c.u, 1e-9);
            EXPECT_NEAR(v, c.v, 1e-9);
            // On the surface Newton stops once within the model tolerance, after one more step.
            EXPECT_NEAR(mth_GetDistance(3, q, P), std::fabs(c.h), c.h == 0 ? 1e-9 : 1e-12);
        }
    }
}

// The power-basis form of a surface fills a square of derivatives, more than the order asked
// for: Newton's array has room for it, and the foot is the one of the NURBS form.
TEST_F(Projection, SplineFormProjectsLikeItsNurbsForm) {
    const MDA_PTR surf = Bumpy(false);
    GDX_OUT spline{};
    ASSERT_EQ(gdx_NurbSurfToParmSpl(GDX_CONVERT_ENTER, model_, surf, 1e-9, &spline), 0);
    double S[3], n[3], P[3];
    Normal(surf, 2.5, 2.0, S, n);
    for (int k = 0; k < 3; ++k) P[k] = S[k] + 0.3 * n[k];
    double u = 0, v = 0, q[3];
    EXPECT_GE(Newton(spline.db_ptr, P, 2.2, 1.7, &u, &v, q), 1);
    EXPECT_NEAR(u, 2.5, 1e-9);
    EXPECT_NEAR(v, 2.0, 1e-9);
    EXPECT_NEAR(mth_GetDistance(3, q, P), 0.3, 1e-12);
}

TEST_F(Projection, AnalyticSurfacesAgainstClosedForms) {
    const MDA_PTR sphere = Sphere(2), cylinder = Cylinder(1.5, 4), torus = Torus(5, 1);
    const struct {
        const char* name;
        MDA_PTR surf;
        double P[3];
        double us, vs;
        double dist;  // closed-form distance
    } cases[] = {
        {"sphere outside", sphere, {4, 5, 6}, 1.0, 0.5, std::sqrt(27.0) - 2},
        {"sphere inside", sphere, {1.5, 2.2, 3.1}, 0.5, 0.2, 2 - std::sqrt(0.25 + 0.04 + 0.01)},
        {"cylinder across the seam", cylinder, {3, -0.05, 2}, 6.0, 1.0, std::hypot(3, 0.05) - 1.5},
        {"cylinder seam from the other side",
         cylinder,
         {3, 0.05, 2},
         0.3,
         1.0,
         std::hypot(3, 0.05) - 1.5},
        {"torus outer side", torus, {7, 0, 0.5}, 0.3, 0.2, std::sqrt(4 + 0.25) - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double u = 0, v = 0, q[3];
        EXPECT_GE(Newton(c.surf, c.P, c.us, c.vs, &u, &v, q), 1);
        EXPECT_NEAR(mth_GetDistance(3, q, c.P), c.dist, 1e-12);
        double s[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, c.surf, u, v, s), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], q[k], 1e-15 * (1 + std::fabs(s[k])));
    }
}

TEST_F(Projection, NewtonStatuses) {
    const MDA_PTR surf = Bumpy(false);
    double S[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, surf, 2, 2, S), 0);
    double u = -1, v = -1, q[3] = {0, 0, 0};
    // P on the surface at the start: converged in the first iteration.
    EXPECT_EQ(Newton(surf, S, 2, 2, &u, &v, q), 1);
    EXPECT_EQ(u, 2.0);
    EXPECT_EQ(v, 2.0);
    // No iteration: -1 and nothing written.
    u = v = -1;
    EXPECT_EQ(Newton(surf, S, 1, 1, &u, &v, q, 0, 0), -1);
    EXPECT_EQ(u, -1.0);
    // A step beyond an open bound stops on it.
    const double P[3] = {-3, 2, 0};
    EXPECT_GE(Newton(surf, P, 0.5, 2.0, &u, &v, q), 1);
    EXPECT_EQ(u, 0.0);
}

TEST_F(Projection, NormalisedParameters) {
    // P beyond the edge u = 5: its closest point lies on that edge.
    const MDA_PTR surf = Bumpy(true);
    SurfDerivs d = Eval(surf, 5.0, 1.0, 1);
    double P[3], n[3];
    mth_CrossVector(At(d, 1, 0), At(d, 0, 1), n);
    mth_UnitizeVector(3, n, n);
    const double len = mth_GetDistance(3, At(d, 1, 0), std::vector<double>(3, 0.0).data());
    for (int k = 0; k < 3; ++k) P[k] = d[k] + 0.1 * n[k] + 0.5 * At(d, 1, 0)[k] / len;
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, surf, &e), 0);
    const double b[4] = {0, 5, 0, 4};
    double u = 0, v = 0, q[3];
    EXPECT_GE(gdx__ProjectPntSurfaceNewton(GDX_EVAL_NORMALISED, e, 0, 0, b, P, 0.9, 0.3, 30, 1e-12,
                                           1e-10, &u, &v, q),
              1);
    mda_UnlockEntity(0, surf);
    EXPECT_EQ(u, 1.0);  // on the bound, exactly
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, 1.0);
}

TEST_F(Projection, SampleValuesFollowTheKnotSpans) {
    LockedSurf s(NurbSurf(1, 1, {0, 0, 0.5, 1, 1}, {0, 0, 0.5, 0.5 + 1e-12, 1, 1}, 3, 4,
                          std::vector<double>(4 * 12, 1.0), false));
    const double range[4] = {0, 1, 0, 1};
    int nu = 5, nv = 7;
    double U[5], V[7];
    ASSERT_EQ(gdx__GetNurbSurfGridParms(0, s.surf(), range, 3, 3, &nu, &nv, U, V), 0);
    ASSERT_EQ(nu, 5);
    EXPECT_EQ(std::vector<double>(U, U + 5), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    // A span shorter than the knot tolerance is taken as one.
    EXPECT_EQ(nv, 5);
    EXPECT_EQ(V[4], 1.0);
}

TEST_F(Projection, GlobalSearchFindsTheClosestPoint) {
    for (const bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        const MDA_PTR surf = Bumpy(rational);
        LockedSurf s(surf);
        const double range[4] = {0, 5, 0, 4};
        // The closest point by brute force over a dense grid, then checked against the search.
        std::vector<std::array<double, 3>> dense;
        for (int i = 0; i <= 250; ++i)
            for (int j = 0; j <= 200; ++j) {
                std::array<double, 3> p{};
                ASSERT_EQ(gdx_EvalSurfacePnt(0, surf, i / 50.0, j / 50.0, p.data()), 0);
                dense.push_back(p);
            }
        double*** grid = nullptr;
        int upts = 0, vpts = 0;
        for (int t = 0; t < 40; ++t) {
            const double P[3] = {-1 + 7 * std::fmod(0.37 * t, 1.0),
                                 -1 + 6 * std::fmod(0.61 * t, 1.0),
                                 -1.5 + 3 * std::fmod(0.29 * t, 1.0)};
            double u = 0, v = 0, q[3];
            int status = 0;
            ASSERT_EQ(
                gdx__ProjectPtSurfaceGlobal(0, s.surf(), P, -1, -1, t == 0 ? 0 : 1, &upts, &vpts,
                                            &grid, range, 30, 1e-12, 1e-10, 0, &u, &v, q, &status),
                0);
            // At a corner the Hessian may be indefinite and Newton swing between the corner and
            // the inside; the results are still the best point met.
            const bool corner = (u == 0 || u == 5) && (v == 0 || v == 4);
            EXPECT_TRUE(status >= 1 || (corner && status == -1)) << status;
            double best = DBL_MAX;
            for (const auto& p : dense) best = std::min(best, mth_GetDistance(3, p.data(), P));
            EXPECT_LE(mth_GetDistance(3, q, P), best + 1e-12) << t;
        }
        EXPECT_EQ(upts, 6);  // twice the degree
        EXPECT_EQ(vpts, 6);
        gdx__FreeArray3D(grid);
    }
}

TEST_F(Projection, GlobalSearchAtPolesSeamsAndBounds) {
    // A cone-like net: the edge u = u_max collapses to the apex; closed in v.
    std::vector<double> net;
    const int nv = 9;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < 3; ++i) {
            const double a = 2 * kPiSurfaceProjection * (j % 6) / 6, r = 2.0 * (2 - i) / 2;
            net.insert(net.end(), {r * std::cos(a), r * std::sin(a), double(i), 1});
        }
    std::vector<double> vk;
    for (int i = 0; i <= 12; ++i) vk.push_back(i);
    const MDA_PTR surf = NurbSurf(2, 3, {0, 0, 0, 1, 1, 1}, vk, 3, nv, net, false);
    LockedSurf s(surf);
    s.surf()->v_closed = 1;
    int poles[4];
    ASSERT_EQ(gdx__FlagPolesOfNurbSurf(0, s.surf(), poles), 1);
    const double range[4] = {0, 1, 3, 9};
    const struct {
        const char* name;
        double P[3];
    } cases[] = {
        {"above the apex", {0.01, 0.02, 2.5}},
        {"near the seam", {1.2, -0.01, 0.8}},
        {"beyond the base rim", {3, 0.5, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double u = 0, v = 0, q[3];
        int status = 0, upts = 0, vpts = 0;
        ASSERT_EQ(gdx__ProjectPtSurfaceGlobal(0, s.surf(), c.P, -1, -1, -1, &upts, &vpts, nullptr,
                                              range, 30, 1e-12, 1e-10, 2, &u, &v, q, &status),
                  0);
        double best = DBL_MAX;
        for (int i = 0; i <= 200; ++i)
            for (int j = 0; j <= 300; ++j) {
                double p[3];
                ASSERT_EQ(gdx_EvalSurfacePnt(0, surf, i / 200.0, 3 + j / 50.0, p), 0);
                best = std::min(best, mth_GetDistance(3, p, c.P));
            }
        EXPECT_LE(mth_GetDistance(3, q, c.P), best + 1e-9);
        EXPECT_GE(u, 0.0);
        EXPECT_LE(u, 1.0);
    }
    // A start inside the bounds never touches the grid; a result a hair from the bound is put on
    // it.
    double S[3], n[3];
    Normal(surf, 5e-7, 5.0, S, n);
    for (int k = 0; k < 3; ++k) S[k] += n[k];
    double*** grid = nullptr;
    double u = 0, v = 0, q[3];
    int status = 0, upts = 0, vpts = 0;
    ASSERT_EQ(gdx__ProjectPtSurfaceGlobal(0, s.surf(), S, 0.1, 5.0, 0, &upts, &vpts, &grid, range,
                                          30, 1e-12, 1e-10, 2, &u, &v, q, &status),
              0);
    EXPECT_EQ(grid, nullptr);
    EXPECT_EQ(u, 0.0);
    EXPECT_NEAR(v, 5.0, 1e-6);
}

}  // namespace
