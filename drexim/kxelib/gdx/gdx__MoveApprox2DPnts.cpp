/*
 * Copies the workspace's parameter points, two doubles each, to dest, which stays untouched when
 * there are none.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__MoveApprox2DPnts(int /*options*/, double* dest) {
    const gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr || !ws->parm_points.present() || ws->num_of_pnts == 0) return 0;
    std::memmove(dest, ws->parm_points.data(), sizeof(double) * 2 * ws->num_of_pnts);
    return 0;
}
