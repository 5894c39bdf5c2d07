/*
 * Maps knots and bounds linearly onto a new parameter range, leaving the control points alone.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_ReparmNurbCurve(int /*options*/, gdx_nurb_curve* curve, double t0, double t1) {
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    double* U = curve->knots;
    const double a = U[p], b = U[n + 1];
    if (t0 == a && t1 == b) return 0;
    // From 0..2 onto 1..5, scale is 2 and offset 1, so a knot at 0.5 moves to 2.
    const double scale = (t1 - t0) / (b - a), offset = t0 - scale * a;
    // The domain ends land exactly on the new ends.
    const auto map = [&](double v) { return v == a ? t0 : v == b ? t1 : scale * v + offset; };
    for (int i = 0; i <= m; ++i) U[i] = (i > p && i <= n) ? scale * U[i] + offset : map(U[i]);
    U[p] = t0;
    U[n + 1] = t1;
    for (double& e : curve->bounds) e = map(e);
    return 0;
}
