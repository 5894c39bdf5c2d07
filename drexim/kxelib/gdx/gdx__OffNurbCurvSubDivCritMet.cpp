#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset piece [ta, tb] stands when its chord holds to the offset; a point that cannot be
// evaluated fails it.
int gdx__OffNurbCurvSubDivCritMet(int options, const gdx_nurb_curve* curve, const double* N,
                                  double d, double ta, double tb, const double* Pa,
                                  const double* Pb, double* tm, double* Pm) {
    const auto eval = [&](double t, double* Q) {
        return gdx__EvalOffNurbCurvePnt(options, curve, N, d, t, Q);
    };
    return gdx__MidChordMet(eval, ta, tb, Pa, Pb, tm, Pm) ? 1 : 0;
}
