#include "kxelib/gdx/gdx_offsurf_int.h"

// A line of an offset extruded surface (normalised parameters): direction 0 runs straight along
// the extrusion; else the offset section is walked through the parameters that the offset of
// the generating curve in its own plane needs.
KXX_CODE gdx__ApproxIsoParmOffExtSurf(int /*options*/, const gdx_ext_surf* s, double distance,
                                      int direction, double value, double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    const auto put = [&](double u, double v) {
        double P[3];
        if (const KXX_CODE rc = gdx__EvalOffsetExtSurfPnt(GDX_EVAL_NORMALISED, s, distance, u, v, P))
            return rc;
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, 1)) return rc;
        return gdx__ApproxPutSurfPoint(ws, P, u, v, 0.0, 0.0, 1.0, 1.0);
    };
    if (direction == 0) {
        const int n = ws->method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0
                          ? ws->settings->pnts_per_seg
                          : gdx__OffStraightCount(ws, false);
        return gdx__OffEvenLine(n, start, end, [&](double v) { return put(value, v); });
    }
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__OffExtSectionParms(s, distance, &list)) return rc;
    return gdx__OffSectionLine(s, distance, list, value, start, end);
}

KXX_CODE gdx__OffExtSectionParms(const gdx_ext_surf* s, double distance, std::vector<double>* list) {
    // The section's plane: the generating curve's own, turned to the side the offset lies on.
    int planar = 0, xy = 0;
    double pn[3] = {0.0, 0.0, 1.0}, dd = 0.0;
    if (gdx_GetCurvePlanarity(0, s->gen_curve, gdx_Tol(COPLANAR_TOL), &planar, &xy, &dd, pn) != 0 ||
        planar == 0)
        pn[0] = 0.0, pn[1] = 0.0, pn[2] = 1.0;
    double W[3], B[3], T[6];
    if (const KXX_CODE rc =
            gdx__EvalOffsetExtSurfPnt(GDX_EVAL_NORMALISED, s, std::fabs(distance), 0.0, 0.0, W))
        return rc;
    if (const KXX_CODE rc = gdx_EvalExtSurfPnt(GDX_EVAL_NORMALISED, s, 0.0, 0.0, B)) return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, 0.0, 1, T))
        return rc;
    double side[3];
    for (int c = 0; c < 3; ++c) W[c] -= B[c];
    mth_CrossVector(pn, T + 3, side);
    if (mth_DotVector(3, side, W) < 0.0)
        for (double& c : pn) c = -c;
    return gdx__OffsetSectionParms(s->gen_curve, pn, distance, false, list);
}
