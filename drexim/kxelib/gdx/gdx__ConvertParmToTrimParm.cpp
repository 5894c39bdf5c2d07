/*
 * Measures a base curve parameter from the first trim end in the direction of the sense, and
 * brings it into one period on a closed curve. With range 0 to 1, start 0.8 and forward sense, t =
 * 0.1 gives -0.7 and then 0.3.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__ConvertParmToTrimParm(int /*options*/, double t, int closed, int sense,
                                    const double* ends, const double* range, double* tau) {
    double v = sense != 0 ? t - ends[0] : ends[0] - t;
    if (closed) {
        const double tol = gdx_Tol(PARM_SPACE_PNT_TOL), period = range[1] - range[0];
        if (period > 0.0) {
            while (v < -tol) v += period;
            while (v > period + tol) v -= period;
        }
    }
    *tau = v;
    return 0;
}
