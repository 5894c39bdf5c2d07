#include <algorithm>
#include <cfloat>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// Knot removal after Tiller: each copy removed only while the recomputed polygon closes within
// the tolerance.
KXX_CODE RemoveOneKnotCurveBody(int /*options*/, gdx_nurb_curve* curve, double u, int count,
                                double tolerance, int* removed) {
    *removed = 0;
    if (!gdx__NurbCurveCountsAgree(curve)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    double* U = curve->knots;
    double* Pw = curve->ctrl_pts;
    const double D = tolerance > std::sqrt(0.1 * DBL_MAX)
                         ? DBL_MAX
                         : tolerance * tolerance / (static_cast<double>(count) * count);
    if (u == U[p] || u == U[n + 1]) return 0;
    const int r = gdx__SeqFindKnotSpan(U, m, p + 1, u, 1);
    if (U[r] != u) return 0;
    int s = 0;
    while (r - s >= 0 && U[r - s] == u) ++s;
    const int tries = std::min(s, count);
    const int t = gdx__RemoveKnotFromLines(U, m, p, u, r, s, tries, D, curve->rational != 0,
                                           1e4 * gdx_Tol(ZERO_TOL), 1, n, 0, Pw);
    if (t == 0) return 0;
    curve->num_of_ctrl_pts -= t;
    curve->num_of_knots -= t;
    if (const KXX_CODE rc =
            mda_Realloc(0, curve, curve->ctrl_pts, sizeof(double) * 4 * curve->num_of_ctrl_pts,
                        &curve->ctrl_pts))
        return rc;
    if (const KXX_CODE rc = mda_Realloc(0, curve, curve->knots,
                                        sizeof(double) * curve->num_of_knots, &curve->knots))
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
