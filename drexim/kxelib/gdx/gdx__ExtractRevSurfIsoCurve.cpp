/*
 * Gives the iso-curve of a surface of revolution. With v held, the generating curve is copied into
 * the model and turned by iso; with u held, the point at iso is swept into an arc from the start
 * to the end angle, or left as one point on the axis. The copying step is shared with other
 * surfaces through gdx__IsoCopyOfCurve.
 */
#include "kxelib/gdx/gdx_iso_int.h"

namespace {
// A copy of a curve (what it references copied too) entered in the model.
KXX_CODE gdx__EnterCopy(MDA_PTR curve, int model, MDA_PTR orig, int orig_options, MDA_PTR* ptr) {
    void* copy = nullptr;
    if (const KXX_CODE rc = gdx__WithLock(curve, [&](const GdxLock& lock) {
            return mda_CopyEntity2(0, model, nullptr, lock.get(), &copy);
        }))
        return rc;
    mda_SetOrigDbptr(orig_options, copy, orig);
    // On failure the copy still belongs to this function and is freed; on success only the model
    // pointer is passed back.
    if (const KXX_CODE rc = mda_CreateEntity(2, copy, ptr)) {
        gdx_FreeEntity(0, copy);
        return rc;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__IsoCopyOfCurve(MDA_PTR curve, int model, MDA_PTR orig, int orig_options,
                             MDA_PTR* ptr) {
    return gdx__EnterCopy(curve, model, orig, orig_options, ptr);
}

KXX_CODE gdx__ExtractRevSurfIsoCurve(int options, const gdx_rev_surf* s, int model, double iso,
                                     GDX_OUT* out) {
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    double z[3];
    mth_UnitizeVector(3, s->revolve_vec, z);
    if (!(options & GDX_ISO_U_FIXED)) {
        // The generating curve turned by the angle iso.
        MDA_PTR copy = 0;
        if (const KXX_CODE rc = gdx__EnterCopy(s->gen_curve, model, orig, 1, &copy)) return rc;
        double m[12];
        gdx_CreateMatrixFromAxisAngle(0, s->revolve_pnt, z, iso, m);
        gdx_TransformCurve(0, copy, m);
        return gdx__DeliverStored(options, copy, out);
    }
    // The circle the generating point at u = iso sweeps.
    double P[3], F[3], d = 0.0;
    // Taken at the start angle, so x0 below points to where the arc begins, not to angle zero.
    if (const KXX_CODE rc = gdx_EvalRevSurfPnt(0, s, iso, s->start_angle, P)) return rc;
    mth_GetVectorRadPoint(s->revolve_pnt, z, P, &d, F);
    const double mtol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    if (d < mtol) return gdx__CreatePolyline(options & GDX_ISO_ENTER, orig, 1, 0, F, model, mtol, out);
    double x0[3], y0[3], x[3], y[3], sn, cs;
    mth_SubtractVector(3, P, F, x0);
    mth_UnitizeVector(3, x0, x0);
    mth_CrossVector(z, x0, y0);
    mth_UnitizeVector(3, y0, y0);
    mth_GetAngleSinCos(s->start_angle, &sn, &cs);
    // Turns the frame back by the start angle, so that the arc's angles are the surface's own. For
    // a start of 90 degrees x = -y0 and y = x0, and the arc's point at 90 degrees lies along x0,
    // at P.
    gdx__Combine(x, cs, x0, -sn, y0);
    gdx__Combine(y, sn, x0, cs, y0);
    return gdx__IsoCircle(options, orig, model, x, y, z, F, d, s->start_angle, s->end_angle, out);
}
