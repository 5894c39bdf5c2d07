#include "kxelib/gdx/gdx_kernel.h"

// Quotient rule; C may be A, as C[k] is written after A[k] is read and only lower C are used.
KXX_CODE gdx__NurbCurvRatDerivs(const double* A, const double* w, int nder, int xy_planar,
                                double* C) {
    const int d = xy_planar ? 2 : 3;
    for (int k = 0; k <= nder; ++k) {
        double v[3] = {A[3 * k], A[3 * k + 1], A[3 * k + 2]};
        double b = k;
        for (int i = 1; i <= k; ++i) {
            const double f = b * w[i];
            for (int c = 0; c < d; ++c) v[c] -= f * C[3 * (k - i) + c];
            b = b * (k - i) / (i + 1);
        }
        for (int c = 0; c < d; ++c) C[3 * k + c] = v[c] / w[0];
        if (xy_planar) C[3 * k + 2] = 0.0;
    }
    return 0;
}
