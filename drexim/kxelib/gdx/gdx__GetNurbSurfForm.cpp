#include <cmath>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
constexpr int kGnfRevolvedOnly = 0x400;
constexpr int kGnfSpline = 0x200;

// Whether the iso-curve (GDX_ISO_U_FIXED: at u = t) is an arc: entered in the model, recognised,
// deleted. A curve that cannot be made or recognised counts as none.
bool GnfIsoIsArc(const gdx_nurb_surf* s, int model, int options, double t) {
    GDX_OUT iso{};
    if (gdx_ExtractNurbIsoCurve(options | GDX_CONVERT_ENTER, s, model, t, &iso) != 0) return false;
    GDX_OUT made{};
    bool arc = false;
    if (gdx__NurbCurveToCurve(0, iso.db_ptr, gdx_Tol(MODEL_SPACE_PNT_TOL), model, &made) == 0) {
        arc = gdx__EntityTF(made.entity) == GDX_ARC_TF;
        mda_FreeEntity(0, made.entity);
    }
    gdx_DeleteEntity(0, iso.db_ptr);
    return arc;
}

void GnfPoint(const gdx_nurb_surf* s, double u, double v, double* p) {
    gdx_EvalNurbSurfPnt(0, s, u, v, p);
}

int GnfForm(int options, const gdx_nurb_surf* s, int model) {
    const int p = s->u_degree, q = s->v_degree;
    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    const double ua = s->u_bounds[0], ub = s->u_bounds[1], va = s->v_bounds[0], vb = s->v_bounds[1];
    const double um = 0.5 * (ua + ub), vm = 0.5 * (va + vb);
    if (!s->rational && p == 1 && q == 1 && nu == 2 && nv == 2) {
        // A fourth corner on either side of the plane of the other three within the tolerance.
        const double *P00 = s->ctrl_pts[0], *P01 = s->ctrl_pts[0] + 4, *P10 = s->ctrl_pts[1],
                     *P11 = s->ctrl_pts[1] + 4;
        double a[3], b[3], c[3], n[3];
        mth_MakeVector(3, P00, P01, a);
        mth_MakeVector(3, P00, P10, b);
        mth_MakeVector(3, P00, P11, c);
        mth_CrossVector(a, b, n);
        const bool flat = mth_UnitizeVector(3, n, n) == 0 &&
                          std::fabs(mth_DotVector(3, c, n)) <= gdx_Tol(ANGLE_TOL);
        return flat ? 1 : options != 0 ? 9 : 0;
    }
    if (s->rational && (p == 1 || q == 1) && (s->u_closed != 0) != (s->v_closed != 0) &&
        (nu == 2 || nv == 2)) {
        if (options & kGnfRevolvedOnly) return 6;
        double Pa[3], Pb[3], Pc[3], Pd[3];
        GnfPoint(s, ua, va, Pa);
        if (q == 1) {
            GnfPoint(s, ua, vb, Pb), GnfPoint(s, um, va, Pc), GnfPoint(s, um, vb, Pd);
        } else {
            GnfPoint(s, ub, va, Pb), GnfPoint(s, ua, vm, Pc), GnfPoint(s, ub, vm, Pd);
        }
        double M1[3], M2[3], axis[3], ruling[3];
        for (int k = 0; k < 3; ++k) M1[k] = 0.5 * (Pa[k] + Pc[k]), M2[k] = 0.5 * (Pb[k] + Pd[k]);
        mth_MakeVector(3, M1, M2, axis);
        mth_UnitizeVector(3, axis, axis);
        mth_MakeVector(3, Pa, Pb, ruling);
        mth_UnitizeVector(3, ruling, ruling);
        if (1.0 - mth_DotVector(3, axis, ruling) <= gdx_Tol(ZERO_TOL)) return 2;
        const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
        if (mth_GetDistance(3, M2, Pb) <= tol || mth_GetDistance(3, M1, Pa) <= tol) return 3;
        return 6;
    }
    if (s->rational && p == 2 && q == 2 && (s->u_closed || s->v_closed)) {
        // Across the middle: an edge may be a pole (a sphere's is), where no arc is left.
        const bool u_arc = GnfIsoIsArc(s, model, 0, vm);
        const bool v_arc = GnfIsoIsArc(s, model, GDX_ISO_U_FIXED, um);
        if (u_arc && v_arc) {
            if (options & kGnfRevolvedOnly) return 6;
            return s->u_closed && s->v_closed ? 5 : 4;
        }
        return u_arc || v_arc ? 6 : 0;
    }
    if (s->rational && (p == 2 || q == 2))
        return (p == 2 ? GnfIsoIsArc(s, model, 0, va) : GnfIsoIsArc(s, model, GDX_ISO_U_FIXED, ua))
                   ? 6
                   : 0;
    if ((p == 1 && nu == 2) || (q == 1 && nv == 2)) {
        // The two boundary curves across the straight direction: one vector apart point by point
        // for an extrusion.
        const bool in_u = p == 1 && nu == 2;
        const int n = in_u ? nv : nu;
        const auto at = [&](int line, int i) {
            return in_u ? s->ctrl_pts[i] + 4 * line : s->ctrl_pts[line] + 4 * i;
        };
        double D[4];
        for (int k = 0; k < 4; ++k) D[k] = at(1, 0)[k] - at(0, 0)[k];
        for (int i = 1; i < n; ++i)
            for (int k = 0; k < 4; ++k)
                if (std::fabs(at(1, i)[k] - at(0, i)[k] - D[k]) > gdx_Tol(ZERO_TOL)) return 8;
        return 7;
    }
    return (options & kGnfSpline) && !s->rational ? 9 : 0;
}
}  // namespace

// The simplest kind the surface's data and a few of its iso-curves show.
KXX_CODE gdx__GetNurbSurfForm(int options, MDA_PTR surface, int* form) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    if (lock.tf() != GDX_NURB_SURF_TF || !gdx__NurbSurfCountsAgree(lock.as<gdx_nurb_surf>()))
        return lock.close(mpm__SetError(0, GDX_BADDATA, MPM_ERROR));
    const int f = GnfForm(options, lock.as<gdx_nurb_surf>(), mda_PtrModel(surface));
    if (const KXX_CODE rc = lock.release()) return rc;
    *form = f;
    return 0;
}
