#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// One direction of a rectangular trimmed surface: the base parameter of a trim parameter.
KXX_CODE gdx__TrimToBase(int options, double t, double a, double b, int sense, int closed,
                         const double* range, double* base) {
    const double ends[2] = {a, b};
    if (options & GDX_EVAL_NORMALISED) {
        double length = 0.0;
        gdx__ConvertParmToTrimParm(0, b, closed, sense, ends, range, &length);
        t = gdx__FromNormalised(t, 0.0, length);
    }
    return gdx__ConvertTrimParmToParm(0, t, closed, sense, ends, range, base);
}
}  // namespace

// The base parameters of a trimmed surface's (u, v); shared with the point dispatcher.
KXX_CODE gdx__RectTrimToBase(int options, const gdx_rect_trim_surf* s, double* u, double* v) {
    int uc = 0, vc = 0;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, s->surface, &uc, &vc)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, s->surface, b)) return rc;
    gdx__TrimToBase(options, *u, s->u0, s->u1, s->u_sense, uc, b, u);
    gdx__TrimToBase(options, *v, s->v0, s->v1, s->v_sense, vc, b + 2, v);
    return 0;
}

KXX_CODE gdx__EvalSurfaceDerivs(int options, const void* surface, double u, double v, int nd,
                                double* d) {
    // The derivative array holds orders up to 30.
    if (nd < 0 || nd >= kGdxSurfDerivRow) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF:
            return gdx_EvalNurbSurfDerivs(options, static_cast<const gdx_nurb_surf*>(surface), nd,
                                          nd, u, v, d);
        case GDX_PLANE_TF:
            return gdx_EvalPlaneDerivs(options, static_cast<const gdx_plane*>(surface), nd, u, v, d);
        case GDX_CYLINDER_TF:
            return gdx_EvalCylinderDerivs(options, static_cast<const gdx_cylinder*>(surface), nd, u,
                                          v, d);
        case GDX_CONE_TF:
            return gdx_EvalConeDerivs(options, static_cast<const gdx_cone*>(surface), nd, u, v, d);
        case GDX_SPHERE_TF:
            return gdx_EvalSphereDerivs(options, static_cast<const gdx_sphere*>(surface), nd, u, v,
                                        d);
        case GDX_TORUS_TF:
            return gdx_EvalTorusDerivs(options, static_cast<const gdx_torus*>(surface), nd, u, v, d);
        case GDX_RECT_TRIM_SURF_TF: {
            const auto* s = static_cast<const gdx_rect_trim_surf*>(surface);
            if (const KXX_CODE rc = gdx__RectTrimToBase(options, s, &u, &v)) return rc;
            if (const KXX_CODE rc =
                    gdx_EvalSurfaceDerivs(options & ~GDX_EVAL_NORMALISED, s->surface, u, v, nd, d))
                return rc;
            // A trim against the base direction negates the odd orders in that direction.
            const bool fu = s->u_sense == 0, fv = s->v_sense == 0;
            if (!fu && !fv) return 0;
            for (int o = 1; o <= nd; ++o)
                for (int j = 0; j <= o; ++j) {
                    const int i = o - j;
                    if (((fu && (i & 1)) != 0) != ((fv && (j & 1)) != 0))
                        for (int k = 0; k < 3; ++k) gdx_SurfDeriv(d, i, j)[k] *= -1.0;
                }
            return 0;
        }
        case GDX_SPLINE_SURF_TF:
            return gdx_EvalParmSplSurfDerivs(options, static_cast<const gdx_spline_surf*>(surface),
                                             nd, nd, u, v, d);
        case GDX_RULED_SURF_TF:
            return gdx_EvalRuledSurfDerivs(options, static_cast<const gdx_ruled_surf*>(surface), nd,
                                           u, v, d);
        case GDX_REV_SURF_TF:
            return gdx_EvalRevSurfDerivs(options, static_cast<const gdx_rev_surf*>(surface), nd, u,
                                         v, d);
        case GDX_EXT_SURF_TF:
            return gdx_EvalExtSurfDerivs(options, static_cast<const gdx_ext_surf*>(surface), nd, u,
                                         v, d);
        case GDX_OFFSET_SURF_TF:
            return gdx_EvalOffsetSurfDerivs(options, static_cast<const gdx_offset_surf*>(surface),
                                            nd, u, v, d);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
