/*
 * Frees a 3D array's three blocks, innermost first, as each is reached through the next.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_surface_int.h"

void gdx__FreeArray3D(double*** a) {
    if (a == nullptr) return;
    std::free(a[0][0]);
    std::free(a[0]);
    std::free(a);
}
