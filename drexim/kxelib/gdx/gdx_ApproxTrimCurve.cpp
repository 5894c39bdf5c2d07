#include "kxelib/gdx/gdx_approx_kinds.h"

namespace {
// A trim curve: its base locked and the trimmed stretch tessellated; the base is released as it
// was, its cached copy kept.
KXX_CODE ApproxTrimCurveBody(int options, const gdx_trim_curve* trim) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, trim->curve)) return rc;
    return lock.close(gdx__ApproxTrimCurve(options, lock.get(), trim->sense, trim->t0, trim->t1));
}
}  // namespace

KXX_CODE gdx_ApproxTrimCurve(int options, const gdx_trim_curve* trim) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return ApproxTrimCurveBody(options, trim); });
}
