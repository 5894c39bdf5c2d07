/*
 * Stores attr_proc as given in the shared approximation data, which must already exist.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxAttrProc(std::int32_t value) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    gdx__ApproxData->attr_proc = value;
    return 0;
}
