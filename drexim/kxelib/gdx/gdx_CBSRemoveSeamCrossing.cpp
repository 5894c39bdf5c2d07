#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx_CBSRemoveSeamCrossing(int, MDA_PTR, double, int, int, int*, MDA_PTR**, std::int32_t*) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
