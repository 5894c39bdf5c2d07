/*
 * Evaluates one B-spline basis function of degree p by raising the degree in place, from 0 up to
 * p.
 */
#include "kxelib/gdx/gdx_kernel.h"

double gdx__GetNonRatBasisFuncValue(int p, int m, const double* U, int i, double t) {
    // Spans are half open, so without this the last function would give 0 at the final knot.
    if ((i == 0 && t == U[0]) || (i == m - p - 1 && t == U[m])) return 1.0;
    if (t < U[i] || t >= U[i + p + 1]) return 0.0;
    double N[GDX_MAX_ORDER];
    for (int j = 0; j <= p; ++j) N[j] = (U[i + j] <= t && t < U[i + j + 1]) ? 1.0 : 0.0;
    // Exact zero tests keep repeated knots from dividing by zero.
    for (int k = 1; k <= p; ++k) {
        double saved = N[0] == 0.0 ? 0.0 : (t - U[i]) * N[0] / (U[i + k] - U[i]);
        for (int j = 0; j <= p - k; ++j) {
            const double Ul = U[i + j + 1], Ur = U[i + j + k + 1];
            if (N[j + 1] == 0.0) {
                N[j] = saved;
                saved = 0.0;
            } else {
                const double tmp = N[j + 1] / (Ur - Ul);
                // With p = 1, knots 0, 0, 1, 1, i = 0 and t = 0.25, this gives 0 + 0.75 * 1 =
                // 0.75.
                N[j] = saved + (Ur - t) * tmp;
                saved = (t - Ul) * tmp;
            }
        }
    }
    return N[0];
}
