/*
 * Finds the knots that bracket t0 and t1, counts those equal to each, and flags ends that are not
 * in regular form. Comparisons are exact.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__AnalyseEndKnots(const double* K, int nk, int p, double t0, double t1,
                              GdxEndKnots* e) {
    const int m = nk - 1, n = nk - p - 2;  // n + 1 control points
    int first = -1;
    while (first < m && K[first + 1] <= t0) ++first;
    int last = m + 1;
    while (last > 0 && K[last - 1] >= t1) --last;
    // One knot short of the valid span is tolerated and flagged dirty below; anything further out
    // is rejected.
    if (first < p - 1 || last > m + 1 - p) return GDX_BADDATA;
    int cs = 0, ce = 0;
    for (int i = 0; i <= first; ++i) cs += K[i] == t0;
    for (int i = last; i <= m; ++i) ce += K[i] == t1;
    e->first = first, e->last = last, e->cs = cs, e->ce = ce;
    // For p = 2 and knots 0 0 0 1 1 1 over 0 to 1, first is 2, last is 3 and both counts are 3, so
    // neither end is dirty.
    e->dirty_start = first < p || cs > p + 1 || (cs == p + 1 && K[0] != t0) ||
                     (cs == p && t0 > K[p]) || (t0 == K[p] && t0 == K[p + 1]);
    e->dirty_end = last > n + 1 || ce > p + 1 || (ce == p + 1 && K[m] != t1) ||
                   (ce == p && t1 < K[n + 1]) || (t1 == K[n + 1] && t1 == K[n]);
    return 0;
}
