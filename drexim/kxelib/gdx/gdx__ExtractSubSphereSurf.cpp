/*
 * Cuts a piece out of a sphere by building one meridian arc and revolving it. Points evaluated at
 * u0 fix the arc, and the forward span from u0 to u1 sets the sweep. The sphere stays locked from
 * the kind check until the piece is built, so each exit after a successful lock goes through
 * lock.close.
 */
#include "kxelib/gdx/gdx_surface_int.h"

// The meridian arc of the piece at u0, from its upper latitude down through the middle one,
// swept about the axis.
KXX_CODE gdx__ExtractSubSphereSurf(int /*options*/, MDA_PTR surface, int model, double u0,
                                   double u1, double v0, double v1, int* reparametrised,
                                   MDA_PTR* result) {
    // v must rise, while u1 may lie below u0, the range then running forward across the seam.
    if (u1 == u0 || !(v1 > v0)) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    *result = 0;
    *reparametrised = 1;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    if (lock.tf() != GDX_SPHERE_TF)
        return lock.close(mpm__SetError(0, GDX_BADDATA2, MPM_ERROR, surface));
    const auto* s = lock.as<gdx_sphere>();
    double p1[3], pm[3];
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, s, u0, v1, p1)) return lock.close(rc);
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, s, u0, 0.5 * (v0 + v1), pm))
        return lock.close(rc);
    MDA_PTR gen = 0;
    // For v0 = 0.2 and v1 = 0.8 the arc starts at v = 0.8, heads for the point at 0.5 and spans
    // 0.6.
    if (const KXX_CODE rc = gdx__ArcFromTowards(s->hdr.orig_db_ptr, p1, s->center, pm, s->radius,
                                                v1 - v0, model, &gen))
        return lock.close(rc);
    double axis[3];
    mth_UnitizeVector(3, s->axis_vec, axis);
    return lock.close(gdx__RevolvePiece(s->hdr.orig_db_ptr, gen, s->center, axis,
                                        gdx__ForwardSpan(u0, u1), model,
                                        "gdx__ExtractSubSphereSurf", result));
}
