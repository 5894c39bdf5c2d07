#include "kxelib/gdx/gdx_approx_int.h"

// The chord P0-P1 is accepted when its midpoint lies within the tolerance of the curve's point
// halfway in parameter and the curve's quarter points lie as near the chord. A point that cannot
// be evaluated is left to the chord.
int gdx__NurbCurvSubDivCritMet(int options, const gdx_nurb_curve* curve, int accept, double t0,
                               double t1, const double* P0, const double* P1, double* t_mid,
                               double* P_mid) {
    if (accept != 0) return 1;
    *t_mid = (t0 + t1) * 0.5;
    if (gdx__EvalNurbCurveDerivs(options, curve, *t_mid, 0, P_mid) != 0) return 1;
    double M[3];
    for (int c = 0; c < 3; ++c) M[c] = (P0[c] + P1[c]) * 0.5;
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    if (!(gdx__Dist2(M, P_mid) <= tol_sq)) return 0;  // a point off the numbers fails too
    return gdx__QuartersNearChord(
               [&](double t, double* Q) { return gdx__EvalNurbCurveDerivs(options, curve, t, 0, Q); },
               t0, t1, P0, P1, tol_sq)
               ? 1
               : 0;
}
