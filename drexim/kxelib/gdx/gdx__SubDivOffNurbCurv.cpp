#include "kxelib/gdx/gdx_approx_kinds.h"

// Adds the points of the offset piece from *ta to tb by halving its first part while the chord
// test fails; leaves *ta = tb and Pa = Pb. Parameters are normalised over the curve's bounds.
KXX_CODE gdx__SubDivOffNurbCurv(int options, const gdx_nurb_curve* curve, const double* N,
                                double d, double* ta, double tb, double* Pa, const double* Pb) {
    for (;;) {
        double tm = 0.0, Pm[3];
        if (gdx__OffNurbCurvSubDivCritMet(options, curve, N, d, *ta, tb, Pa, Pb, &tm, Pm)) {
            if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(
                    Pa, gdx__ApproxData->tolerance, *ta, curve->bounds[0], curve->bounds[1]))
                return rc;
            std::copy(Pb, Pb + 3, Pa);
            *ta = tb;
            return 0;
        }
        if (!(tm - *ta >= gdx_Tol(CONVERGE_TOL) && tm < tb))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__EvalOffNurbCurvePnt(options, curve, N, d, tm, Pm)) return rc;
        if (const KXX_CODE rc = gdx__SubDivOffNurbCurv(options, curve, N, d, ta, tm, Pa, Pm))
            return rc;
    }
}
