/*
 * Grows the shared approximation workspace until n more points fit, counting in long long to avoid
 * int overflow.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_ReallocApproxPoints(int /*options*/, int n) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    while (static_cast<long long>(gdx__ApproxData->num_of_pnts) + n > gdx__ApproxData->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    return 0;
}
