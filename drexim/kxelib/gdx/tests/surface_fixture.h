/*
 * Builds surface records for the tests and checks their derivatives numerically. Each builder
 * allocates a record with Alloc, fills it, and returns the pointer that Enter gives, so a record
 * must be complete before Enter is called. Trimmed, offset, extruded, ruled and revolved surfaces
 * refer to their base surface or curves by such pointers, which therefore have to be built first.
 * Tests pass the pointers to Eval or ExpectConsistent, or wrap a NURBS one in LockedSurf to reach
 * the record itself.
 */
#pragma once
// Surfaces of every kind built in a test model, and their derivative arrays.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/tests/curve_fixture.h"

using SurfDerivs = std::vector<double>;
// Filled with 7.0 rather than 0, so an entry that the evaluator leaves unwritten cannot pass for a
// derivative that is zero.
inline SurfDerivs NewSurfDerivs() { return SurfDerivs(3 * kGdxSurfDerivRow * kGdxSurfDerivRow, 7.0); }
// i counts the derivatives in u and j those in v, and the result points at three components inside
// d, so d must outlive it.
inline const double* At(const SurfDerivs& d, int i, int j) { return gdx_SurfDeriv(d.data(), i, j); }

// A NURBS surface record under a lock for the life of the object.
class LockedSurf {
  public:
    // A failed lock is reported with EXPECT because the ASSERT macros return from the enclosing
    // function and cannot be used in a constructor.
    explicit LockedSurf(MDA_PTR p) : p_(p) { EXPECT_EQ(mda_LockEntity(0, p, &e_), 0); }
    ~LockedSurf() { mda_UnlockEntity(0, p_); }
    // A copy would unlock the same entity a second time when it is destroyed.
    LockedSurf(const LockedSurf&) = delete;
    LockedSurf& operator=(const LockedSurf&) = delete;
    // The cast is unchecked, so p must name a NURBS surface. The pointer is meant for use only
    // while this object lives.
    gdx_nurb_surf* surf() const { return static_cast<gdx_nurb_surf*>(e_); }

  private:
    MDA_PTR p_;
    void* e_ = nullptr;
};

