#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalSurfacePnt(int options, const void* surface, double u, double v, double* point) {
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF:
            return gdx_EvalNurbSurfPnt(options, static_cast<const gdx_nurb_surf*>(surface), u, v,
                                       point);
        case GDX_PLANE_TF:
            return gdx_EvalPlanePnt(options, static_cast<const gdx_plane*>(surface), u, v, point);
        case GDX_CYLINDER_TF:
            return gdx_EvalCylinderPnt(options, static_cast<const gdx_cylinder*>(surface), u, v,
                                       point);
        case GDX_CONE_TF:
            return gdx_EvalConePnt(options, static_cast<const gdx_cone*>(surface), u, v, point);
        case GDX_SPHERE_TF:
            return gdx_EvalSpherePnt(options, static_cast<const gdx_sphere*>(surface), u, v, point);
        case GDX_TORUS_TF:
            return gdx_EvalTorusPnt(options, static_cast<const gdx_torus*>(surface), u, v, point);
        case GDX_OFFSET_SURF_TF:
            return gdx_EvalOffsetSurfPnt(options, static_cast<const gdx_offset_surf*>(surface), u, v,
                                         point);
        case GDX_EXT_SURF_TF:
            return gdx_EvalExtSurfPnt(options, static_cast<const gdx_ext_surf*>(surface), u, v,
                                      point);
        case GDX_RECT_TRIM_SURF_TF: {
            const auto* s = static_cast<const gdx_rect_trim_surf*>(surface);
            if (const KXX_CODE rc = gdx__RectTrimToBase(options, s, &u, &v)) return rc;
            return gdx_EvalSurfacePnt(0, s->surface, u, v, point);
        }
        default:
            // The same answer as the derivative dispatcher for every other kind.
            return gdx__EvalSurfaceDerivs(options, surface, u, v, 0, point);
    }
}
