#include "kxelib/gdx/gdx_approx_int.h"

// The coefficient piece [ta, tb] stands when its point at the parameter middle lies within the
// tolerance of the chord's middle, and its quarter points near the chord (a piece may cross its
// chord right at the middle, as over an inflection).
int gdx__ParmCoefSubDivCritMet(const double* coefs, int kind, int degree, double ta, double tb,
                               const double* Pa, const double* Pb, double* tm, double* Pm) {
    double M[3];
    for (int c = 0; c < 3; ++c) M[c] = (Pa[c] + Pb[c]) * 0.5;
    *tm = (ta + tb) * 0.5;
    gdx__EvalCoef(coefs, degree, *tm, Pm, kind);
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    if (!(gdx__Dist2(M, Pm) <= tol_sq)) return 0;
    const auto eval = [&](double t, double* Q) { return gdx__EvalCoef(coefs, degree, t, Q, kind); };
    return gdx__QuartersNearChord(eval, ta, tb, Pa, Pb, tol_sq) ? 1 : 0;
}
