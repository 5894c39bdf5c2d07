#include "kxelib/gdx/gdx_approx_kinds.h"

// Adds the points of the offset piece from *ta to tb by halving its first part while the chord
// test fails; leaves *ta = tb and Pa = Pb.
KXX_CODE gdx__SubDivOffParmCoef(const double* coefs, int kind, int degree, const double* N,
                                double d, double* ta, double tb, double* Pa, const double* Pb,
                                double poff, const double* range) {
    for (;;) {
        double tm = 0.0, Pm[3];
        if (gdx__OffParmCoefSubDivCritMet(coefs, kind, degree, N, d, *ta, tb, Pa, Pb, &tm, Pm)) {
            if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(Pa, gdx__ApproxData->tolerance,
                                                                poff + *ta, range[0], range[1]))
                return rc;
            std::copy(Pb, Pb + 3, Pa);
            *ta = tb;
            return 0;
        }
        if (!(std::fabs(tm - *ta) >= gdx_Tol(CONVERGE_TOL) && tm < tb))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc =
                gdx__SubDivOffParmCoef(coefs, kind, degree, N, d, ta, tm, Pa, Pm, poff, range))
            return rc;
    }
}
