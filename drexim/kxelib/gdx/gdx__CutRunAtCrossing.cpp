/*
 * Cuts a run between points i - 1 and i at a given crossing. Both parts receive the crossing
 * point, and settle then works on the two copies separately.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__CutRunAtCrossing(const GdxSeamSearch& s, gdx_parm_run* r, int i, const double* uv,
                               double t, const double* xyz, const double* D, gdx_parm_run** tail,
                               gdx_parm_run** N) {
    const int n = r->num_of_pnts;
    // Room for the crossing plus points i to n - 1: n = 5 and i = 3 need three.
    if (const KXX_CODE rc = gdx__InsertRunAfter(r, n - i + 1, tail, N)) return rc;
    gdx__SetRunPoint(*N, 0, uv, t, xyz);
    for (int j = i; j < n; ++j)
        gdx__SetRunPoint(*N, j - i + 1, r->uv_pnts + 2 * j, r->crv_parms[j],
                         r->model_pnts + 3 * j);
    // Overwrites slot i, so the tail must be copied before this.
    gdx__SetRunPoint(r, i, uv, t, xyz);
    r->num_of_pnts = i + 1;
    double* end = r->uv_pnts + 2 * i;
    if (const KXX_CODE rc = s.settle(GDX_PARM_ARRIVING, end, D, end[0], end[1])) return rc;
    double* start = (*N)->uv_pnts;
    return s.settle(0, start, D, start[0], start[1]);
}
