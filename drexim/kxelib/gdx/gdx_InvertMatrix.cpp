#include "kxelib/gdx/gdx_kernel.h"

// Exact for rigid placements only: R^T and -R^T t.
KXX_CODE gdx_InvertMatrix(int /*options*/, const double* m, double* out) {
    double r[12];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[4 * i + j] = m[4 * j + i];
    const double t[3] = {m[3], m[7], m[11]};
    for (int i = 0; i < 3; ++i)
        r[4 * i + 3] = -(r[4 * i] * t[0] + r[4 * i + 1] * t[1] + r[4 * i + 2] * t[2]);
    for (int i = 0; i < 12; ++i) out[i] = r[i];
    return 0;
}
