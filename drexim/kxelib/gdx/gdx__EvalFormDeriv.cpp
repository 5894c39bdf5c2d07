/*
 * Differentiates an xyz polynomial coefficient by coefficient; m is the result's degree.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

void gdx__EvalFormDeriv(int m, const double* in, double* out) {
    for (int j = 0; j <= m; ++j)
        for (int c = 0; c < 3; ++c) out[3 * j + c] = (j + 1) * in[3 * (j + 1) + c];
}
