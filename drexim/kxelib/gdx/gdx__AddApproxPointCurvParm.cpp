/*
 * Adds a point through the collinearity test, then records its curve parameter if that succeeded.
 */
#include "kxelib/gdx/gdx_approx_int.h"

KXX_CODE gdx__AddApproxPointCurvParm(const double* point, double tol, double t, double t0,
                                     double t1) {
    if (const KXX_CODE rc = gdx__AddPointIfNotColin(point, tol)) return rc;
    return gdx__PutCurveParm(gdx__ApproxData, t, t0, t1);
}
