/*
 * Allocates the point and attribute arrays of the current workspace; on failure the workspace
 * itself is freed, so the caller must not go on using it.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__AllocateApproxData() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (!ws->points.present()) {
        const auto n = static_cast<std::size_t>(ws->capacity);
        gdx__ReuseApproxArrays(ws);
        // A capacity of 100 gives 300 coordinates and 51 segment ends.
        if (!ws->points.resize(3 * n, 0) || !ws->seg_ends.resize(n / 2 + 1, 0)) {
            gdx__FreeApprox();
            return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        }
    }
    if (const KXX_CODE rc = gdx__AllocateApproxAttr()) {
        gdx__FreeApprox();
        return rc;
    }
    return 0;
}
