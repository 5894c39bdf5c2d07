// Offsets of NURBS surfaces in NURBS form: every point of the result lies at the offset
// distance from the base on the side of its normal, exactly for planes, cylinders, spheres and
// square extrusions and revolutions, within the tolerance for the fitted ones; the refinement
// of one fit direction along an offset iso-line.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kPiOffsetToNurbs = M_PI;

// The largest distance of dense points of the result from base point + d * unit normal at
// their foot on the base.
double OffsetError(const gdx_nurb_surf* result, const gdx_nurb_surf* base, double d) {
    const double bounds[4] = {base->u_bounds[0], base->u_bounds[1], base->v_bounds[0],
                              base->v_bounds[1]};
    double worst = 0;
    for (int i = 0; i <= 30; ++i)
        for (int j = 0; j <= 30; ++j) {
            double Q[3], F[3], u = 0, v = 0, P[3], n[3], extra[9];
            int status = 0;
            gdx_EvalNurbSurfPnt(1, result, i / 30.0, j / 30.0, Q);
            gdx__ProjectPtSurfaceNewton(1, base, 0, 0, bounds, Q, i / 30.0, j / 30.0, 50, 1e-15,
                                        1e-14, 0, &u, &v, F);
            gdx_EvalNurbSurfNormal(0, base, bounds[0] + u * (bounds[1] - bounds[0]),
                                   bounds[2] + v * (bounds[3] - bounds[2]), P, n, extra, &status);
            for (int k = 0; k < 3; ++k) P[k] += d * n[k];
            worst = std::max(worst, mth_GetDistance(3, P, Q));
        }
    return worst;
}

class OffsetToNurbs : public SurfaceFixture {
  protected:
    GdxSurfPtr InMemory(MDA_PTR p) {
        const LockedSurf s(p);
        gdx_nurb_surf* copy = nullptr;
        EXPECT_EQ(gdx__CopyNurbSurf(0, model_, s.surf(), &copy), 0);
        return GdxSurfPtr(copy);
    }
    GdxSurfPtr Made(KXX_CODE rc, const GDX_OUT& out) {
        EXPECT_EQ(rc, 0);
        return GdxSurfPtr(static_cast<gdx_nurb_surf*>(out.entity));
    }
};

