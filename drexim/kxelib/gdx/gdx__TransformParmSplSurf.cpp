/*
 * Applies a matrix in place to the coefficients of each patch of a spline surface, skipping
 * patches that have none.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__TransformParmSplSurf(int /*options*/, MDA_PTR ptr, const double* matrix) {
    return gdx__TransformInPlace<gdx_spline_surf>(
        ptr, "gdx__TransformParmSplSurf", [matrix](gdx_spline_surf* surf) {
            if (surf->poly_surf == nullptr) return;
            for (int i = 0; i < surf->nusegs; ++i)
                for (int j = 0; j < surf->nvsegs; ++j) {
                    double*** patch = surf->poly_surf[i][j].patches;
                    if (patch == nullptr) continue;
                    // Only the term constant in both u and v is a position; a translation added to
                    // the others would distort the patch.
                    for (int v = 0; v < surf->v_order; ++v)
                        for (int u = 0; u < surf->u_order; ++u)
                            gdx__TransformCoefficient(matrix, u == 0 && v == 0, patch[v][u]);
                }
        });
}
