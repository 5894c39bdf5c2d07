#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetNurbCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    const KXX_CODE rc = gdx__GetNurbCurveContinuity(options, lock.as<gdx_nurb_curve>(), tol, level);
    lock.release(0);
    return rc;
}
