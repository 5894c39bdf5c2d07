#include "kxelib/gdx/gdx_approx_kinds.h"

// Submits the points of the piece from *from to `to` of the patch line of constant u,
// halving its first part while the chord test fails; leaves *from = to and P0 = P1.
KXX_CODE gdx__VSubDivSplPatch(double*** patch, int u_degree, int v_degree, double u, int flag,
                              double* from, double to, double* P0, const double* P1,
                              double u_origin, double v_origin, const double* u_range,
                              const double* v_range) {
    for (;;) {
        double mid = 0.0, M[3];
        if (gdx__SplPatVSubDivCritMet(patch, u_degree, v_degree, u, flag, *from, to, P0, P1,
                                      &mid, M)) {
            if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(
                    P0, gdx__ApproxData->tolerance, u_origin + u, v_origin + *from, u_range[0],
                    v_range[0], u_range[1], v_range[1]))
                return rc;
            std::copy(P1, P1 + 3, P0);
            *from = to;
            return 0;
        }
        if (!(mid - *from >= gdx_Tol(CONVERGE_TOL) && mid < to))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__VSubDivSplPatch(patch, u_degree, v_degree, u, flag, from, mid,
                                                     P0, M, u_origin, v_origin, u_range, v_range))
            return rc;
    }
}
