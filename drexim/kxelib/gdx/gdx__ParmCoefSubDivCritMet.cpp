#include "kxelib/gdx/gdx_approx_int.h"

// The coefficient piece [ta, tb] stands when its chord holds to the piece.
int gdx__ParmCoefSubDivCritMet(const double* coefs, int kind, int degree, double ta, double tb,
                               const double* Pa, const double* Pb, double* tm, double* Pm) {
    const auto eval = [&](double t, double* Q) { return gdx__EvalCoef(coefs, degree, t, Q, kind); };
    return gdx__MidChordMet(eval, ta, tb, Pa, Pb, tm, Pm) ? 1 : 0;
}
