// Surface evaluation through the dispatch, the analytic and NURBS evaluators, and the surface
// queries (rectangle, closure, degree, poles).
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {
constexpr double kPi = std::numbers::pi;
using SurfDerivs = std::vector<double>;

SurfDerivs NewDerivs() {
    return SurfDerivs(3 * kGdxSurfDerivRow * kGdxSurfDerivRow, 7.0);
}
void ExpectVec(const double* got, std::initializer_list<double> want, double tol) {
    int k = 0;
    for (double w : want) EXPECT_NEAR(got[k++], w, tol) << "component " << k - 1;
}

class SurfaceTest : public CurveTest {
  protected:
    template <class T>
    T* Analytic(MDA_TF tf, std::initializer_list<double> centre, std::initializer_list<double> axis,
                std::initializer_list<double> ref) {
        auto* s = Alloc<T>(tf);
        std::copy(centre.begin(), centre.end(), s->center);
        std::copy(axis.begin(), axis.end(), s->axis_vec);
        std::copy(ref.begin(), ref.end(), s->ref_vec);
        return s;
    }
    MDA_PTR Cylinder(double r, double top) {
        auto* s = Analytic<gdx_cylinder>(GDX_CYLINDER_TF, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        s->radius = r, s->top_parm = top;
        return Enter(s);
    }
    MDA_PTR Cone(double r, double angle, double top) {
        auto* s = Analytic<gdx_cone>(GDX_CONE_TF, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        s->radius = r, s->angle = angle, s->top_parm = top;
        return Enter(s);
    }
    MDA_PTR Sphere(double r) {
        auto* s = Analytic<gdx_sphere>(GDX_SPHERE_TF, {1, 2, 3}, {0, 0, 1}, {1, 0, 0});
        s->radius = r;
        return Enter(s);
    }
    MDA_PTR Torus(double R, double r) {
        auto* s = Analytic<gdx_torus>(GDX_TORUS_TF, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        s->maj_radius = R, s->min_radius = r;
        return Enter(s);
    }
    MDA_PTR Plane(double up, double vp) {
        auto* s = Analytic<gdx_plane>(GDX_PLANE_TF, {1, 1, 1}, {0, 0, 1}, {1, 0, 0});
        s->u_parm = up, s->v_parm = vp;
        return Enter(s);
    }
    // Net given row by row (v index outer) as Cartesian (x, y, z, w).
    MDA_PTR NurbSurf(int p, int q, const std::vector<double>& uk, const std::vector<double>& vk,
                     int nu, int nv, const std::vector<double>& net, bool rational) {
        auto* s = Alloc<gdx_nurb_surf>(GDX_NURB_SURF_TF);
        s->u_degree = p, s->v_degree = q, s->u_order = p + 1, s->v_order = q + 1;
        s->num_of_u_knots = static_cast<int>(uk.size());
        s->num_of_v_knots = static_cast<int>(vk.size());
        s->num_of_u_ctrl_pts = nu, s->num_of_v_ctrl_pts = nv, s->u_coords = 4 * nu;
        s->rational = rational;
        Array(s, s->u_knots, uk);
        Array(s, s->v_knots, vk);
        EXPECT_EQ(mda_MallocArray(0, s, sizeof(double), &s->ctrl_pts, 2, nv, 4 * nu), 0);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const double* c = &net[4 * (j * nu + i)];
                for (int k = 0; k < 3; ++k) s->ctrl_pts[j][4 * i + k] = c[k] * c[3];
                s->ctrl_pts[j][4 * i + 3] = c[3];
            }
        s->u_bounds[0] = uk[p], s->u_bounds[1] = uk[uk.size() - p - 1];
        s->v_bounds[0] = vk[q], s->v_bounds[1] = vk[vk.size() - q - 1];
        return Enter(s);
    }
    MDA_PTR Bilinear() {
        return NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                        {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1}, false);
    }
    MDA_PTR RectTrim(MDA_PTR base, double u0, double u1, char us, double v0, double v1, char vs) {
        auto* s = Alloc<gdx_rect_trim_surf>(GDX_RECT_TRIM_SURF_TF);
        s->surface = base, s->u0 = u0, s->u1 = u1, s->u_sense = us;
        s->v0 = v0, s->v1 = v1, s->v_sense = vs;
        return Enter(s);
    }

    // Every derivative up to order 3 agrees with central differences of the order below.
    void ExpectDerivativesConsistent(MDA_PTR s, double u, double v) {
        SurfDerivs d = NewDerivs();
        ASSERT_EQ(gdx_EvalSurfaceDerivs(0, s, u, v, 3, d.data()), 0);
        const double h = 1e-5;
        for (int o = 1; o <= 3; ++o)
            for (int j = 0; j <= o; ++j) {
                const int i = o - j;
                // Differentiate entry (i - 1, j) in u, or (i, j - 1) in v.
                const bool inu = i > 0;
                SurfDerivs a = NewDerivs(), b = NewDerivs();
                const double du = inu ? h : 0.0, dv = inu ? 0.0 : h;
                ASSERT_EQ(gdx_EvalSurfaceDerivs(0, s, u + du, v + dv, 2, a.data()), 0);
                ASSERT_EQ(gdx_EvalSurfaceDerivs(0, s, u - du, v - dv, 2, b.data()), 0);
                const int pi = inu ? i - 1 : i, pj = inu ? j : j - 1;
                for (int k = 0; k < 3; ++k) {
                    const double fd =
                        (gdx_SurfDeriv(a.data(), pi, pj)[k] - gdx_SurfDeriv(b.data(), pi, pj)[k]) /
                        (2 * h);
                    EXPECT_NEAR(gdx_SurfDeriv(d.data(), i, j)[k], fd, 1e-6)
                        << "entry (" << i << ", " << j << ") component " << k;
                }
            }
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, s, u, v, p), 0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], d[k]);
    }
};