TEST_F(OffsetToNurbs, ResultsLieAtTheDistanceOnTheNormalSide) {
    GDX_OUT out{};
    // A flat cubic-by-quadratic patch marked as a plane.
    std::vector<double> net;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) net.insert(net.end(), {double(i), j + 0.1 * i * i, 1.0, 1});
    GdxSurfPtr plane = InMemory(NurbSurf(3, 2, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 4, 3,
                                         net, false));
    plane->type = 1;
    const double ref[3] = {1, 0, 0}, c0[3] = {0, 0, 0}, top[3] = {0, 0, 4}, z[3] = {0, 0, 1};
    const GdxSurfPtr cylinder = Made(gdx__CylinderToNurbSurf(0, model_, ref, 10, c0, top, &out), out);
    const GdxSurfPtr sphere = Made(gdx__SphereToNurbSurf(0, model_, c0, z, ref, 3, &out), out);
    const GdxSurfPtr cone = Made(gdx__ConeToNurbSurf(0, model_, ref, 2, 1, c0, top, &out), out);
    // A planar cubic swept square to its plane, and a segment in a half-plane through the axis
    // turned 200 degrees.
    gdx_nurb_curve* cubic = NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                          {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 0, 1, 3, 0, 0, 1});
    const double up[3] = {0, 0, 2.5};
    const GdxSurfPtr extruded = Made(gdx__TabcylToNurbSurf(0, model_, up, cubic, &out), out);
    gdx_nurb_curve* segment = NurbsInMemory(1, {0, 0, 1, 1}, {2, 0, 0, 1, 3, 0, 2, 1});
    const GdxSurfPtr revolved =
        Made(gdx__RevSurfToNurbSurf(0, model_, c0, z, segment, 0, 200 * kPiOffsetToNurbs / 180, &out), out);
    // A smooth free-form patch: one bicubic span.
    std::vector<double> bumps;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            bumps.insert(bumps.end(), {double(i), double(j), std::sin(1.3 * i + 0.7 * j), 1});
    const GdxSurfPtr smooth = InMemory(NurbSurf(3, 3, {0, 0, 0, 0, 1, 1, 1, 1},
                                                {0, 0, 0, 0, 2, 2, 2, 2}, 4, 4, bumps, false));
    struct Case {
        const char* name;
        const gdx_nurb_surf* base;
        double d, tol, exact;
    } cases[] = {
        {"plane", plane.get(), 0.5, 1e-3, 1e-12},
        {"plane, other side", plane.get(), -0.5, 1e-3, 1e-12},
        {"cylinder", cylinder.get(), 2, 1e-3, 1e-9},
        {"cylinder, other side", cylinder.get(), -2, 1e-3, 1e-9},
        {"sphere", sphere.get(), 1, 1e-3, 1e-9},
        {"square extrusion", extruded.get(), 0.3, 1e-5, 0},
        {"revolution of a segment", revolved.get(), -0.4, 1e-5, 0},
        {"cone, fitted", cone.get(), 0.25, 1e-4, 0},
        {"free-form, fitted", smooth.get(), 0.2, 1e-4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double point_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
        ASSERT_EQ(gdx__OffsetToNurbSurf(0, model_, c.base, c.d, c.tol, 10, 3, 3, &out), 0);
        const GdxSurfPtr r(static_cast<gdx_nurb_surf*>(out.entity));
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), point_tol);
        EXPECT_LE(OffsetError(r.get(), c.base, c.d), c.exact > 0 ? c.exact : c.tol);
        if (c.exact > 0) {
            // Copies of the base: same knots and weights.
            EXPECT_EQ(r->num_of_u_ctrl_pts, c.base->num_of_u_ctrl_pts);
            EXPECT_TRUE(std::equal(c.base->u_knots, c.base->u_knots + c.base->num_of_u_knots,
                                   r->u_knots));
            EXPECT_EQ(r->ctrl_pts[0][3], c.base->ctrl_pts[0][3]);
        }
    }
    // The cylinder's normal points outwards: +2 gives radius 12.
    ASSERT_EQ(gdx__OffsetToNurbSurf(0, model_, cylinder.get(), 2, 1e-3, 10, 3, 3, &out), 0);
    const GdxSurfPtr wider(static_cast<gdx_nurb_surf*>(out.entity));
    double p[3];
    gdx_EvalNurbSurfPnt(1, wider.get(), 0.3, 0.6, p);
    double n[3], q[3], extra[9];
    int status = 0;
    gdx_EvalNurbSurfNormal(1, cylinder.get(), 0.3, 0.6, q, n, extra, &status);
    EXPECT_NEAR(std::hypot(p[0], p[1]), n[0] * q[0] + n[1] * q[1] > 0 ? 12 : 8, 1e-9);
    mda_FreeEntity(0, cubic);
    mda_FreeEntity(0, segment);
}

TEST_F(OffsetToNurbs, FitsThatDoNotConvergeReportIt) {
    const GdxSurfPtr wavy = InMemory(Wavy(true));
    const double point_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    GDX_OUT out{};
    for (const int passes : {1, 0}) {
        mpm__LastError = 0;
        EXPECT_EQ(gdx__OffsetToNurbSurf(0, model_, wavy.get(), 0.3, 1e-9, passes, 3, 3, &out),
                  GDX_NOCONVERGE);
        EXPECT_EQ(mpm__LastError, 0);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), point_tol);
    }
}

