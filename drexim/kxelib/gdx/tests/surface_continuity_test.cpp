// Surface continuity across knot lines and seams, surface curvatures, and points of edge curves.
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surfcont.h"
#include "kxelib/gdx/gdx_topology.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

const double kTolSurfaceContinuity[4] = {1e-9, 1e-6, 1e-6, 1e-9};

class SurfaceContinuityTest : public GdxModelTest {
  protected:
    // A NURBS surface through the constructor (Cartesian points, v index outer).
    MDA_PTR Nurb(int p, int q, int nu, int nv, const std::vector<double>& xyz,
                 const std::vector<double>& uk, const std::vector<double>& vk) {
        double** net = nullptr;
        EXPECT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &net, 2, nv, 4 * nu), 0);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                for (int k = 0; k < 3; ++k) net[j][4 * i + k] = xyz[3 * (j * nu + i) + k];
                net[j][4 * i + 3] = 1.0;
            }
        MDA_PTR out = 0;
        EXPECT_EQ(gcr_NurbSurf(GCR_NO_CHECKS, 0, p, q, 0, nu, nv, net, Block(uk), Block(vk),
                               nullptr, nullptr, model_, &out),
                  0);
        return out;
    }
    // Two columns of a degree-1 patch in u meeting at the middle column: the steps before and
    // after it in x are a and b, the second turned up by z.
    MDA_PTR Hinge(double a, double b, double z) {
        std::vector<double> xyz;
        for (int j = 0; j < 2; ++j)
            xyz.insert(xyz.end(), {0, double(j), 0, a, double(j), 0, a + b, double(j), z});
        return Nurb(1, 1, 3, 2, xyz, {0, 0, 1, 2, 2}, {0, 0, 1, 1});
    }
    template <class T>
    MDA_PTR Analytic(MDA_TF tf) {
        return Entity<T>(tf, [](T* s) {
            s->axis_vec[2] = 1.0, s->ref_vec[0] = 1.0;
        });
    }
    std::pair<int, int> Continuity(int options, MDA_PTR s, KXX_CODE expected = 0) {
        int cu = -9, cv = -9;
        EXPECT_EQ(gdx_GetSurfContinuity(options, s, kTolSurfaceContinuity, &cu, &cv), expected);
        return {cu, cv};
    }
};

TEST_F(SurfaceContinuityTest, AnswersByKindAndByMeasure) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const MDA_PTR line = Line(a, b), corner = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0});
    const MDA_PTR ext = Entity<gdx_ext_surf>(GDX_EXT_SURF_TF, [&](gdx_ext_surf* s) {
        s->gen_curve = corner, s->extrude_vec[2] = 1.0;
    });
    const MDA_PTR ruled = Entity<gdx_ruled_surf>(GDX_RULED_SURF_TF, [&](gdx_ruled_surf* s) {
        s->first_curve = line, s->second_curve = corner;
    });
    std::vector<double> bicubic;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) bicubic.insert(bicubic.end(), {double(i), double(j), i * j * 0.1});
    const std::vector<double> k4 = {0, 0, 0, 0, 1, 1, 1, 1};
    const struct {
        MDA_PTR surf;
        int options, cu, cv;
    } cases[] = {
        {Analytic<gdx_plane>(GDX_PLANE_TF), 0, 1, 1},
        {Analytic<gdx_cylinder>(GDX_CYLINDER_TF), 0, 2, 1},
        {Analytic<gdx_cone>(GDX_CONE_TF), 0, 2, 1},
        {Analytic<gdx_sphere>(GDX_SPHERE_TF), 0, 2, 2},
        {Analytic<gdx_torus>(GDX_TORUS_TF), 0, 2, 2},
        {ext, 0, 0, 1},  // the polyline's corner
        {ruled, 0, 0, 1},
        {Nurb(3, 3, 4, 4, bicubic, k4, k4), 0, 3, 3},
        {Hinge(1.0, 1.0, 1.0), 0, 0, 1},        // a fold
        {Hinge(1.0, 2.0, 0.0), 0, 0, 1},        // same direction, other speed
        {Hinge(1.0, 2.0, 0.0), GDX_CONT_GEOMETRIC, 1, 1},
        {Hinge(1.0, 1.0, 0.0), 0, 1, 1},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto got = Continuity(cases[k].options, cases[k].surf);
        EXPECT_EQ(got.first, cases[k].cu) << "case " << k;
        EXPECT_EQ(got.second, cases[k].cv) << "case " << k;
    }
    // A double inner knot of a degree-1 direction lets the patches part.
    std::vector<double> torn;
    for (int j = 0; j < 2; ++j)
        torn.insert(torn.end(), {0, double(j), 0, 1, double(j), 0, 1, double(j), 1, 2, double(j), 1});
    EXPECT_EQ(Continuity(0, Nurb(1, 1, 4, 2, torn, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1})).first, -1);
    Continuity(0, line, GDX_INVALIDENTITYTYPE);
    Continuity(0, 0, GDX_INVALIDENTITYTYPE);
}

