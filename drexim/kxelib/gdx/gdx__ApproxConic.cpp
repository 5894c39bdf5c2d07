/*
 * Tessellates a conic through gdx__ApproxParmConic or, for the remaining methods, by evaluating
 * evenly spaced points here. Those points go unplaced into the next free workspace slots, then
 * gdx__PlaceConicPoints rotates and transforms them in place as one block, which is why the index
 * of the first new point is kept.
 */
#include <cmath>

#include "kxelib/gdx/gdx_approx_int.h"

// Rotation in the conic's plane and placement, applied to the points from `first` on.
void gdx__PlaceConicPoints(const gdx_conic* conic, int first, double min_angle) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = ws->num_of_pnts - first;
    if (n <= 0) return;
    if (std::fabs(conic->angle) > min_angle)
        for (int i = first; i < ws->num_of_pnts; ++i)
            mth_RotateVector2D(conic->angle, ws->point(i), ws->point(i));
    if (conic->matrix != nullptr)
        gdx_ApplyMatrix3D(0, n, conic->matrix, ws->point(first), ws->point(first));
}

KXX_CODE gdx__ApproxConic(int /*options*/, const gdx_conic* conic) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->method == GDX_APPROX_CHORD || ws->method == GDX_APPROX_PER_SEG)
        return gdx__ApproxParmConic(conic);
    const int N = ws->settings->num_of_pnts;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, N)) return rc;
    const int first = ws->num_of_pnts;
    // The division needs N of at least 2; N = 5 gives steps of 0.25.
    const double du = 1.0 / (N - 1);
    double u = 0.0;
    for (int i = 0; i < N; ++i) {
        const double t = u == 0.0   ? conic->t0
                         : u >= 1.0 ? conic->t1
                                    : (1.0 - u) * conic->t0 + u * conic->t1;
        if (const KXX_CODE rc =
                gdx__EvalCoef(conic->coeffs, 2, t, ws->point(ws->num_of_pnts), conic->crvtyp))
            return rc;
        ++ws->num_of_pnts;
        if (const KXX_CODE rc = gdx_AddApproxCurveParmPoint(u, 0.0, 1.0)) return rc;
        // The last u is set to exactly 1.0, so rounding in the running sum cannot keep the conic
        // from ending on t1.
        u = i + 1 == N - 1 ? 1.0 : u + du;
    }
    gdx__PlaceConicPoints(conic, first, 0.0);
    return 0;
}
