/*
 * Locks the composite curve and has gdx__GetCompositeContinuity work out the level. The record is
 * unlocked as modified only when that succeeded and GDX_CONT_RECORD was asked for.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
namespace {
KXX_CODE GetCompositeContinuityBody(int options, MDA_PTR curve, const double* tol, int* level) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    const KXX_CODE rc = gdx__GetCompositeContinuity(options, lock.as<gdx_comp_curve>(), tol, level);
    return lock.close(rc, (rc == 0 && (options & GDX_CONT_RECORD)) ? MDA_UNLOCK_MODIFIED : 0);
}
}  // namespace

KXX_CODE gdx_GetCompositeContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return GetCompositeContinuityBody(options, curve, tol, level); });
}
