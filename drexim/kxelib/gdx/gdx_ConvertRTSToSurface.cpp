/*
 * Replaces a rectangular trimmed surface by a surface of its own, cut from the base and turned to
 * the directions of the trim.
 */
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The base cut to the trim rectangle, then turned to run the way the trim runs.
KXX_CODE ConvertRTSToSurfaceBody(int /*options*/, MDA_PTR surface, int model, double tol,
                                 int* reparametrised, MDA_PTR* result) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* t = lock.as<gdx_rect_trim_surf>();
    const bool uw = t->u_sense != 0, vw = t->v_sense != 0;
    // Each direction whose sense is 0 is marked for reversal after the cut.
    const int turn = (uw ? 0 : GDX_REVERSE_U) | (vw ? 0 : GDX_REVERSE_V);
    // Against the base the two bounds are swapped: u0 = 5, u1 = 2 with u_sense 0 cuts from 2 to 5,
    // and the reversal then restores the run of the trim.
    KXX_CODE rc =
        gdx_ExtractSubSurface(0, t->surface, model, uw ? t->u0 : t->u1, uw ? t->u1 : t->u0,
                              vw ? t->v0 : t->v1, vw ? t->v1 : t->v0, tol, reparametrised, result);
    if (rc == 0) rc = gdx_ReverseSurface(turn, *result);
    return lock.close(rc, 0, 57);
}
}  // namespace

KXX_CODE gdx_ConvertRTSToSurface(int options, MDA_PTR surface, int model, double tol,
                                 int* reparametrised, MDA_PTR* result) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ConvertRTSToSurfaceBody(options, surface, model, tol, reparametrised, result);
    });
}
