/*
 * Computes curvature as |C' x C''| / |C'|^3 from der, which holds point, first and second
 * derivative as triples. A vanishing C' gives 0 if C'' vanishes too, otherwise the largest double.
 */
#include <limits>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_GetCurveCurvature(int /*options*/, const double* der, double* curvature) {
    const double ztol = gdx_Tol(ZERO_TOL);
    const double m = mth_GetVectorMag(3, der + 3);
    if (m < ztol) {
        *curvature = mth_GetVectorMag(3, der + 6) < ztol ? 0.0 : std::numeric_limits<double>::max();
        return 0;
    }
    double cross[3];
    mth_CrossVector(der + 3, der + 6, cross);
    const double c = mth_GetVectorMag(3, cross);
    *curvature = c < ztol ? 0.0 : c / (m * m * m);
    return 0;
}
