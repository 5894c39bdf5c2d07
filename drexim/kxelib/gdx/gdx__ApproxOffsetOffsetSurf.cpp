#include "kxelib/gdx/gdx_offsurf_int.h"

// An offset of an offset: the distances add up and the inner base is dispatched again.
KXX_CODE gdx__ApproxOffsetOffsetSurf(int /*options*/, const gdx_offset_surf* inner, double distance) {
    return gdx__WithLock(inner->surface, [&](GdxLock& lock) {
        return gdx__OffByBaseKind(lock.get(), [&](const auto* base) {
            return gdx__ApproxOffsetByKind(0, base, distance + inner->off_distance);
        });
    });
}
