#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurvePBounds(int options, MDA_PTR curve, double* range) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    return gdx__GetCurvePBounds(options, lock.get(), range);
}
