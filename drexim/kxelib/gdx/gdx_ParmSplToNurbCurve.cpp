/*
 * Converts a parametric spline to a NURBS curve while the spline is locked. The lock is released
 * after the conversion whatever its result, and the conversion's own code is returned.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
KXX_CODE ParmSplToNurbCurveBody(int options, int model, MDA_PTR spline, double tol, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, spline)) return rc;
    const KXX_CODE rc =
        gdx__ParmSplToNurbCurve(options, model, lock.as<gdx_spline_curve>(), tol, out);
    lock.release();
    return rc;
}
}  // namespace

KXX_CODE gdx_ParmSplToNurbCurve(int options, int model, MDA_PTR spline, double tol, GDX_OUT* out) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return ParmSplToNurbCurveBody(options, model, spline, tol, out); });
}
