/*
 * Converts a curve to a NURBS curve from its locked record. A composite curve is first copied and
 * cleaned, and the copy is deleted only after the lock on it has gone. The result is handed out
 * only if both the unlock and that delete succeed.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// A composite curve is converted from a copy without its degenerate members; the caller's curve
// is never changed.
KXX_CODE ConvertCurveToNurbCurveBody(int options, MDA_PTR curve, int model, double tol, int degree,
                                     int iterations, GDX_OUT* out) {
    int type = 0, form = 0;
    mda_ReadTypeForm(curve, &type, &form);
    MDA_PTR copy = 0, source = curve;
    KXX_CODE rc = 0;
    if (ddf_MakeTF(type, form) == GDX_COMP_CURVE_TF) {
        rc = gdx_CopyEntity(0, mda_PtrModel(curve), curve, &copy);
        int removed = 0;
        // When members are dropped, this puts the rebuilt curve's handle in copy, so the delete
        // below acts on the right one.
        if (rc == 0) rc = gdx_CCRemoveDegenCurves(0, &copy, gdx_Tol(MODEL_SPACE_PNT_TOL), &removed);
        if (rc == 0 && removed) source = copy;
    }
    KXX_CODE released = 0;
    if (rc == 0) {
        GdxLock lock;
        rc = lock.lock(0, source);
        if (rc == 0) {
            rc = gdx__ConvertCurveToNurbCurve(options, lock.get(), model, tol, degree, iterations,
                                              out);
            released = lock.release(0, 52);
        }
    }
    // Reached after errors too, so a copy does not outlive a failed conversion.
    const bool deleted = copy == 0 || gdx_DeleteEntity(0, copy) == 0;
    if (released == 0 && deleted) return rc;
    // A clean-up that fails fails the conversion: its curve is not handed out.
    if (rc == 0) {
        gdx__DiscardResult(options, *out);
        *out = GDX_OUT{};
    }
    // A failed unlock is reported ahead of a failed delete, and either replaces the conversion's
    // own code.
    return released != 0 ? released : gdx__CleanupError("gdx_ConvertCurveToNurbCurve", 52);
}
}  // namespace

KXX_CODE gdx_ConvertCurveToNurbCurve(int options, MDA_PTR curve, int model, double tol, int degree,
                                     int iterations, GDX_OUT* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ConvertCurveToNurbCurveBody(options, curve, model, tol, degree, iterations, out);
    });
}
