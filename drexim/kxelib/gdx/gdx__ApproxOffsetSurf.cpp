#include <cmath>

#include "kxelib/gdx/gdx_offsurf_int.h"

// An offset surface as a curve mesh by the kind of its base (facets when the settings ask for
// them); cylinders and cones have no offset mesh.
KXX_CODE gdx__ApproxOffsetSurf(int options, const gdx_offset_surf* s) {
    // A distance that is no number would give points that are none.
    if (!std::isfinite(s->off_distance)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (gdx__ApproxData->settings->facets == 1) return gdx__ApproxOffsetSurfAsFacets(options, s);
    return gdx__WithLock(s->surface, [&](GdxLock& lock) -> KXX_CODE {
        void* base = lock.get();
        switch (gdx__EntityTF(base)) {
            case GDX_SPHERE_TF:
                return gdx__ApproxOffsetSphere(options, static_cast<gdx_sphere*>(base),
                                               s->off_distance);
            case GDX_TORUS_TF:
                return gdx__ApproxOffsetTorus(options, static_cast<gdx_torus*>(base),
                                              s->off_distance);
            default:
                return gdx__OffByBaseKind(base, [&](const auto* b) {
                    return gdx__ApproxOffsetByKind(0, b, s->off_distance);
                });
        }
    });
}
