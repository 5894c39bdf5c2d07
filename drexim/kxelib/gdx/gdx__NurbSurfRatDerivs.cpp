/*
 * Computes the partial derivatives of a rational surface up to total order n by the quotient rule,
 * from the derivatives A of the weighted point and W of the weight. Each result is built from
 * lower ones already in out, so the loop order matters.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__NurbSurfRatDerivs(const double* A, const double* W, int n, double* out) {
    const auto w = [&](int i, int j) { return W[j * kGdxSurfDerivRow + i]; };
    // Binomial coefficients in floating point: C(m, 1) = m, C(m, r + 1) = C(m, r)(m - r)/(r + 1).
    double bin[GDX_MAX_ORDER][GDX_MAX_ORDER];
    for (int m = 0; m <= n; ++m) {
        bin[m][0] = 1.0;
        // Row 4 runs 1, 4, 6, 4, 1; its third entry is 4 * 3 / 2 = 6.
        for (int r = 0; r < m; ++r) bin[m][r + 1] = bin[m][r] * (m - r) / (r + 1);
    }
    for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j) {
            double v[3];
            for (int k = 0; k < 3; ++k) v[k] = gdx_SurfDeriv(A, i, j)[k];
            for (int b = 1; b <= j; ++b) {
                const double* S = gdx_SurfDeriv(out, i, j - b);
                for (int k = 0; k < 3; ++k) v[k] -= bin[j][b] * w(0, b) * S[k];
            }
            // For i = 1, j = 0 only this term applies, giving (A_u - w_u * S) / w.
            for (int a = 1; a <= i; ++a) {
                const double* S = gdx_SurfDeriv(out, i - a, j);
                for (int k = 0; k < 3; ++k) v[k] -= bin[i][a] * w(a, 0) * S[k];
                for (int b = 1; b <= j; ++b) {
                    const double* T = gdx_SurfDeriv(out, i - a, j - b);
                    for (int k = 0; k < 3; ++k) v[k] -= bin[i][a] * bin[j][b] * w(a, b) * T[k];
                }
            }
            double* S = gdx_SurfDeriv(out, i, j);
            for (int k = 0; k < 3; ++k) S[k] = v[k] / w(0, 0);
        }
    return 0;
}
