/*
 * Maps a trim curve's parameter onto its base curve, counting tau from ends[0], backwards when
 * sense is 0.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__ConvertTrimParmToParm(int /*options*/, double tau, int closed, int sense,
                                    const double* ends, const double* range, double* t) {
    double v = sense != 0 ? ends[0] + tau : ends[0] - tau;
    if (closed) {
        // A closed base repeats after one period: with range [0, 4], ends[0] = 3 and tau = 2, the
        // sum 5 becomes 1.
        const double tol = gdx_Tol(PARM_SPACE_PNT_TOL), period = range[1] - range[0];
        if (period > 0.0) {
            while (v < range[0] - tol) v += period;
            while (v > range[1] + tol) v -= period;
        }
    }
    *t = v;
    return 0;
}
