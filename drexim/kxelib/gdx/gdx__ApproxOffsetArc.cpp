#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset of an arc is an arc about the same centre, of the radius less d where N runs along
// the arc's normal and more d where it runs against it.
KXX_CODE gdx__ApproxOffsetArc(int /*options*/, const gdx_arc* arc, const double* N, double d,
                              double t0, double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    const double* m = arc->matrix;
    const double c = m != nullptr ? m[2] * N[0] + m[6] * N[1] + m[10] * N[2] : N[2];
    const double r = c > 0.0 ? arc->radius - d : arc->radius + d;
    constexpr double two_pi = 2.0 * std::numbers::pi;
    double a0 = t0 < arc->start_angle ? arc->start_angle : t0;
    double a1 = t1 > arc->end_angle ? arc->end_angle : t1;
    // Whole turns at once: an angle far off zero costs no more than a near one.
    if (a0 < 0.0) a0 += two_pi * std::ceil(-a0 / two_pi);
    if (a1 <= a0) a1 += two_pi * std::max(1.0, std::ceil((a0 - a1) / two_pi));
    // A turn lost against the size of the angle would leave the end where it is for ever.
    while (a1 <= a0 && std::isfinite(a1) && a1 + two_pi != a1) a1 += two_pi;
    if (!(std::isfinite(a0) && std::isfinite(a1) && a1 > a0))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    int n = 0;
    double inc = 0.0;
    if (ws->method == GDX_APPROX_CHORD ||
        (ws->method == GDX_APPROX_PER_SEG && ws->tolerance > gdx_Tol(ZERO_TOL))) {
        if (const KXX_CODE rc = gdx__GetArcAngleInc(a0, a1, std::fabs(r), &inc, &n)) return rc;
        if (ws->method == GDX_APPROX_PER_SEG && n > ws->settings->pnts_per_seg)
            n = ws->settings->pnts_per_seg;
    } else {
        n = ws->method == GDX_APPROX_PER_SEG ? ws->settings->pnts_per_seg : ws->settings->num_of_pnts;
    }
    n = std::max(n, 2);
    inc = (a1 - a0) / (n - 1);
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
    const int start = ws->num_of_pnts;
    double a = a0;
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) a = a1;
        double* P = ws->point(ws->num_of_pnts++);
        P[0] = arc->center[0] + r * std::cos(a), P[1] = arc->center[1] + r * std::sin(a);
        P[2] = arc->z_depth;
        if (const KXX_CODE rc = gdx_AddApproxCurveParmPoint(a, a0, a1)) return rc;
        a += inc;
    }
    if (m != nullptr) gdx_ApplyMatrix3D(0, n, m, ws->point(start), ws->point(start));
    return 0;
}
