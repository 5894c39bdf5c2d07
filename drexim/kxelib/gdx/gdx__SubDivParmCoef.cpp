#include "kxelib/gdx/gdx_approx_int.h"

// Adds the points of the piece from *ta to tb by halving its first part while the chord test
// fails, the start of every piece that stands; leaves *ta = tb and Pa = Pb. The depth stays
// within the halvings CONVERGE_TOL allows.
KXX_CODE gdx__SubDivParmCoef(const double* coefs, int kind, int degree, double* ta, double tb,
                             double* Pa, const double* Pb, double poff, const double* range) {
    for (;;) {
        double tm = 0.0, Pm[3];
        if (gdx__ParmCoefSubDivCritMet(coefs, kind, degree, *ta, tb, Pa, Pb, &tm, Pm)) {
            if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(Pa, gdx__ApproxData->tolerance,
                                                                poff + *ta, range[0], range[1]))
                return rc;
            std::copy(Pb, Pb + 3, Pa);
            *ta = tb;
            return 0;
        }
        if (!(std::fabs(tm - *ta) >= gdx_Tol(CONVERGE_TOL) && tm < tb))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__SubDivParmCoef(coefs, kind, degree, ta, tm, Pa, Pm, poff, range))
            return rc;
    }
}
