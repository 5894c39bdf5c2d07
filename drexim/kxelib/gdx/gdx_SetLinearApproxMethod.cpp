#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxMethod(int method) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (method < 0 || method > GDX_APPROX_MAX_METHOD)
        return mpm__SetError(0, GDX_INVALIDAPPROXMETHOD, MPM_ERROR);
    gdx__ApproxData->method = method;
    return 0;
}
