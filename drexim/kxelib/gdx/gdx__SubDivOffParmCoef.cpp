#include "kxelib/gdx/gdx_approx_kinds.h"

// Adds the points of the offset piece from *ta to tb; leaves *ta = tb and Pa = Pb.
KXX_CODE gdx__SubDivOffParmCoef(const double* coefs, int kind, int degree, const double* N,
                                double d, double* ta, double tb, double* Pa, const double* Pb,
                                double poff, const double* range) {
    const auto met = [&](double a, double b, const double* A, const double* B, double* tm, double* M) {
        return gdx__OffParmCoefSubDivCritMet(coefs, kind, degree, N, d, a, b, A, B, tm, M) != 0;
    };
    const auto add = [&](const double* P, double t) {
        return gdx__AddApproxPointCurvParm(P, gdx__ApproxData->tolerance, poff + t, range[0], range[1]);
    };
    return gdx__SubDivPiece(met, add, ta, tb, Pa, Pb);
}
