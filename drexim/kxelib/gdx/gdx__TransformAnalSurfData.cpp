#include "kxelib/gdx/gdx_int.h"

// Only a plane can follow a reflection: its normal (the first vector) is turned over.
KXX_CODE gdx__TransformAnalSurfData(int /*options*/, MDA_TF tf, double* center, double* first,
                                    double* second, const double* matrix) {
    const double det = gdx_GetMatrixDeterminant(matrix);
    if (det < 0.0 && tf != GDX_PLANE_TF) return mpm__SetError(0, GDX_NEG_DET_MATRIX, MPM_ERROR);
    gdx_ApplyMatrix3D(0, 1, matrix, center, center);
    gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, first, first);
    gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, second, second);
    if (tf == GDX_PLANE_TF && det < 0.0)
        for (int c = 0; c < 3; ++c) first[c] = -first[c];
    return 0;
}
