/*
 * Looks up the surface's pole flags under its lock, with the lock and the lookup both inside the
 * memory guard.
 */
#include "kxelib/gdx/gdx_surface_int.h"
namespace {
KXX_CODE GetSurfPolesBody(int options, MDA_PTR surface, int* flags) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__GetSurfPoles(options, lock.get(), flags);
    });
}
}  // namespace

KXX_CODE gdx_GetSurfPoles(int options, MDA_PTR surface, int* flags) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return GetSurfPolesBody(options, surface, flags); });
}
