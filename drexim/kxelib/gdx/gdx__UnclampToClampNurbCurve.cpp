#include <algorithm>

#include "kxelib/gdx/gdx_kernel_int.h"

// Each unclamped end gets p knots equal to the domain end by inserting that end p - 1 more
// times; the points outside the domain drop out, so both counts stay as they were.
KXX_CODE gdx__UnclampToClampNurbCurve(int /*options*/, gdx_nurb_curve* curve) {
    curve->periodic = 0;
    const int p = curve->degree, m = curve->num_of_knots - 1, n = curve->num_of_ctrl_pts - 1;
    double* U = curve->knots;
    double* P = curve->ctrl_pts;
    const double a = U[p], b = U[m - p];
    if (p == 1) {
        U[0] = a, U[m] = b;
        return 0;
    }
    double Q[2 * GDX_MAX_ORDER][4];
    if (U[0] != a) {
        gdx__NewPointsKnotInsert(0, curve, a, p, p - 1, &Q[0][0]);
        std::fill(U, U + p, a);
        for (int i = 0; i <= p - 2; ++i) std::copy_n(Q[p - 2 + i], 4, P + 4 * i);
    }
    if (U[m] != b) {
        gdx__NewPointsKnotInsert(0, curve, b, m - p, p - 1, &Q[0][0]);
        std::fill(U + m - p + 1, U + m + 1, b);
        for (int i = 0; i <= p - 2; ++i) std::copy_n(Q[i], 4, P + 4 * (n - p + 2 + i));
    }
    return 0;
}
