#include "kxelib/gdx/gdx_kernel_int.h"

// Boehm's insertion of u r times at span k: the p + r - 1 new points Q[k-p+1 .. k+r-1].
KXX_CODE gdx__NewPointsKnotInsert(int /*options*/, const gdx_nurb_curve* curve, double u, int k,
                                  int r, double* Q) {
    const int p = curve->degree;
    const double* U = curve->knots;
    const double* P = curve->ctrl_pts;
    // The clamping routine inserts an end knot itself at span n + 1.
    const int s = k < curve->num_of_knots - p - 1 ? 0 : 1;
    double R[GDX_MAX_ORDER][4];
    for (int i = 0; i <= p - s; ++i)
        for (int c = 0; c < 4; ++c) R[i][c] = P[4 * (k - p + i) + c];
    int L = k - p;
    for (int j = 1; j <= r; ++j) {
        L = k - p + j;
        for (int i = 0; i <= p - j - s; ++i) {
            const double a = (u - U[L + i]) / (U[i + k + 1] - U[L + i]);
            for (int c = 0; c < 4; ++c) R[i][c] = a * R[i + 1][c] + (1.0 - a) * R[i][c];
        }
        for (int c = 0; c < 4; ++c) {
            Q[4 * (j - 1) + c] = R[0][c];
            Q[4 * (p + r - 1 - j) + c] = R[p - j][c];
        }
    }
    for (int i = 1; i <= p - r - 1; ++i)
        for (int c = 0; c < 4; ++c) Q[4 * (r - 1 + i) + c] = R[i][c];
    return 0;
}
