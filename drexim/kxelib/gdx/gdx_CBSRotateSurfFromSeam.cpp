#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx_CBSRotateSurfFromSeam(int, MDA_PTR, int*, int*, int*) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