TEST_F(OffsetToNurbs, DistancesThatAreNoNumberAreRefused) {
    // Moving by such a distance gives no surface: the fit of its points saw no miss it could
    // measure and came back as a success.
    const GdxSurfPtr wavy = InMemory(Wavy(false));
    GdxSurfPtr plane = InMemory(Wavy(false));
    plane->type = 1;
    for (const gdx_nurb_surf* base : {wavy.get(), plane.get()})
        for (const double d : {NAN, INFINITY, -INFINITY}) {
            SCOPED_TRACE(d);
            mpm__LastError = 0;
            GDX_OUT out{};
            EXPECT_EQ(gdx__OffsetToNurbSurf(0, model_, base, d, 1e-3, 4, 3, 3, &out), GDX_BADDATA);
            EXPECT_EQ(mpm__LastError, GDX_BADDATA);
            EXPECT_EQ(out.entity, nullptr);
        }
}

TEST_F(OffsetToNurbs, OneDirectionRefinedAlongAnOffsetIsoLine) {
    const GdxSurfPtr wavy = InMemory(Wavy(false));
    const auto direction = [](int nc, int p, int n, double t0, double t1, double** list,
                              double** knots) {
        *knots = static_cast<double*>(std::malloc(sizeof(double) * (nc + p + 1)));
        for (int i = 0; i <= nc + p; ++i)
            (*knots)[i] = i <= p ? t0 : i >= nc ? t1 : t0 + (t1 - t0) * (i - p) / (nc - p);
        *list = static_cast<double*>(std::malloc(sizeof(double) * n));
        for (int i = 0; i < n; ++i) (*list)[i] = t0 + (t1 - t0) * i / (n - 1);
    };
    // Along v at u = 0.3 (v over [1, 3]): the fit of the offset line stays within the tolerance.
    double *list = nullptr, *knots = nullptr;
    int n = 8, nc = 4;
    direction(nc, 3, n, 1, 3, &list, &knots);
    ASSERT_EQ(gdx__OffsetNurbSurfUtility(GDX_ISO_U_FIXED, wavy.get(), 0.3, 0.2, &list, &n, &knots,
                                         3, &nc, 1e-5, 30, 0),
              0);
    EXPECT_GT(n, nc + 5);  // the short list was doubled
    std::vector<double> pts(3 * n), normals(3 * n);
    const double u = 0.3;
    ASSERT_EQ(gdx__GetNurbSurfGridNormals(0, wavy.get(), &u, 1, list, n, pts.data(), normals.data()),
              0);
    for (int k = 0; k < 3 * n; ++k) pts[k] += 0.2 * normals[k];
    gdx_nurb_curve* fit = nullptr;
    ASSERT_EQ(gdx_LeastSquaresNurbCurve(0, pts.data(), n, 3, &list, 1, &knots, 1, nullptr, 0, nc,
                                        4, 1e-3, model_, &fit),
              0);
    // Densely along it, the curve keeps the offset distance from the surface.
    const double bounds[4] = {wavy->u_bounds[0], wavy->u_bounds[1], wavy->v_bounds[0],
                              wavy->v_bounds[1]};
    double worst = 0;
    for (int i = 0; i <= 400; ++i) {
        const double v = 1 + 2 * i / 400.0;
        double C[3], F[3], uu = 0, vv = 0;
        gdx__EvalNurbCurveDerivs(0, fit, v, 0, C);
        gdx__ProjectPtSurfaceNewton(0, wavy.get(), 0, 0, bounds, C, u, v, 50, 1e-15, 1e-14, 0, &uu,
                                    &vv, F);
        worst = std::max(worst, std::fabs(mth_GetDistance(3, C, F) - 0.2));
    }
    EXPECT_LE(worst, 1e-5);
    mda_FreeEntity(0, fit);
    // Out of passes: NOCONVERGE, posted, the counts as they were.
    const int n0 = n, nc0 = nc;
    mpm__LastError = 0;
    EXPECT_EQ(gdx__OffsetNurbSurfUtility(GDX_ISO_U_FIXED, wavy.get(), 0.3, 0.2, &list, &n, &knots,
                                         3, &nc, 1e-12, 1, 0),
              GDX_NOCONVERGE);
    EXPECT_EQ(mpm__LastError, GDX_NOCONVERGE);
    EXPECT_EQ(n, n0);
    EXPECT_EQ(nc, nc0);
    std::free(list);
    std::free(knots);
}

}  // namespace
