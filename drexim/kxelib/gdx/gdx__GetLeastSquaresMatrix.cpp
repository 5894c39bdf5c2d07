/*
 * Builds the product of the transposed basis matrix with itself, stored as a band of w values per
 * row. Only columns within h of the diagonal are kept, as functions further apart share no
 * parameter. A null matrix pointer gets a malloc block that passes to the caller; a buffer passed
 * in must hold n * w doubles.
 */
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__GetLeastSquaresMatrix(int rows, int n, int p, const double* basis, const int* first,
                                    const int* ranges, double** matrix) {
    const int h = n > p ? p : n - 1, w = 2 * h + 1;
    std::vector<double> work(rows > 0 ? rows : 1);
    if (*matrix == nullptr) {
        *matrix = static_cast<double*>(std::malloc(sizeof(double) * n * w));
        if (*matrix == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    double* M = *matrix;
    for (int i = 0; i < n * w; ++i) M[i] = 0.0;
    // N_i(t_k): the value at position i - first(k) of basis row k.
    const auto value = [&](int i, int k) { return basis[k * (p + 1) + i - first[k]]; };
    for (int i = 0; i < n; ++i) {
        // Both ends are inclusive, and each row k in the range must have i within first[k] to
        // first[k] + p.
        const int fi = ranges[2 * i], li = ranges[2 * i + 1];
        for (int k = fi; k <= li; ++k) work[k] = value(i, k);
        for (int j = std::max(0, i - h); j <= std::min(n - 1, i + h); ++j) {
            const int a = std::max(fi, ranges[2 * j]), b = std::min(li, ranges[2 * j + 1]);
            double s = 0.0;
            for (int k = a; k <= b; ++k) s += work[k] * value(j, k);
            // With n = 5 and p = 2, h is 2 and w is 5, so entry (3, 4) lands at 15 + 2 + 1 = 18.
            M[i * w + h + (j - i)] = s;
        }
    }
    return 0;
}
