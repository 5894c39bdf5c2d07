/*
 * Samples a spline curve at a fixed count of evenly spaced parameters, and hands the other
 * methods, and curves of degree 1 under GDX_APPROX_NUM_OR_LINEAR, to gdx__ApproxParmSpl.
 */
#include "kxelib/gdx/gdx_approx_int.h"

KXX_CODE gdx__ApproxParmSplCurve(int /*options*/, const gdx_spline_curve* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (!(ws->method == GDX_APPROX_NUM_PNTS ||
          (ws->method == GDX_APPROX_NUM_OR_LINEAR && s->degree >= 2)))
        return gdx__ApproxParmSpl(s);
    if (s->nsegs < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int N = ws->settings->num_of_pnts;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, N)) return rc;
    const double* T = s->t;
    const double du = 1.0 / (N - 1);
    double u = 0.0;
    // t never decreases, so the segment search only moves forward.
    int seg = 0;
    for (int i = 0; i < N; ++i) {
        const double t = u == 0.0 ? T[0] : u >= 1.0 ? T[s->nsegs] : T[0] + u * (T[s->nsegs] - T[0]);
        // A breakpoint belongs to the segment that ends there.
        while (seg < s->nsegs - 1 && t > T[seg + 1]) ++seg;
        if (const KXX_CODE rc =
                gdx__EvalCoef(s->xyz_coefs[seg], s->degree, t - T[seg], ws->point(ws->num_of_pnts), 0))
            return rc;
        ++ws->num_of_pnts;
        if (const KXX_CODE rc = gdx_AddApproxCurveParmPoint(u, 0.0, 1.0)) return rc;
        // The last u is set to exactly 1.0, since repeated adding of du could miss the curve's end
        // by rounding.
        u = i + 1 == N - 1 ? 1.0 : u + du;
    }
    return 0;
}
