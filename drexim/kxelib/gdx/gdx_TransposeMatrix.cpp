/*
 * Transposes a 3x4 matrix's 3x3 part, keeps its fourth column, and lets out alias m.
 */
#include "kxelib/gdx/gdx_kernel.h"

KXX_CODE gdx_TransposeMatrix(int /*options*/, const double* m, double* out) {
    double r[12];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[4 * i + j] = m[4 * j + i];
        r[4 * i + 3] = m[4 * i + 3];
    }
    for (int i = 0; i < 12; ++i) out[i] = r[i];
    return 0;
}
