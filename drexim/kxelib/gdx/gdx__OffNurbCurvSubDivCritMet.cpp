#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset piece [ta, tb] stands when its point at the parameter middle lies within the
// tolerance of the chord's middle (and its quarter points near the chord); a point that cannot
// be evaluated fails it.
int gdx__OffNurbCurvSubDivCritMet(int options, const gdx_nurb_curve* curve, const double* N,
                                  double d, double ta, double tb, const double* Pa,
                                  const double* Pb, double* tm, double* Pm) {
    double M[3];
    for (int c = 0; c < 3; ++c) M[c] = (Pa[c] + Pb[c]) * 0.5;
    *tm = (ta + tb) * 0.5;
    if (gdx__EvalOffNurbCurvePnt(options, curve, N, d, *tm, Pm) != 0) return 0;
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    if (!(gdx__Dist2(M, Pm) <= tol_sq)) return 0;
    const auto eval = [&](double t, double* Q) {
        return gdx__EvalOffNurbCurvePnt(options, curve, N, d, t, Q);
    };
    return gdx__QuartersNearChord(eval, ta, tb, Pa, Pb, tol_sq) ? 1 : 0;
}
