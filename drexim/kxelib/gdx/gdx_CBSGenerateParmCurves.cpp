#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx_CBSGenerateParmCurves(int, double, int, int, MDA_PTR) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
