#include <algorithm>
#include <cfloat>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// Knot removal after Tiller: each copy removed only while the recomputed polygon closes within
// the tolerance. The removal runs on copies of the arrays, so that the curve changes only once
// its new blocks are in hand.
KXX_CODE RemoveOneKnotCurveBody(int /*options*/, gdx_nurb_curve* curve, double u, int count,
                                double tolerance, int* removed) {
    *removed = 0;
    if (!gdx__NurbCurveCountsAgree(curve)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    const double* U = curve->knots;
    const double D = tolerance > std::sqrt(0.1 * DBL_MAX)
                         ? DBL_MAX
                         : tolerance * tolerance / (static_cast<double>(count) * count);
    if (u == U[p] || u == U[n + 1]) return 0;
    const int r = gdx__SeqFindKnotSpan(U, m, p + 1, u, 1);
    if (U[r] != u) return 0;
    int s = 0;
    while (r - s >= 0 && U[r - s] == u) ++s;
    const int tries = std::min(s, count);
    std::vector<double> knots(U, U + m + 1);
    std::vector<double> pts(curve->ctrl_pts, curve->ctrl_pts + 4 * static_cast<std::size_t>(n + 1));
    const int t =
        gdx__RemoveKnotFromLines(knots.data(), m, p, u, r, s, tries, D, curve->rational != 0,
                                 1e4 * gdx_Tol(ZERO_TOL), 1, n, 0, pts.data());
    if (t == 0) return 0;
    if (const KXX_CODE rc =
            gdx__SetNurbArrays(curve, m + 1 - t, knots.data(), n + 1 - t, pts.data()))
        return rc;
    *removed = t;
    return 0;
}
}  // namespace

KXX_CODE gdx_RemoveOneKnotCurve(int options, gdx_nurb_curve* curve, double u, int count,
                                double tolerance, int* removed) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return RemoveOneKnotCurveBody(options, curve, u, count, tolerance, removed);
    });
}
