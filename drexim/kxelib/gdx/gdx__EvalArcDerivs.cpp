/*
 * Computes an arc's point and derivatives by angle in its own plane, then places them with the
 * optional matrix.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx__EvalArcDerivs(int options, const gdx_arc* arc, double t, int nder, double* der) {
    if (const KXX_CODE rc = gdx__CheckAndMap(options, &t, arc->start_angle, arc->end_angle))
        return rc;
    double s, c;
    mth_GetAngleSinCos(t, &s, &c);
    const double r = arc->radius;
    der[0] = arc->center[0] + r * c;
    der[1] = arc->center[1] + r * s;
    der[2] = arc->z_depth;
    gdx__CycleDerivs(r, r, s, c, nder, der);
    if (arc->matrix != nullptr) {
        gdx_ApplyMatrix3D(0, 1, arc->matrix, der, der);
        // Derivatives are directions, so the matrix's translation must not reach them.
        gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, nder, arc->matrix, der + 3, der + 3);
    }
    return 0;
}
