#include "kxelib/gdx/gdx_approx_int.h"

KXX_CODE gdx__AddApproxPointSurfParm(const double* point, double tol, double u, double v,
                                     double umin, double vmin, double umax, double vmax) {
    if (const KXX_CODE rc = gdx__AddPointIfNotColin(point, tol)) return rc;
    return gdx_AddApproxSurfaceParmPoint(u, v, umin, vmin, umax, vmax);
}
