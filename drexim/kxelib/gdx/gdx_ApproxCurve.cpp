#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_ApproxCurve(int options, MDA_PTR curve) {
    return gdx__WithLock(
        curve, [&](const GdxLock& lock) { return gdx__ApproxCurve(options, lock.get()); });
}
