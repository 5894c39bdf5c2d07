#include "kxelib/gdx/gdx_approx_kinds.h"

// Adds the points of the offset piece from *ta to tb, parameters normalised over the curve's
// bounds; leaves *ta = tb and Pa = Pb. A midpoint that cannot be evaluated gives its error.
KXX_CODE gdx__SubDivOffNurbCurv(int options, const gdx_nurb_curve* curve, const double* N,
                                double d, double* ta, double tb, double* Pa, const double* Pb) {
    KXX_CODE failed = 0;
    const auto met = [&](double a, double b, const double* A, const double* B, double* tm, double* M) {
        if (gdx__OffNurbCurvSubDivCritMet(options, curve, N, d, a, b, A, B, tm, M)) return true;
        failed = gdx__EvalOffNurbCurvePnt(options, curve, N, d, *tm, M);
        return false;
    };
    const auto add = [&](const double* P, double t) {
        return gdx__AddApproxPointCurvParm(P, gdx__ApproxData->tolerance, t, curve->bounds[0],
                                           curve->bounds[1]);
    };
    const KXX_CODE rc = gdx__SubDivPiece(met, add, ta, tb, Pa, Pb);
    return failed != 0 ? failed : rc;
}
