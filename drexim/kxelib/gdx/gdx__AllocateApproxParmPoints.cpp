/*
 * Allocates two parameters per point of capacity, once; a failure here does not free the
 * workspace.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__AllocateApproxParmPoints() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->parm_points.present()) return 0;
    gdx__ReuseApproxParmPoints(ws);
    if (!ws->parm_points.resize(2 * static_cast<std::size_t>(ws->capacity), 0))
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    return 0;
}
