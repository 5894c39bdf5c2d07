#include <cstdlib>

#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/gdx_kernel_int.h"

// Lower-triangular n x n block, row i of i + 1 entries at i(i + 1)/2, behind n row pointers.
KXX_CODE gdx__AllocateBezierMatrix(int inverse, int n, double*** out) {
    auto* block = static_cast<double*>(std::malloc(sizeof(double) * n * (n + 1) / 2));
    auto** rows = static_cast<double**>(std::malloc(sizeof(double*) * n));
    if (block == nullptr || rows == nullptr) {
        std::free(block);
        std::free(rows);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    for (int i = 0; i < n; ++i) rows[i] = block + i * (i + 1) / 2;

    // Binomial coefficients of degree n - 1 as running quotients.
    const auto binomial = [](int a, int b) {
        double c = 1.0;
        for (int q = 1; q <= b; ++q) c = c * (a - b + q) / q;
        return c;
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            if (inverse) {
                rows[i][j] = binomial(i, j) / binomial(n - 1, j);
            } else {
                const double v = binomial(n - 1, i) * binomial(i, j);
                rows[i][j] = ((i - j) % 2) ? -v : v;
            }
        }
    }
    *out = rows;
    return 0;
}
