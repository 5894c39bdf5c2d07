/*
 * Locks a surface entity by its handle, chooses a facet routine from the entity's type and form,
 * and closes the lock with that routine's result. The entity pointer is used only between the lock
 * and the close.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs.h"

// Facets of a surface given by its handle, by its kind. Analytic surfaces other than the plane
// have no facet routine here.
KXX_CODE gdx__ApproxSurfAsFacets(int options, MDA_PTR surface) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    void* e = lock.get();
    KXX_CODE rc = 0;
    switch (lock.tf()) {
        case GDX_NURB_SURF_TF:
            rc = gdx__ApproxNurbSurfAsFacets(options, static_cast<const gdx_nurb_surf*>(e));
            break;
        case GDX_SPLINE_SURF_TF:
            rc = gdx__ApproxParmSplSurfAsFacets(options, static_cast<const gdx_spline_surf*>(e));
            break;
        case GDX_RULED_SURF_TF:
            rc = gdx__ApproxRuledSurfAsFacets(options, static_cast<const gdx_ruled_surf*>(e));
            break;
        case GDX_REV_SURF_TF:
            rc = gdx__ApproxRevSurfAsFacets(options, static_cast<const gdx_rev_surf*>(e));
            break;
        case GDX_EXT_SURF_TF:
            rc = gdx__ApproxExtSurfAsFacets(options, static_cast<const gdx_ext_surf*>(e));
            break;
        case GDX_PLANE_TF:
            rc = gdx__ApproxPlaneAsFacets(options, static_cast<const gdx_plane*>(e));
            break;
        case GDX_OFFSET_SURF_TF:
            rc = gdx__ApproxOffsetSurfAsFacets(options, static_cast<const gdx_offset_surf*>(e));
            break;
        // This routine also reports a deviation, which stays local here and does not reach the
        // caller.
        case GDX_CURVE_BOUNDED_SURF_TF: {
            double deviation = 0.0;
            rc = gdx__ApproxCBSAsFacets(options, static_cast<const gdx_curve_bounded_surf*>(e),
                                        &deviation);
            break;
        }
        // An unlisted kind sets an error in rc instead of returning, so that it too passes through
        // the close below.
        default:
            rc = mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
    // The single way out once the lock is held; a new case must set rc and break to reach it.
    return lock.close(rc);
}
