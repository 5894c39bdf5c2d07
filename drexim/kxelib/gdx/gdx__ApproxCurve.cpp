#include "kxelib/gdx/gdx_int.h"

// Polylines give their vertices, NURBS curves their spans; every other kind is sampled over its
// parameter range in as many pieces as it has segments.
KXX_CODE gdx__ApproxCurve(int options, void* curve) {
    GDX_APPROX* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const MDA_TF tf = gdx__EntityTF(curve);
    if (tf == GDX_POLYLINE_TF) {
        const auto* pl = static_cast<const gdx_polyline*>(curve);
        const int n = pl->num_of_pnts;
        for (int i = 0; i < n; ++i)
            gdx__ApproxAddPoint(ws, pl->points + 3 * i, n > 1 ? double(i) / (n - 1) : 0.0);
        return 0;
    }
    if (tf == GDX_NURB_CURVE_TF)
        return gdx__ApproxNurbCurve(options, static_cast<const gdx_nurb_curve*>(curve));
    if (!gdx_IsCurveTF(tf)) return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);

    double range[2];
    if (const KXX_CODE rc = gdx__GetCurvePBounds(0, curve, range)) return rc;
    int segs = 1;
    if (gdx_GetCurveNumSegs(0, curve, &segs) != 0 || segs < 1) segs = 1;
    std::vector<double> breaks;
    for (int s = 0; s <= segs; ++s)
        breaks.push_back(s == segs ? range[1] : range[0] + (range[1] - range[0]) * s / segs);
    const MDA_PTR self = static_cast<const MDA_ENTITY_HEADER*>(curve)->db_ptr;
    return gdx__ApproxSegments(ws, breaks, [tf, curve, self](double t, double* p) {
        double der[3];
        KXX_CODE rc = 0;
        switch (gdx_TFType(tf)) {
            case 0:
                rc = gdx__EvalConicDerivs(0, static_cast<const gdx_conic*>(curve), t, 0, der);
                break;
            case 2:
                rc = gdx__EvalArcDerivs(0, static_cast<const gdx_arc*>(curve), t, 0, der);
                break;
            case 3:
                rc = gdx__EvalParmSplDerivs(0, static_cast<const gdx_spline_curve*>(curve), t, 0,
                                            der);
                break;
            case 5:
                rc = gdx__EvalCompositeDerivs(0, static_cast<const gdx_comp_curve*>(curve), t, 0,
                                              der);
                break;
            case 6:
                rc = gdx__EvalOffsetCurveDerivs(0, static_cast<const gdx_offset_curve*>(curve), t,
                                                0, der);
                break;
            default:
                rc = gdx_EvalCurveDerivs(0, self, t, 0, der);
                break;
        }
        for (int c = 0; c < 3; ++c) p[c] = der[c];
        return rc;
    });
}
