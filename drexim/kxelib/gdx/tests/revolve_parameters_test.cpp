// Surfaces of revolution: the axis, sweep and generatrix facts of every surface kind, the
// revolution test of NURBS surfaces against the known axis and sweep, the turning of a
// generatrix about an axis, and surfaces turned in place about an axis.
#include <array>
#include <cmath>
#include <functional>

#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kPiRevolveParameters = M_PI;

struct RevolveAnswer {
    int revolved = -1, gen_kind = -1, planar = -1;
    double angle = 0;
    std::array<double, 3> pnt{}, vec{}, ref{};
};

// p turned by angle about the line through o along the unit axis a (Rodrigues).
std::array<double, 3> Turned(const double* p, const double* o, const double* a, double angle) {
    double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double c = std::cos(angle), s = std::sin(angle);
    const double dot = a[0] * d[0] + a[1] * d[1] + a[2] * d[2];
    const double x[3] = {a[1] * d[2] - a[2] * d[1], a[2] * d[0] - a[0] * d[2],
                         a[0] * d[1] - a[1] * d[0]};
    std::array<double, 3> r{};
    for (int k = 0; k < 3; ++k) r[k] = o[k] + d[k] * c + x[k] * s + a[k] * dot * (1 - c);
    return r;
}

// Distance of p from the line through o along the unit direction a.
double FromLine(const double* p, const double* o, const double* a) {
    double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double t = d[0] * a[0] + d[1] * a[1] + d[2] * a[2];
    for (int k = 0; k < 3; ++k) d[k] -= t * a[k];
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

class Revolve : public SurfaceFixture {
  protected:
    RevolveAnswer Ask(MDA_PTR s, KXX_CODE want = 0) {
        RevolveAnswer a;
        EXPECT_EQ(gdx_SurfaceGetRevolveParms(0, s, &a.revolved, &a.angle, a.pnt.data(),
                                             a.vec.data(), &a.gen_kind, &a.planar, a.ref.data()),
                  want);
        return a;
    }
    MDA_PTR ToNurbs(MDA_PTR s) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, s, model_, 1e-6, 0, 0, 10, &out),
                  0);
        return out.db_ptr;
    }
    // A cone frustum: the segment from (2, 0, 0) to (1, 0, 3) about the z axis.
    MDA_PTR Frustum(double a0, double a1) {
        return Rev(Line({2, 0, 0}, {1, 0, 3}), {0, 0, 0}, {0, 0, 1}, a0, a1);
    }
    // The NURBS form of a revolution of the segment about the line through pnt along vec.
    gdx_nurb_surf* RevNurbs(const double* pnt, const double* vec, double a1, bool along_u) {
        gdx_nurb_curve* gen = NurbsInMemory(1, {0, 0, 1, 1}, {3, 1, 0, 1, 2, 1, 4, 1});
        GDX_OUT out{};
        EXPECT_EQ(gdx__RevSurfToNurbSurf(along_u ? GDX_REV_ALONG_U : 0, model_, pnt, vec, gen, 0.0,
                                         a1, &out),
                  0);
        mda_FreeEntity(0, gen);
        return static_cast<gdx_nurb_surf*>(out.entity);
    }
    MDA_PTR Helix() {
        // Quarter-turn arc of radius 2 about z, rising: it turns by pi/2 about the axis.
        const double w = std::sqrt(0.5);
        return Nurbs(2, {0, 0, 0, 1, 1, 1}, {2, 0, 0, 1, 2, 2, 1, w, 0, 2, 2, 1});
    }
};

