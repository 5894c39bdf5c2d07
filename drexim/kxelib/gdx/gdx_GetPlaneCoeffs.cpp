/*
 * Writes the plane's axis and its dot product with the centre, so a point x on the plane satisfies
 * axis . x = coeffs[3].
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_GetPlaneCoeffs(int /*options*/, const gdx_plane* plane, double* coeffs) {
    std::copy_n(plane->axis_vec, 3, coeffs);
    coeffs[3] = mth_DotVector(3, plane->axis_vec, plane->center);
    return 0;
}
