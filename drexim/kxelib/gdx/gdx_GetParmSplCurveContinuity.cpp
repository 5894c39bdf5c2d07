/*
 * Runs the parametric-spline continuity test on data read inside the lock callback, with the whole
 * call placed under the memory guard.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
namespace {
KXX_CODE GetParmSplCurveContinuityBody(int options, MDA_PTR curve, const double* tol, int* level) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetParmSplCurveContinuity(options, lock.as<gdx_spline_curve>(), tol, level);
    });
}
}  // namespace

KXX_CODE gdx_GetParmSplCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return GetParmSplCurveContinuityBody(options, curve, tol, level); });
}
