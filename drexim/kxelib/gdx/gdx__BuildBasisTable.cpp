#include "kxelib/gdx/gdx_kernel_int.h"

// Upper triangle: the non-zero basis values of every degree up to p; lower: knot differences.
void gdx__BuildBasisTable(const double* U, int s, int p, double t, GdxBasisTable& T) {
    double left[GDX_MAX_ORDER], right[GDX_MAX_ORDER];
    T[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[s + 1 - j];
        right[j] = U[s + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            T[j][r] = right[r + 1] + left[j - r];
            const double tmp = T[r][j - 1] / T[j][r];
            T[r][j] = saved + right[r + 1] * tmp;
            saved = left[j - r] * tmp;
        }
        T[j][j] = saved;
    }
}
