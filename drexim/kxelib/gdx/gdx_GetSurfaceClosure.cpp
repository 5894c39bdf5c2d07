/*
 * Asks for closure in both directions with the surface locked for the call.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_GetSurfaceClosure(int options, MDA_PTR surface, int* u_closed, int* v_closed) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__GetSurfaceClosure(options, lock.get(), u_closed, v_closed);
    });
}
