/*
 * Stores sample i of a run across its parallel arrays; i must lie within the run's allocated size.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace_int.h"

void gdx__SetRunPoint(gdx_parm_run* r, int i, const double* uv, double t, const double* xyz) {
    r->uv_pnts[2 * i] = uv[0], r->uv_pnts[2 * i + 1] = uv[1];
    r->crv_parms[i] = t;
    std::memcpy(r->model_pnts + 3 * i, xyz, sizeof(double) * 3);
}

