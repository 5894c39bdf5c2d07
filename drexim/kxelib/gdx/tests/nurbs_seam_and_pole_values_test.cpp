#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;
constexpr double kNaNNurbsSeamAndPoleValues = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfNurbsSeamAndPoleValues = std::numeric_limits<double>::infinity();

class NurbsBoundaryValueTest : public ParmSpaceTest {
  protected:
    // The pole searches stop within MODEL_SPACE_PNT_TOL of parallel; the conversions lower it
    // while they run, and so does a test that measures the value found.
    struct TightTolerance {
        double saved = gdx_Tol(MODEL_SPACE_PNT_TOL);
        TightTolerance() { gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 1e-9; }
        ~TightTolerance() { gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved; }
    };
    // The exact NURBS form of a sphere of radius r about the origin, poles on the z axis.
    MDA_PTR NurbsSphere(double r) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, Sphere(r), model_, 1e-6, 0, 0, 10,
                                               &out),
                  0);
        return out.db_ptr;
    }
    // The unit derivative across pole edge v = v (bit 1 or 4) at u, pointing into the surface.
    std::array<double, 3> Into(MDA_PTR s, double u, double v, bool v_min) {
        const SurfDerivs d = Eval(s, u, v, 1);
        const double* Sv = ::At(d, 0, 1);
        const double m = mth_GetVectorMag(3, Sv) * (v_min ? 1.0 : -1.0);
        return {Sv[0] / m, Sv[1] / m, Sv[2] / m};
    }
};

// A curve leaving a pole of a NURBS sphere along longitude phi, or arriving along it, gets the u
// at which the surface leaves the pole in that direction, as the general utility finds it on
// the same surface; without a tangent the reference decides.
TEST_F(NurbsBoundaryValueTest, OnAPoleEdgeTheTangentSettlesTheFreeParameter) {
    const MDA_PTR sphere = NurbsSphere(3);
    int bits = 0;
    ASSERT_EQ(gdx_GetSurfPoles(0, sphere, &bits), 0);
    ASSERT_EQ(bits, 1 | 4);
    const TightTolerance tight;
    LockedSurf lock(sphere);
    gdx_nurb_surf* s = lock.surf();
    const double* ub = s->u_bounds;
    for (const bool v_min : {true, false}) {
        const double v_edge = v_min ? s->v_bounds[0] : s->v_bounds[1];
        for (const double phi : {0.0, 0.3, 2.0, pi, 4.5, 6.0}) {
            const double out[3] = {std::cos(phi), std::sin(phi), 0.0};
            const double in[3] = {-out[0], -out[1], 0.0};
            struct Case {
                int options;
                const double* dir;
            };
            for (const Case& c : {Case{0, out}, Case{GDX_PARM_ARRIVING, in}}) {
                double u = 0.5 * (ub[0] + ub[1]), v = v_edge;
                ASSERT_EQ(gdx__ModelToParmBndyUtility(c.options, model_, s, &u, &v, c.dir, u, v,
                                                      bits),
                          0);
                EXPECT_EQ(v, v_edge);
                const auto T = Into(sphere, u, v_edge, v_min);
                EXPECT_NEAR(T[0], out[0], 1e-9) << phi << " " << c.options << " " << v_min;
                EXPECT_NEAR(T[1], out[1], 1e-9) << phi << " " << c.options << " " << v_min;
                double ug = 0.5 * (ub[0] + ub[1]), vg = v_edge;
                int flags[4] = {-1, 0, 0, 0};
                ASSERT_EQ(gdx__GenModelToParmBndyUtility(c.options, sphere, &ug, &vg, c.dir, ug,
                                                         vg, flags),
                          0);
                // The general search stops on a step of 100 PARM_SPACE_PNT_TOL; a value on the
                // seam may come out at either bound.
                const double du = std::fabs(ug - u);
                EXPECT_LT(std::min(du, ub[1] - ub[0] - du), 100 * gdx_Tol(PARM_SPACE_PNT_TOL))
                    << phi;
            }
        }
        double u = 0.25, v = v_edge;
        const double none[3] = {0, 0, 0};
        ASSERT_EQ(gdx__ModelToParmBndyUtility(0, model_, s, &u, &v, none, 0.75, v_edge, bits), 0);
        EXPECT_EQ(u, 0.75);
        EXPECT_EQ(v, v_edge);
    }
    // With no pole bits given nothing is a pole: the point stays.
    double u = 0.25, v = s->v_bounds[0];
    const double east[3] = {1, 0, 0};
    ASSERT_EQ(gdx__ModelToParmBndyUtility(0, model_, s, &u, &v, east, u, v, 0), 0);
    EXPECT_EQ(u, 0.25);
}