TEST_F(SurfaceTest, AnalyticDerivativesAgreeWithDifferencesAndPoints) {
    const MDA_PTR rational_cyl_patch =
        NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                 {1, 0, 0, 1, 1, 1, 0, std::sqrt(0.5), 0, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2,
                  std::sqrt(0.5), 0, 1, 2, 1},
                 true);
    const struct {
        MDA_PTR s;
        double u, v;
    } cases[] = {{Cylinder(2, 10), 0.7, 3}, {Cone(1, 0.3, 5), 2.1, 1.5}, {Sphere(3), 1.1, 0.4},
                 {Torus(5, 1), 0.8, 2.5},   {Plane(4, 4), 1, 2},        {Bilinear(), 0.3, 0.6},
                 {rational_cyl_patch, 0.4, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        ExpectDerivativesConsistent(c.s, c.u, c.v);
    }
}

TEST_F(SurfaceTest, AnalyticPointsOfKnownGeometry) {
    const double hp = kPi / 2;
    SurfDerivs d = NewDerivs();
    const MDA_PTR cyl = Cylinder(2, 6);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cyl, hp, 3, 1, d.data()), 0);
    ExpectVec(d.data(), {0, 2, 3}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 0), {-2, 0, 0}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 0, 1), {0, 0, 1}, 0);
    // Normalised: the same point, derivatives still by the natural parameters.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(GDX_EVAL_NORMALISED, cyl, 0.25, 0.5, 1, d.data()), 0);
    ExpectVec(d.data(), {0, 2, 3}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 0), {-2, 0, 0}, 1e-15);

    const MDA_PTR cone = Cone(1, kPi / 4, 5);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cone, kPi, 1, 1, d.data()), 0);
    ExpectVec(d.data(), {-2, 0, 1}, 1e-15);
    EXPECT_EQ(d[1], 0.0);  // sine snapped to zero
    ExpectVec(gdx_SurfDeriv(d.data(), 0, 1), {-1, 0, 1}, 1e-15);

    const MDA_PTR sphere = Sphere(3);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, sphere, 0.3, hp, 1, d.data()), 0);
    ExpectVec(d.data(), {1, 2, 6}, 1e-14);
    EXPECT_LT(std::hypot(gdx_SurfDeriv(d.data(), 1, 0)[0], gdx_SurfDeriv(d.data(), 1, 0)[1]),
              1e-15);

    const MDA_PTR torus = Torus(5, 1);
    double p[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, torus, 0, hp, p), 0);
    ExpectVec(p, {0, -6, 0}, 1e-15);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, torus, hp, 0, p), 0);
    ExpectVec(p, {5, 0, 1}, 1e-15);

    // Orders above 3 are zero vectors.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, sphere, 0.3, 0.2, 5, d.data()), 0);
    for (int j = 0; j <= 5; ++j) ExpectVec(gdx_SurfDeriv(d.data(), 5 - j, j), {0, 0, 0}, 0);
    for (int j = 0; j <= 4; ++j) ExpectVec(gdx_SurfDeriv(d.data(), 4 - j, j), {0, 0, 0}, 0);
}

