#include "kxelib/gdx/gdx_approx_kinds.h"

// The piece of the patch line of constant u from v_from to v_to stands when the patch
// point at its middle lies within the tolerance of its chord's middle (and its quarter points
// near the chord); flag accepts at once.
bool gdx__SplPatVSubDivCritMet(double*** patch, int u_degree, int v_degree, double u,
                               int flag, double from, double to, const double* P0,
                               const double* P1, double* mid_parm, double* mid_point) {
    if (flag != 0) return true;
    const double mid = (from + to) * 0.5;
    *mid_parm = mid;
    gdx__EvalParmSplPatchDerivs(patch, u_degree, v_degree, 0, 0, u, mid, mid_point);
    double C[3];
    for (int c = 0; c < 3; ++c) C[c] = (P0[c] + P1[c]) * 0.5;
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    if (!(gdx__Dist2(C, mid_point) <= tol_sq)) return false;
    const auto eval = [&](double q, double* Q) {
        gdx__EvalParmSplPatchDerivs(patch, u_degree, v_degree, 0, 0, u, q, Q);
        return KXX_CODE{0};
    };
    return gdx__QuartersNearChord(eval, from, to, P0, P1, tol_sq);
}
