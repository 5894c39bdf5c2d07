/*
 * Tests a curve for planarity by locking it and passing the record and all result pointers to
 * gdx__GetCurvePlanarity. The public function only wraps this in mpm__NoMemoryGuard, with
 * GDX_NOMEMORY as its code.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
namespace {
KXX_CODE GetCurvePlanarityBody(int options, MDA_PTR curve, double tol, int* planar, int* xy_planar,
                               double* d, double* normal) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetCurvePlanarity(options, lock.get(), tol, planar, xy_planar, d, normal);
    });
}
}  // namespace

KXX_CODE gdx_GetCurvePlanarity(int options, MDA_PTR curve, double tol, int* planar, int* xy_planar,
                               double* d, double* normal) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return GetCurvePlanarityBody(options, curve, tol, planar, xy_planar, d, normal);
    });
}
