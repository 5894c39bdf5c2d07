#include "kxelib/gdx/gdx_approx_kinds.h"

void gdx__PlaceConicPoints(const gdx_conic* conic, int first, double min_angle);

// The offset of a conic over [t0, t1], computed in the conic's own plane and then turned and
// placed as the conic is: by the tolerance or per segment through the coefficient walk, else the
// settings' count of points.
KXX_CODE gdx__ApproxOffsetConic(int /*options*/, const gdx_conic* conic, const double* N, double d,
                                double t0, double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->method == GDX_APPROX_CHORD || ws->method == GDX_APPROX_PER_SEG)
        return gdx__ApproxOffParmConic(conic, N, d, t0, t1);
    const int n = std::max(2, ws->settings->num_of_pnts);
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
    const int start = ws->num_of_pnts;
    const double h = 1.0 / (n - 1);
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = s == 0.0 ? t0 : s >= 1.0 || i == n - 1 ? t1 : (1.0 - s) * t0 + s * t1;
        if (const KXX_CODE rc = gdx__EvalOffCoef(conic->coeffs, 2, N, d, t,
                                                 ws->point(ws->num_of_pnts), conic->crvtyp))
            return rc;
        ++ws->num_of_pnts;
        if (const KXX_CODE rc = gdx_AddApproxCurveParmPoint(i == n - 1 ? 1.0 : s, 0.0, 1.0)) return rc;
        s += h;
    }
    gdx__PlaceConicPoints(conic, start, 0.0);
    return 0;
}
