// Every bounded surface kind converted to NURBS lies on its original, sampled densely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "kxelib/dof/dof.h"
#include "kxelib/dof/tests/write_limit.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class SurfaceToNurbsTest : public SurfaceFixture {
  protected:
    void TearDown() override {
        for (void* e : owned_) mda_FreeEntity(0, e);
        SurfaceFixture::TearDown();
    }
    // The conversion in memory, owned by the fixture.
    gdx_nurb_surf* Convert(MDA_PTR s, int udeg = 3, int vdeg = 3, int options = 0) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(options, s, model_, 1e-6, udeg, vdeg, 10, &out), 0);
        owned_.push_back(out.entity);
        return static_cast<gdx_nurb_surf*>(out.entity);
    }
    static std::array<double, 3> At(const gdx_nurb_surf* s, double u, double v) {
        std::array<double, 3> p{};
        EXPECT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, s, u, v, p.data()), 0);
        return p;
    }
    // The largest distance, over a 41 x 41 grid of normalised parameters, between the NURBS point
    // and the original's point that `original` finds for it.
    static double Deviation(
        const gdx_nurb_surf* s,
        const std::function<std::array<double, 3>(const double*, double, double)>& original) {
        double worst = 0.0;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                const double u = i / 40.0, v = j / 40.0;
                const auto p = At(s, u, v);
                const auto q = original(p.data(), u, v);
                worst = std::max(worst, mth_GetDistance(3, p.data(), q.data()));
            }
        return worst;
    }
    std::array<double, 3> Orig(MDA_PTR s, double u, double v, int options = GDX_EVAL_NORMALISED) {
        std::array<double, 3> p{};
        EXPECT_EQ(gdx_EvalSurfacePnt(options, s, u, v, p.data()), 0) << u << " " << v;
        return p;
    }
    std::vector<void*> owned_;
};

// Cylinders and cones about z from the origin: the original at the NURBS point's angle and
// height; a quarter of u is a quarter turn.
TEST_F(SurfaceToNurbsTest, CylindersAndConesAreTheirCirclesSwept) {
    struct Case {
        const char* name;
        MDA_PTR s;
        int form;
    };
    const Case cases[] = {{"cylinder", Cylinder(2.5, 4.0), 2},
                          {"cone", Cone(1.5, 0.3, 3.0), 3},
                          {"cone to its apex", Cone(1.5, std::atan(-0.5), 3.0), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gdx_nurb_surf* n = Convert(c.s);
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, c.s, b), 0);
        EXPECT_LT(Deviation(n,
                            [&](const double* p, double, double) {
                                double a = std::atan2(p[1], p[0]);
                                if (a < 0) a += 2 * std::numbers::pi;
                                return Orig(c.s, std::min(a, 2 * std::numbers::pi), p[2], 0);
                            }),
                  1e-12);
        for (int q = 0; q <= 4; ++q)
            for (const double v : {0.0, 1.0}) {
                const auto p = At(n, q / 4.0, v), o = Orig(c.s, q / 4.0, v);
                EXPECT_LT(mth_GetDistance(3, p.data(), o.data()), 1e-12) << q << " " << v;
            }
        EXPECT_EQ(n->u_closed, 1);
        EXPECT_EQ(n->type, c.form);
    }
    // A cone narrowing to its apex at the top: the top row is nine copies of the apex.
    const gdx_nurb_surf* apex = Convert(cases[2].s);
    for (int i = 0; i < 9; ++i) {
        const double* P = apex->ctrl_pts[1] + 4 * i;
        EXPECT_NEAR(std::hypot(P[0], P[1]) / P[3], 0.0, 1e-15);
        EXPECT_NEAR(P[2] / P[3], 3.0, 1e-15);
    }
}

