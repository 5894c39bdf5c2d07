#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__EvalLockedCurveDerivs(int options, const void* e, double t, int nder, double* der) {
    KXX_CODE rc = 0;
    switch (gdx__EntityTF(e)) {
        case GDX_CONIC_TF:
            rc = gdx__EvalConicDerivs(options, static_cast<const gdx_conic*>(e), t, nder, der);
            break;
        case GDX_NURB_CURVE_TF:
            rc = gdx__EvalNurbCurveDerivs(options, static_cast<const gdx_nurb_curve*>(e), t, nder, der);
            break;
        case GDX_ARC_TF:
            rc = gdx__EvalArcDerivs(options, static_cast<const gdx_arc*>(e), t, nder, der);
            break;
        case GDX_SPLINE_CURVE_TF:
            rc = gdx__EvalParmSplDerivs(options, static_cast<const gdx_spline_curve*>(e), t, nder, der);
            break;
        case GDX_POLYLINE_TF:
            rc = gdx__EvalPolylineDerivs(options, static_cast<const gdx_polyline*>(e), t, nder, der);
            break;
        case GDX_COMP_CURVE_TF:
            rc = gdx__EvalCompositeDerivs(options, static_cast<const gdx_comp_curve*>(e), t, nder, der);
            break;
        case GDX_OFFSET_CURVE_TF:
            rc = gdx__EvalOffsetCurveDerivs(options, static_cast<const gdx_offset_curve*>(e), t, nder,
                                            der);
            break;
        case GDX_TRIM_CURVE_TF:
            rc = gdx__EvalTrimCurveDerivs(options, static_cast<const gdx_trim_curve*>(e), t, nder, der);
            break;
        default:
            rc = mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
            break;
    }
    return rc;
}

KXX_CODE gdx_EvalCurveDerivs(int options, MDA_PTR curve, double t, int nder, double* der) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, curve, &e)) return rc;
    const KXX_CODE rc = gdx__EvalLockedCurveDerivs(options, e, t, nder, der);
    if (gdx__Unlock(0, curve) != 0) return gdx__CleanupError("gdx_EvalCurveDerivs", 100);
    return rc;
}
