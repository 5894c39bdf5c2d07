#include "kxelib/gdx/gdx_approx_kinds.h"

namespace {
// An offset curve: its base locked and offset over the offset curve's range.
KXX_CODE ApproxOffsetCurveBody(int options, const gdx_offset_curve* curve) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve->curve)) return rc;
    return lock.close(gdx__ApproxOffsetCurve(options, lock.get(), curve->plane_normal,
                                             curve->off_distance, curve->t0, curve->t1));
}
}  // namespace

KXX_CODE gdx_ApproxOffsetCurve(int options, const gdx_offset_curve* curve) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return ApproxOffsetCurveBody(options, curve); });
}