TEST_F(SurfaceTest, RangeTestClampsWithinToleranceAndRefusesBeyond) {
    const MDA_PTR sphere = Sphere(1), cyl = Cylinder(1, 10), open = Cylinder(1, -1),
                  plane = Plane(-1, -1);
    double p[3];
    const struct {
        MDA_PTR s;
        double u, v;
        KXX_CODE rc;
    } cases[] = {{sphere, 2 * kPi + 1e-9, 0, 0},  {sphere, 2 * kPi + 1e-7, 0, GDX_PARMOUTOFRANGE},
                 {cyl, 1, 10.001, GDX_PARMOUTOFRANGE}, {cyl, 1, 10.000000005, 0},
                 {open, 1, -1000, 0},             {plane, -50, 1e6, 0}};
    for (const auto& c : cases) EXPECT_EQ(gdx_EvalSurfacePnt(0, c.s, c.u, c.v, p), c.rc);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, cyl, 0, 10.000000005, p), 0);
    EXPECT_EQ(p[2], 10.0);
    double u = -0.5e-8, v = 0.5;
    EXPECT_EQ(gdx__CheckSurfParmRange(0, &u, &v, 0, 1, 0, 1), 0);
    EXPECT_EQ(u, 0.0);
    u = 0.5, v = 1.5;
    EXPECT_EQ(gdx__CheckSurfParmRange(GDX_EVAL_NORMALISED, &u, &v, 0, 5, 0, 5), GDX_PARMOUTOFRANGE);
}

TEST_F(SurfaceTest, OrdersBeyondTheArrayAreRefused) {
    for (MDA_PTR s : {Bilinear(), Sphere(1)}) {
        for (int nd : {31, 100, -1}) {
            SCOPED_TRACE(nd);
            SurfDerivs d = NewDerivs();
            EXPECT_EQ(gdx_EvalSurfaceDerivs(0, s, 0.5, 0.5, nd, d.data()), GDX_BADDATA);
            EXPECT_EQ(d[0], 7.0);
        }
        SurfDerivs d = NewDerivs();
        EXPECT_EQ(gdx_EvalSurfaceDerivs(0, s, 0.5, 0.5, 30, d.data()), 0);  // the last order held
    }
    // An analytic evaluator asked directly zeroes no further than the array.
    void* e = nullptr;
    const MDA_PTR sphere = Sphere(1);
    ASSERT_EQ(mda_LockEntity(0, sphere, &e), 0);
    SurfDerivs d = NewDerivs();
    EXPECT_EQ(gdx_EvalSphereDerivs(0, static_cast<gdx_sphere*>(e), 40, 0.5, 0.5, d.data()), 0);
    EXPECT_EQ(gdx_SurfDeriv(d.data(), 0, 30)[2], 0.0);
    mda_UnlockEntity(0, sphere);
}

