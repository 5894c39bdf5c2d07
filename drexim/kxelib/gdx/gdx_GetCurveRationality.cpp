#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurveRationality(int options, MDA_PTR curve, int* rational) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    return gdx__GetCurveRationality(options, lock.get(), rational);
}
