#include "kxelib/gdx/gdx_kernel.h"

namespace {
// Binomial coefficients up to the maximum degree, exact in doubles.
struct RatBinomials {
    double b[GDX_MAX_ORDER][GDX_MAX_ORDER] = {};
    constexpr RatBinomials() {
        for (int k = 0; k < GDX_MAX_ORDER; ++k) {
            b[k][0] = b[k][k] = 1.0;
            for (int i = 1; i < k; ++i) b[k][i] = b[k - 1][i - 1] + b[k - 1][i];
        }
    }
};
constexpr RatBinomials kRatBinomials;
}  // namespace

// Quotient rule; C may be A, as C[k] is written after A[k] is read and only lower C are used.
KXX_CODE gdx__NurbCurvRatDerivs(const double* A, const double* w, int nder, int xy_planar,
                                double* C) {
    const int d = xy_planar ? 2 : 3;
    const double inv = 1.0 / w[0];
    for (int k = 0; k <= nder; ++k) {
        double v[3] = {A[3 * k], A[3 * k + 1], A[3 * k + 2]};
        const double* b = kRatBinomials.b[k];
        for (int i = 1; i <= k; ++i) {
            const double f = b[i] * w[i];
            for (int c = 0; c < d; ++c) v[c] -= f * C[3 * (k - i) + c];
        }
        for (int c = 0; c < d; ++c) C[3 * k + c] = v[c] * inv;
        if (xy_planar) C[3 * k + 2] = 0.0;
    }
    return 0;
}
