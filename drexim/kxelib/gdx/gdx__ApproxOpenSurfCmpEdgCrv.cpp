#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__ApproxOpenSurfCmpEdgCrv(int, const gdx_comp_edge_curve*, double*) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
