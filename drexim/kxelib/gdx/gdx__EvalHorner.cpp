/*
 * Evaluates a degree n xyz polynomial by nested multiplication, from the highest coefficient down.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

void gdx__EvalHorner(const double* C, double u, int n, double* out) {
    double v[3] = {C[3 * n], C[3 * n + 1], C[3 * n + 2]};
    for (int j = n - 1; j >= 0; --j)
        for (int c = 0; c < 3; ++c) v[c] = v[c] * u + C[3 * j + c];
    for (int c = 0; c < 3; ++c) out[c] = v[c];
}