class SurfaceFixture : public CurveTest {
  protected:
    // Fills the frame that the analytic kinds share and returns the record before it is entered,
    // so that the caller can still set radii and parameter limits. The lists are copied at
    // whatever length they have, so each must hold exactly the three components.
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
    // The centre lies off the origin, so a result that loses the translation differs from the
    // right one.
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
        // The knot lists must hold nu + p + 1 and nv + q + 1 values, since nothing here checks
        // them against the net. Wavy passes 7 = 4 + 2 + 1 and 9 = 5 + 3 + 1.
        auto* s = Alloc<gdx_nurb_surf>(GDX_NURB_SURF_TF);
        s->u_degree = p, s->v_degree = q, s->u_order = p + 1, s->v_order = q + 1;
        s->num_of_u_knots = static_cast<int>(uk.size());
        s->num_of_v_knots = static_cast<int>(vk.size());
        s->num_of_u_ctrl_pts = nu, s->num_of_v_ctrl_pts = nv, s->u_coords = 4 * nu;
        s->rational = rational;
        Array(s, s->u_knots, uk);
        Array(s, s->v_knots, vk);
        // One row per v index, each with u_coords doubles, so a control point is reached as
        // ctrl_pts[j] + 4 * i.
        EXPECT_EQ(mda_MallocArray(0, s, sizeof(double), &s->ctrl_pts, 2, nv, 4 * nu), 0);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const double* c = &net[4 * (j * nu + i)];
                // The record stores homogeneous coordinates: x, y and z are multiplied by the
                // weight, and the weight follows as it is. In the rational Wavy, point i = 1, j =
                // 0 has x = 1 and weight 1.9, so its stored x is 1.9.
                for (int k = 0; k < 3; ++k) s->ctrl_pts[j][4 * i + k] = c[k] * c[3];
                s->ctrl_pts[j][4 * i + 3] = c[3];
            }
        // The valid range runs from knot p to the knot p places before the last. For Wavy, degree
        // 2 with 7 knots takes knots 2 and 4, giving [0, 1], and degree 3 with 9 knots takes knots
        // 3 and 5, giving [1, 3].
        s->u_bounds[0] = uk[p], s->u_bounds[1] = uk[uk.size() - p - 1];
        s->v_bounds[0] = vk[q], s->v_bounds[1] = vk[vk.size() - q - 1];
        return Enter(s);
    }
    // Biquadratic in u over [0, 1], cubic in v over [1, 3], an interior knot each way, 4 x 5
    // points; with rational, weights from 1 to 1.9.
    MDA_PTR Wavy(bool rational) {
        std::vector<double> net;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 4; ++i) {
                // The remainder picks one of 1, 1.3, 1.6 and 1.9 unevenly over the net: i = 2, j =
                // 1 gives 17 % 4 = 1 and so 1.3.
                const double w = rational ? 1.0 + 0.3 * ((i * 7 + j * 3) % 4) : 1.0;
                net.insert(net.end(), {double(i), double(j) + 0.2 * i, std::sin(i + 2.0 * j), w});
            }
        return NurbSurf(2, 3, {0, 0, 0, 0.4, 1, 1, 1}, {1, 1, 1, 1, 2.5, 3, 3, 3, 3}, 4, 5, net,
                        rational);
    }
    // The fourth corner is (1, 1, 1), so the surface is (u, v, u * v) and not a flat square. Its
    // mixed derivative is (0, 0, 1) throughout.
    MDA_PTR Bilinear() {
        return NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                        {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1}, false);
    }
    // The limits and sense flags are stored just as given, without being ordered or checked.
    MDA_PTR RectTrim(MDA_PTR base, double u0, double u1, char us, double v0, double v1, char vs) {
        auto* s = Alloc<gdx_rect_trim_surf>(GDX_RECT_TRIM_SURF_TF);
        s->surface = base, s->u0 = u0, s->u1 = u1, s->u_sense = us;
        s->v0 = v0, s->v1 = v1, s->v_sense = vs;
        return Enter(s);
    }

    MDA_PTR OffsetSurf(MDA_PTR base, double distance) {
        auto* s = Alloc<gdx_offset_surf>(GDX_OFFSET_SURF_TF);
        s->surface = base, s->off_distance = distance;
        return Enter(s);
    }
    MDA_PTR Line(std::initializer_list<double> a, std::initializer_list<double> b, double t0 = 0,
                 double t1 = 1) {
        // Each end gets weight 1, and the double knots make the line pass through a at t0 and b at
        // t1, at constant speed between them.
        std::vector<double> net(a);
        net.push_back(1);
        net.insert(net.end(), b);
        net.push_back(1);
        return Nurbs(1, {t0, t0, t1, t1}, net);
    }
    // A rational cubic in space, for the difference checks.
    MDA_PTR Bent() {
        // Five points with weights 1, 2, 0.7, 1 and 1 need 5 + 3 + 1 = 9 knots. The third
        // derivative may jump at the inner knot 0.4, so difference checks of that order should
        // keep away from it.
        return Nurbs(3, {0, 0, 0, 0, 0.4, 2, 2, 2, 2},
                     {0, 0, 0, 1, 1, 2, 0.5, 2, 2, 1, 1, 0.7, 3, 3, 0, 1, 4, 2, 2, 1});
    }
    MDA_PTR Ext(MDA_PTR curve, std::initializer_list<double> vec, double vparm) {
        auto* s = Alloc<gdx_ext_surf>(GDX_EXT_SURF_TF);
        std::copy(vec.begin(), vec.end(), s->extrude_vec);
        s->gen_curve = curve, s->v_parm = vparm;
        return Enter(s);
    }
    MDA_PTR Ruled(MDA_PTR a, MDA_PTR b, char end_flag) {
        auto* s = Alloc<gdx_ruled_surf>(GDX_RULED_SURF_TF);
        s->first_curve = a, s->second_curve = b, s->end_flag = end_flag;
        return Enter(s);
    }
    MDA_PTR Rev(MDA_PTR curve, std::initializer_list<double> pnt, std::initializer_list<double> vec,
                double a0, double a1) {
        auto* s = Alloc<gdx_rev_surf>(GDX_REV_SURF_TF);
        std::copy(pnt.begin(), pnt.end(), s->revolve_pnt);
        std::copy(vec.begin(), vec.end(), s->revolve_vec);
        s->start_angle = a0, s->end_angle = a1, s->gen_curve = curve;
        return Enter(s);
    }
    // Patches given per u interval, then v interval, each as a[j][i] (j the t power) row by row.
    MDA_PTR Spline(int p, int q, const std::vector<double>& ub, const std::vector<double>& vb,
                   const std::vector<std::vector<double>>& patches) {
        auto* s = Alloc<gdx_spline_surf>(GDX_SPLINE_SURF_TF);
        s->u_degree = p, s->v_degree = q, s->u_order = p + 1, s->v_order = q + 1;
        // A list of n breakpoints bounds n - 1 segments, and patches must hold nusegs * nvsegs
        // entries.
        s->nusegs = static_cast<int>(ub.size()) - 1, s->nvsegs = static_cast<int>(vb.size()) - 1;
        Array(s, s->ubrkpt, ub);
        Array(s, s->vbrkpt, vb);
        EXPECT_EQ(mda_MallocArray(0, s, sizeof(gdx_poly_surf_patch), &s->poly_surf, 2, s->nusegs,
                                  s->nvsegs),
                  0);
        for (int iu = 0; iu < s->nusegs; ++iu)
            for (int iv = 0; iv < s->nvsegs; ++iv) {
                // A reference to the pointer inside the record, so that the allocation below is
                // stored there and not in a local copy.
                double***& a = s->poly_surf[iu][iv].patches;
                EXPECT_EQ(mda_MallocArray(0, s, sizeof(double), &a, 3, q + 1, p + 1, 3), 0);
                // The v segment varies fastest: with two segments each way, patches[2] belongs to
                // u segment 1 and v segment 0. Within a patch of degree p = 3, coefficient j = 1,
                // i = 2 starts at 3 * (1 * 4 + 2) = 18.
                const auto& c = patches[iu * s->nvsegs + iv];
                for (int j = 0; j <= q; ++j)
                    for (int i = 0; i <= p; ++i)
                        for (int k = 0; k < 3; ++k) a[j][i][k] = c[3 * (j * (p + 1) + i) + k];
            }
        return Enter(s);
    }

    // nd is the highest order asked for. A failed evaluation is reported but the array is still
    // returned, possibly with its 7.0 fill.
    SurfDerivs Eval(MDA_PTR s, double u, double v, int nd, int options = 0) {
        SurfDerivs d = NewSurfDerivs();
        EXPECT_EQ(gdx_EvalSurfaceDerivs(options, s, u, v, nd, d.data()), 0) << u << ", " << v;
        return d;
    }
    // Every entry up to order top against central differences of the order below; with
    // zero_next the entries of order top + 1 are zero vectors; the point dispatcher gives the
    // same point within point_tol (relative).
    void ExpectConsistent(MDA_PTR s, double u, double v, int top, bool zero_next,
                          double point_tol = 1e-14) {
        const int options = 0;
        const SurfDerivs d = Eval(s, u, v, top + 1, options);
        // The step balances two errors: truncation grows with h squared, about 1e-10, and rounding
        // with 1 / h, about 1e-11. Both stay well below the 1e-6 allowed for values of moderate
        // size.
        const double h = 1e-5;
        for (int o = 1; o <= top; ++o)
            for (int j = 0; j <= o; ++j) {
                const int i = o - j;
                // An entry with any u derivative is checked by a step in u, and only the pure v
                // entries by a step in v. So (1, 1) is compared with differences of (0, 1), and
                // (0, 2) also with differences of (0, 1), but taken along v.
                const bool inu = i > 0;
                const double du = inu ? h : 0.0, dv = inu ? 0.0 : h;
                // Order top - 1 is enough, as each entry is compared with one order less. The two
                // evaluations lie on either side of (u, v), so a point on a knot would mix two
                // polynomial pieces.
                const SurfDerivs a = Eval(s, u + du, v + dv, top - 1, options);
                const SurfDerivs b = Eval(s, u - du, v - dv, top - 1, options);
                const int pi = inu ? i - 1 : i, pj = inu ? j : j - 1;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(At(d, i, j)[k], (At(a, pi, pj)[k] - At(b, pi, pj)[k]) / (2 * h),
                                1e-6)
                        << "entry (" << i << ", " << j << ") component " << k;
            }
        // Order top + 1 has top + 2 entries, from (top + 1, 0) to (0, top + 1). They must be
        // exactly zero, not merely small.
        for (int j = 0; zero_next && j <= top + 1; ++j)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(At(d, top + 1 - j, j)[k], 0.0);
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(options, s, u, v, p), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], d[k], point_tol * (1 + std::fabs(d[k])));
    }
};