TEST_F(SurfaceTest, NotASurfaceIsRefusedWithoutWriting) {
    const MDA_PTR arc = Arc(0, 0, 0, 1, 0, 1);
    SurfDerivs d = NewDerivs();
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, arc, 0, 0, 1, d.data()), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(d[0], 7.0);
    double b[4];
    int u = 0, v = 0;
    EXPECT_EQ(gdx_GetSurfPBounds(0, arc, b), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(gdx_GetSurfaceClosure(0, arc, &u, &v), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(gdx_GetSurfaceDegree(0, arc, &u, &v), GDX_ENTITYNOTSURFACE);
}

TEST_F(SurfaceTest, NurbsPatchValuesRationalWeightsAndCorners) {
    SurfDerivs d = NewDerivs();
    const MDA_PTR bl = Bilinear();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.5, 0.5, 2, d.data()), 0);
    ExpectVec(d.data(), {0.5, 0.5, 0.25}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 0), {1, 0, 0.5}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 1), {0, 0, 1}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 2, 0), {0, 0, 0}, 0);
    // (nu, nv) = (2, 0) still writes the v entries.
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, bl, &e), 0);
    SurfDerivs d2 = NewDerivs();
    ASSERT_EQ(gdx_EvalNurbSurfDerivs(0, static_cast<gdx_nurb_surf*>(e), 2, 0, 0.5, 0.5, d2.data()),
              0);
    ExpectVec(gdx_SurfDeriv(d2.data(), 1, 1), {0, 0, 1}, 1e-15);
    mda_UnlockEntity(0, bl);
    // All weights 2: the same surface.
    const MDA_PTR doubled = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                     {0, 0, 0, 2, 1, 0, 0, 2, 0, 1, 0, 2, 1, 1, 1, 2}, true);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, doubled, 0.3, 0.7, 2, d2.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.3, 0.7, 2, d.data()), 0);
    for (int i = 0; i < 3 * 63; ++i) EXPECT_NEAR(d[i], d2[i], 1e-15);
    // A quarter-cylinder patch lies on the cylinder and has a nonzero third u derivative.
    const double r2 = std::sqrt(0.5);
    const MDA_PTR cyl = NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                                 {1, 0, 0, 1, 1, 1, 0, r2, 0, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2, r2, 0,
                                  1, 2, 1},
                                 true);
    for (double u = 0; u <= 1.0; u += 0.125) {
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, cyl, u, 0.3, p), 0);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-15);
        EXPECT_NEAR(p[2], 0.6, 1e-15);
    }
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cyl, 0.3, 0.3, 3, d.data()), 0);
    EXPECT_GT(std::hypot(gdx_SurfDeriv(d.data(), 3, 0)[0], gdx_SurfDeriv(d.data(), 3, 0)[1]), 0.1);
    // The fast point: a corner is its control point; inside it agrees with the checked one.
    ASSERT_EQ(mda_LockEntity(0, cyl, &e), 0);
    const auto* s = static_cast<gdx_nurb_surf*>(e);
    double p[3], q[3];
    gdx__EvalNurbSurfPnt(0, s, 0.0, 1.0, p);
    ExpectVec(p, {1, 0, 2}, 0);
    gdx__EvalNurbSurfPnt(0, s, 0.37, 0.61, p);
    gdx_EvalNurbSurfPnt(0, s, 0.37, 0.61, q);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-15);
    mda_UnlockEntity(0, cyl);
}

TEST_F(SurfaceTest, NurbsCreaseTakesTheSpanOnTheAskedSide) {
    // Degree 1 in u with a crease at u = 1: slope 1 left, slope 3 right (in z).
    const MDA_PTR s = NurbSurf(1, 1, {0, 0, 1, 2, 2}, {0, 0, 1, 1}, 3, 2,
                               {0, 0, 0, 1, 1, 0, 1, 1, 2, 0, 4, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1,
                                4, 1},
                               false);
    SurfDerivs l = NewDerivs(), r = NewDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(GDX_EVAL_LEFT, s, 1.0, 0.5, 1, l.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, s, 1.0, 0.5, 1, r.data()), 0);
    EXPECT_DOUBLE_EQ(gdx_SurfDeriv(l.data(), 1, 0)[2], 1.0);
    EXPECT_DOUBLE_EQ(gdx_SurfDeriv(r.data(), 1, 0)[2], 3.0);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(l[k], r[k]);
    // Normalised (1, 1) is exactly the upper corner.
    double p[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, 1.0, 1.0, p), 0);
    ExpectVec(p, {2, 1, 4}, 0);
}

