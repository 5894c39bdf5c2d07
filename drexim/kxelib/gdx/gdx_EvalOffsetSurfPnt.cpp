#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalOffsetSurfPnt(int options, const gdx_offset_surf* s, double u, double v,
                               double* point) {
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, s->surface, b)) return rc;
    if (const KXX_CODE rc = gdx__CheckSurfParmRange(options, &u, &v, b[0], b[1], b[2], b[3]))
        return rc;
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, s->surface, &e)) return rc;
    const double dist = s->off_distance;
    KXX_CODE rc = 0;
    switch (gdx__EntityTF(e)) {
        case GDX_NURB_SURF_TF:
            rc = gdx__EvalOffNurbSurfPnt(options, static_cast<const gdx_nurb_surf*>(e), dist, u, v,
                                         point);
            break;
        case GDX_SPLINE_SURF_TF:
            rc = gdx__EvalOffsetParmSplSurfPnt(options, static_cast<const gdx_spline_surf*>(e), dist,
                                               u, v, point);
            break;
        case GDX_RULED_SURF_TF:
            rc = gdx__EvalOffsetRuledSurfPnt(options, static_cast<const gdx_ruled_surf*>(e), dist, u,
                                             v, point);
            break;
        case GDX_REV_SURF_TF:
            rc = gdx__EvalOffsetRevSurfPnt(options, static_cast<const gdx_rev_surf*>(e), dist, u, v,
                                           point);
            break;
        case GDX_EXT_SURF_TF:
            rc = gdx__EvalOffsetExtSurfPnt(options, static_cast<const gdx_ext_surf*>(e), dist, u, v,
                                           point);
            break;
        case GDX_OFFSET_SURF_TF:
            rc = gdx__EvalOffsetOffsetSurfPnt(options, static_cast<const gdx_offset_surf*>(e), dist,
                                              u, v, point);
            break;
        case GDX_PLANE_TF:
            rc = gdx__EvalOffsetPlanePnt(options, static_cast<const gdx_plane*>(e), dist, u, v,
                                         point);
            break;
        case GDX_CYLINDER_TF:
            rc = gdx__EvalOffsetCylinderPnt(options, static_cast<const gdx_cylinder*>(e), dist, u, v,
                                            point);
            break;
        case GDX_CONE_TF:
            rc = gdx__EvalOffsetConePnt(options, static_cast<const gdx_cone*>(e), dist, u, v, point);
            break;
        case GDX_SPHERE_TF:
            rc = gdx__EvalOffsetSpherePnt(options, static_cast<const gdx_sphere*>(e), dist, u, v,
                                          point);
            break;
        case GDX_TORUS_TF:
            rc = gdx__EvalOffsetTorusPnt(options, static_cast<const gdx_torus*>(e), dist, u, v,
                                         point);
            break;
        default:
            rc = mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
            break;
    }
    if (gdx__Unlock(0, s->surface) != 0) return gdx__CleanupError("gdx_EvalOffsetSurfPnt", __LINE__);
    return rc;
}