// A direction out of the tangent plane at a pole of a NURBS sphere still gives the u of its
// azimuth: the surface leaves the pole along the direction's projection on that plane. The rows
// are rational quarter circles, on which tan of half the angle from a quarter's middle runs
// linearly with the parameter. The same sphere with u and v swapped has its poles on the edges
// u = u_min and u = u_max.
TEST_F(NurbsBoundaryValueTest, AtAPoleTheAzimuthOfTheDirectionGivesTheValue) {
    const MDA_PTR sphere = NurbsSphere(3);
    LockedSurf lock(sphere);
    const gdx_nurb_surf* s = lock.surf();
    std::vector<double> net;
    for (int j = 0; j < s->num_of_u_ctrl_pts; ++j)
        for (int i = 0; i < s->num_of_v_ctrl_pts; ++i) {
            const double* Q = s->ctrl_pts[i] + 4 * j;
            net.insert(net.end(), {Q[0] / Q[3], Q[1] / Q[3], Q[2] / Q[3], Q[3]});
        }
    const MDA_PTR swapped =
        NurbSurf(s->v_degree, s->u_degree, {s->v_knots, s->v_knots + s->num_of_v_knots},
                 {s->u_knots, s->u_knots + s->num_of_u_knots}, s->num_of_v_ctrl_pts,
                 s->num_of_u_ctrl_pts, net, true);
    LockedSurf swapped_lock(swapped);
    swapped_lock.surf()->v_closed = 1;

    const auto u_of = [](double phi) {
        const int q = int(phi / (pi / 2));
        const double psi = phi - q * pi / 2 - pi / 4;
        return (q + 0.5 * (std::tan(psi / 2) / std::tan(pi / 8) + 1)) / 4;
    };
    struct Case {
        int edge;   // 0 and 3: the pole against the axis; 2 and 1: the pole along it
        double up;  // angle of the direction above the tangent plane
    };
    const Case cases[] = {{0, 0.0}, {0, 0.4},  {0, -0.9}, {0, 1.3},  {2, 0.0}, {2, -0.4},
                          {2, 0.9}, {2, -1.3}, {3, 0.0},  {3, -0.7}, {1, 0.0}, {1, 0.7}};
    for (const Case& c : cases) {
        gdx_nurb_surf* surf = c.edge == 0 || c.edge == 2 ? lock.surf() : swapped_lock.surf();
        for (const double phi : {0.3, 0.8, 1.6, 2.5, 3.5, 4.8, 6.0}) {
            // Next to the pole along the axis the parameter across the edge increases towards
            // the pole: the derivative points inwards.
            const double along = c.edge == 0 || c.edge == 3 ? std::cos(c.up) : -std::cos(c.up);
            const double dir[3] = {along * std::cos(phi), along * std::sin(phi), std::sin(c.up)};
            double value = -1.0;
            ASSERT_EQ(gdx__ParmValueAtPoleNurbSurf(0, surf, c.edge, dir, &value), 0);
            EXPECT_NEAR(value, u_of(phi), 1e-12)
                << "edge " << c.edge << " up " << c.up << " phi " << phi;
        }
    }
}

