/*
 * Applies the matrix to a vertex's location in place, inside the shared gdx__TransformInPlace
 * wrapper.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_TransformVertex(int /*options*/, MDA_PTR ptr, const double* matrix) {
    return gdx__TransformInPlace<gdx_vertex>(ptr, "gdx_TransformVertex", [matrix](gdx_vertex* v) {
        gdx_ApplyMatrix3D(0, 1, matrix, v->xyz_loc, v->xyz_loc);
    });
}
