#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__ApproxSurfCompEdgeCurve(int, const gdx_comp_edge_curve*, std::int32_t*, std::int32_t*, double*) {
    return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
}
