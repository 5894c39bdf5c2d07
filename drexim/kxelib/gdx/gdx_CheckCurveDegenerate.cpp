/*
 * Decides whether a curve has shrunk to a point by comparing the diagonal of a box round its
 * sampled points with the tolerance.
 */
#include <algorithm>
#include <cstdlib>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_CheckCurveDegenerate(int /*options*/, MDA_PTR curve, double tol, int* degenerate) {
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    const double a = range[0], b = range[1];
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool any = false;
    for (int k = 0; k < 19; ++k) {
        // Both ends come first, then 17 random parameters between them.
        double t = k == 0 ? a : k == 1 ? b : a + (std::rand() % 32767 / 32767.0) * (b - a);
        if (t > b && b >= a) t = b;
        double point[3];
        // A parameter that fails to evaluate is skipped; if all fail, the curve counts as not
        // degenerate.
        if (gdx_EvalCurveDerivs(0, curve, t, 0, point) != 0) continue;
        any = true;
        for (int c = 0; c < 3; ++c)
            lo[c] = std::min(lo[c], point[c]), hi[c] = std::max(hi[c], point[c]);
    }
    *degenerate = (any && mth_GetDistance(3, lo, hi) <= tol) ? 1 : 0;
    return 0;
}
