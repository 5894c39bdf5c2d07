/*
 * Copies the workspace's points, three doubles each, to dest, which stays untouched when there are
 * none.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__MoveApprox3DPnts(int /*options*/, double* dest) {
    const gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr || ws->num_of_pnts == 0) return 0;
    std::memcpy(dest, ws->points.data(), sizeof(double) * 3 * ws->num_of_pnts);
    return 0;
}
