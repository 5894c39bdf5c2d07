/*
 * Reads the parameter bounds from the surface's data while it is locked.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_GetSurfPBounds(int options, MDA_PTR surface, double* bounds) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__GetSurfPBounds(options, lock.get(), bounds);
    });
}
