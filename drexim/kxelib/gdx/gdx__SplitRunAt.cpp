/*
 * Splits a run at point i, which both halves keep: with n = 5 and i = 2, r keeps points 0 to 2 and
 * the new run gets 2 to 4.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__SplitRunAt(gdx_parm_run* r, int i, gdx_parm_run** tail, gdx_parm_run** N) {
    const int n = r->num_of_pnts;
    if (const KXX_CODE rc = gdx__InsertRunAfter(r, n - i, tail, N)) return rc;
    for (int j = i; j < n; ++j)
        gdx__SetRunPoint(*N, j - i, r->uv_pnts + 2 * j, r->crv_parms[j], r->model_pnts + 3 * j);
    r->num_of_pnts = i + 1;
    return 0;
}