// The measure of one kind does not read a surface of another kind as its own.
TEST_F(SurfaceContinuityTest, KindRoutinesRefuseOtherKinds) {
    const MDA_PTR plane = Analytic<gdx_plane>(GDX_PLANE_TF);
    const MDA_PTR patch = Nurb(1, 1, 2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 1, 1},
                               {0, 0, 1, 1});
    using Measure = KXX_CODE (*)(int, MDA_PTR, const double*, int*, int*);
    const Measure measures[] = {gdx_GetNurbSurfContinuity, gdx_GetParmSplSurfContinuity,
                                gdx__GetRuledSurfContinuity, gdx_GetExtSurfContinuity,
                                gdx_GetRevSurfContinuity};
    for (std::size_t k = 0; k < std::size(measures); ++k) {
        int cu = -9, cv = -9;
        EXPECT_EQ(measures[k](0, k == 0 ? plane : patch, kTolSurfaceContinuity, &cu, &cv), GDX_INVALIDENTITYTYPE)
            << "measure " << k;
        EXPECT_EQ(cu, -9);
        EXPECT_EQ(cv, -9);
    }
}

TEST_F(SurfaceContinuityTest, ASeamWithAKinkLowersTheClosedDirection) {
    // One quadratic span in u out and back along a line: closed in u without inner knots, its
    // tangent turned round where it closes.
    std::vector<double> loop;
    for (int j = 0; j < 2; ++j) loop.insert(loop.end(), {0, 0, double(j), 1, 1, double(j), 0, 0, double(j)});
    const MDA_PTR s = Nurb(2, 1, 3, 2, loop, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1});
    EXPECT_EQ(Read<gdx_nurb_surf>(s).u_closed, 1);
    EXPECT_EQ(Continuity(GDX_CONT_GEOMETRIC, s), std::make_pair(0, 1));
}

TEST_F(SurfaceContinuityTest, CurvaturesFromDerivatives) {
    std::vector<double> d(3 * kGdxSurfDerivRow * kGdxSurfDerivRow, 0.0);
    const auto set = [&](int i, int j, double x, double y, double z) {
        double* e = gdx_SurfDeriv(d.data(), i, j);
        e[0] = x, e[1] = y, e[2] = z;
    };
    // The saddle z = u v at the origin: K = -1, H = 0, principal curvatures -1 and 1.
    set(1, 0, 1, 0, 0), set(0, 1, 0, 1, 0), set(1, 1, 0, 0, 1);
    double out[5];
    const double dir[2] = {1.0, 1.0};
    ASSERT_EQ(gdx_GetSurfCurvature(GDX_CURVATURE_DIRECTION, dir, d.data(), out), 0);
    EXPECT_DOUBLE_EQ(out[0], -1.0);  // along the diagonal: -2M / 2
    EXPECT_DOUBLE_EQ(out[1], -1.0);
    EXPECT_EQ(out[2], 0.0);
    EXPECT_DOUBLE_EQ(out[3], -1.0);
    EXPECT_DOUBLE_EQ(out[4], 1.0);
    // A sphere of radius 2 seen at its pole: both curvatures -1/2 with the outward normal.
    std::fill(d.begin(), d.end(), 0.0);
    set(1, 0, 2, 0, 0), set(0, 1, 0, 2, 0), set(2, 0, 0, 0, -2), set(0, 2, 0, 0, -2);
    ASSERT_EQ(gdx_GetSurfCurvature(0, nullptr, d.data(), out), 0);
    EXPECT_DOUBLE_EQ(out[1], 0.25);
    EXPECT_DOUBLE_EQ(out[2], -0.5);
    EXPECT_DOUBLE_EQ(out[3], -0.5);
    EXPECT_DOUBLE_EQ(out[4], -0.5);
    // Parallel first derivatives: nothing defined.
    set(0, 1, 4, 0, 0);
    ASSERT_EQ(gdx_GetSurfCurvature(0, nullptr, d.data(), out), 0);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(out[k], kGdxUndefinedCurvature) << k;
}

