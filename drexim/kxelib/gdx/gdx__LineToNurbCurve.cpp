/*
 * Makes a degree-1 curve with two control points of weight 1 from a segment and delivers it.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__LineToNurbCurve(int options, int model, const double* start, const double* end,
                              GDX_OUT* out) {
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, 1, 2, &c)) return rc;
    c->type = GDX_NURB_LINE;
    const double ztol = gdx_Tol(COPLANAR_TOL);
    c->xy_planar = std::fabs(start[2]) <= ztol && std::fabs(end[2]) <= ztol;
    for (int k = 0; k < 3; ++k) c->ctrl_pts[k] = start[k], c->ctrl_pts[4 + k] = end[k];
    c->ctrl_pts[3] = c->ctrl_pts[7] = 1.0;
    // Doubled end knots make the curve start + t * (end - start) on [0, 1], so t = 0.5 is the
    // midpoint.
    const double knots[4] = {0.0, 0.0, 1.0, 1.0};
    for (int k = 0; k < 4; ++k) c->knots[k] = knots[k];
    c->bounds[0] = 0.0, c->bounds[1] = 1.0;
    return gdx__Deliver(options, c, out);
}