TEST_F(Revolve, AnswersForEveryKindAgreeWithTheKnownAxis) {
    const MDA_PTR base_cyl = Cylinder(2, 5);
    struct Case {
        const char* name;
        MDA_PTR surface;
        int revolved, gen_kind, planar;
        double angle;
        std::array<double, 3> pnt, vec, ref;
    };
    const Case cases[] = {
        {"cylinder", Cylinder(2, 5), 1, 0, 1, 2 * kPiRevolveParameters, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"cone", Cone(2, 0.3, 5), 1, 0, 1, 2 * kPiRevolveParameters, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"sphere", Sphere(3), 1, 0, 1, 2 * kPiRevolveParameters, {1, 2, 3}, {0, 0, 1}, {1, 0, 0}},
        {"torus", Torus(5, 1), 1, 1, 1, 2 * kPiRevolveParameters, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"offset of a cylinder", OffsetSurf(base_cyl, 0.5), 1, 0, 1, 2 * kPiRevolveParameters, {0, 0, 0},
         {0, 0, 1}, {1, 0, 0}},
        // The reference direction is the generatrix's half-plane turned by the start angle.
        {"revolved", Frustum(0.5, 2.0), 1, 1, 1, 1.5, {0, 0, 0}, {0, 0, 1},
         {std::cos(0.5), std::sin(0.5), 0}},
        {"plane", Plane(1, 1), 0, -1, -1, 0, {}, {}, {}},
        {"extrusion without end", Ext(Line({1, 0, 0}, {2, 1, 0}), {0, 0, 1}, -1), 0, -1, -1, 0,
         {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RevolveAnswer a = Ask(c.surface);
        ASSERT_EQ(a.revolved, c.revolved);
        if (c.revolved == 0) continue;
        EXPECT_EQ(a.gen_kind, c.gen_kind);
        EXPECT_EQ(a.planar, c.planar);
        EXPECT_NEAR(a.angle, c.angle, 1e-14);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(a.pnt[k], c.pnt[k], 1e-14);
            EXPECT_NEAR(a.vec[k], c.vec[k], 1e-14);
            EXPECT_NEAR(a.ref[k], c.ref[k], 1e-12);
        }
    }
}

TEST_F(Revolve, SweptAndNurbsKindsAnswerThroughTheirNurbsForm) {
    // A ruled surface between two coaxial circles, and the NURBS form of a revolved surface:
    // both turn about the z axis through (0, 0, 0).
    const MDA_PTR ruled = Ruled(Arc(0, 0, 0, 2, 0, 2 * kPiRevolveParameters), Arc(0, 0, 3, 1, 0, 2 * kPiRevolveParameters), 0);
    const MDA_PTR nurbs = ToNurbs(Frustum(0.0, kPiRevolveParameters / 2));
    struct Case {
        const char* name;
        MDA_PTR surface;
        double angle;
    } cases[] = {{"ruled between coaxial circles", ruled, 2 * kPiRevolveParameters},
                 {"NURBS form of a quarter turn", nurbs, kPiRevolveParameters / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RevolveAnswer a = Ask(c.surface);
        ASSERT_EQ(a.revolved, 1);
        EXPECT_NEAR(a.angle, c.angle, 1e-9);
        const double o[3] = {0, 0, 0};
        EXPECT_LT(FromLine(a.pnt.data(), o, std::array<double, 3>{0, 0, 1}.data()), 1e-9);
        EXPECT_NEAR(std::fabs(a.vec[2]), 1.0, 1e-12);
        EXPECT_EQ(a.planar, 1);
    }
    // A NURBS surface of no revolution answers 0.
    EXPECT_EQ(Ask(Wavy(false)).revolved, 0);
}

TEST_F(Revolve, NotASurfaceIsRefused) {
    mpm__LastError = 0;
    Ask(Line({0, 0, 0}, {1, 0, 0}), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(mpm__LastError, GDX_ENTITYNOTSURFACE);
}

TEST_F(Revolve, RevolutionTestFindsAxisAndSweep) {
    const double pnt[3] = {1, -2, 0.5};
    double vec[3] = {1, 2, 2};
    for (double& x : vec) x /= 3.0;
    struct Case {
        const char* name;
        double sweep;
        bool along_u;
    } cases[] = {{"full turn, generatrix in u", 2 * kPiRevolveParameters, false},
                 {"quarter turn, generatrix in u", kPiRevolveParameters / 2, false},
                 {"three quarters, generatrix in v", 1.5 * kPiRevolveParameters, true},
                 {"full turn, generatrix in v", 2 * kPiRevolveParameters, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdx_nurb_surf* s = RevNurbs(pnt, vec, c.sweep, c.along_u);
        int revolved = 0, u_gen = -1;
        gdx_nurb_curve* gen = nullptr;
        double A[3], Z[3], angle = 0;
        ASSERT_EQ(gdx__RevolveParametersFromNurb(0, model_, s, 1e-4, &revolved, &gen, &u_gen, A, Z,
                                                 &angle),
                  0);
        ASSERT_EQ(revolved, 1);
        EXPECT_EQ(u_gen, c.along_u ? 0 : 1);
        EXPECT_LT(FromLine(A, pnt, vec), 1e-9);
        // Oriented so that the sweep turns positively: as the surface was made.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(Z[k], vec[k], 1e-9);
        if (c.sweep == 2 * kPiRevolveParameters)
            EXPECT_EQ(angle, 2 * kPiRevolveParameters);
        else
            EXPECT_NEAR(angle, c.sweep, 1e-12);
        // Revolving the generatrix found gives the surface back: every point lies on the circle
        // of the original through the generatrix point of the same parameter.
        ASSERT_NE(gen, nullptr);
        GDX_OUT out{};
        ASSERT_EQ(gdx__RevSurfToNurbSurf(u_gen ? 0 : GDX_REV_ALONG_U, model_, A, Z, gen, 0, angle,
                                         &out),
                  0);
        auto* back = static_cast<gdx_nurb_surf*>(out.entity);
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const double g = i / 10.0, f = j / 10.0;
                double p[3], q[3];
                gdx_EvalNurbSurfPnt(1, s, c.along_u ? 0.0 : g, c.along_u ? g : 0.0, p);
                gdx_EvalNurbSurfPnt(1, back, c.along_u ? f : g, c.along_u ? g : f, q);
                double dp[3], dq[3];
                mth_SubtractVector(3, p, pnt, dp);
                mth_SubtractVector(3, q, pnt, dq);
                EXPECT_NEAR(mth_DotVector(3, dp, vec), mth_DotVector(3, dq, vec), 1e-12);
                EXPECT_NEAR(FromLine(p, pnt, vec), FromLine(q, pnt, vec), 1e-12);
            }
        mda_FreeEntity(0, back);
        mda_FreeEntity(0, gen);
        mda_FreeEntity(0, s);
    }
}

TEST_F(Revolve, RevolutionTestRefusesOtherShapes) {
    struct Case {
        const char* name;
        MDA_PTR surface;
    } cases[] = {{"bilinear", Bilinear()}, {"wavy", Wavy(false)}, {"rational wavy", Wavy(true)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LockedSurf s(c.surface);
        int revolved = -1, u_gen = -1;
        gdx_nurb_curve* gen = nullptr;
        double A[3], Z[3], angle = 0;
        ASSERT_EQ(gdx__RevolveParametersFromNurb(0, model_, s.surf(), 1e-4, &revolved, &gen,
                                                 &u_gen, A, Z, &angle),
                  0);
        EXPECT_EQ(revolved, 0);
        EXPECT_EQ(gen, nullptr);
    }
}

TEST_F(Revolve, GeneratrixTurningAboutTheAxis) {
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, down[3] = {0, 0, -1};
    double sweep = -1, dir[3] = {7, 7, 7};
    // In one half-plane: no turning, the half-plane's direction turned by the start angle.
    ASSERT_EQ(gdx_RevSurfGeneratrixParms(0, Line({0, 2, 0}, {0, 3, 4}), o, z, kPiRevolveParameters / 2, &sweep, dir),
              0);
    EXPECT_EQ(sweep, 0.0);
    EXPECT_NEAR(dir[0], -1, 1e-15);
    EXPECT_NEAR(dir[1], 0, 1e-15);
    EXPECT_NEAR(dir[2], 0, 1e-15);
    // A quarter-turn arc turns by pi/2, about either sense of the axis; the direction is left
    // alone.
    const MDA_PTR arc = Helix();
    dir[0] = dir[1] = dir[2] = 7;
    ASSERT_EQ(gdx_RevSurfGeneratrixParms(0, arc, o, z, 0, &sweep, dir), 0);
    EXPECT_NEAR(sweep, kPiRevolveParameters / 2, 1e-12);
    EXPECT_EQ(dir[0], 7);
    ASSERT_EQ(gdx_RevSurfGeneratrixParms(0, arc, o, down, 0, &sweep, dir), 0);
    EXPECT_NEAR(std::fabs(sweep), kPiRevolveParameters / 2, 1e-12);
    // Points at 0.5 and 0.7 on the axis.
    mpm__LastError = 0;
    EXPECT_EQ(gdx_RevSurfGeneratrixParms(0, Line({0, 0, 1}, {0, 0, 2}), o, z, 0, &sweep, dir),
              GDX_CURVE_POINT_ON_REV_AXIS);
    EXPECT_EQ(mpm__LastError, GDX_CURVE_POINT_ON_REV_AXIS);
}

TEST_F(Revolve, RevolvedSurfaceWithTurningGeneratrixIsNotPlanar) {
    const RevolveAnswer a = Ask(Rev(Helix(), {0, 0, 0}, {0, 0, 1}, 0, 1));
    EXPECT_EQ(a.revolved, 1);
    EXPECT_EQ(a.planar, 0);
}

TEST_F(Revolve, RotatedSurfacesEvaluateOntoTheRotatedOriginal) {
    const double o[3] = {1, 0, -1};
    double a[3] = {2, -1, 2};
    for (double& x : a) x /= 3.0;
    const double angle = 0.7;
    struct Case {
        const char* name;
        std::function<MDA_PTR()> make;
    };
    const Case cases[] = {
        {"nurbs", [this] { return Wavy(true); }},
        {"torus", [this] { return Torus(5, 1); }},
        {"revolved", [this] { return Frustum(0.2, 1.9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR original = c.make(), turned = c.make();
        ASSERT_EQ(gdx_SurfaceRotate(0, o, a, angle, turned), 0);
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, original, b), 0);
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                const double u = b[0] + i * (b[1] - b[0]) / 6, v = b[2] + j * (b[3] - b[2]) / 6;
                double p[3], q[3];
                ASSERT_EQ(gdx_EvalSurfacePnt(0, original, u, v, p), 0);
                ASSERT_EQ(gdx_EvalSurfacePnt(0, turned, u, v, q), 0);
                const auto want = Turned(p, o, a, angle);
                EXPECT_LT(mth_GetDistance(3, q, want.data()), 1e-13) << i << ", " << j;
            }
    }
}

}  // namespace
