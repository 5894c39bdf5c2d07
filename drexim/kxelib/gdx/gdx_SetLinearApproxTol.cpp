/*
 * Stores the tolerance together with its square, which must stay in step.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxTol(double tolerance) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    // Written as a negated comparison so that NaN is refused too; the per-segment method takes any
    // value.
    if (!(tolerance > kGdxEpsilon) && ws->method != GDX_APPROX_PER_SEG)
        return mpm__SetError(0, GDX_INVALIDTOLERANCE, MPM_ERROR);
    ws->tolerance = tolerance;
    ws->tolerance_sq = tolerance * tolerance;
    return 0;
}
