/*
 * Sets a single point count, at least 2, for both num_of_pnts and v_num_of_pnts in the shared
 * settings.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxNumOfPnts(int n) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (n < 2) return mpm__SetError(0, GDX_INVALIDNUMPTS, MPM_ERROR);
    gdx__ApproxData->settings->num_of_pnts = gdx__ApproxData->settings->v_num_of_pnts = n;
    return 0;
}
