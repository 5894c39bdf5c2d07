/*
 * Fetches both degrees from the surface's data, holding its lock for the call.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_GetSurfaceDegree(int options, MDA_PTR surface, int* u_degree, int* v_degree) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__GetSurfaceDegree(options, lock.get(), u_degree, v_degree);
    });
}
