#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx_CBSSplitCCParmCurves(int, MDA_PTR) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
