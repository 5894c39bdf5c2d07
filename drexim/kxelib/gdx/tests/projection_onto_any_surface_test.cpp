// Projection of points onto every surface kind through the public entries: closed forms of the
// analytic kinds (poles, seams, apex, axis), the grid search and its kept grid, trimmed, revolved
// and unbounded extruded surfaces, and points beyond the bounds.
#include <cmath>

#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kPiProjectionOntoAnySurface = M_PI;

class AnySurfaceProjection : public SurfaceFixture {
  protected:
    struct Result {
        KXX_CODE rc = -1;
        double u = 0, v = 0;
        std::array<double, 3> p{};
    };
    Result Project(MDA_PTR s, std::array<double, 3> P, int options = 0, double us = 0,
                   double vs = 0) {
        Result r;
        r.rc = gdx_ProjectPointSurface(options, s, P.data(), us, vs, 30, r.p.data(), &r.u, &r.v);
        return r;
    }
    // A bicubic NURBS surface of 8 x 7 points over [0, 5] x [0, 4], gently curved.
    MDA_PTR Bumpy() {
        std::vector<double> net;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 8; ++i)
                net.insert(net.end(),
                           {double(i), double(j), 0.6 * std::sin(0.8 * i) * std::cos(0.6 * j), 1});
        return NurbSurf(3, 3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5},
                        {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, 8, 7, net, false);
    }
    static void ExpectPoint(const std::array<double, 3>& got, std::array<double, 3> want,
                            double tol) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "component " << k;
    }
};

