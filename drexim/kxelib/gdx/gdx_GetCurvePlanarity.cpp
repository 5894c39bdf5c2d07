#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurvePlanarity(int options, MDA_PTR curve, double tol, int* planar, int* xy_planar,
                               double* d, double* normal) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    return gdx__GetCurvePlanarity(options, lock.get(), tol, planar, xy_planar, d, normal);
}