TEST_F(SurfaceToNurbsTest, SpheresAndToriLieOnTheirClosedForms) {
    const MDA_PTR sphere = Sphere(2.0);  // centre (1, 2, 3)
    const gdx_nurb_surf* s = Convert(sphere);
    EXPECT_LT(
        Deviation(
            s,
            [](const double* p, double, double) {
                const double c[3] = {1, 2, 3};
                double d[3];
                mth_MakeVector(3, c, p, d);
                mth_UnitizeVector(3, d, d);
                return std::array<double, 3>{c[0] + 2 * d[0], c[1] + 2 * d[1], c[2] + 2 * d[2]};
            }),
        1e-12);
    const auto south = At(s, 0.3, 0.0), north = At(s, 0.7, 1.0), equator = At(s, 0.0, 0.5);
    EXPECT_NEAR(south[2], 1.0, 1e-14);
    EXPECT_NEAR(north[2], 5.0, 1e-14);
    EXPECT_NEAR(equator[0], 3.0, 1e-14);
    EXPECT_EQ(s->type, 4);
    EXPECT_EQ(s->num_of_u_ctrl_pts * 10 + s->num_of_v_ctrl_pts, 95);

    const MDA_PTR torus = Torus(5.0, 1.5);
    const gdx_nurb_surf* t = Convert(torus);
    EXPECT_LT(
        Deviation(
            t,
            [](const double* p, double, double) {
                // The nearest point of the tube circle in the point's half-plane.
                const double rho = std::hypot(p[0], p[1]);
                const double c[3] = {5 * p[0] / rho, 5 * p[1] / rho, 0};
                double d[3];
                mth_MakeVector(3, c, p, d);
                mth_UnitizeVector(3, d, d);
                return std::array<double, 3>{c[0] + 1.5 * d[0], c[1] + 1.5 * d[1], 1.5 * d[2]};
            }),
        1e-12);
    EXPECT_EQ(t->type, 5);
    EXPECT_EQ(t->u_closed + t->v_closed, 2);
    EXPECT_EQ(t->num_of_u_ctrl_pts * 10 + t->num_of_v_ctrl_pts, 99);
    // The tube starts on the outer equator and rises first.
    const auto start = At(t, 0.0, 0.0);
    EXPECT_NEAR(start[0], 6.5, 1e-14);
    EXPECT_GT(At(t, 0.05, 0.0)[2], 0.0);
    // v turns about the reversed axis: a quarter of it goes from x to -y.
    const auto quarter = At(t, 0.0, 0.25);
    EXPECT_NEAR(quarter[0], 0.0, 1e-14);
    EXPECT_NEAR(quarter[1], -6.5, 1e-14);
}

// Extruded, revolved, ruled and plane surfaces keep their own parameters up to a linear map
// (the revolution's angle excepted, recovered from the point).
TEST_F(SurfaceToNurbsTest, SweptSurfacesAndPlanesKeepTheirParameters) {
    const MDA_PTR bent = Bent();
    const MDA_PTR ext = Ext(bent, {0.5, -1, 2}, 1.5);
    const gdx_nurb_surf* e = Convert(ext);
    // The extrusion's own u is normalised already, its v runs over [0, v_parm].
    EXPECT_LT(
        Deviation(e, [&](const double*, double u, double v) { return Orig(ext, u, 1.5 * v, 0); }),
        1e-12);
    EXPECT_EQ(e->type, 7);
    EXPECT_EQ(e->rational, 1);

    const MDA_PTR plane = Plane(3, 2);
    const gdx_nurb_surf* pl = Convert(plane);
    EXPECT_LT(Deviation(pl, [&](const double*, double u, double v) { return Orig(plane, u, v); }),
              1e-12);
    EXPECT_EQ(pl->type, 1);

    // Rails of degrees 3 and 1 over different ranges. The rows keep the rails' weights, so a
    // rational rail makes v rational: the point is found on its ruling by projection.
    const MDA_PTR line = Line({0, 5, 1}, {4, 5, -1}, 5, 6);
    for (const char flag : {0, 1}) {
        const MDA_PTR ruled = Ruled(bent, line, flag);
        const gdx_nurb_surf* r = Convert(ruled);
        EXPECT_LT(Deviation(r,
                            [&](const double* p, double u, double) {
                                const double w = u;
                                const auto a = Orig(ruled, w, 0.0), b = Orig(ruled, w, 1.0);
                                double ab[3], ap[3];
                                mth_MakeVector(3, a.data(), b.data(), ab);
                                mth_MakeVector(3, a.data(), p, ap);
                                const double t =
                                    mth_DotVector(3, ab, ap) / mth_DotVector(3, ab, ab);
                                return Orig(ruled, w, std::clamp(t, 0.0, 1.0));
                            }),
                  1e-12)
            << int(flag);
        EXPECT_EQ(r->type, 8);
        EXPECT_EQ(r->rational, 1);
    }

    // The angle of a point about the z axis, from the generatrix point of its u.
    const MDA_PTR rev = Rev(bent, {0, 0, -1}, {0, 0, 1}, 0.4, 0.4 + 1.9 * std::numbers::pi);
    const gdx_nurb_surf* rv = Convert(rev);
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, bent, range), 0);
    EXPECT_LT(Deviation(rv,
                        [&](const double* p, double u, double) {
                            const double t = range[0] + u * (range[1] - range[0]);
                            double g[3];
                            EXPECT_EQ(gdx_EvalCurveDerivs(0, bent, t, 0, g), 0);
                            double a = std::atan2(p[1], p[0]) - std::atan2(g[1], g[0]);
                            while (a < 0.4 - 1e-9) a += 2 * std::numbers::pi;
                            return Orig(rev, t, std::min(a, 0.4 + 1.9 * std::numbers::pi), 0);
                        }),
              1e-12);
    EXPECT_EQ(rv->type, 6);
    EXPECT_EQ(rv->v_closed, 0);
}

