/*
 * Finds the parameter whose insertion as a knot would put a control point at the given point on
 * the polygon leg from i - 1 to i.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx__InverseKnotInsertion(const gdx_nurb_curve* curve, const double* point, int i,
                                   double* u) {
    if (i < 1 || i >= curve->num_of_ctrl_pts) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    double A[3], B[3];
    gdx__GetNurbCurveCtrlPoint(curve, i - 1, A);
    gdx__GetNurbCurveCtrlPoint(curve, i, B);
    const double d1 = mth_GetDistance(3, point, A), d2 = mth_GetDistance(3, point, B);
    double D = d1 + d2, alpha = 0.0;
    if (curve->rational) {
        const double w0 = curve->ctrl_pts[4 * (i - 1) + 3], w1 = curve->ctrl_pts[4 * i + 3];
        D = w0 * d1 + w1 * d2;
        if (D > 2.2250738585072014e-308) alpha = w0 * d1 / D;
    } else if (D > 2.2250738585072014e-308) {
        alpha = d1 / D;
    }
    if (D <= 2.2250738585072014e-308) return mpm__SetError(0, GDX_DEGNURBCURVE, MPM_ERROR);
    const double* U = curve->knots;
    *u = U[i] + alpha * (U[i + curve->degree] - U[i]);
    return 0;
}
