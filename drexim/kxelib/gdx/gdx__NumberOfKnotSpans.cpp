/*
 * Counts the knot spans a range touches: a repeated knot counts once, and a range inside one span
 * gives 1.
 */
#include "kxelib/gdx/gdx_kernel.h"

int gdx__NumberOfKnotSpans(int /*options*/, int m, int p, const double* U, const double* range) {
    const double a = range[0], b = range[1];
    int i = p + 1;
    while (i < m - p && U[i] <= a) ++i;
    if (U[i] >= b || i >= m - p) return 1;
    int count = 1;
    for (; U[i] < b && i < m - p; ++i)
        if (U[i] != U[i + 1]) ++count;
    return count;
}
