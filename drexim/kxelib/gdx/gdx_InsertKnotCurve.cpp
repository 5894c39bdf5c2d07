#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_InsertKnotCurve(int /*options*/, gdx_nurb_curve* curve, double u, int r,
                             int* multiplicity) {
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    const double* U = curve->knots;
    int k = gdx__FindKnot(0, U, curve->num_of_knots, curve->order, u);
    const double ktol = gdx_Tol(KNOT_TOL);
    if (u != U[k] && u != U[k + 1]) {
        if (std::fabs(u - U[k + 1]) <= ktol) {
            u = U[k + 1];
            while (k + 1 < m && U[k + 1] == u) ++k;
        } else if (std::fabs(u - U[k]) <= ktol) {
            u = U[k];
        }
    }
    int s = 0;
    if (u == U[k])
        for (int i = k; i > 0 && U[i] == u; --i) ++s;
    *multiplicity = s;
    if (s + r > p) r = p - s;
    if (r < 1) return 0;

    std::vector<double> knots, pts(4 * (n + 1 + r));
    knots.reserve(m + 1 + r);
    knots.insert(knots.end(), U, U + k + 1);
    knots.insert(knots.end(), r, u);
    knots.insert(knots.end(), U + k + 1, U + m + 1);
    const double* P = curve->ctrl_pts;
    for (int i = 0; i <= 4 * (k - p) + 3; ++i) pts[i] = P[i];
    gdx__NewPointsKnotInsert(0, curve, u, k, r, pts.data() + 4 * (k - p + 1));
    for (int i = k; i <= n; ++i)
        for (int c = 0; c < 4; ++c) pts[4 * (i + r) + c] = P[4 * i + c];
    if (const KXX_CODE rc =
            gdx__SetNurbArrays(curve, m + 1 + r, knots.data(), n + 1 + r, pts.data()))
        return rc;
    *multiplicity = s + r;
    return 0;
}
