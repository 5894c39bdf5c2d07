/*
 * Computes the p + 1 basis functions of knot span s and their derivatives up to order nd, with row
 * k holding order k. Degrees 0 and 1 are handled directly, while higher ones combine basis values
 * and knot differences from one table.
 */
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__DifferentiateBsplineFuncts(const double* U, int s, int p, double t, int nd,
                                         double* rows) {
    const int w = p + 1;
    // Orders above p are not computed later and keep these zeros.
    for (int i = 0; i < (nd + 1) * w; ++i) rows[i] = 0.0;
    if (p <= 1) {
        gdx__GetNurbsBasisFunc(U, s, p, t, rows);
        if (p == 0) {
            rows[0] = 1.0;
        } else if (nd >= 1) {
            const double d = U[s + 1] - U[s];
            rows[w] = -1.0 / d;
            rows[w + 1] = 1.0 / d;
        }
        return 0;
    }

    GdxBasisTable T;
    gdx__BuildBasisTable(U, s, p, t, T);
    for (int j = 0; j <= p; ++j) rows[j] = T[j][p];
    const int nk = nd < p ? nd : p;

    // Two rows are enough, since the coefficients of order k need only those of order k - 1.
    double a[2][GDX_MAX_ORDER];
    for (int r = 0; r <= p; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = 1.0;
        for (int k = 1; k <= nk; ++k) {
            double d = 0.0;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] / T[pk + 1][rk];
                d = a[s2][0] * T[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / T[pk + 1][rk + j];
                d += a[s2][j] * T[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] / T[pk + 1][r];
                d += a[s2][k] * T[r][pk];
            }
            rows[k * w + r] = d;
            std::swap(s1, s2);
        }
    }
    // The factor runs through p! / (p - k)!: for p = 3 the rows are scaled by 3, 6 and 6.
    double factor = p;
    for (int k = 1; k <= nk; ++k) {
        for (int j = 0; j <= p; ++j) rows[k * w + j] *= factor;
        factor *= p - k;
    }
    return 0;
}
