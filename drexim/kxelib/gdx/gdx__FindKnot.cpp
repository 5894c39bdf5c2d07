#include "kxelib/gdx/gdx_kernel.h"

// Short knot vectors are scanned, long ones bisected.
int gdx__FindKnot(int options, const double* U, int num_of_knots, int order, double t) {
    const bool left = (options & (GDX_EVAL_LEFT | GDX_KNOT_LEFT)) != 0;
    if (num_of_knots < 100)
        return gdx__SeqFindKnotSpan(U, num_of_knots - 1, order, t, left ? -1 : 1);

    const int k = order;
    const int first = k - 1, last = num_of_knots - k - 1;
    if (t <= U[first]) {
        int s = first;
        while (s < last && U[s] == U[s + 1]) ++s;
        return s;
    }
    if (t >= U[num_of_knots - k]) {
        int s = last;
        while (s > first && U[s] == U[s + 1]) --s;
        return s;
    }
    // U[first] < t < U[last + 1]: the span is the last knot not above t (below t to the left),
    // found by halving without branches, which random parameters would mispredict.
    if (t == t) {
        const double* base = U + first;
        int n = last - first + 1;
        if (left)
            while (n > 1) {
                const int half = n / 2;
                base = base[half] < t ? base + half : base;
                n -= half;
            }
        else
            while (n > 1) {
                const int half = n / 2;
                base = base[half] <= t ? base + half : base;
                n -= half;
            }
        return static_cast<int>(base - U);
    }
    // Invariant: U[lo - 1] < t < U[hi - 1].
    int lo = k - 1, hi = num_of_knots - k + 1;
    while (hi - lo >= 2) {
        int mid = (lo + hi) / 2;
        if (t < U[mid - 1]) {
            hi = mid;
        } else if (t > U[mid - 1]) {
            lo = mid;
        } else if (left) {
            while (U[mid - 1] == t) --mid;  // the span that ends at t
            return mid - 1;
        } else {
            while (U[mid] == t) ++mid;  // the last knot equal to t starts the span
            return mid - 1;
        }
    }
    return hi - 2;
}
