#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

// Makes both ends of the knot vector clean at `bounds`: p + 1 knots equal to each bound, the
// curve cut there.
KXX_CODE gdx_ForceCleanEndKnotsNurbCurve(int /*options*/, gdx_nurb_curve* curve, int* changed) {
    *changed = 0;
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    const double* U = curve->knots;
    const double a = curve->bounds[0], b = curve->bounds[1];
    int i0 = -1;
    while (i0 < m && U[i0 + 1] <= a) ++i0;
    int i1 = m + 1;
    while (i1 > 0 && U[i1 - 1] >= b) --i1;
    if (i0 < p - 1 || i1 > m + 1 - p) return GDX_BADDATA;
    int ma = 0, mb = 0;
    for (int i = 0; i <= i0; ++i) ma += U[i] == a;
    for (int i = i1; i <= m; ++i) mb += U[i] == b;
    const bool dirty_start = i0 < p || ma > p + 1 || (ma == p + 1 && U[0] != a) ||
                             (ma == p && a > U[p]) || (a == U[p] && a == U[p + 1]);
    const bool dirty_end = i1 > n + 1 || mb > p + 1 || (mb == p + 1 && U[m] != b) ||
                           (mb == p && b < U[n + 1]) || (b == U[n + 1] && b == U[n]);
    if (!dirty_start && !dirty_end) return 0;
    if (b <= a || a < U[p] || b > U[n + 1]) return GDX_BADDATA;
    *changed = 1;
    GDX_OUT piece{};
    if (const KXX_CODE rc =
            gdx_ExtractSubCurve(0, mda_PtrModel(curve->hdr.db_ptr), curve, a, b, 0.0, &piece))
        return rc;
    auto* work = static_cast<gdx_nurb_curve*>(piece.entity);
    const KXX_CODE rc = gdx__SetNurbArrays(curve, work->num_of_knots, work->knots,
                                           work->num_of_ctrl_pts, work->ctrl_pts);
    gdx__Discard(work);
    if (rc == 0) curve->periodic = 0;
    return rc;
}
