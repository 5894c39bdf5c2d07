#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__CECSeamFinalForm(int, int, int, int, double, std::int32_t*, std::int32_t*, int) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