TEST_F(SurfaceToNurbsTest, SplineAndNurbsSurfacesKeepTheirPoints) {
    const MDA_PTR wavy = Wavy(false), rational = Wavy(true);
    // Own degrees: a copy; higher ones: exact elevation; rational only where allowed.
    for (const auto& [s, udeg, vdeg, options] : std::vector<std::tuple<MDA_PTR, int, int, int>>{
             {wavy, 2, 3, 0}, {wavy, 4, 5, 0}, {rational, 3, 3, 8}}) {
        const gdx_nurb_surf* n = Convert(s, udeg, vdeg, options);
        EXPECT_EQ(n->u_degree, udeg);
        EXPECT_EQ(n->v_degree, vdeg);
        const MDA_PTR surface = s;  // clang 14 captures no structured binding
        EXPECT_LT(Deviation(n, [&](const double*, double u, double v) { return Orig(surface, u, v); }),
                  1e-12);
    }
    // x = 1 + u / 2 + u^3 / 5 over two u patches (one cubic: its break goes), y = v, and z
    // folding at v = 1 (a kink: its break stays).
    const auto patch = [](int iu, int iv) {
        std::vector<double> c(24, 0.0);
        const auto at = [&](int i, int j, int k) -> double& { return c[3 * (j * 4 + i) + k]; };
        const double x[2][4] = {{1, 0.5, 0, 0.2}, {1.7, 1.1, 0.6, 0.2}};
        for (int i = 0; i < 4; ++i) at(i, 0, 0) = x[iu][i];
        at(0, 0, 1) = iv, at(0, 1, 1) = 1;
        at(0, 0, 2) = iv == 0 ? 1 : 0, at(0, 1, 2) = iv == 0 ? -1 : 1;
        return c;
    };
    const MDA_PTR spline =
        Spline(3, 1, {0, 1, 2}, {0, 1, 2}, {patch(0, 0), patch(0, 1), patch(1, 0), patch(1, 1)});
    const gdx_nurb_surf* n = Convert(spline);
    EXPECT_LT(Deviation(n, [&](const double*, double u, double v) { return Orig(spline, u, v); }),
              1e-12);
    EXPECT_EQ(n->num_of_u_ctrl_pts, 4);
    EXPECT_EQ(n->num_of_v_ctrl_pts, 3);
}

