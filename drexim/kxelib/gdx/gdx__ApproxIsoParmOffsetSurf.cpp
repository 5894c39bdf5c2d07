#include <cmath>

#include "kxelib/gdx/gdx_offsurf_int.h"

// A line of an offset surface, by the kind of its base; analytic bases other than the plane
// have no offset line here.
KXX_CODE gdx__ApproxIsoParmOffsetSurf(int options, const gdx_offset_surf* s, int selector,
                                      double value, double start, double end) {
    if (!std::isfinite(s->off_distance)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    return gdx__WithLock(s->surface, [&](GdxLock& lock) {
        return gdx__OffByBaseKind(lock.get(), [&](const auto* base) {
            return gdx__ApproxIsoParmOffByKind(options, base, s->off_distance, selector, value,
                                               start, end);
        });
    });
}
