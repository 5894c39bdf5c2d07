/*
 * Turns a piecewise polynomial curve into points by writing the curve's start and then letting
 * gdx__ApproxParmCoef add what follows in each segment.
 */
#include "kxelib/gdx/gdx_approx_int.h"

KXX_CODE gdx__ApproxParmSpl(const gdx_spline_curve* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (s->nsegs < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int run_start = ws->run_start;
    const double d2 = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double* T = s->t;
    const double range[2] = {T[0], T[s->nsegs]};
    const int order = s->degree + 1;
    const auto start_of = [&](int seg, double* P) {
        // The coefficients lie in one row per coordinate, constant term first, so a cubic's start
        // is at offsets 0, 4 and 8.
        for (int c = 0; c < 3; ++c) P[c] = s->xyz_coefs[seg][c * order];
    };
    double P[3];
    start_of(0, P);
    if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(P, 0.0, T[0], T[0], T[s->nsegs])) return rc;
    for (int seg = 0; seg < s->nsegs; ++seg) {
        if (ws->method == GDX_APPROX_CHORD && seg > 0) {
            start_of(seg, P);
            if (gdx__Dist2(P, ws->point(ws->num_of_pnts - 1)) > d2) {
                // A gap between segments is bridged by a straight chord.
                if (const KXX_CODE rc =
                        gdx__AddApproxPointCurvParm(P, 0.0, T[seg], T[0], T[s->nsegs]))
                    return rc;
                mpm__SetError(0, GDX_DISCONTINUOUS, MPM_WARNING, seg, seg + 1);
            }
        }
        // Segments are evaluated from a local 0: with breakpoints 0, 2, 5 the second runs from 0
        // to 3, and the shift of 2 records local 1 as 3.
        if (const KXX_CODE rc = gdx__ApproxParmCoef(s->xyz_coefs[seg], s->degree, 0.0,
                                                    T[seg + 1] - T[seg], T[seg], range, 0))
            return rc;
    }
    ws->run_start = run_start;
    return 0;
}
