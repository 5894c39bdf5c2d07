/*
 * Rebuilds a patch of a cylinder or cone as a surface of revolution. After checking the range it
 * locks the source, evaluates the patch's edge line at u0, enters that line in the model and has
 * it revolved about the source's axis through the span from u0 to u1.
 */
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

// The line of the piece at u0, from its top down, swept about the axis: the revolved surface's
// normal points the same way as the source's.
KXX_CODE gdx__ExtractSubConeCylSurf(int /*options*/, MDA_PTR surface, int model, double u0,
                                    double u1, double v0, double v1, int* reparametrised,
                                    MDA_PTR* result) {
    // u1 may be less than u0, as gdx__ForwardSpan works out the sweep, but v must increase.
    if (u1 == u0 || !(v1 > v0)) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    if (v0 < b[2] || v1 > b[3]) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    *result = 0;
    *reparametrised = 1;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const MDA_TF tf = lock.tf();
    if (tf != GDX_CYLINDER_TF && tf != GDX_CONE_TF)
        return lock.close(mpm__SetError(0, GDX_BADDATA2, MPM_ERROR, surface));
    const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
    double pts[6];
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, lock.get(), u0, v1, pts)) return lock.close(rc);
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, lock.get(), u0, v0, pts + 3))
        return lock.close(rc);
    // Points into the locked record, so the lock has to stay until the revolving is done; that is
    // why each return from here on goes through lock.close.
    const double* center =
        tf == GDX_CYLINDER_TF ? lock.as<gdx_cylinder>()->center : lock.as<gdx_cone>()->center;
    double axis[3];
    mth_UnitizeVector(
        3,
        tf == GDX_CYLINDER_TF ? lock.as<gdx_cylinder>()->axis_vec : lock.as<gdx_cone>()->axis_vec,
        axis);
    MDA_PTR gen = 0;
    if (const KXX_CODE rc = gcr_Polyline2(0, orig, 2, pts, model, &gen)) return lock.close(rc);
    return lock.close(gdx__RevolvePiece(orig, gen, center, axis, gdx__ForwardSpan(u0, u1), model,
                                        "gdx__ExtractSubConeCylSurf", result));
}
