/*
 * Splits a matrix into an extrusion direction, the image of its z axis, and a second matrix that
 * takes the same input into that extrusion's object coordinates.
 */
#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__GDXMtxToDXFExtVec(int /*options*/, const double* matrix, double* extrusion,
                                 double* ocs_matrix) {
    mth_GetIdentMatrix(3, 4, ocs_matrix);
    const double z[3] = {0, 0, 1};
    extrusion[0] = 0;
    extrusion[1] = 0;
    extrusion[2] = 1;
    if (KXX_CODE rc = gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, z, extrusion); rc != 0)
        return rc;
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, extrusion, ocs);
    // Transposing the rotation turns object-to-world into world-to-object.
    if (KXX_CODE rc = gdx_TransposeMatrix(0, ocs, ocs); rc != 0) return rc;
    return gdx_ConcatMatrix(0, ocs, matrix, ocs_matrix);
}
