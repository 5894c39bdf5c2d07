/*
 * Computes the p + 1 basis functions that can be nonzero on span s, raising the degree step by
 * step in place in N.
 */
#include "kxelib/gdx/gdx_kernel.h"

void gdx__GetNurbsBasisFunc(const double* U, int s, int p, double t, double* N) {
    if (p == 0) {
        N[0] = 1.0;
        return;
    }
    if (p == 1) {
        const double d = U[s + 1] - U[s];
        N[0] = (U[s + 1] - t) / d;
        N[1] = (t - U[s]) / d;
        return;
    }
    double left[GDX_MAX_ORDER], right[GDX_MAX_ORDER];
    N[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[s + 1 - j];
        right[j] = U[s + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // The divisor is U[s + r + 1] - U[s + 1 - j + r], nonzero whenever span s has length.
            const double tmp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * tmp;
            saved = left[j - r] * tmp;
        }
        N[j] = saved;
    }
}
