#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// Offset curves and composite edge curves: sampled piece by piece over their parameter range.
KXX_CODE gdx__ApproxSampledCurve(const void* curve) {
    double range[2];
    if (const KXX_CODE rc = gdx__GetCurvePBounds(0, curve, range)) return rc;
    int segs = 1;
    if (gdx_GetCurveNumSegs(0, curve, &segs) != 0 || segs < 1) segs = 1;
    std::vector<double> breaks;
    for (int s = 0; s <= segs; ++s)
        breaks.push_back(s == segs ? range[1] : range[0] + (range[1] - range[0]) * s / segs);
    const MDA_TF tf = gdx__EntityTF(curve);
    const MDA_PTR self = static_cast<const MDA_ENTITY_HEADER*>(curve)->db_ptr;
    return gdx__ApproxSegments(gdx__ApproxData, breaks, [tf, curve, self](double t, double* p) {
        double der[3];
        const KXX_CODE rc =
            tf == GDX_OFFSET_CURVE_TF
                ? gdx__EvalOffsetCurveDerivs(0, static_cast<const gdx_offset_curve*>(curve), t,
                                             0, der)
                : gdx_EvalCurveDerivs(0, self, t, 0, der);
        for (int c = 0; c < 3; ++c) p[c] = der[c];
        return rc;
    });
}

// The trimmed piece of the base as a curve of its own, approximated and dropped.
KXX_CODE gdx__ApproxTrimCurve(int options, const gdx_trim_curve* trim) {
    GDX_OUT piece{};
    const int model = mda_PtrModel(trim->curve);
    if (const KXX_CODE rc =
            gdx__ConvertTrimCurveToCurve(0, trim->curve, trim->t0, trim->t1, trim->sense, model,
                                         &piece))
        return rc;
    const KXX_CODE rc = gdx__ApproxCurve(options, piece.entity);
    if (gdx_FreeEntity(0, piece.entity) != 0)
        return gdx__CleanupError("gdx__ApproxTrimCurve", __LINE__);
    return rc;
}
}  // namespace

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
            return gdx__ApproxTrimCurve(options, static_cast<const gdx_trim_curve*>(curve));
        case GDX_OFFSET_CURVE_TF:
            return gdx__ApproxSampledCurve(curve);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
