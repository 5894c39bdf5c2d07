/*
 * Asks gdx__GetCurveRationality whether a curve is rational, holding its lock meanwhile.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurveRationality(int options, MDA_PTR curve, int* rational) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetCurveRationality(options, lock.get(), rational);
    });
}
