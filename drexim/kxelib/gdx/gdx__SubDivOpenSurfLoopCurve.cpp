#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__SubDivOpenSurfLoopCurve(int, MDA_PTR, MDA_PTR, const double*, int) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
