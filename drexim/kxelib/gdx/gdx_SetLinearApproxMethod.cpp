/*
 * Selects the approximation method; the chord method also needs a tolerance above kGdxEpsilon to
 * be stored beforehand.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxMethod(int method) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    // As unsigned, -1 becomes a huge value, so one comparison refuses both ends.
    if (static_cast<unsigned>(method) > GDX_APPROX_MAX_METHOD)
        return mpm__SetError(0, GDX_INVALIDAPPROXMETHOD, MPM_ERROR);
    if (method == GDX_APPROX_CHORD && !(ws->tolerance > kGdxEpsilon))
        return mpm__SetError(0, GDX_INVALIDTOLERANCE, MPM_ERROR);
    ws->method = method;
    return 0;
}
