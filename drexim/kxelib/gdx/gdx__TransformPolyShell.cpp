/*
 * Runs a shell's points through a matrix in place, inside the shared gdx__TransformInPlace.
 */
#include "kxelib/gdx/gdx_int.h"

// The points move; their parameters stay.
KXX_CODE gdx__TransformPolyShell(int /*options*/, MDA_PTR ptr, const double* matrix) {
    return gdx__TransformInPlace<gdx_poly_shell>(
        ptr, "gdx__TransformPolyShell", [matrix](gdx_poly_shell* shell) {
            // A shell without a point array is left as it is.
            if (shell->points != nullptr)
                gdx_ApplyMatrix3D(0, shell->num_points, matrix, shell->points, shell->points);
        });
}
