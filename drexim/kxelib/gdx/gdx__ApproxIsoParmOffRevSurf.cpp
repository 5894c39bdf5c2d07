#include <numbers>

#include "kxelib/gdx/gdx_offsurf_int.h"

// A line of an offset revolved surface (normalised parameters): direction 0 is the arc that
// one offset point sweeps about the axis; else the offset section turned to the angle, walked
// through the parameters that the offset of the generating curve in its own plane needs.
KXX_CODE gdx__ApproxIsoParmOffRevSurf(int /*options*/, const gdx_rev_surf* s, double distance,
                                      int direction, double value, double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    const double a0 = s->start_angle, a1 = s->end_angle, span = std::fabs(a1 - a0);
    if (direction == 0) {
        const double from = a0 + span * start, sweep = span * (end - start);
        double Q[3], F[3], r = 0.0, axis[3];
        if (const KXX_CODE rc = gdx__OffPointN(s, distance, value, start, Q)) return rc;
        mth_UnitizeVector(3, s->revolve_vec, axis);
        mth_GetVectorRadPoint(s->revolve_pnt, axis, Q, &r, F);
        int n = ws->settings->num_of_pnts;
        if (ws->method == GDX_APPROX_CHORD) {
            n = gdx__RevArcCount(std::fabs(sweep), r, ws->tolerance);
            if (n == 0) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        } else if (ws->method == GDX_APPROX_PER_SEG) {
            // Points per segment for each quarter turn the whole surface spans.
            const int p = ws->settings->pnts_per_seg;
            const double D = a1 - a0, at = gdx_Tol(ANGLE_TOL), q = std::numbers::pi / 2;
            n = D < q + at ? p : D < 2 * q + at ? 2 * p - 1 : D < 3 * q + at ? 3 * p - 2 : 4 * p - 3;
        }
        return gdx__OffEvenLine(std::max(n, 2), 0.0, 1.0, [&](double w) {
            double P[3];
            gdx__RotateAboutAxis(s->revolve_pnt, s->revolve_vec, Q, w * sweep, P);
            return gdx__ApproxPutSurfPoint(ws, P, value, from + w * sweep, 0.0, a0, 1.0, a1);
        });
    }
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__OffRevSectionParms(s, distance, &list)) return rc;
    return gdx__OffSectionLine(s, distance, list, value, start, end);
}

KXX_CODE gdx__OffRevSectionParms(const gdx_rev_surf* s, double distance, std::vector<double>* list) {
    // The section's plane: through the offset direction at the start of the generating curve.
    double W[3], B[3], T[6], pn[3];
    if (const KXX_CODE rc = gdx__OffPointN(s, std::fabs(distance), 0.0, 0.0, W)) return rc;
    if (const KXX_CODE rc = gdx_EvalRevSurfPnt(GDX_EVAL_NORMALISED, s, 0.0, 0.0, B)) return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, 0.0, 1, T))
        return rc;
    for (int c = 0; c < 3; ++c) W[c] -= B[c];
    mth_CrossVector(T + 3, W, pn);
    mth_UnitizeVector(3, pn, pn);
    return gdx__OffsetSectionParms(s->gen_curve, pn, distance, true, list);
}
