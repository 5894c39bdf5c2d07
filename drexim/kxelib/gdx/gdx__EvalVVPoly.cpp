#include "kxelib/gdx/gdx_kernel_int.h"

void gdx__EvalVVPoly(const double* C, int n, double u, int nd, double* out) {
    gdx__EvalHorner(C, u, n, out);
    if (nd < 1 || nd > n) return;
    double level[2][3 * GDX_MAX_ORDER];
    const double* prev = C;
    for (int k = 1; k <= nd; ++k) {
        double* next = level[k % 2];
        gdx__EvalFormDeriv(n - k, prev, next);
        gdx__EvalHorner(next, u, n - k, out + 3 * k);
        prev = next;
    }
}
