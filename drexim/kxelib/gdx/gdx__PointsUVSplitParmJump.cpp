#include <cmath>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/mth/mth.h"

// A step reaching the upper bound of the split parameter: a point nearer below the bound than
// the length of the step, or beyond it. Without a direction nothing is split.
KXX_CODE gdx__PointsUVSplitParmJump(int options, const double* first, const double* second,
                                    MDA_PTR surface, int* split, double* second_out,
                                    double* first_out) {
    gdx__ClearUVJump(split, second_out, first_out);
    const double d = mth_GetDistance(2, first, second);
    if (d < gdx_Tol(PARM_SPACE_PNT_TOL)) return 0;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const int k = (options & 1) != 0 ? 0 : (options & 2) != 0 ? 1 : -1;
    if (k < 0) return 0;
    const int m = 1 - k;
    const double hi = b[2 * k + 1];
    if (!(std::fabs(hi) - second[k] < d) && !(std::fabs(hi) - first[k] < d)) return 0;
    *split = 1;
    second_out[m] = second[m], first_out[m] = first[m];
    second_out[k] = first_out[k] = hi;
    return 0;
}
