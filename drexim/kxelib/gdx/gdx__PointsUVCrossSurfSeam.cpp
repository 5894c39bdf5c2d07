#include <cmath>

#include "kxelib/gdx/gdx_parmspace.h"

namespace {
// Whether a long step in the seam direction k (0 u, 1 v) lies along a pole edge that runs in
// that direction: both points in the edge's half of the other parameter's range and one of them
// on the edge. There the seam parameter is free and the step is no crossing; taking it as one
// would move the pole point off the pole to the mean of the two.
bool gdx__StepAlongPole(int k, const double* first, const double* second, const double* b,
                        int poles) {
    const int m = 1 - k;
    const double lo = b[2 * m], hi = b[2 * m + 1], mid = lo + (hi - lo) / 2;
    const double pst = gdx_Tol(PARM_SPACE_PNT_TOL);
    // The pole bits of the edges at the low and high end of m (u seam: v = v_min 1, v = v_max 4;
    // v seam: u = u_min 8, u = u_max 2).
    const int lo_bit = k == 0 ? 1 : 8, hi_bit = k == 0 ? 4 : 2;
    if ((poles & lo_bit) != 0 && first[m] < mid && second[m] < mid &&
        (std::fabs(first[m] - lo) < pst || std::fabs(second[m] - lo) < pst))
        return true;
    return (poles & hi_bit) != 0 && first[m] > mid && second[m] > mid &&
           (std::fabs(first[m] - hi) < pst || std::fabs(second[m] - hi) < pst);
}
}  // namespace

// Each point goes onto the seam value of its own side; both take the mean of the other
// parameter, so the two differ only in the seam parameter.
KXX_CODE gdx__PointsUVCrossSurfSeam(int /*options*/, const double* first, const double* second,
                                    MDA_PTR surface, int* split, double* second_out,
                                    double* first_out) {
    gdx__ClearUVJump(split, second_out, first_out);
    int closed[2] = {0, 0};
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &closed[0], &closed[1])) return rc;
    for (int k = 0; k < 2; ++k) {
        if (closed[k] != 1) continue;
        double b[4];
        if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
        const double d = second[k] - first[k];
        if (!(std::fabs(d) > 0.99 * (b[2 * k + 1] - b[2 * k]))) continue;
        int poles = 0;
        if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &poles)) return rc;
        if (gdx__StepAlongPole(k, first, second, b, poles)) continue;
        const int m = 1 - k;
        *split = 1;
        second_out[k] = d > 0 ? b[2 * k + 1] : b[2 * k];
        first_out[k] = d > 0 ? b[2 * k] : b[2 * k + 1];
        second_out[m] = first_out[m] = (first[m] + second[m]) / 2;
        return 0;
    }
    return 0;
}
