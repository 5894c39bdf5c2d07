/*
 * Runs the global point search on a NURBS surface and gathers foot, parameters, status and squared
 * distance in f. Mode -1 narrows the search to a window about (wu, wv).
 */
#include <algorithm>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__ProjectNurbFoot(const gdx_nurb_surf* surface, const double* P, double us, double vs,
                              int mode, double**** grid, int nu, int nv, int pole_mask,
                              double step_tol, double perp_tol, GdxNurbFoot* f, double wu,
                              double wv) {
    const double b[4] = {surface->u_bounds[0], surface->u_bounds[1], surface->v_bounds[0],
                         surface->v_bounds[1]};
    const double urange = b[1] - b[0], vrange = b[3] - b[2];
    double range[4] = {b[0], b[1], b[2], b[3]};
    double*** own = nullptr;
    double**** g = grid;
    if (mode == -1) {
        // A tenth of the range on either side, cut off at the bounds: on [0, 10] with wu = 0.5 the
        // window is [0, 1.5].
        range[0] = std::max(b[0], wu - 0.1 * urange), range[1] = std::min(b[1], wu + 0.1 * urange);
        range[2] = std::max(b[2], wv - 0.1 * vrange), range[3] = std::min(b[3], wv + 0.1 * vrange);
        // The window's grid goes to a local slot, so the caller's grid is not passed on.
        nu *= 10, nv *= 10, g = &own;
    }
    const KXX_CODE rc = gdx__ProjectPtSurfaceGlobal(0, surface, P, us, vs, mode, &nu, &nv, g,
                                                    range, 8, step_tol, perp_tol, pole_mask,
                                                    &f->u, &f->v, f->S, &f->status);
    f->d2 = mth_GetSquaredDistance(3, P, f->S);
    return rc;
}