TEST_F(SurfaceContinuityTest, EdgeCurvePointFromItsModelOrParameterCurves) {
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0};
    const MDA_PTR model_curve = Line(a, b);
    const MDA_PTR plane = Entity<gdx_plane>(GDX_PLANE_TF, [](gdx_plane* s) {
        s->axis_vec[2] = 1.0, s->ref_vec[0] = 1.0, s->u_parm = 10, s->v_parm = 10;
    });
    const MDA_PTR lifted = Entity<gdx_plane>(GDX_PLANE_TF, [](gdx_plane* s) {
        s->center[2] = 2.0, s->axis_vec[2] = 1.0, s->ref_vec[0] = 1.0, s->u_parm = 10,
        s->v_parm = 10;
    });
    const double p0[3] = {0, 1, 0}, p1[3] = {2, 1, 0};
    const MDA_PTR parm = Line(p0, p1);
    const auto edge = [&](MDA_PTR curve, std::vector<gdx_edge_curve_face> faces, int pref) {
        MDA_PTR out = 0;
        EXPECT_EQ(gcr_EdgeCurve(GCR_NO_CHECKS, 0, curve, static_cast<int>(faces.size()),
                                Block(faces), pref, model_, &out),
                  0);
        return out;
    };
    const MDA_PTR by_model = edge(model_curve, {{plane, 0}}, 1);
    const MDA_PTR by_parms = edge(model_curve, {{plane, parm}, {lifted, parm}, {lifted, 0}}, 0);
    const MDA_PTR only_model = edge(model_curve, {{plane, 0}}, 0);
    const struct {
        MDA_PTR ec;
        int options;
        double t, x, y, z;
    } cases[] = {
        {by_model, 0, 0.25, 1, 0, 0},
        {by_model, GDX_EVAL_NORMALISED, 0.25, 1, 0, 0},
        {by_model, GDX_EVAL_NORMALISED | GDX_EC_REVERSED, 0.25, 3, 0, 0},
        {by_model, GDX_EC_REVERSED, 0.25, 3, 0, 0},
        {by_parms, GDX_EVAL_NORMALISED, 0.5, 1, 1, 1},  // mean of z = 0 and z = 2
        {by_parms, GDX_EVAL_NORMALISED | GDX_EC_REVERSED, 0.5, 1, 1, 1},
        // A parameter curve already runs along its use: the reversal does not mirror it.
        {by_parms, GDX_EVAL_NORMALISED | GDX_EC_REVERSED, 0.25, 0.5, 1, 1},
        {only_model, GDX_EVAL_NORMALISED, 0.75, 3, 0, 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        double p[3] = {9, 9, 9};
        ASSERT_EQ(gdx_EvalEdgeCurvePnt(c.options, c.ec, c.t, p), 0) << "case " << k;
        EXPECT_NEAR(p[0], c.x, 1e-14) << "case " << k;
        EXPECT_NEAR(p[1], c.y, 1e-14) << "case " << k;
        EXPECT_NEAR(p[2], c.z, 1e-14) << "case " << k;
    }
    double p[3];
    EXPECT_EQ(gdx_EvalEdgeCurvePnt(0, edge(0, {{plane, 0}}, 0), 0.5, p), GDX_EC_MISSING_PARM);
    EXPECT_NE(gdx_EvalEdgeCurvePnt(0, 0, 0.5, p), 0);
}

}  // namespace
