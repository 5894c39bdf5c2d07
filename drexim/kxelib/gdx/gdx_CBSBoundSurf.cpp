#include <cstdlib>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE CBSBoundSurfBody(int /*options*/, MDA_PTR cbs, int* status) {
    MDA_PTR surf = 0;
    char implicit_outer = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, cbs, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
        surf = lock.as<const gdx_curve_bounded_surf>()->surf;
        implicit_outer = lock.as<const gdx_curve_bounded_surf>()->implicit_outer;
        if (const KXX_CODE rc = lock.release(0, __LINE__)) return rc;
    }
    int needs_bound = 0;
    double extents[3], origin[3], x[3], y[3], z[3], gen_extent = 0.0;
    if (const KXX_CODE rc = gdx__SurfaceGetBoundCoordSys(0, surf, &needs_bound, extents, origin,
                                                         &gen_extent, x, y, z))
        return rc;
    if (!needs_bound) {
        *status = 0;
        return 0;
    }
    // The natural boundary is the outer one: there is nothing to bound the surface to.
    if (implicit_outer != 0) {
        *status = 1;
        return 0;
    }
    CCO_LIST list{};
    std::int32_t count = 0;
    double* boxes = nullptr;
    int changed = 0;
    KXX_CODE rc = gcc__GDXCBSToCCOList(GCC_MODEL_CCO, cbs, &list);
    if (rc == 0) rc = gcc__CCOListBoundBoxes(0, &list, origin, x, y, z, &count, &boxes);
    if (rc == 0) rc = gdx__SurfaceBound(0, surf, origin, gen_extent, count, boxes, &changed);
    // A moved parameterisation leaves the parameter curves on the surface wrong: they are made
    // again later from the model curves.
    if (rc == 0 && changed) rc = gdx_CBSDeleteParmCurves(0, cbs);
    if (rc == 0) *status = changed ? 3 : 2;
    std::free(boxes);
    gcc__CCOListFree(0, &list);
    return rc;
}
}  // namespace

KXX_CODE gdx_CBSBoundSurf(int options, MDA_PTR cbs, int* status) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return CBSBoundSurfBody(options, cbs, status); });
}
