#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset of a parametric spline over [t0, t1], span by span through the coefficient walk;
// a gap between the offsets of two spans is bridged by a straight piece and a warning.
KXX_CODE gdx__ApproxOffParmSpl(const gdx_spline_curve* s, const double* N, double d, double t0,
                               double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (s->nsegs < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double* b = s->t;
    const double range[2] = {t0, t1};
    bool first = true;
    for (int i = 0; i < s->nsegs; ++i) {
        if (b[i] > t1) break;
        if (b[i + 1] < t0) continue;
        const double a = b[i] < t0 && t0 <= b[i + 1] ? t0 : b[i];
        const double e = b[i] <= t1 && t1 < b[i + 1] ? t1 : b[i + 1];
        double P[3];
        if (first) {
            if (const KXX_CODE rc = gdx__ApproxReserve(ws, 1)) return rc;
            gdx__EvalOffCoef(s->xyz_coefs[i], s->degree, N, d, a - b[i], P, 0);
            if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(P, 0.0, a, t0, t1)) return rc;
            first = false;
        } else {
            gdx__EvalOffCoef(s->xyz_coefs[i], s->degree, N, d, 0.0, P, 0);
            if (gdx__Dist2(P, ws->point(ws->num_of_pnts - 1)) > ws->tolerance_sq) {
                if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(P, 0.0, a, t0, t1)) return rc;
                mpm__SetError(0, GDX_DISCONTINUOUS, MPM_WARNING, i, i + 1);
            }
        }
        if (const KXX_CODE rc = gdx__ApproxOffParmCoef(s->xyz_coefs[i], s->degree, N, d, a - b[i],
                                                       e - b[i], b[i], range, 0))
            return rc;
    }
    return 0;
}
