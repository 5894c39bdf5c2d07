#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxAttrProc(EAM_ATTR_PROC procedure) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    gdx__ApproxData->attr_proc = procedure;
    return 0;
}
