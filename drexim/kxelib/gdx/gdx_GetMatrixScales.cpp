/*
 * Takes each scale as the length of one column of the 3x3 block, so a mirroring matrix still
 * yields non-negative scales.
 */
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_GetMatrixScales(int /*options*/, const double* m, double* sx, double* sy, double* sz) {
    const double c0[3] = {m[0], m[4], m[8]};
    const double c1[3] = {m[1], m[5], m[9]};
    const double c2[3] = {m[2], m[6], m[10]};
    *sx = mth_GetVectorMag(3, c0);
    *sy = mth_GetVectorMag(3, c1);
    *sz = mth_GetVectorMag(3, c2);
    return 0;
}
