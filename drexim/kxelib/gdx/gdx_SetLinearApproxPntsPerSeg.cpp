#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxPntsPerSeg(int points) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (points < 2) return mpm__SetError(0, GDX_INVALIDNUMPTS, MPM_ERROR);
    gdx__ApproxData->pnts_per_seg = points;
    return 0;
}
