/*
 * Locks the base surface, turns fractions of the trimmed rectangle into base parameters, puts the
 * ends in rising order and lets the routine for that kind of base add the points. The rectangle
 * goes along because the stored parameter points are scaled by it, not by the base's full range.
 * Once the lock is taken, each way out goes through lock.close.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

// A line of a rectangular trimmed surface: mapped onto its base and handed to the member of the
// base's kind, parameter points normalised over the trimmed rectangle.
KXX_CODE gdx__ApproxIsoParmRTS(int options, const gdx_rect_trim_surf* s, int selector,
                               double value, double start, double end) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, s->surface)) return rc;
    const double rect[4] = {s->u0, s->u1, s->v0, s->v1};
    if (options & 1) {
        // Selector 0 holds u: with a rectangle {2, 6, 0, 10}, value is mapped over 2..6 and both
        // ends over 0..10. Any other selector exchanges the two ranges.
        const double* held = selector == 0 ? rect : rect + 2;
        const double* run = selector == 0 ? rect + 2 : rect;
        value = gdx__FromNormalised(value, held[0], held[1]);
        start = gdx__FromNormalised(start, run[0], run[1]);
        end = gdx__FromNormalised(end, run[0], run[1]);
    }
    gdx__ApproxData->run_start = gdx__ApproxData->num_of_pnts;
    // Ordered only after the mapping, since a range whose second bound is the smaller one would
    // turn the ends round again.
    if (start > end) std::swap(start, end);
    const void* e = lock.get();
    KXX_CODE rc = 0;
    // A value that is not a number lies on no line; the members would write its points as found.
    if (std::isnan(value) || std::isnan(start) || std::isnan(end))
        return lock.close(mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR));
    // Each member gets option 0, because the values are base parameters by now; passing the
    // caller's bit on would have them read as fractions a second time.
    switch (lock.tf()) {
        case GDX_EXT_SURF_TF:
            rc = gdx__ApproxIsoParmTrimExtSurf(0, static_cast<const gdx_ext_surf*>(e), rect,
                                               selector, value, start, end);
            break;
        case GDX_PLANE_TF:
            rc = gdx__ApproxIsoParmTrimPlane(0, static_cast<const gdx_plane*>(e), rect, selector,
                                             value, start, end);
            break;
        case GDX_CYLINDER_TF:
            rc = gdx__ApproxIsoParmTrimCylinder(0, static_cast<const gdx_cylinder*>(e), rect,
                                                selector, value, start, end);
            break;
        case GDX_CONE_TF:
            rc = gdx__ApproxIsoParmTrimCone(0, static_cast<const gdx_cone*>(e), rect, selector,
                                            value, start, end);
            break;
        case GDX_SPHERE_TF:
            rc = gdx__ApproxIsoParmTrimSphere(0, static_cast<const gdx_sphere*>(e), rect, selector,
                                              value, start, end);
            break;
        case GDX_TORUS_TF:
            rc = gdx__ApproxIsoParmTrimTorus(0, static_cast<const gdx_torus*>(e), rect, selector,
                                             value, start, end);
            break;
        default:
            // Spline, ruled, revolved, offset and nested trimmed bases end here, with no points
            // added.
            rc = mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
    return lock.close(rc);
}
