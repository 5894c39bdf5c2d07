// Surface normals: analytic kinds against closed forms, NURBS normals against the derivatives,
// poles, folds along knots and parallel tangents, and the normal grid against the point routine.
#include <cmath>

#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
class SurfaceNormals : public SurfaceFixture {
  protected:
    std::array<double, 3> Normal(MDA_PTR s, double u, double v, int options = 0) {
        std::array<double, 3> n{};
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, s, &e), 0);
        EXPECT_EQ(gdx__EvalSurfaceNormal(options, e, u, v, n.data()), 0) << u << ", " << v;
        mda_UnlockEntity(0, s);
        return n;
    }
    // unit(S_u x S_v) from the evaluator.
    std::array<double, 3> CrossNormal(MDA_PTR s, double u, double v) {
        const SurfDerivs d = Eval(s, u, v, 1);
        std::array<double, 3> n{};
        mth_CrossVector(At(d, 1, 0), At(d, 0, 1), n.data());
        mth_UnitizeVector(3, n.data(), n.data());
        return n;
    }
    // S(u, v) = (u + v, (u - v)^2, 0), biquadratic over [0, 1]^2: the tangents are parallel
    // along u = v.
    MDA_PTR ParallelTangents() {
        std::vector<double> net;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                net.insert(net.end(), {0.5 * i + 0.5 * j,
                                       (i == 2) - 2.0 * (0.5 * i) * (0.5 * j) + (j == 2), 0.0, 1});
        return NurbSurf(2, 2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 3, 3, net, false);
    }
    // Degree 1 in u with a knot of multiplicity 1 at 0.5: two flat strips meeting along u = 0.5,
    // folded by `lift` (0: one plane, evenly parametrised).
    MDA_PTR Folded(double lift, char type = 0) {
        std::vector<double> net;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) net.insert(net.end(), {double(i), double(j), i == 2 ? lift : 0.0, 1});
        const MDA_PTR s = NurbSurf(1, 1, {0, 0, 0.5, 1, 1}, {0, 0, 1, 1}, 3, 2, net, false);
        LockedSurf(s).surf()->type = type;
        return s;
    }
    // A cone-shaped patch: quadratic in u, linear in v, the row v = 0 collapsed onto the apex.
    MDA_PTR Apex() {
        const std::vector<double> net = {0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1,
                                         1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1};
        return NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2, net, false);
    }
    struct NurbsNormal {
        std::array<double, 3> point{}, normal{};
        std::array<double, 9> extra{};
        int status = 0;
    };
    NurbsNormal NurbsAt(MDA_PTR s, double u, double v) {
        NurbsNormal r;
        LockedSurf lock(s);
        EXPECT_EQ(gdx_EvalNurbSurfNormal(0, lock.surf(), u, v, r.point.data(), r.normal.data(),
                                         r.extra.data(), &r.status),
                  0);
        return r;
    }
    static void ExpectVec(const double* got, std::array<double, 3> want, double tol) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "component " << k;
    }
};

TEST_F(SurfaceNormals, AnalyticKindsFollowTheirClosedForms) {
    const double a = 0.4, t = std::tan(a), ca = std::cos(a);
    const MDA_PTR cyl = Cylinder(2, 5), cone = Cone(1, a, -1), sph = Sphere(3), tor = Torus(5, 1),
                  pln = Plane(4, 4);
    {
        // The plane's axis, whatever it holds, comes back made unit.
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, pln, &e), 0);
        static_cast<gdx_plane*>(e)->axis_vec[2] = 3.0;
        mda_UnlockEntity(0, pln);
    }
    const struct {
        MDA_PTR s;
        double u, v;
        std::array<double, 3> n;
    } cases[] = {
        {pln, 0.3, 7.0, {0, 0, 1}},
        {cyl, 0.0, 1.0, {1, 0, 0}},
        {cyl, 2.0, 3.0, {std::cos(2.0), std::sin(2.0), 0}},
        {cone, 1.0, 1.0, {ca * std::cos(1.0), ca * std::sin(1.0), -ca * t}},
        // Beyond the apex (1 + v tan a < 0) the side faces the other way.
        {cone, 1.0, -4.0, {-ca * std::cos(1.0), -ca * std::sin(1.0), ca * t}},
        {sph, 0.7, 0.3, {std::cos(0.3) * std::cos(0.7), std::cos(0.3) * std::sin(0.7), std::sin(0.3)}},
        {sph, 1.0, M_PI / 2, {0, 0, 1}},
        {tor, 0.5, 1.2,
         {std::cos(0.5) * std::cos(1.2), -std::cos(0.5) * std::sin(1.2), std::sin(0.5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u << " v " << c.v);
        ExpectVec(Normal(c.s, c.u, c.v).data(), c.n, 1e-15);
    }
    // Normalised parameters: the torus takes both as fractions of a turn.
    ExpectVec(Normal(tor, 0.5 / (2 * M_PI), 1.2 / (2 * M_PI), GDX_EVAL_NORMALISED).data(),
              {std::cos(0.5) * std::cos(1.2), -std::cos(0.5) * std::sin(1.2), std::sin(0.5)},
              1e-15);
}

TEST_F(SurfaceNormals, NurbsNormalsAgreeWithTheirDerivatives) {
    for (const bool rational : {false, true}) {
        const MDA_PTR s = Wavy(rational);
        for (const auto& [u, v] : {std::pair{0.1, 1.3}, {0.4, 2.5}, {0.77, 2.9}, {0.0, 1.0}}) {
            SCOPED_TRACE(testing::Message() << u << ", " << v << " rational " << rational);
            const auto want = CrossNormal(s, u, v);
            ExpectVec(Normal(s, u, v).data(), want, 1e-14);
            const NurbsNormal got = NurbsAt(s, u, v);
            EXPECT_EQ(got.status, 1);
            ExpectVec(got.normal.data(), want, 1e-13);
            double p[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, s, u, v, p), 0);
            ExpectVec(got.point.data(), {p[0], p[1], p[2]}, 1e-14);
        }
    }
}

