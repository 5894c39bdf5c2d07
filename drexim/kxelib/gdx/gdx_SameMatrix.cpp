/*
 * Compares two 3x4 matrices entry by entry within ZERO_TOL; GDX_MATRIX_VECTORS leaves out the
 * translation entries 3, 7 and 11.
 */
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/gdx_kernel_int.h"

int gdx_SameMatrix(int options, const double* a, const double* b) {
    // Two null matrices are the same; one null alone is not.
    if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
    const double tol = gdx_Tol(ZERO_TOL);
    for (int i = 0; i < 12; ++i) {
        if ((options & GDX_MATRIX_VECTORS) && (i % 4) == 3) continue;
        if (std::fabs(a[i] - b[i]) > tol) return 0;
    }
    return 1;
}
