#include "kxelib/gdx/gdx_curvegeom_int.h"

// Splits the top record at 0.5 (left half in place, right half in the next record) and accepts it
// when the chord and polygon bounds agree within the accuracy.
int gdx__BezierLengthUtility(int /*options*/, int degree, int rational, double* stack, int first,
                             double accuracy, double* length) {
    const int n = degree + 1;
    double* L = stack + first;
    double* R = L + 4 * n;
    // de Casteljau on all four components: R gets the right half, L keeps the left.
    double work[GDX_MAX_ORDER][4];
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) work[i][k] = L[4 * i + k];
    for (int k = 0; k < 4; ++k) R[4 * degree + k] = work[degree][k];
    for (int r = 1; r <= degree; ++r) {
        for (int i = 0; i <= degree - r; ++i)
            for (int k = 0; k < 4; ++k) work[i][k] = 0.5 * (work[i][k] + work[i + 1][k]);
        for (int k = 0; k < 4; ++k) {
            L[4 * r + k] = work[0][k];
            R[4 * (degree - r) + k] = work[degree - r][k];
        }
    }
    const auto cart = [rational](const double* h, double* p) {
        const double w = rational ? h[3] : 1.0;
        p[0] = h[0] / w, p[1] = h[1] / w, p[2] = h[2] / w;
    };
    double a[3], b[3], q0[3], qm[3], qe[3];
    cart(L, q0), cart(L + 4 * degree, qm), cart(R + 4 * degree, qe);
    const double c = mth_GetDistance(3, q0, qm) + mth_GetDistance(3, qm, qe);
    double T = 0.0;
    cart(L, a);
    for (int i = 1; i < 2 * n - 1; ++i) {
        cart(i < n ? L + 4 * i : R + 4 * (i - degree), b);
        T += mth_GetDistance(3, a, b);
        a[0] = b[0], a[1] = b[1], a[2] = b[2];
    }
    const double len = (T + c) * 0.5;
    if (len <= gdx_Tol(ZERO_TOL) || std::fabs(T - c) / len <= accuracy * 0.01) {
        *length = len;
        return 1;
    }
    return 0;
}
