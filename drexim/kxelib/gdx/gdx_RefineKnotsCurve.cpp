/*
 * Builds new knot and control point arrays holding the extra knots, then hands both to the curve
 * in one call. The parts the new knots cannot affect are copied first, and the stretch between
 * them is filled from its right end. X must not decrease, because its first and last entries alone
 * decide where that stretch begins and ends.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

// All of X[0..last] inserted in one backward sweep.
namespace {
KXX_CODE RefineKnotsCurveBody(int /*options*/, gdx_nurb_curve* curve, const double* X, double tol,
                              int last) {
    if (last < 0) return 0;
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    const int r = last;
    const double* U = curve->knots;
    const double* P = curve->ctrl_pts;
    int a = p;
    while (a < m && !(U[a] > X[0])) ++a;
    --a;
    int b1 = m - p;
    while (b1 > 0 && U[b1] > X[r]) --b1;
    // With p = 2, U = 0 0 0 1 1 1 and X = 0.5, a is 2 and b is 3: the first and last points are
    // copied and the two between them are blended.
    const int b = b1 + 1;

    std::vector<double> Q(4 * (n + r + 2)), Ub(m + r + 2);
    const auto copy = [](const double* from, double* to) {
        for (int c = 0; c < 4; ++c) to[c] = from[c];
    };
    for (int j = 0; j <= a - p; ++j) copy(P + 4 * j, &Q[4 * j]);
    for (int j = b - 1; j <= n; ++j) copy(P + 4 * j, &Q[4 * (j + r + 1)]);
    for (int j = 0; j <= a; ++j) Ub[j] = U[j];
    for (int j = b + p; j <= m; ++j) Ub[j + r + 1] = U[j];

    int i = b + p - 1, k = b + p + r;
    for (int j = r; j >= 0; --j) {
        while (X[j] <= U[i] && i > a) {
            copy(P + 4 * (i - p - 1), &Q[4 * (k - p - 1)]);
            Ub[k] = U[i];
            --k, --i;
        }
        copy(&Q[4 * (k - p)], &Q[4 * (k - p - 1)]);
        for (int l = 1; l <= p; ++l) {
            const int ind = k - p + l;
            double alpha = Ub[k + l] - X[j];
            // U[i - p + l] is at most X[j], so an alpha above tol also means a divisor above tol.
            // A vanishing alpha takes the neighbouring point whole and skips the division.
            if (std::fabs(alpha) <= tol) {
                copy(&Q[4 * ind], &Q[4 * (ind - 1)]);
            } else {
                alpha /= Ub[k + l] - U[i - p + l];
                for (int c = 0; c < 4; ++c)
                    Q[4 * (ind - 1) + c] =
                        alpha * Q[4 * (ind - 1) + c] + (1.0 - alpha) * Q[4 * ind + c];
            }
        }
        Ub[k] = X[j];
        --k;
    }
    return gdx__SetNurbArrays(curve, m + r + 2, Ub.data(), n + r + 2, Q.data());
}
}  // namespace

KXX_CODE gdx_RefineKnotsCurve(int options, gdx_nurb_curve* curve, const double* X, double tol,
                              int last) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return RefineKnotsCurveBody(options, curve, X, tol, last); });
}
