#include "kxelib/gdx/gdx_curvegeom_int.h"

// Interior knots by averaging the parameters: the first half read forward, the second backward,
// so that symmetric parameters give a symmetric vector.
KXX_CODE gdx__LeastSquaresKnotVector(int /*options*/, const double* t, int q, int num_knots, int p,
                                     double* U) {
    if (num_knots - p >= q + 2) return GDX_BADDATA;
    const int c = num_knots - p - 1;
    for (int j = 0; j <= p; ++j) U[j] = t[0], U[c + j] = t[q - 1];
    const int s = c - p - 1, half = s / 2;
    const double delta = q / (s + 1.0);
    for (int j = 1; j <= s; ++j) {
        const double a = j * delta;
        const int i = static_cast<int>(a);
        const double f = a - i;
        U[p + j] = j <= half ? (1 - f) * t[i] + f * t[i + 1] : (1 - f) * t[i - 1] + f * t[i];
    }
    return 0;
}
