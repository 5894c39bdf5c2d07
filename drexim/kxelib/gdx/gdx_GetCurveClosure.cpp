/*
 * Decides whether a curve is closed by comparing its two end points within a tolerance. Parabolas
 * and hyperbolas, and offsets of them, are answered as open before anything is evaluated.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_GetCurveClosure(int options, MDA_PTR curve, int* closed) {
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(curve, &type, &form)) return rc;
    // For an offset curve the base decides the conic test, but the end points further down are
    // still those of the offset curve itself.
    MDA_PTR decider = curve;
    if (ddf_MakeTF(type, form) == GDX_OFFSET_CURVE_TF) {
        if (const KXX_CODE rc = gdx__WithLock(curve, [&](const GdxLock& lock) {
                decider = lock.as<gdx_offset_curve>()->curve;
                return 0;
            }))
            return rc;
    }
    bool open_conic = false;
    if (decider != curve || ddf_MakeTF(type, form) == GDX_CONIC_TF) {
        if (const KXX_CODE rc = gdx__WithLock(decider, [&](const GdxLock& lock) {
                if (lock.tf() == GDX_CONIC_TF) {
                    const char kind = lock.as<gdx_conic>()->crvtyp;
                    open_conic = kind == GDX_PARABOLA || kind == GDX_HYPERBOLA;
                }
                return 0;
            }))
            return rc;
    }
    if (open_conic) {
        *closed = 0;
        return 0;
    }
    double ends[2][3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, 0.0, 0, ends[0]))
        return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, 1.0, 0, ends[1]))
        return rc;
    // The tolerance must match the space of the curve: parameter space with GDX_CLOSURE_PARM_TOL,
    // model space otherwise. A gap equal to it still counts as closed.
    const double tol =
        gdx_Tol((options & GDX_CLOSURE_PARM_TOL) ? PARM_SPACE_PNT_TOL : MODEL_SPACE_PNT_TOL);
    *closed = mth_GetDistance(3, ends[0], ends[1]) <= tol ? 1 : 0;
    return 0;
}
