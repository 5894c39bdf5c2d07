#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// Unlike curves, surfaces record their own segment ends.
KXX_CODE ApproxSurfaceBody(int options, MDA_PTR surface) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    return lock.close(gdx__ApproxSurface(options, lock.get()));
}
}  // namespace

KXX_CODE gdx_ApproxSurface(int options, MDA_PTR surface) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return ApproxSurfaceBody(options, surface); });
}
