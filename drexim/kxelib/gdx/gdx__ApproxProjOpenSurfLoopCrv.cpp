#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__ApproxProjOpenSurfLoopCrv(int, int, MDA_PTR, gdx_rect_mesh**, MDA_PTR, double*) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
