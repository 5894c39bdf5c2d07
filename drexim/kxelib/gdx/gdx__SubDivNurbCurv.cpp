#include "kxelib/gdx/gdx_approx_int.h"

// Only the left half recurses; the loop takes the right half, so the depth stays within the
// halvings CONVERGE_TOL allows.
KXX_CODE gdx__SubDivNurbCurv(int options, const gdx_nurb_curve* curve, int accept,
                             double* t_start, double t_end, double* P_start, const double* P_end) {
    for (;;) {
        double t_mid = 0.0, P_mid[3];
        if (gdx__NurbCurvSubDivCritMet(options, curve, accept, *t_start, t_end, P_start, P_end,
                                       &t_mid, P_mid)) {
            if (const KXX_CODE rc =
                    gdx__AddApproxPointCurvParm(P_start, gdx__ApproxData->tolerance, *t_start,
                                                curve->bounds[0], curve->bounds[1]))
                return rc;
            for (int c = 0; c < 3; ++c) P_start[c] = P_end[c];
            *t_start = t_end;
            return 0;
        }
        // Also when the parameters are off the numbers and halving no longer shrinks the span.
        if (!(t_mid - *t_start >= gdx_Tol(CONVERGE_TOL) && t_mid < t_end))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__SubDivNurbCurv(options, curve, 0, t_start, t_mid, P_start, P_mid))
            return rc;
    }
}
