/*
 * Cuts the piece between t0 and t1 from a curve held locked during the work, and discards the
 * piece if the call as a whole fails.
 */
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
KXX_CODE ExtractSubCurveFromCurveBody(int options, MDA_PTR curve, int model, double t0, double t1,
                                      double tol, GDX_OUT* out) {
    // Checked before the lock is taken, so a bad model returns with the curve untouched and *out
    // unchanged.
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    bool made = false;
    const KXX_CODE rc = gdx__WithLock(curve, [&](GdxLock& lock) {
        const KXX_CODE done =
            gdx__ExtractSubCurveFromCurve(options, lock.get(), model, t0, t1, tol, out);
        // Tells a failed cut, which leaves nothing to discard, from a failed release after a good
        // cut.
        made = done == 0;
        return done;
    });
    // A failed release of the curve hands no piece out.
    if (rc != 0 && made) {
        gdx__DiscardResult(options, *out);
        *out = GDX_OUT{};
    }
    return rc;
}
}  // namespace

KXX_CODE gdx_ExtractSubCurveFromCurve(int options, MDA_PTR curve, int model, double t0, double t1,
                                      double tol, GDX_OUT* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ExtractSubCurveFromCurveBody(options, curve, model, t0, t1, tol, out);
    });
}