// On the seam of the closed direction the tangent picks the bound the curve moves away from,
// or, running along the seam, the reference the nearer bound; a pole on the seam decides first.
TEST_F(NurbsBoundaryValueTest, OnTheSeamTheTangentOrTheReferencePicksTheBound) {
    const MDA_PTR sphere = NurbsSphere(2);
    LockedSurf lock(sphere);
    gdx_nurb_surf* s = lock.surf();
    ASSERT_EQ(s->u_closed, 1);
    const double u0 = s->u_bounds[0], u1 = s->u_bounds[1];
    const double vm = 0.5 * (s->v_bounds[0] + s->v_bounds[1]);
    const SurfDerivs d = Eval(sphere, u0, vm, 1);
    const double* Su = ::At(d, 1, 0);
    const double* Sv = ::At(d, 0, 1);
    const double back[3] = {-Su[0], -Su[1], -Su[2]};
    const double along[3] = {Sv[0], Sv[1], Sv[2]};
    struct Case {
        const char* name;
        double u;
        const double* dir;
        int options;
        double ref_u, expect;
    };
    const double mid = 0.5 * (u0 + u1);
    const Case cases[] = {
        {"leaving backwards from u_min", u0, back, 0, mid, u1},
        {"arriving backwards at u_min", u0, back, GDX_PARM_ARRIVING, mid, u0},
        {"leaving forwards from u_max", u1, Su, 0, mid, u0},
        {"arriving forwards at u_max", u1, Su, GDX_PARM_ARRIVING, mid, u1},
        {"along the seam, reference near u_max", u0, along, 0, u1 - 0.1 * (u1 - u0), u1},
        {"along the seam, reference near u_min", u1, along, 0, u0 + 0.1 * (u1 - u0), u0},
        {"along the seam, reference midway", u0, along, 0, mid, u0},
        {"option 32 has no effect", u0, back, GDX_PARM_OPEN, mid, u1},
    };
    for (const Case& c : cases) {
        double u = c.u, v = vm;
        ASSERT_EQ(gdx__ModelToParmBndyUtility(c.options, model_, s, &u, &v, c.dir, c.ref_u, vm, 5),
                  0)
            << c.name;
        EXPECT_EQ(u, c.expect) << c.name;
        EXPECT_EQ(v, vm) << c.name;
    }
    // At the pole on the seam the pole search answers, not the seam rule.
    double u = u0, v = s->v_bounds[0];
    const double dir[3] = {0, 1, 0};
    const TightTolerance tight;
    ASSERT_EQ(gdx__ModelToParmBndyUtility(0, model_, s, &u, &v, dir, u1, v, 5), 0);
    const auto T = Into(sphere, u, v, true);
    EXPECT_NEAR(T[0], 0.0, 1e-9);
    EXPECT_NEAR(T[1], 1.0, 1e-9);
}

TEST_F(NurbsBoundaryValueTest, AModelVectorComesBackAsItsParameterStep) {
    const MDA_PTR wavy = Wavy(true);
    LockedSurf lock(wavy);
    struct Case {
        double u, v, a, b;
    };
    for (const Case& c : {Case{0.3, 2.2, 0.3, -1.2}, Case{0.0, 1.0, 2.0, 0.5}, Case{1.0, 3.0, -1, 4},
                          Case{0.4, 2.5, 0.0, 1.0}}) {
        const SurfDerivs d = Eval(wavy, c.u, c.v, 1);
        const double* Su = ::At(d, 1, 0);
        const double* Sv = ::At(d, 0, 1);
        double w[3], out[2] = {9, 9};
        for (int k = 0; k < 3; ++k) w[k] = c.a * Su[k] + c.b * Sv[k];
        ASSERT_EQ(gdx__ModVecNurbSurfToParmVec(0, lock.surf(), c.u, c.v, w, out), 0);
        EXPECT_NEAR(out[0], c.a, 1e-12 * (1 + std::fabs(c.a))) << c.u << " " << c.v;
        EXPECT_NEAR(out[1], c.b, 1e-12 * (1 + std::fabs(c.b))) << c.u << " " << c.v;
    }
}

// At a pole S_u vanishes: S_v alone answers. On a surface collapsed to a point nothing does.
TEST_F(NurbsBoundaryValueTest, AVanishingDerivativeLeavesTheOtherToAnswer) {
    const MDA_PTR sphere = NurbsSphere(3);
    LockedSurf lock(sphere);
    const gdx_nurb_surf* s = lock.surf();
    const double u = 0.3 * s->u_bounds[1], v = s->v_bounds[0];
    const SurfDerivs d = Eval(sphere, u, v, 1);
    const double* Sv = ::At(d, 0, 1);
    ASSERT_LE(mth_GetVectorMag(3, ::At(d, 1, 0)), gdx_Tol(MODEL_SPACE_PNT_TOL));
    const double w[3] = {1.0, -2.0, 0.5};
    double out[2] = {9, 9};
    ASSERT_EQ(gdx__ModVecNurbSurfToParmVec(0, s, u, v, w, out), 0);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], mth_DotVector(3, Sv, w) / mth_DotVector(3, Sv, Sv));

    std::vector<double> net;
    for (int k = 0; k < 4; ++k) net.insert(net.end(), {1, 2, 3, 1});
    const MDA_PTR dot = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, net, false);
    LockedSurf dl(dot);
    double kept[2] = {9, 9};
    EXPECT_EQ(gdx__ModVecNurbSurfToParmVec(0, dl.surf(), 0.5, 0.5, w, kept), GDX_SINGULAREQS);
    EXPECT_EQ(kept[0], 9.0);
    EXPECT_EQ(kept[1], 9.0);
}

