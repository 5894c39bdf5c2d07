/*
 * Pulls a parameter that overshoots its range by no more than the tolerance back onto the bound,
 * and rejects one further out without changing it.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__CheckParmRange(int options, double* t, double low, double high) {
    if (options & GDX_EVAL_NORMALISED) {
        low = 0.0;
        high = 1.0;
    }
    const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    if (*t < low) {
        if (*t < low - tol) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
        *t = low;
    } else if (*t > high) {
        if (*t > high + tol) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
        *t = high;
    } else if (options & GDX_EVAL_SNAP) {
        // Snapping also moves values just inside; if both bounds are near, low wins.
        if (*t - low < tol)
            *t = low;
        else if (high - *t < tol)
            *t = high;
    }
    return 0;
}