TEST_F(AnySurfaceProjection, AnalyticKindsInClosedForm) {
    const double a = 0.5, ta = std::tan(a);
    const MDA_PTR sph = Sphere(2), cyl = Cylinder(1.5, 4), cone = Cone(1, a, -1),
                  tor = Torus(5, 1), pln = Plane(3, 2), open_plane = Plane(0, 0);
    const struct {
        const char* what;
        MDA_PTR s;
        std::array<double, 3> P;
        double u, v;
        std::array<double, 3> foot;
    } cases[] = {
        {"sphere", sph, {1 + 5 * std::cos(0.4) * std::cos(1.0), 2 + 5 * std::cos(0.4) * std::sin(1.0),
                         3 + 5 * std::sin(0.4)},
         1.0, 0.4, {1 + 2 * std::cos(0.4) * std::cos(1.0), 2 + 2 * std::cos(0.4) * std::sin(1.0),
                    3 + 2 * std::sin(0.4)}},
        {"sphere south pole", sph, {1, 2, -7}, 0.0, -kPiProjectionOntoAnySurface / 2, {1, 2, 1}},
        {"sphere centre", sph, {1, 2, 3}, 0.0, 0.0, {3, 2, 3}},
        {"cylinder below the seam", cyl, {3 * std::cos(-0.01), 3 * std::sin(-0.01), 1},
         2 * kPiProjectionOntoAnySurface - 0.01, 1.0, {1.5 * std::cos(0.01), -1.5 * std::sin(0.01), 1}},
        {"cylinder axis above the top", cyl, {0, 0, 9}, 0.0, 4.0, {1.5, 0, 4}},
        // Beyond the apex (at height -1/tan a) the nearest generator is the opposite one.
        {"torus", tor, {(5 + 2 * std::cos(0.3)) * std::cos(1.1), -(5 + 2 * std::cos(0.3)) * std::sin(1.1),
                        2 * std::sin(0.3)},
         0.3, 1.1, {(5 + std::cos(0.3)) * std::cos(1.1), -(5 + std::cos(0.3)) * std::sin(1.1),
                    std::sin(0.3)}},
        {"plane clamped", pln, {5, -1, 7}, 3.0, 0.0, {4, 1, 1}},
        {"plane without bounds", open_plane, {-5, 8, 7}, -6.0, 7.0, {-5, 8, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = Project(c.s, c.P);
        ASSERT_EQ(r.rc, 0);
        EXPECT_NEAR(r.u, c.u, 1e-14);
        EXPECT_NEAR(r.v, c.v, 1e-14);
        ExpectPoint(r.p, c.foot, 1e-14);
    }
    // Beyond the apex (at height -1/tan a) the nearest generator is the one opposite the point's
    // own angle, and the foot is perpendicular to it.
    const std::array<double, 3> P = {1, 0, -1 / ta - 2};
    const Result r = Project(cone, P);
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.u, kPiProjectionOntoAnySurface, 1e-15);
    const SurfDerivs d = Eval(cone, r.u, r.v, 1);
    ExpectPoint(r.p, {d[0], d[1], d[2]}, 1e-14);
    double D[3];
    for (int k = 0; k < 3; ++k) D[k] = P[k] - d[k];
    EXPECT_NEAR(mth_DotVector(3, D, At(d, 0, 1)), 0.0, 1e-14);
    // Normalised: bounded kinds give fractions, an unbounded plane its own coordinates.
    Result n = Project(cyl, {3 * std::cos(-0.01), 3 * std::sin(-0.01), 1}, GDX_EVAL_NORMALISED);
    EXPECT_NEAR(n.u, 1 - 0.01 / (2 * kPiProjectionOntoAnySurface), 1e-15);
    EXPECT_NEAR(n.v, 0.25, 1e-15);
    n = Project(open_plane, {-5, 8, 7}, GDX_EVAL_NORMALISED);
    EXPECT_EQ(std::pair(n.u, n.v), std::pair(-6.0, 7.0));
}

TEST_F(AnySurfaceProjection, NurbsFromAFarStartAndBeyondItsBounds) {
    const MDA_PTR s = Bumpy();
    const struct {
        double u, v, h;
    } on_normals[] = {{2.5, 2.0, 0.3}, {0.7, 3.1, -0.2}, {4.2, 0.4, 0.05}, {1.0, 1.0, 0.0}};
    for (const auto& c : on_normals) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        SurfDerivs d = Eval(s, c.u, c.v, 1);
        double n[3];
        mth_CrossVector(At(d, 1, 0), At(d, 0, 1), n);
        mth_UnitizeVector(3, n, n);
        const std::array<double, 3> P = {d[0] + c.h * n[0], d[1] + c.h * n[1], d[2] + c.h * n[2]};
        // Started at the far corner, so that the grid search has to find it.
        const Result r = Project(s, P, 0, 5.0, 4.0);
        ASSERT_EQ(r.rc, 0);
        // Newton stops on a perpendicularity within ANGLE_TOL.
        EXPECT_NEAR(r.u, c.u, 1e-8);
        EXPECT_NEAR(r.v, c.v, 1e-8);
    }
    // Beyond the edge u = 5, out along the part of S_u across the edge: the foot lies on the edge,
    // which the boundary test accepts.
    SurfDerivs d = Eval(s, 5.0, 2.0, 1);
    const double* Su = At(d, 1, 0);
    double sv[3], out[3];
    mth_UnitizeVector(3, At(d, 0, 1), sv);
    const double along = mth_DotVector(3, Su, sv);
    for (int k = 0; k < 3; ++k) out[k] = Su[k] - along * sv[k];
    mth_UnitizeVector(3, out, out);
    const std::array<double, 3> P = {d[0] + 0.7 * out[0], d[1] + 0.7 * out[1],
                                     d[2] + 0.7 * out[2]};
    const Result r = Project(s, P, 0, 2.0, 2.0);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.u, 5.0);
    EXPECT_NEAR(r.v, 2.0, 1e-8);
    // Normalised answers come back exactly on the bound.
    const Result rn = Project(s, P, GDX_EVAL_NORMALISED, 0.4, 0.5);
    EXPECT_EQ(rn.u, 1.0);
    EXPECT_NEAR(rn.v, 0.5, 1e-8);
}

