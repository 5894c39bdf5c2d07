#include "kxelib/gdx/gdx_approx_kinds.h"

KXX_CODE gdx__ApproxCurve(int options, void* curve) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const GdxApproxPointTol lowered(ws->tolerance);
    switch (gdx__EntityTF(curve)) {
        case GDX_CONIC_TF:
            return gdx__ApproxConic(options, static_cast<const gdx_conic*>(curve));
        case GDX_NURB_CURVE_TF:
            return gdx__ApproxNurbCurve(options, static_cast<const gdx_nurb_curve*>(curve));
        case GDX_ARC_TF:
            return gdx__ApproxArc(options, static_cast<const gdx_arc*>(curve));
        case GDX_SPLINE_CURVE_TF:
            return gdx__ApproxParmSplCurve(options, static_cast<const gdx_spline_curve*>(curve));
        case GDX_POLYLINE_TF:
            return gdx__ApproxPolyline(options, static_cast<const gdx_polyline*>(curve));
        case GDX_COMP_CURVE_TF:
            return gdx__ApproxComposite(options, static_cast<const gdx_comp_curve*>(curve));
        case GDX_TRIM_CURVE_TF:
            return gdx_ApproxTrimCurve(options, static_cast<const gdx_trim_curve*>(curve));
        case GDX_OFFSET_CURVE_TF:
            return gdx_ApproxOffsetCurve(options, static_cast<const gdx_offset_curve*>(curve));
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
