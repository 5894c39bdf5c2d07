#include "kxelib/gdx/gdx_approx_int.h"

// Unlike curves, surfaces record their own segment ends.
KXX_CODE gdx_ApproxSurface(int options, MDA_PTR surface) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    return lock.close(gdx__ApproxSurface(options, lock.get()));
}
