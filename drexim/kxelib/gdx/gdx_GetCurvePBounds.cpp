/*
 * Reads a curve's parameter range through gdx__GetCurvePBounds while the curve is locked.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurvePBounds(int options, MDA_PTR curve, double* range) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetCurvePBounds(options, lock.get(), range);
    });
}
