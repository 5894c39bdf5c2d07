#include "kxelib/gdx/gdx_approx_int.h"

// Adds the points of the coefficient piece from *ta to tb; leaves *ta = tb and Pa = Pb.
KXX_CODE gdx__SubDivParmCoef(const double* coefs, int kind, int degree, double* ta, double tb,
                             double* Pa, const double* Pb, double poff, const double* range) {
    const auto met = [&](double a, double b, const double* A, const double* B, double* tm, double* M) {
        return gdx__ParmCoefSubDivCritMet(coefs, kind, degree, a, b, A, B, tm, M) != 0;
    };
    const auto add = [&](const double* P, double t) {
        return gdx__AddApproxPointCurvParm(P, gdx__ApproxData->tolerance, poff + t, range[0], range[1]);
    };
    return gdx__SubDivPiece(met, add, ta, tb, Pa, Pb);
}
