/*
 * Checks that a workspace exists, locks the surface, marks where the new polyline begins and hands
 * the line to the routine for the surface's kind. The routines find the workspace through the
 * global gdx__ApproxData rather than an argument, so it must be set before the call. Their result
 * code comes back through lock.close.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

// One iso-parameter line of a surface of any kind, appended as a new polyline of the current
// workspace.
KXX_CODE gdx__ApproxIsoParmSurf(int options, MDA_PTR surface, int selector, double value,
                                double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    // With 12 points already stored the new line starts at index 12. Set after the lock, so a
    // surface that can't be locked leaves the mark alone; the spline patch code compares it with
    // the count to recognise a line that has only its first point.
    ws->run_start = ws->num_of_pnts;
    // A named local, so that it lives until the return and spans the whole dispatch; an unnamed
    // temporary would end with this statement.
    const GdxApproxPointTol lowered(ws->tolerance);
    const void* e = lock.get();
    // The members test the selector differently: the ruled one asks for 0, the revolved one for 1.
    // A raw 2 would hold v in the first and u in the second, so it is reduced to 0 or 1 here.
    const int sel = selector == 0 ? 0 : 1;
    KXX_CODE rc = 0;
    switch (lock.tf()) {
        case GDX_NURB_SURF_TF:
            rc = gdx__ApproxIsoParmNurbSurf(options, static_cast<const gdx_nurb_surf*>(e), sel, value, start, end);
            break;
        case GDX_SPLINE_SURF_TF:
            rc = gdx__ApproxIsoParmSplSurf(options, static_cast<const gdx_spline_surf*>(e), sel, value, start, end);
            break;
        case GDX_RULED_SURF_TF:
            rc = gdx__ApproxIsoParmRuledSurf(options, static_cast<const gdx_ruled_surf*>(e), sel, value, start, end);
            break;
        case GDX_REV_SURF_TF:
            rc = gdx__ApproxIsoParmRevSurf(options, static_cast<const gdx_rev_surf*>(e), sel, value, start, end);
            break;
        case GDX_EXT_SURF_TF:
            rc = gdx__ApproxIsoParmExtSurf(options, static_cast<const gdx_ext_surf*>(e), sel, value, start, end);
            break;
        case GDX_PLANE_TF:
            rc = gdx__ApproxIsoParmPlane(options, static_cast<const gdx_plane*>(e), sel, value, start, end);
            break;
        case GDX_CYLINDER_TF:
            rc = gdx__ApproxIsoParmCylinder(options, static_cast<const gdx_cylinder*>(e), sel, value, start, end);
            break;
        case GDX_CONE_TF:
            rc = gdx__ApproxIsoParmCone(options, static_cast<const gdx_cone*>(e), sel, value, start, end);
            break;
        case GDX_SPHERE_TF:
            rc = gdx__ApproxIsoParmSphere(options, static_cast<const gdx_sphere*>(e), sel, value, start, end);
            break;
        case GDX_TORUS_TF:
            rc = gdx__ApproxIsoParmTorus(options, static_cast<const gdx_torus*>(e), sel, value, start, end);
            break;
        // Offset and trimmed surfaces lock their own base in turn and choose again by its kind.
        case GDX_OFFSET_SURF_TF:
            rc = gdx__ApproxIsoParmOffsetSurf(options, static_cast<const gdx_offset_surf*>(e), sel, value, start, end);
            break;
        case GDX_RECT_TRIM_SURF_TF:
            rc = gdx__ApproxIsoParmRTS(options, static_cast<const gdx_rect_trim_surf*>(e), sel, value, start, end);
            break;
        default:
            rc = mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
    return lock.close(rc);
}