TEST_F(SurfaceTest, RectangularTrimMapsParametersAndSigns) {
    const MDA_PTR bl = Bilinear();
    const MDA_PTR t = RectTrim(bl, 0.8, 0.2, 0, 0.0, 1.0, 1);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, t, b), 0);
    EXPECT_NEAR(b[1], 0.6, 1e-15);
    EXPECT_EQ(b[3], 1.0);
    SurfDerivs d = NewDerivs(), base = NewDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, t, 0.6, 0.5, 2, d.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.2, 0.5, 2, base.data()), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(d[k], base[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 1, 0)[k], -gdx_SurfDeriv(base.data(), 1, 0)[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 0, 1)[k], gdx_SurfDeriv(base.data(), 0, 1)[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 1, 1)[k], -gdx_SurfDeriv(base.data(), 1, 1)[k], 1e-15);
    }
    double p[3], q[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, t, 0.0, 0.5, p), 0);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, bl, 0.8, 0.5, q), 0);
    ExpectVec(p, {q[0], q[1], q[2]}, 1e-15);
    // Both senses against: S_u and S_v negated, S_uv kept.
    const MDA_PTR both = RectTrim(bl, 0.9, 0.1, 0, 0.9, 0.1, 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, both, 0.2, 0.3, 2, d.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.7, 0.6, 2, base.data()), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 0, 1)[k], -gdx_SurfDeriv(base.data(), 0, 1)[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 1, 1)[k], gdx_SurfDeriv(base.data(), 1, 1)[k], 1e-15);
    }
    // Over the seam of a closed base: T_u = 1 - 5.5 + 2 pi; trim 1.0 is the base at 6.5 - 2 pi.
    const MDA_PTR cyl = Cylinder(1, 5);
    const MDA_PTR seam = RectTrim(cyl, 5.5, 1.0, 1, 0, 5, 1);
    ASSERT_EQ(gdx_GetSurfPBounds(0, seam, b), 0);
    EXPECT_NEAR(b[1], 1.0 - 5.5 + 2 * kPi, 1e-15);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, seam, 1.0, 2, p), 0);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, cyl, 6.5 - 2 * kPi, 2, q), 0);
    ExpectVec(p, {q[0], q[1], q[2]}, 1e-15);
    // Normalised 1 is exactly T_u, 1e-17 exactly 0; derivatives not scaled.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(GDX_EVAL_NORMALISED, seam, 1e-17, 0.0, 1, d.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cyl, 5.5, 0, 1, base.data()), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d[k], base[k]);
}

TEST_F(SurfaceTest, RectanglesClosureDegreesAndPolesByKind) {
    constexpr double M = kGdxUnbounded;
    const MDA_PTR bl = Bilinear(), cyl = Cylinder(1, 5);
    const struct {
        MDA_PTR s;
        double b[4];
        int uc, vc, ud, vd, poles;
    } cases[] = {
        {Plane(-1, 3), {-M, M, -M, M}, 0, 0, 1, 1, 0},
        {Plane(0, 3), {0, 0, 0, 3}, 0, 0, 1, 1, 0},
        {Cylinder(1, 0), {0, 2 * kPi, 0, 0}, 1, 0, 2, 1, 0},
        {Cylinder(1, -1), {0, 2 * kPi, -M, M}, 1, 0, 2, 1, 0},
        {Cone(0, 0.4, -1), {0, 2 * kPi, -M, M}, 1, 0, 2, 1, 0},
        {Cone(0, 0.4, 3), {0, 2 * kPi, 0, 3}, 1, 0, 2, 1, 1},  // apex at v = 0
        {Sphere(2), {0, 2 * kPi, -kPi / 2, kPi / 2}, 1, 0, 2, 2, 5},
        {Torus(5, 1), {0, 2 * kPi, 0, 2 * kPi}, 1, 1, 2, 2, 0},
        {bl, {0, 1, 0, 1}, 0, 0, 1, 1, 0},
        {RectTrim(cyl, 0, 2 * kPi, 1, 0, 5, 1), {0, 2 * kPi, 0, 5}, 1, 0, 2, 1, 0},
        {RectTrim(cyl, 0, kPi, 1, 0, 5, 1), {0, kPi, 0, 5}, 0, 0, 2, 1, 0},
        {RectTrim(bl, 0.75, 0.25, 0, 0, 1, 1), {0, 0.5, 0, 1}, 0, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        double b[4];
        int uc = -1, vc = -1, ud = -1, vd = -1, poles = -1;
        ASSERT_EQ(gdx_GetSurfPBounds(0, c.s, b), 0);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[k], c.b[k], 1e-15);
        ASSERT_EQ(gdx_GetSurfaceClosure(0, c.s, &uc, &vc), 0);
        EXPECT_EQ(uc, c.uc);
        EXPECT_EQ(vc, c.vc);
        ASSERT_EQ(gdx_GetSurfaceDegree(0, c.s, &ud, &vd), 0);
        EXPECT_EQ(ud, c.ud);
        EXPECT_EQ(vd, c.vd);
        ASSERT_EQ(gdx_GetSurfPoles(0, c.s, &poles), 0);
        EXPECT_EQ(poles, c.poles);
    }
    // A NURBS surface whose first row collapses: pole on the edge v = v0.
    const MDA_PTR fan = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                 {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, false);
    int poles = 0;
    ASSERT_EQ(gdx_GetSurfPoles(0, fan, &poles), 0);
    EXPECT_EQ(poles, 1);
}

}  // namespace
