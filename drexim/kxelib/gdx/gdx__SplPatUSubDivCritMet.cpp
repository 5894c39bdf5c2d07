#include "kxelib/gdx/gdx_approx_kinds.h"

// The piece from from to to of the patch line of constant v stands when its chord holds to the
// patch; flag accepts at once.
bool gdx__SplPatUSubDivCritMet(double*** patch, int u_degree, int v_degree, double v, int flag,
                               double from, double to, const double* P0, const double* P1,
                               double* mid_parm, double* mid_point) {
    if (flag != 0) return true;
    const auto eval = [&](double s, double* Q) {
        gdx__EvalParmSplPatchDerivs(patch, u_degree, v_degree, 0, 0, s, v, Q);
        return KXX_CODE{0};
    };
    return gdx__MidChordMet(eval, from, to, P0, P1, mid_parm, mid_point);
}
