#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Compares S(a) and S(b) for five samples t = t0 + (t1 - t0) i / 4 along one edge pair; at the
// first pair farther apart than MODEL_SPACE_PNT_TOL *closed becomes 0.
template <class Pair>
KXX_CODE gdx__SampleClosure(const void* surface, double t0, double t1, Pair pair, int* closed) {
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    for (int i = 0; i <= 4; ++i) {
        const double t = t0 + (t1 - t0) * i / 4.0;
        double a[2], b[2], pa[3], pb[3];
        pair(t, a, b);
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, surface, a[0], a[1], pa)) return rc;
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, surface, b[0], b[1], pb)) return rc;
        if (mth_GetDistance(3, pa, pb) > tol) {
            *closed = 0;
            return 0;
        }
    }
    return 0;
}

// One test of a direction by normalised evaluation at the middle of the opposite edges.
KXX_CODE gdx__OneSampleClosure(const void* surface, int direction, int* closed) {
    double a[3], b[3];
    const double ua = direction == 1 ? 0.0 : 0.5, va = direction == 1 ? 0.5 : 0.0;
    const double ub = direction == 1 ? 1.0 : 0.5, vb = direction == 1 ? 0.5 : 1.0;
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, ua, va, a)) return rc;
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, ub, vb, b)) return rc;
    *closed = mth_GetDistance(3, a, b) <= gdx_Tol(MODEL_SPACE_PNT_TOL) ? 1 : 0;
    return 0;
}
}  // namespace

KXX_CODE gdx__GetSurfaceClosure(int /*options*/, const void* surface, int* uc, int* vc) {
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF:
            *uc = static_cast<const gdx_nurb_surf*>(surface)->u_closed;
            *vc = static_cast<const gdx_nurb_surf*>(surface)->v_closed;
            return 0;
        case GDX_SPLINE_SURF_TF:
            if (const KXX_CODE rc = gdx__OneSampleClosure(surface, 1, uc)) return rc;
            return gdx__OneSampleClosure(surface, 2, vc);
        case GDX_RULED_SURF_TF: {
            const auto* s = static_cast<const gdx_ruled_surf*>(surface);
            *vc = 0;
            if (const KXX_CODE rc = gdx_GetCurveClosure(0, s->first_curve, uc)) return rc;
            if (*uc == 0) return 0;
            return gdx_GetCurveClosure(0, s->second_curve, uc);
        }
        case GDX_REV_SURF_TF: {
            double b[4];
            if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
            *vc = 1;
            if (const KXX_CODE rc = gdx__SampleClosure(
                    surface, b[0], b[1],
                    [&](double t, double* p, double* q) {
                        p[0] = q[0] = t, p[1] = b[2], q[1] = b[3];
                    },
                    vc))
                return rc;
            return gdx_GetCurveClosure(0, static_cast<const gdx_rev_surf*>(surface)->gen_curve, uc);
        }
        case GDX_EXT_SURF_TF: {
            const KXX_CODE rc =
                gdx_GetCurveClosure(0, static_cast<const gdx_ext_surf*>(surface)->gen_curve, uc);
            if (rc == 0) *vc = 0;
            return rc;
        }
        case GDX_PLANE_TF:
            *uc = *vc = 0;
            return 0;
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF:
        case GDX_SPHERE_TF:
            *uc = 1, *vc = 0;
            return 0;
        case GDX_TORUS_TF:
            *uc = *vc = 1;
            return 0;
        case GDX_OFFSET_SURF_TF: {
            double b[4];
            if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
            *uc = *vc = 1;
            if (const KXX_CODE rc = gdx__SampleClosure(
                    surface, b[2], b[3],
                    [&](double t, double* p, double* q) {
                        p[1] = q[1] = t, p[0] = b[0], q[0] = b[1];
                    },
                    uc))
                return rc;
            return gdx__SampleClosure(
                surface, b[0], b[1],
                [&](double t, double* p, double* q) { p[0] = q[0] = t, p[1] = b[2], q[1] = b[3]; },
                vc);
        }
        case GDX_RECT_TRIM_SURF_TF: {
            const auto* s = static_cast<const gdx_rect_trim_surf*>(surface);
            if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, s->surface, uc, vc)) return rc;
            if (*uc == 0 && *vc == 0) return 0;
            double b[4];
            if (const KXX_CODE rc = gdx_GetSurfPBounds(0, s->surface, b)) return rc;
            const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
            // A closed direction stays closed only when the trim covers the whole period.
            if (*uc && std::fabs(b[1] - b[0]) - std::fabs(s->u1 - s->u0) > tol) *uc = 0;
            if (*vc && std::fabs(b[3] - b[2]) - std::fabs(s->v1 - s->v0) > tol) *vc = 0;
            return 0;
        }
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
