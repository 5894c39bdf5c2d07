#include "kxelib/gdx/gdx_approx_int.h"

void gdx__PlaceConicPoints(const gdx_conic* conic, int first, double min_angle);

KXX_CODE gdx__ApproxParmConic(const gdx_conic* conic) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->num_of_pnts + 1 >= ws->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    const int first = ws->num_of_pnts;
    const int run_start = ws->run_start;
    // The conic's points are placed after they are made: none may merge into earlier points.
    ws->run_start = first;
    double P0[3];
    if (const KXX_CODE rc = gdx__EvalCoef(conic->coeffs, 2, conic->t0, P0, conic->crvtyp))
        return rc;
    // Merge tolerance 0: the start is never folded into the previous curve's last point.
    if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(P0, 0.0, conic->t0, conic->t0, conic->t1))
        return rc;
    const double range[2] = {conic->t0, conic->t1};
    if (const KXX_CODE rc =
            gdx__ApproxParmCoef(conic->coeffs, 2, conic->t0, conic->t1, 0.0, range, conic->crvtyp))
        return rc;
    ws->run_start = run_start;
    gdx__PlaceConicPoints(conic, first, kGdxEpsilon);
    return 0;
}
