/*
 * Computes the polyline's continuity level while its data is locked, without a memory guard.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetPolylineContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetPolylineContinuity(options, lock.as<gdx_polyline>(), tol, level);
    });
}
