/*
 * Enlarges the shared point workspace by its increment, or allocates it on first use. An increment
 * of zero or less refuses growth and keeps the data, while a failed resize frees the workspace.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__ResizeApprox() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (!ws->points.present()) return gdx__AllocateApproxData();
    if (ws->increment <= 0) return GDX_NOREALLOC;
    const std::size_t grown = static_cast<std::size_t>(ws->capacity) + ws->increment;
    const auto used = static_cast<std::size_t>(ws->num_of_pnts);
    // Segment ends are kept whatever their count: a run of single points may outgrow capacity/2.
    const std::size_t ends = std::max<std::size_t>(grown / 2 + 1, ws->seg_ends.size());
    if (grown > 0x7fffffff || !ws->points.resize(3 * grown, 3 * used) ||
        !ws->seg_ends.resize(ends, static_cast<std::size_t>(ws->num_of_segs)) ||
        (ws->parm_points.present() && !ws->parm_points.resize(2 * grown, 2 * used))) {
        gdx__FreeApprox();
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    ws->capacity = static_cast<std::int32_t>(grown);
    // The increment doubles for the next call and is capped before it could overflow 32 bits.
    ws->increment = ws->increment > 0x3fffffff ? 0x7fffffff : 2 * ws->increment;
    return 0;
}
