#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_ApproxCurve(int options, MDA_PTR curve) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    return gdx__ApproxCurve(options, lock.get());
}
