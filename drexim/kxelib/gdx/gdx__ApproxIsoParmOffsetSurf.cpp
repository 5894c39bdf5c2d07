#include "kxelib/gdx/gdx_approx_kinds.h"

// A line of an offset surface, by the kind of its base; analytic bases other than the plane
// have no offset line here.
KXX_CODE gdx__ApproxIsoParmOffsetSurf(int options, const gdx_offset_surf* s, int selector,
                                      double value, double start, double end) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, s->surface)) return rc;
    switch (lock.tf()) {
        case GDX_NURB_SURF_TF:
        case GDX_SPLINE_SURF_TF:
        case GDX_RULED_SURF_TF:
        case GDX_REV_SURF_TF:
        case GDX_EXT_SURF_TF:
        case GDX_PLANE_TF:
        case GDX_OFFSET_SURF_TF:
            return lock.close(
                gdx__ApproxIsoParmOffBase(options, s, s->off_distance, selector, value, start, end));
        default:
            return lock.close(mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR));
    }
}
