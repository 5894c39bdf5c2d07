#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_ExtractSubCurveFromCurve(int options, MDA_PTR curve, int model, double t0, double t1,
                                      double tol, GDX_OUT* out) {
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    return gdx__WithLock(curve, [&](GdxLock& lock) {
        return gdx__ExtractSubCurveFromCurve(options, lock.get(), model, t0, t1, tol, out);
    });
}
