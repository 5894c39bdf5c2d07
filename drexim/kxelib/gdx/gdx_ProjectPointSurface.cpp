/*
 * Projects a point onto a surface while the surface is locked, leaving the search to
 * gdx__ProjectPointSurfaceGrid. The caller supplies no mesh, so the grid pointer starts null, and
 * a mesh the search leaves in it is freed before return, also when the search fails.
 */
#include "kxelib/gdx/gdx_surfproj_int.h"
namespace {
KXX_CODE ProjectPointSurfaceBody(int options, MDA_PTR surface, const double* P, double u_start,
                                 double v_start, int limit, double* point, double* u, double* v) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        gdx_rect_mesh* grid = nullptr;
        const KXX_CODE rc =
            gdx__ProjectPointSurfaceGrid(options, gdx__EntityModel(lock.get()), lock.get(), &grid,
                                         P, u_start, v_start, limit, point, u, v);
        if (grid != nullptr) mda_FreeEntity(0, grid);
        return rc;
    });
}
}  // namespace

KXX_CODE gdx_ProjectPointSurface(int options, MDA_PTR surface, const double* P, double u_start,
                                 double v_start, int limit, double* point, double* u, double* v) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ProjectPointSurfaceBody(options, surface, P, u_start, v_start, limit, point, u, v);
    });
}
