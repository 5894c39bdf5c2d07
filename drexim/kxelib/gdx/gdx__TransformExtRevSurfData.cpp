/*
 * Carries the defining curve, vector and, for a revolved surface, axis point through a matrix.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__TransformExtRevSurfData(int /*options*/, MDA_TF tf, double* point, double* vector,
                                      MDA_PTR gen_curve, const double* matrix) {
    if (const KXX_CODE rc = gdx_TransformCurve(0, gen_curve, matrix)) return rc;
    const bool revolved = tf == GDX_REV_SURF_TF;
    if (revolved) gdx_ApplyMatrix3D(0, 1, matrix, point, point);
    gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, vector, vector);
    // A reflection reverses the sense of turning, so the axis is negated to sweep the mirrored
    // curve the right way.
    if (revolved && gdx_GetMatrixDeterminant(matrix) < 0.0)
        for (int c = 0; c < 3; ++c) vector[c] = -vector[c];
    return 0;
}
