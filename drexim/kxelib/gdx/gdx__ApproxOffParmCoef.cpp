#include "kxelib/gdx/gdx_approx_kinds.h"

// The points of the offset of one coefficient piece after its start point, which the caller
// wrote: chord subdivision under the tolerance method, else pnts_per_seg points.
KXX_CODE gdx__ApproxOffParmCoef(const double* coefs, int degree, const double* N, double d,
                                double t0, double t1, double poff, const double* range, int kind) {
    if (std::fabs(t1 - t0) < gdx_Tol(ZERO_TOL)) return 0;
    gdx_approx_data* ws = gdx__ApproxData;
    const auto add = [&](const double* P, double t) {
        return gdx__AddApproxPointCurvParm(P, ws->tolerance, poff + t, range[0], range[1]);
    };
    if (ws->method == GDX_APPROX_CHORD) {
        double ta = t0, Pa[3], Pb[3];
        std::copy(ws->point(ws->num_of_pnts - 1), ws->point(ws->num_of_pnts - 1) + 3, Pa);
        // The polyline's only point comes again, through the adder, as the first piece's start.
        if (ws->num_of_pnts == ws->run_start + 1) --ws->num_of_pnts;
        const double step = (t1 - t0) / std::max(1, degree);
        double tb = std::min(t0 + step, t1);
        gdx__EvalOffCoef(coefs, degree, N, d, tb, Pb, kind);
        for (;;) {
            const double tn = tb;
            double tm = 0.0, Pm[3];
            if (gdx__OffParmCoefSubDivCritMet(coefs, kind, degree, N, d, ta, tn, Pa, Pb, &tm, Pm)) {
                if (const KXX_CODE rc = add(Pa, ta)) return rc;
                ta = tn;
                std::copy(Pb, Pb + 3, Pa);
            } else if (const KXX_CODE rc = gdx__SubDivOffParmCoef(coefs, kind, degree, N, d, &ta, tn,
                                                                  Pa, Pb, poff, range)) {
                return rc;
            }
            if (!(tn < t1)) break;
            tb = std::min(tn + step, t1);
            if (!(tb > tn)) tb = t1;  // a step lost against the size of the parameter
            gdx__EvalOffCoef(coefs, degree, N, d, tb, Pb, kind);
        }
        return add(Pb, t1);
    }
    const int n = std::max(2, ws->settings->pnts_per_seg);
    const double step = (t1 - t0) / (n - 1);
    double t = t0 + step, P[3] = {0.0, 0.0, 0.0};
    for (int i = 1; i < n; ++i) {
        if (i == n - 1 || (step > 0 ? t > t1 : t < t1)) t = t1;
        gdx__EvalOffCoef(coefs, degree, N, d, t, P, kind);
        if (const KXX_CODE rc = add(P, t)) return rc;
        t += step;
    }
    return add(P, t1);
}
