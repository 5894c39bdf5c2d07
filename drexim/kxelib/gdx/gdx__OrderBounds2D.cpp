#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_cbs_int.h"

// Shared by the low and the high bound: the two differ only in which way the outer loop runs.
void gdx__OrderBounds2D(bool low, int count, int first, int last, double eps, int outer_size,
                        double* records) {
    if (count < 2) return;
    const auto rec = [records](int i) { return records + 3 * i; };
    const double ztol = gdx_Tol(ZERO_TOL);
    // Among points of one u, the lowest v first.
    for (int i = first; i < last; ++i) {
        int m = i;
        for (int j = i + 1; j <= last; ++j)
            if (rec(j)[1] < rec(m)[1] && std::fabs(rec(j)[0] - rec(m)[0]) <= ztol) m = j;
        std::swap_ranges(rec(i), rec(i) + 3, rec(m));
    }
    // Neighbours that tie, or that are not neighbours on the loop, follow the loop.
    const int S = outer_size;
    for (int i = first + 1; i <= last; ++i) {
        const int p = static_cast<int>(rec(i - 1)[2]), c = static_cast<int>(rec(i)[2]);
        const int gap = low ? p - c : c - p;
        if (!(rec(i)[1] - rec(i - 1)[1] < eps || gap > 1 || gap == -1)) continue;
        const bool exchange = low ? (c == 0 && p == S - 1) || (c > p && !(p == 0 && c == S - 1))
                                  : (p == 0 && c == S - 1) || (c < p && !(c == 0 && p == S - 1));
        if (exchange) std::swap_ranges(rec(i - 1), rec(i - 1) + 3, rec(i));
    }
}
