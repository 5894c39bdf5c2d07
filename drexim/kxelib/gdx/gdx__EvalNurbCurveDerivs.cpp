#include "kxelib/gdx/gdx_kernel_int.h"

// Cox-de Boor over the one span that holds t, derivatives from control-point differences.
KXX_CODE gdx__EvalNurbCurveDerivs(int options, const gdx_nurb_curve* curve, double t, int nder,
                                  double* der) {
    const int p = curve->degree, nk = curve->num_of_knots;
    const double* U = curve->knots;
    if (nder > GDX_MAX_DEG || p > GDX_MAX_DEG) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc = gdx__CheckParmRange(options, &t, U[p], U[nk - curve->order])) return rc;
    if (options & GDX_EVAL_NORMALISED)
        t = gdx__FromNormalised(t, curve->bounds[0], curve->bounds[1]);

    const int du = nder < p ? nder : p;
    const int s = gdx__FindKnot(options, U, nk, curve->order, t);
    GdxBasisTable T;
    gdx__BuildBasisTable(U, s, p, t, T);
    for (int i = 0; i < 3 * (nder + 1); ++i) der[i] = 0.0;

    const int d = curve->xy_planar ? 2 : 3;
    const int n = curve->rational ? d + 1 : d;  // the weight runs alongside
    const double* P = curve->ctrl_pts + 4 * (s - p);
    double Q[GDX_MAX_ORDER][4];
    double w[GDX_MAX_ORDER + 1] = {};
    for (int r = 0; r <= p; ++r) {
        for (int c = 0; c < d; ++c) Q[r][c] = P[4 * r + c];
        Q[r][d] = P[4 * r + 3];
    }
    const auto accumulate = [&](int k, int deg) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int r = 0; r <= deg; ++r) {
            const double b = T[r][deg];
            for (int c = 0; c < n; ++c) sum[c] += b * Q[r][c];
        }
        for (int c = 0; c < d; ++c) der[3 * k + c] = sum[c];
        if (n > d) w[k] = sum[d];
    };
    accumulate(0, p);
    for (int k = 1; k <= du; ++k) {
        const double f = p - k + 1;
        for (int r = 0; r <= p - k; ++r) {
            const double g = f / T[p - k + 1][r];
            for (int c = 0; c < n; ++c) Q[r][c] = g * (Q[r + 1][c] - Q[r][c]);
        }
        accumulate(k, p - k);
    }
    if (curve->rational) gdx__NurbCurvRatDerivs(der, w, nder, curve->xy_planar, der);
    return 0;
}
