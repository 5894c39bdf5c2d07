/*
 * Finds the knot span of t by linear search, clamping to the first or last non-empty span.
 * Direction -1 puts a t on an interior knot in the span that ends there.
 */
#include "kxelib/gdx/gdx_kernel.h"

int gdx__SeqFindKnotSpan(const double* U, int m, int order, double t, int direction) {
    const int k = order;
    const bool left = direction == -1;
    if (t <= U[k - 1]) {
        int s = k - 1;
        while (s < m - k && U[s] == U[s + 1]) ++s;
        return s;
    }
    if (t >= U[m - k + 1]) {
        int s = m - k;
        while (s > k - 1 && U[s] == U[s + 1]) --s;
        return s;
    }
    // Long knot vectors are searched from the nearer end. Neither loop needs an index check,
    // because t lies strictly inside the end knots by now.
    if (m > 3 * k && t > 0.5 * (U[0] + U[m])) {
        int s = m - k;
        while (left ? t <= U[s] : t < U[s]) --s;
        return s;
    }
    int s = k;
    while (left ? t > U[s] : t >= U[s]) ++s;
    return s - 1;
}