TEST_F(SurfaceNormals, PoleEdgeTakesTheLimitOfTheNormal) {
    const MDA_PTR s = Apex();
    for (const double u : {0.0, 0.3, 0.8, 1.0}) {
        SCOPED_TRACE(u);
        // Next to the apex the ordinary normal holds; at it the two routines give its limit.
        const auto near = CrossNormal(s, u, 1e-9);
        ExpectVec(Normal(s, u, 0.0).data(), near, 1e-6);
        const NurbsNormal got = NurbsAt(s, u, 0.0);
        EXPECT_EQ(got.status, 5);
        ExpectVec(got.normal.data(), near, 1e-8);
    }
}

TEST_F(SurfaceNormals, ParallelTangentsTakeTheSecondDerivativeNormalSignedByTheFirstKnot) {
    const MDA_PTR s = ParallelTangents();
    const struct {
        double t;
        std::array<double, 3> n;
    } cases[] = {{0.0, {0, 0, -1}}, {0.5, {0, 0, 1}}, {1.0, {0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const NurbsNormal got = NurbsAt(s, c.t, c.t);
        EXPECT_EQ(got.status, 5);
        ExpectVec(got.normal.data(), c.n, 1e-15);
    }
    LockedSurf lock(s);
    const double u[] = {0.0, 0.5}, v[] = {0.0, 0.5};
    double pts[12], nrm[12];
    ASSERT_EQ(gdx__GetNurbSurfGridNormals(0, lock.surf(), u, 2, v, 2, pts, nrm), 0);
    ExpectVec(nrm, {0, 0, -1}, 1e-15);      // (0, 0)
    ExpectVec(nrm + 9, {0, 0, 1}, 1e-15);   // (0.5, 0.5)
}

TEST_F(SurfaceNormals, FoldAlongAKnotGivesTheOtherSidesNormal) {
    // Folded by 1 along u = 0.5: the right strip rises at 45 degrees.
    const NurbsNormal fold = NurbsAt(Folded(1.0), 0.5, 0.5);
    EXPECT_EQ(fold.status, 2);
    ExpectVec(fold.normal.data(), {0, 0, 1}, 1e-15);
    ExpectVec(fold.extra.data(), {-M_SQRT1_2, 0, M_SQRT1_2}, 1e-15);
    // Flat across the knot, and a fold on a surface of cylinder form, are no creases.
    EXPECT_EQ(NurbsAt(Folded(0.0), 0.5, 0.5).status, 1);
    EXPECT_EQ(NurbsAt(Folded(1.0, 2), 0.5, 0.5).status, 1);
    // Away from the knot nothing is tested.
    EXPECT_EQ(NurbsAt(Folded(1.0), 0.25, 0.5).status, 1);
}

TEST_F(SurfaceNormals, GridMatchesThePointRoutineAndZeroesWhereNoNormalExists) {
    for (const bool rational : {false, true}) {
        const MDA_PTR s = Wavy(rational);
        LockedSurf lock(s);
        const std::vector<double> u = {0.0, 0.1, 0.4, 0.4, 0.55, 0.9, 1.0};
        const std::vector<double> v = {1.0, 1.7, 2.5, 2.6, 3.0};
        const int nu = int(u.size()), nv = int(v.size());
        std::vector<double> pts(3 * nu * nv), nrm(3 * nu * nv);
        ASSERT_EQ(gdx__GetNurbSurfGridNormals(0, lock.surf(), u.data(), nu, v.data(), nv,
                                              pts.data(), nrm.data()),
                  0);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                SCOPED_TRACE(testing::Message() << i << ", " << j << " rational " << rational);
                std::array<double, 3> p{}, n{}, extra[3];
                int st = 0;
                gdx_EvalNurbSurfNormal(0, lock.surf(), u[i], v[j], p.data(), n.data(),
                                       extra[0].data(), &st);
                ExpectVec(&pts[3 * (j * nu + i)], p, 1e-14);
                ExpectVec(&nrm[3 * (j * nu + i)], n, 1e-13);
            }
    }
    // Every control point the same: neither tangent exists anywhere.
    std::vector<double> net;
    for (int k = 0; k < 4; ++k) net.insert(net.end(), {1, 2, 3, 1});
    const MDA_PTR dot = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, net, false);
    LockedSurf lock(dot);
    const double t[] = {0.0, 0.5};
    double pts[12], nrm[12];
    ASSERT_EQ(gdx__GetNurbSurfGridNormals(0, lock.surf(), t, 2, t, 2, pts, nrm), 0);
    for (const double x : nrm) EXPECT_EQ(x, 0.0);
}

TEST_F(SurfaceNormals, NoNormalAnywhereIsRefused) {
    std::vector<double> net;
    for (int k = 0; k < 4; ++k) net.insert(net.end(), {1, 2, 3, 1});
    const MDA_PTR dot = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, net, false);
    LockedSurf lock(dot);
    double n[3];
    EXPECT_EQ(gdx__EvalSurfaceNormal(0, lock.surf(), 0.5, 0.5, n), GDX_DEGEN_PARM);
}
}  // namespace
