#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset piece [ta, tb] stands when its chord holds to the offset.
int gdx__OffParmCoefSubDivCritMet(const double* coefs, int kind, int degree, const double* N,
                                  double d, double ta, double tb, const double* Pa,
                                  const double* Pb, double* tm, double* Pm) {
    const auto eval = [&](double t, double* Q) { return gdx__EvalOffCoef(coefs, degree, N, d, t, Q, kind); };
    return gdx__MidChordMet(eval, ta, tb, Pa, Pb, tm, Pm) ? 1 : 0;
}
