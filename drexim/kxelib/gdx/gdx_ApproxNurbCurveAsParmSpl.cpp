/*
 * Converts a NURBS curve to a parametric spline, directly or by way of a temporary fitted curve.
 * The work sits in a lambda so that each of its returns reaches the same cleanup: the temporary is
 * deleted first, then the lock is closed with the status.
 */
#include "kxelib/gdx/gdx_curvetools_int.h"

// Exact for polynomial curves (of low enough degree under option 0x200); a rational curve, or one
// of too high a degree, goes through a polynomial approximation entered for the time of the call.
namespace {
KXX_CODE ApproxNurbCurveAsParmSplBody(int options, MDA_PTR curve, int model, int degree, double tol,
                                      int iterations, GDX_OUT* out) {
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    GdxLock lock;
    // Stays 0 until a fit has been entered, which tells the cleanup whether there is anything to
    // delete.
    MDA_PTR approx = 0;
    const auto run = [&]() -> KXX_CODE {
        int type = -1, form = -1;
        if (curve == 0 || mda_ReadTypeForm(curve, &type, &form) != 0 ||
            ddf_MakeTF(type, form) != GDX_NURB_CURVE_TF)
            return mpm__SetError(0, GDX_ENTITY_NOT_NURBS, MPM_ERROR);
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        const auto* c = lock.as<gdx_nurb_curve>();
        // With a degree of 3 asked for, a polynomial curve of degree 5 still converts directly
        // unless GDX_SPL_MAX_DEGREE is set; a rational curve does not, whatever its degree.
        if (!c->rational && (c->degree <= degree || !(options & GDX_SPL_MAX_DEGREE)))
            return gdx_NurbCurveToParmSpl(options, model, curve, tol, out);
        GDX_OUT fit{};
        if (const KXX_CODE rc = gdx__ApproxNurbCurveWithNurb(GDX_CONVERT_ENTER, model, c, tol,
                                                             iterations, degree, &fit))
            return rc;
        // Recorded before the conversion, so the temporary is deleted even when the conversion
        // fails.
        approx = fit.db_ptr;
        return gdx_NurbCurveToParmSpl(options, model, approx, tol, out);
    };
    const KXX_CODE status = run();
    // A failed deletion replaces the status of the run, even an earlier error. The lock is
    // released by hand here because this return bypasses close().
    if (approx != 0 && gdx_DeleteEntity(0, approx) != 0) {
        lock.release();
        return gdx__CleanupError("gdx_ApproxNurbCurveAsParmSpl", 55);
    }
    return lock.close(status, 0, 55);
}
}  // namespace

KXX_CODE gdx_ApproxNurbCurveAsParmSpl(int options, MDA_PTR curve, int model, int degree, double tol,
                                      int iterations, GDX_OUT* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ApproxNurbCurveAsParmSplBody(options, curve, model, degree, tol, iterations, out);
    });
}
