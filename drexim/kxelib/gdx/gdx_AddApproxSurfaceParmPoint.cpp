/*
 * Stores the (u, v) of the point added last, scaled to the unit square, so the point itself has to
 * be in the workspace first. Point types other than 1 and 2 take no parameters and return 0.
 */
#include "kxelib/gdx/gdx_approx_int.h"

namespace {
double gdx__NormaliseSurfParm(double x, double lo, double hi) {
    const double range = hi - lo;
    // Written negated so that a NaN range, like an empty or reversed one, yields 0 instead of
    // being divided by.
    if (!(range > 0.0)) return 0.0;
    const double s = (x - lo) / range;
    if (s <= kGdxEpsilon) return 0.0;
    if (s >= 1.0 - kGdxEpsilon) return 1.0;
    return s;
}
}  // namespace

KXX_CODE gdx_AddApproxSurfaceParmPoint(double u, double v, double umin, double vmin, double umax,
                                       double vmax) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->point_type != 1 && ws->point_type != 2) return 0;
    if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
    double* p = ws->parm(ws->num_of_pnts - 1);
    p[0] = gdx__NormaliseSurfParm(u, umin, umax);
    p[1] = gdx__NormaliseSurfParm(v, vmin, vmax);
    return 0;
}
