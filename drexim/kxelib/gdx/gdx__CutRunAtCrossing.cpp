#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__CutRunAtCrossing(gdx_parm_run* r, int i, const double* uv, double t,
                               const double* xyz, gdx_parm_run** tail, gdx_parm_run** N) {
    const int n = r->num_of_pnts;
    if (const KXX_CODE rc = gdx__InsertRunAfter(r, n - i + 1, tail, N)) return rc;
    gdx__SetRunPoint(*N, 0, uv, t, xyz);
    for (int j = i; j < n; ++j)
        gdx__SetRunPoint(*N, j - i + 1, r->uv_pnts + 2 * j, r->crv_parms[j],
                         r->model_pnts + 3 * j);
    gdx__SetRunPoint(r, i, uv, t, xyz);
    r->num_of_pnts = i + 1;
    return 0;
}
