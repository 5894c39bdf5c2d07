#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset of a parametric spline: the settings' count of points under method 0 (and method 1
// for a curved spline), else span by span.
KXX_CODE gdx__ApproxOffsetParmSplCurve(int /*options*/, const gdx_spline_curve* s, const double* N,
                                       double d, double t0, double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (!(ws->method == GDX_APPROX_NUM_PNTS ||
          (ws->method == GDX_APPROX_NUM_OR_LINEAR && s->degree > 1)))
        return gdx__ApproxOffParmSpl(s, N, d, t0, t1);
    if (s->nsegs < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int n = std::max(2, ws->settings->num_of_pnts);
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
    const double* T = s->t;
    int seg = 0;
    for (int i = 0; i < n; ++i) {
        const double f = gdx__StepValue(i, n);
        const double t = i == 0 ? t0 : i == n - 1 ? t1 : t0 + f * (t1 - t0);
        // A breakpoint belongs to the span that ends there.
        while (seg < s->nsegs - 1 && t > T[seg + 1]) ++seg;
        gdx__EvalOffCoef(s->xyz_coefs[seg], s->degree, N, d, t - T[seg], ws->point(ws->num_of_pnts), 0);
        ++ws->num_of_pnts;
        if (const KXX_CODE rc = gdx_AddApproxCurveParmPoint(f, 0.0, 1.0)) return rc;
    }
    return 0;
}
