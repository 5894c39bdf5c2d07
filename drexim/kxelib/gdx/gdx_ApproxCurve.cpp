#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// Appends the curve's points and closes its run with a segment end, whether or not the
// tessellator succeeded; a curve that added nothing records no end unless the list is empty.
KXX_CODE ApproxCurveBody(int options, MDA_PTR curve) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    gdx_approx_data* const ws = gdx__ApproxData;
    KXX_CODE rc = lock.close(gdx__ApproxCurve(options, lock.get()));
    // A failed growth has popped the workspace: the one below is the caller's, not ours.
    if (ws == nullptr || gdx__ApproxData != ws || !ws->points.present()) return rc;
    if (ws->num_of_segs == 0 || ws->seg_ends[ws->num_of_segs - 1] != ws->num_of_pnts)
        if (const KXX_CODE end = gdx__ApproxEndSeg(ws); end != 0 && rc == 0) rc = end;
    return rc;
}
}  // namespace

KXX_CODE gdx_ApproxCurve(int options, MDA_PTR curve) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return ApproxCurveBody(options, curve); });
}
