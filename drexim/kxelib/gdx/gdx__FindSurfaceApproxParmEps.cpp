#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__FindSurfaceApproxParmEps(int, MDA_PTR, double, double*) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
