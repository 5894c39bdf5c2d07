/*
 * Reports whether the step from the previous workspace point to the current one passes the u or v
 * seam, judged from the size of the jump in the normalised parameter.
 */
#include <cmath>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// A step from a to b in one closed coordinate that passes the seam.
bool gdx__StepCrossesSeam(double a, double b) {
    const double e = gdx_Tol(ZERO_TOL), h = 1.0 - e;
    if (a > 1.0 && std::fabs(a - b) < 0.5) return true;
    if (a > 1.5 && b < 0.5 && std::fabs(a - b) - 1.0 > 0.5) return true;
    if (!((a > 0.5 && b < 0.5) || (a < 0.5 && b > 0.5))) return false;
    // From 0.95 to 0.05 the jump is 0.9 and the step went through the seam; from 0.6 to 0.4 it is
    // 0.2 and the step merely passed the middle.
    if (e < a && a < h && e < b && b < h) return std::fabs(a - b) > 0.5;
    return std::fabs(b - a) > 0.5 &&
           (a <= e || b <= e || std::fabs(1.0 - a) <= e || std::fabs(1.0 - b) <= e);
}
}  // namespace

KXX_CODE gdx__ApproxCheckBndrySeamCross(int /*options*/, int u_closed, int v_closed, int first,
                                        int current, std::int32_t* u_cross, std::int32_t* v_cross) {
    *u_cross = *v_cross = 0;
    // The first point has no step before it, and current - 1 would lie outside the run.
    if (current == first) return 0;
    const gdx_approx_data* ws = gdx__ApproxData;
    const double *a = ws->parm(current - 1), *b = ws->parm(current);
    if (u_closed && b[0] <= 1.0) {
        *u_cross = gdx__StepCrossesSeam(a[0], b[0]) ? 1 : 0;
        if (v_closed) *v_cross = gdx__StepCrossesSeam(a[1], b[1]) ? 1 : 0;
    } else if (v_closed && b[1] <= 1.0) {
        *v_cross = gdx__StepCrossesSeam(a[1], b[1]) ? 1 : 0;
    }
    return 0;
}
