#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__SubDivSurfLoopCurve(int, MDA_PTR, double*, const std::int32_t*, const MDA_PTR*, const double*, int, std::int32_t*, std::int32_t*) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