TEST_F(SurfaceToNurbsTest, RectangularTrimsConvertTheirPiece) {
    const MDA_PTR trim = RectTrim(Cylinder(2.0, 5.0), 0.5, 2.0, 1, 1.0, 3.0, 1);
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertSurfaceToNurbSurf(1, trim, model_, 1e-6, 3, 3, 10, &out), 0);
    LockedSurf n(out.db_ptr);
    double worst = 0.0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            double p[3];
            ASSERT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, n.surf(), i / 20.0, j / 20.0, p), 0);
            worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - 2.0));
            EXPECT_GE(p[2], 1.0 - 1e-12);
            EXPECT_LE(p[2], 3.0 + 1e-12);
            const double a = std::atan2(p[1], p[0]);
            EXPECT_GE(a, 0.5 - 1e-12);
            EXPECT_LE(a, 2.0 + 1e-12);
        }
    EXPECT_LT(worst, 1e-12);
    MDA_PTR orig = 0;
    ASSERT_EQ(mda_ReadOrigDbptr(0, out.db_ptr, &orig), 0);
    EXPECT_NE(orig, out.db_ptr);
}

// A result that cannot be written when it is entered (the paging file of the target model cannot
// grow) is refused and leaves nothing in that model, which is then freed cleanly.
TEST_F(SurfaceToNurbsTest, EnteredResultThatCannotBeWrittenLeavesNothing) {
    const MDA_PTR plane = Plane(2.0, 3.0);
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    gdx_InitModelInfo(0, &info);
    int target = 0;
    ASSERT_EQ(mda_AllocateModel(0, &info, &target), 0);
    gdx_InitTolerances(0, target);
    GDX_OUT out{};
    out.db_ptr = 77;
    KXX_CODE rc = 0;
    {
        WriteLimit limit(0);
        rc = gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, plane, target, 1e-6, 3, 3, 10, &out);
    }
    EXPECT_EQ(rc, DOF_WRITE_ERR);
    EXPECT_EQ(out.db_ptr, 77u);
    ASSERT_EQ(mda_GetModelInfo(target, &info), 0);
    EXPECT_EQ(info.entity_count, 0);
    mpm_ClearStack(0);
    EXPECT_EQ(mda_FreeModel(0, target), 0);
}

TEST_F(SurfaceToNurbsTest, UnboundedAndNonSurfacesAreRefused) {
    GDX_OUT out{};
    out.db_ptr = 77;
    for (const MDA_PTR s : {Cylinder(1.0, -1.0), Plane(-1.0, 2.0)}) {
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(0, s, model_, 1e-6, 3, 3, 10, &out),
                  GDX_SURFNOTBOUND);
        EXPECT_EQ(out.db_ptr, 77u);
    }
    EXPECT_NE(gdx_ConvertSurfaceToNurbSurf(0, Bent(), model_, 1e-6, 3, 3, 10, &out), 0);
    EXPECT_EQ(out.db_ptr, 77u);
}

// The NURBS form of a ruled surface is the same map (u, v) -> point as the surface itself, also
// when the end flag turns the first rail round and when one rail shrinks to a point: callers keep
// (u, v) pairs across the conversion.
TEST_F(SurfaceToNurbsTest, RuledSurfacesKeepTheirParametersUnderTheEndFlag) {
    // A polynomial cubic on [0, 2] and a quadratic on [0, 10]: both map linearly onto [0, 1].
    const MDA_PTR cubic =
        Nurbs(3, {0, 0, 0, 0, 0.4, 2, 2, 2, 2},
              {0, 0, 0, 1, 1, 2, 0.5, 1, 2, 1, 1, 1, 3, 3, 0, 1, 4, 2, 2, 1});
    const MDA_PTR quad =
        Nurbs(2, {0, 0, 0, 7, 10, 10, 10}, {0, 3, 5, 1, 2, 5, 6, 1, 3, 3, 7, 1, 4, 4, 6, 1});
    const MDA_PTR apex = Line({1, 1, 9}, {1, 1, 9});
    const struct {
        const char* name;
        MDA_PTR first, second;
    } cases[] = {{"two rails", cubic, quad}, {"first rail a point", apex, quad},
                 {"second rail a point", cubic, apex}};
    for (const auto& c : cases)
        for (const char flag : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (flag ? ", end flag" : ""));
            const MDA_PTR ruled = Ruled(c.first, c.second, flag);
            const gdx_nurb_surf* n = Convert(ruled);
            EXPECT_LT(Deviation(n, [&](const double*, double u, double v) { return Orig(ruled, u, v); }),
                      1e-12);
        }
}

}  // namespace
