#include "kxelib/gdx/gdx_offsurf_int.h"

// A line of an offset of an offset: the distances add up and the inner base is dispatched again.
KXX_CODE gdx__ApproxIsoParmOffOffSurf(int options, const gdx_offset_surf* inner, double distance,
                                      int direction, double value, double start, double end) {
    return gdx__WithLock(inner->surface, [&](GdxLock& lock) {
        return gdx__OffByBaseKind(lock.get(), [&](const auto* base) {
            return gdx__ApproxIsoParmOffByKind(options, base, distance + inner->off_distance,
                                               direction, value, start, end);
        });
    });
}
