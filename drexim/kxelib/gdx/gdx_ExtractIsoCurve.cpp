/*
 * Extracts an iso-curve from a surface that stays locked during the work, and drops the curve
 * again if the call as a whole fails.
 */
#include "kxelib/gdx/gdx_iso_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
KXX_CODE ExtractIsoCurveBody(int options, MDA_PTR surface, int model, double iso, double tol,
                             int count, GDX_OUT* out) {
    bool made = false;
    const KXX_CODE rc = gdx__WithLock(surface, [&](const GdxLock& lock) {
        const KXX_CODE done = gdx__ExtractIsoCurve(options, lock.get(), model, iso, tol, count, out);
        // Kept apart from rc because the lock's release can fail after a successful extraction;
        // only then does *out hold something to discard.
        made = done == 0;
        return done;
    });
    // A failed release of the surface hands no curve out.
    if (rc != 0 && made) {
        gdx__DiscardResult(options, *out);
        *out = GDX_OUT{};
    }
    return rc;
}
}  // namespace

KXX_CODE gdx_ExtractIsoCurve(int options, MDA_PTR surface, int model, double iso, double tol,
                             int count, GDX_OUT* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ExtractIsoCurveBody(options, surface, model, iso, tol, count, out);
    });
}
