/*
 * Projects a point onto a surface under the surface's lock, using a model and a mesh pointer
 * supplied by the caller. The pointer goes straight to gdx__ProjectPointSurfaceGrid and nothing
 * here frees what it holds afterwards, so on return, failed or not, the mesh is left to the
 * caller.
 */
#include "kxelib/gdx/gdx_surfproj_int.h"
namespace {
KXX_CODE ProjectPointSurfaceGridBody(int options, int model, MDA_PTR surface, gdx_rect_mesh** grid,
                                     const double* P, double u_start, double v_start, int limit,
                                     double* point, double* u, double* v) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__ProjectPointSurfaceGrid(options, model, lock.get(), grid, P, u_start, v_start,
                                            limit, point, u, v);
    });
}
}  // namespace

KXX_CODE gdx_ProjectPointSurfaceGrid(int options, int model, MDA_PTR surface, gdx_rect_mesh** grid,
                                     const double* P, double u_start, double v_start, int limit,
                                     double* point, double* u, double* v) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ProjectPointSurfaceGridBody(options, model, surface, grid, P, u_start, v_start,
                                           limit, point, u, v);
    });
}