TEST_F(AnySurfaceProjection, GridIsMadeOnlyWhenNeededAndKeptForTheCaller) {
    const MDA_PTR s = Bumpy();
    double S[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, s, 2.0, 2.0, S), 0);
    gdx_rect_mesh* grid = nullptr;
    double q[3], u = 0, v = 0;
    // On the surface near the start: Newton alone, no grid.
    ASSERT_EQ(gdx_ProjectPointSurfaceGrid(0, model_, s, &grid, S, 2.1, 1.9, 30, q, &u, &v), 0);
    EXPECT_EQ(grid, nullptr);
    EXPECT_NEAR(u, 2.0, 1e-8);
    // Far from the start: the retry searches a grid, which the caller receives.
    const double P[3] = {S[0], S[1], S[2] + 0.5};
    ASSERT_EQ(gdx_ProjectPointSurfaceGrid(0, model_, s, &grid, P, 5, 4, 30, q, &u, &v), 0);
    ASSERT_NE(grid, nullptr);
    const gdx_rect_mesh* kept = grid;
    EXPECT_GE(grid->num_u_points, 6);
    EXPECT_GE(grid->num_v_points, 5);
    // Every grid point lies on the surface at its normalised parameters.
    for (int i = 0; i < grid->num_u_points; ++i)
        for (int j = 0; j < grid->num_v_points; ++j) {
            double X[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, grid->mesh_parms[i][j][0],
                                         grid->mesh_parms[i][j][1], X),
                      0);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(X[k], grid->mesh_points[i][j][k]);
        }
    // Passed back, it is used as it is.
    ASSERT_EQ(gdx_ProjectPointSurfaceGrid(GDX_SURF_PROJ_SEARCH, model_, s, &grid, P, 0, 0, 30, q,
                                          &u, &v),
              0);
    EXPECT_EQ(grid, kept);
    mda_FreeEntity(0, grid);
}

TEST_F(AnySurfaceProjection, SweptAndTrimmedSurfaces) {
    // A revolved segment at radius 1 from height 0 to 2: a cylinder in all but kind.
    const MDA_PTR rev = Rev(Line({1, 0, 0}, {1, 0, 2}), {0, 0, 0}, {0, 0, 1}, 0, 2 * kPiProjectionOntoAnySurface);
    const double a = 2.2;
    Result r = Project(rev, {3 * std::cos(a), 3 * std::sin(a), 1.5});
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.u, 0.75, 1e-12);
    EXPECT_NEAR(r.v, a, 1e-12);
    ExpectPoint(r.p, {std::cos(a), std::sin(a), 1.5}, 1e-12);
    // On the axis the start angle is kept.
    r = Project(rev, {0, 0, 0.5}, 0, 0.1, 1.25);
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.v, 1.25, 1e-15);

    // An extrusion without end of a quarter arc along (0, 0, 2): v follows the height exactly.
    const MDA_PTR arc = Arc(0, 0, 0, 2, 0, kPiProjectionOntoAnySurface / 2);
    const MDA_PTR ext = Ext(arc, {0, 0, 2}, -1);
    r = Project(ext, {4 * std::cos(0.5), 4 * std::sin(0.5), 200});
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.u, 0.5, 1e-9);
    EXPECT_NEAR(r.v, 100.0, 1e-9);
    ExpectPoint(r.p, {2 * std::cos(0.5), 2 * std::sin(0.5), 200}, 1e-8);

    // A bounded extrusion and a ruled surface go through the grid.
    const MDA_PTR bext = Ext(arc, {0, 0, 2}, 3);
    r = Project(bext, {4 * std::cos(0.5), 4 * std::sin(0.5), 1}, 0, 0.9, 2.9);
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.u, 0.5 / (kPiProjectionOntoAnySurface / 2), 1e-9);
    EXPECT_NEAR(r.v, 0.5, 1e-9);
    const MDA_PTR ruled = Ruled(Line({0, 0, 0}, {4, 0, 0}), Line({0, 2, 1}, {4, 2, 1}), 0);
    r = Project(ruled, {3, 1, 0.5 + 2}, 0, 0.0, 0.0);
    ASSERT_EQ(r.rc, 0);
    // The strip's normal is (0, -1, 2)/sqrt 5; the foot of (3, 1, 2.5) on it.
    const double t = (1 * 2 + 2.5 * 1) / 5.0;
    EXPECT_NEAR(r.u, 0.75, 1e-9);
    EXPECT_NEAR(r.v, t, 1e-9);
}

