#include "kxelib/gdx/gdx_approx_kinds.h"

void gdx__PlaceConicPoints(const gdx_conic* conic, int first, double min_angle);

// The offset conic through the coefficient walk: its first point, then the walk's, all placed
// as the conic is.
KXX_CODE gdx__ApproxOffParmConic(const gdx_conic* conic, const double* N, double d, double t0,
                                 double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->num_of_pnts + 1 >= ws->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    const int start = ws->num_of_pnts, run_start = ws->run_start;
    // The points are placed after they are made: none may merge into earlier ones.
    ws->run_start = start;
    double P[3];
    gdx__EvalOffCoef(conic->coeffs, 2, N, d, t0, P, conic->crvtyp);
    if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(P, 0.0, t0, t0, t1)) return rc;
    const double range[2] = {t0, t1};
    if (const KXX_CODE rc =
            gdx__ApproxOffParmCoef(conic->coeffs, 2, N, d, t0, t1, 0.0, range, conic->crvtyp))
        return rc;
    ws->run_start = run_start;
    gdx__PlaceConicPoints(conic, start, 0.0);
    return 0;
}
