/*
 * Multiplies two 3 by 4 row-major transforms, so that c applies b first and then a.
 */
#include "kxelib/gdx/gdx_kernel.h"

KXX_CODE gdx_ConcatMatrix(int /*options*/, const double* a, const double* b, double* c) {
    // Built aside, so c may be a or b.
    double r[12];
    for (int row = 0; row < 3; ++row) {
        const double* ar = a + 4 * row;
        for (int col = 0; col < 4; ++col)
            r[4 * row + col] = ar[0] * b[col] + ar[1] * b[4 + col] + ar[2] * b[8 + col];
        r[4 * row + 3] += ar[3];
    }
    for (int i = 0; i < 12; ++i) c[i] = r[i];
    return 0;
}
