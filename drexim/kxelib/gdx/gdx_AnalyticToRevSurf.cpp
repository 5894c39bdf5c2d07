/*
 * Converts a cylinder, cone, sphere or torus to a revolved surface by reading its parameter bounds
 * and extracting a sub-surface over all of them. Cylinders and cones are first checked for being
 * bounded, as the extraction needs a finite rectangle.
 */
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The whole parameter rectangle cut out of the surface: its extractor builds a revolved surface.
KXX_CODE AnalyticToRevSurfBody(int /*options*/, MDA_PTR surface, MDA_PTR* result) {
    *result = 0;
    int type = 0, form = 0;
    // A null or unreadable handle gets 0 here, so it is refused by the type test below along with
    // unsupported surfaces.
    const MDA_TF tf =
        surface != 0 && mda_ReadTypeForm(surface, &type, &form) == 0 ? ddf_MakeTF(type, form) : 0;
    if (tf != GDX_CYLINDER_TF && tf != GDX_CONE_TF && tf != GDX_SPHERE_TF && tf != GDX_TORUS_TF)
        return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    if (tf == GDX_CYLINDER_TF || tf == GDX_CONE_TF) {
        double top = 0.0;
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
        // Copied out because the record may not be read after the release, which has to come
        // before the error return too.
        top = tf == GDX_CYLINDER_TF ? lock.as<gdx_cylinder>()->top_parm
                                    : lock.as<gdx_cone>()->top_parm;
        if (const KXX_CODE rc = lock.release()) return rc;
        // A negative top_parm marks a surface without an upper end.
        if (top < 0.0)
            return mpm__SetError(
                0, tf == GDX_CYLINDER_TF ? GDX_UNBOUNDEDCYLINDER : GDX_UNBOUNDEDCONE, MPM_ERROR);
    }
    int reparametrised = 0;
    return gdx_ExtractSubSurface(0, surface, mda_PtrModel(surface), b[0], b[1], b[2], b[3],
                                 gdx_Tol(MODEL_SPACE_PNT_TOL), &reparametrised, result);
}
}  // namespace

KXX_CODE gdx_AnalyticToRevSurf(int options, MDA_PTR surface, MDA_PTR* result) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return AnalyticToRevSurfBody(options, surface, result); });
}