TEST_F(NurbsBoundaryValueTest, AnEdgeOrNetThatCannotHoldAPoleIsRefused) {
    const MDA_PTR sphere = NurbsSphere(3);
    LockedSurf lock(sphere);
    const double dir[3] = {1, 0, 0};
    for (const int edge : {-1, 4}) {
        double value = 7.0;
        EXPECT_EQ(gdx__ParmValueAtPoleNurbSurf(0, lock.surf(), edge, dir, &value), GDX_BADDATA);
        EXPECT_EQ(value, 7.0);
    }
    // Degree zero across u: no column beside the edge u = u_min.
    const MDA_PTR flat = NurbSurf(0, 1, {0, 1}, {0, 0, 1, 1}, 1, 2, {0, 0, 0, 1, 0, 1, 0, 1}, false);
    LockedSurf fl(flat);
    double value = 7.0;
    EXPECT_EQ(gdx__ParmValueAtPoleNurbSurf(0, fl.surf(), 3, dir, &value), GDX_BADDATA);
    EXPECT_EQ(value, 7.0);
}

// A tangent that is not a number at a pole gives no value: both utilities refuse it and leave
// the point as it was, where the value used to come back as not a number.
TEST_F(NurbsBoundaryValueTest, ATangentThatIsNotANumberAtAPoleIsRefused) {
    const MDA_PTR nurbs = NurbsSphere(3);
    const MDA_PTR sphere = Sphere(3);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, sphere, b), 0);
    LockedSurf lock(nurbs);
    gdx_nurb_surf* s = lock.surf();
    for (const double bad : {kNaNNurbsSeamAndPoleValues, kInfNurbsSeamAndPoleValues, -kInfNurbsSeamAndPoleValues}) {
        const double dir[3] = {0.5, bad, 1.0};
        double u = 0.3, v = s->v_bounds[0];
        EXPECT_EQ(gdx__ModelToParmBndyUtility(0, model_, s, &u, &v, dir, 0.4, v, 1 | 4),
                  GDX_BADDATA)
            << bad;
        EXPECT_EQ(u, 0.3) << bad;
        EXPECT_EQ(v, s->v_bounds[0]) << bad;
        double ug = 0.3, vg = b[3];
        int flags[4] = {-1, 0, 0, 0};
        EXPECT_EQ(gdx__GenModelToParmBndyUtility(GDX_PARM_ARRIVING, sphere, &ug, &vg, dir, 0.4, vg,
                                                 flags),
                  GDX_BADDATA)
            << bad;
        EXPECT_EQ(ug, 0.3) << bad;
        EXPECT_EQ(vg, b[3]) << bad;
    }
}

// On a surface whose knots are not clamped along the pole edge the value is searched on a
// clamped copy: the surface leaves the pole along the given direction there, and the caller's
// surface is not changed.
TEST_F(NurbsBoundaryValueTest, AnUnclampedPoleEdgeIsSearchedOnAClampedCopy) {
    const int n = 6;
    std::vector<double> net;
    for (int i = 0; i < n; ++i) net.insert(net.end(), {0, 0, 0, 1});
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        net.insert(net.end(), {std::cos(a) + 0.1 * i, std::sin(a), 1, 1});
    }
    const std::vector<double> uk = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const MDA_PTR cone = NurbSurf(2, 1, uk, {0, 0, 1, 1}, n, 2, net, false);
    const TightTolerance tight;
    for (const double u_star : {2.0, 2.3, 3.0, 3.7, 4.0}) {
        const SurfDerivs d = Eval(cone, u_star, 0.0, 1);
        const double* Sv = ::At(d, 0, 1);
        LockedSurf lock(cone);
        double value = -1.0;
        ASSERT_EQ(gdx__ParmValueAtPoleNurbSurf(0, lock.surf(), 0, Sv, &value), 0) << u_star;
        EXPECT_NEAR(value, u_star, 1e-9);
        ASSERT_EQ(lock.surf()->num_of_u_knots, 9);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(lock.surf()->u_knots[k], uk[k]);
    }
}
}  // namespace
