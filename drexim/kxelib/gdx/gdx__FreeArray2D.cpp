/*
 * Frees a 2D array whose rows share the block at a[0].
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__FreeArray2D(double** a) {
    if (a == nullptr) return 0;
    std::free(a[0]);
    std::free(a);
    return 0;
}
