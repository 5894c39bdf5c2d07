/*
 * Builds a 3 by 4 placement matrix by concatenating scale, translation and rotation onto the
 * identity, leaving out the steps that would change nothing.
 */
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

// scale . (R p + origin), built as S . T . R.
KXX_CODE gdx_MatrixCreate(int /*options*/, double scale, const double* origin, double ax, double ay,
                          double az, double* out) {
    mth_GetIdentMatrix(3, 4, out);
    // On this error out already holds the identity.
    if (scale <= 0.0) return mpm__SetError(0, GDX_INVALID_SCALE, MPM_ERROR);
    double step[12];
    if (scale != 1.0) {
        mth_GetIdentMatrix(3, 4, step);
        step[0] = step[5] = step[10] = scale;
        gdx_ConcatMatrix(0, out, step, out);
    }
    // The origin is scaled too: with scale 2 and origin (1, 0, 0), the zero point lands at (2, 0,
    // 0).
    if (origin[0] != 0.0 || origin[1] != 0.0 || origin[2] != 0.0) {
        mth_GetIdentMatrix(3, 4, step);
        step[3] = origin[0];
        step[7] = origin[1];
        step[11] = origin[2];
        gdx_ConcatMatrix(0, out, step, out);
    }
    if (ax != 0.0 || ay != 0.0 || az != 0.0) {
        gdx_CreateMatrixFromXYZAngles(0, ax, ay, az, 0.0, 0.0, 0.0, step);
        gdx_ConcatMatrix(0, out, step, out);
    }
    return 0;
}
