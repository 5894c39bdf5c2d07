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

// The same quotient rule for up to the second derivative in D coordinates, on local copies so
// that the compiler need not reload after every store (evaluations ask for these most often).
template <int D, int N>
void RatDerivsUpTo2(const double* A, const double* w, bool xy_planar, double* C) {
    const double inv = 1.0 / w[0];
    double L[3][3];
    for (int k = 0; k <= N; ++k) {
        double v[3] = {A[3 * k], A[3 * k + 1], A[3 * k + 2]};
        const double* b = kRatBinomials.b[k];
        for (int i = 1; i <= k; ++i) {
            const double f = b[i] * w[i];
            for (int c = 0; c < D; ++c) v[c] -= f * L[k - i][c];
        }
        for (int c = 0; c < D; ++c) L[k][c] = v[c] * inv;
        if (D == 2 || xy_planar) L[k][2] = 0.0;
    }
    for (int k = 0; k <= N; ++k)
        for (int c = 0; c < 3; ++c) C[3 * k + c] = L[k][c];
}
}  // namespace

// Quotient rule; C may be A, as C[k] is written after A[k] is read and only lower C are used.
KXX_CODE gdx__NurbCurvRatDerivs(const double* A, const double* w, int nder, int xy_planar,
                                double* C) {
    if (nder >= 0 && nder <= 2) {
        static constexpr void (*kFixed[2][3])(const double*, const double*, bool, double*) = {
            {RatDerivsUpTo2<3, 0>, RatDerivsUpTo2<3, 1>, RatDerivsUpTo2<3, 2>},
            {RatDerivsUpTo2<2, 0>, RatDerivsUpTo2<2, 1>, RatDerivsUpTo2<2, 2>}};
        kFixed[xy_planar ? 1 : 0][nder](A, w, xy_planar != 0, C);
        return 0;
    }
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
