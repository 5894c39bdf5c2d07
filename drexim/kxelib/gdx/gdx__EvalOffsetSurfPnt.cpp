#include "kxelib/gdx/gdx_offsurf_int.h"

// The offset point at (u, v) of a base locked by the caller, by its kind.
KXX_CODE gdx__EvalOffsetSurfPnt(int options, const void* base, double distance, double u, double v,
                                double* point) {
    switch (gdx__EntityTF(base)) {
        case GDX_NURB_SURF_TF:
            return gdx__EvalOffNurbSurfPnt(options, static_cast<const gdx_nurb_surf*>(base),
                                           distance, u, v, point);
        case GDX_SPLINE_SURF_TF:
            return gdx__EvalOffsetParmSplSurfPnt(options, static_cast<const gdx_spline_surf*>(base),
                                                 distance, u, v, point);
        case GDX_RULED_SURF_TF:
            return gdx__EvalOffsetRuledSurfPnt(options, static_cast<const gdx_ruled_surf*>(base),
                                               distance, u, v, point);
        case GDX_REV_SURF_TF:
            return gdx__EvalOffsetRevSurfPnt(options, static_cast<const gdx_rev_surf*>(base),
                                             distance, u, v, point);
        case GDX_EXT_SURF_TF:
            return gdx__EvalOffsetExtSurfPnt(options, static_cast<const gdx_ext_surf*>(base),
                                             distance, u, v, point);
        case GDX_PLANE_TF:
            return gdx__EvalOffsetPlanePnt(options, static_cast<const gdx_plane*>(base), distance,
                                           u, v, point);
        case GDX_OFFSET_SURF_TF:
            return gdx__EvalOffsetOffsetSurfPnt(options, static_cast<const gdx_offset_surf*>(base),
                                                distance, u, v, point);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
