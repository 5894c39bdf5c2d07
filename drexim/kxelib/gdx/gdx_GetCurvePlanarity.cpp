#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurvePlanarity(int options, MDA_PTR curve, double tol, int* planar, int* xy_planar,
                               double* d, double* normal) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetCurvePlanarity(options, lock.get(), tol, planar, xy_planar, d, normal);
    });
}
