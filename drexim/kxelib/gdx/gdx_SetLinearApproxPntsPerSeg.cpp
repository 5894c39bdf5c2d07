/*
 * Sets a single count of points per segment, at least 2, for both directions in the shared
 * settings.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxPntsPerSeg(int n) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (n < 2) return mpm__SetError(0, GDX_INVALIDNUMPTS, MPM_ERROR);
    gdx__ApproxData->settings->pnts_per_seg = gdx__ApproxData->settings->v_pnts_per_seg = n;
    return 0;
}