TEST_F(AnySurfaceProjection, TrimmedCylinderAnswersInItsOwnParameters) {
    const MDA_PTR cyl = Cylinder(1, 4);
    const struct {
        const char* what;
        double u0, u1;
        char sense;
        double angle, u;
    } cases[] = {
        {"inside", 1, 3, 1, 2.0, 1.0},
        {"past the end, nearer it", 1, 3, 1, 4.0, 2.0},
        {"past the end, nearer the start across the seam", 1, 3, 1, 0.5, 0.0},
        {"against the base", 3, 1, 0, 2.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR trim = RectTrim(cyl, c.u0, c.u1, c.sense, 1, 3, 1);
        const Result r = Project(trim, {2 * std::cos(c.angle), 2 * std::sin(c.angle), 2.5});
        ASSERT_EQ(r.rc, 0);
        EXPECT_NEAR(r.u, c.u, 1e-14);
        EXPECT_NEAR(r.v, 1.5, 1e-14);
        double S[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, trim, r.u, r.v, S), 0);
        ExpectPoint(r.p, {S[0], S[1], S[2]}, 1e-15);
    }
    // Over a NURBS base the piece is projected and the answer measured from the trim's start.
    const MDA_PTR trim = RectTrim(Bumpy(), 1, 4, 1, 0.5, 3.5, 1);
    double S[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, trim, 1.5, 2.0, S), 0);
    const Result r = Project(trim, {S[0], S[1], S[2]}, GDX_EVAL_NORMALISED);
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.u, 0.5, 1e-8);
    EXPECT_NEAR(r.v, 2.0 / 3.0, 1e-8);
}

TEST_F(AnySurfaceProjection, ExtentsOfACurve) {
    double box[6];
    ASSERT_EQ(gdx_GetApproxCurveExtents(3, Arc(0, 0, 5, 2, 0, kPiProjectionOntoAnySurface), 0.001, 4, 0, box), 0);
    EXPECT_NEAR(box[0], -2, 1e-15);
    EXPECT_NEAR(box[3], 2, 1e-15);
    EXPECT_NEAR(box[4], 2, 1e-15);
    EXPECT_EQ(box[2], 5.0);
    // Accumulating widens the box only.
    ASSERT_EQ(gdx_GetApproxCurveExtents(3, Line({0, 0, 0}, {1, 1, 9}), 0.001, 3, 1, box), 0);
    EXPECT_NEAR(box[0], -2, 1e-15);
    EXPECT_EQ(box[2], 0.0);
    EXPECT_EQ(box[5], 9.0);
    EXPECT_EQ(gdx_GetApproxCurveExtents(5, Line({0, 0, 0}, {1, 1, 9}), 0.001, 3, 0, box),
              GDX_INVALIDAPPROXMETHOD);
}

TEST_F(AnySurfaceProjection, RefusesWhatItCannotProject) {
    double P[3] = {0, 0, 0}, q[3], u, v;
    EXPECT_EQ(gdx_ProjectPointSurface(0, Line({0, 0, 0}, {1, 0, 0}), P, 0, 0, 20, q, &u, &v),
              GDX_ENTITYNOTSURFACE);
    // An extrusion of a line along its own direction has no normal.
    const MDA_PTR flat = Ext(Line({0, 0, 0}, {0, 0, 1}), {0, 0, 1}, -1);
    EXPECT_EQ(gdx_ProjectPointSurface(0, flat, P, 0, 0, 20, q, &u, &v), GDX_DEGEN_SURFACE);
}

}  // namespace
