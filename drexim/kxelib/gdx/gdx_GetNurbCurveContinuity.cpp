/*
 * Locks the curve, runs the continuity test on its data under that lock, and wraps both in a guard
 * given GDX_NOMEMORY for allocation failure.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
namespace {
KXX_CODE GetNurbCurveContinuityBody(int options, MDA_PTR curve, const double* tol, int* level) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetNurbCurveContinuity(options, lock.as<gdx_nurb_curve>(), tol, level);
    });
}
}  // namespace

KXX_CODE gdx_GetNurbCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return GetNurbCurveContinuityBody(options, curve, tol, level); });
}
