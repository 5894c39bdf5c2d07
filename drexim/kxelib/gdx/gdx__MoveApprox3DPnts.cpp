#include <algorithm>

#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__MoveApprox3DPnts(int /*options*/, double* out) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    std::copy(gdx__ApproxData->points.begin(), gdx__ApproxData->points.end(), out);
    return 0;
}
