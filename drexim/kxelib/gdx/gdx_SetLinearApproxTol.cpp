#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxTol(double tolerance) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (tolerance <= 2.22e-16 && gdx__ApproxData->method != GDX_APPROX_MAX_METHOD)
        return mpm__SetError(0, GDX_INVALIDTOLERANCE, MPM_ERROR);
    gdx__ApproxData->tolerance = tolerance;
    return 0;
}
