#include <algorithm>

#include "kxelib/gdx/gdx_parmspace_int.h"

// New points are projected by Newton from the average of their old neighbours; where that fails
// a grid search within the neighbours' (u, v) window stands in. The two points of an empty span
// are then both made by the search, which builds its grid once for the span.
KXX_CODE gdx__ModelToParmUtility4(int /*options*/, const gdx_nurb_curve* curve,
                                  const gdx_nurb_surf* surface, gdx_parm_run* run,
                                  const double* knots, int degree, int ncp, int poles,
                                  double* deviation) {
    const double box[4] = {surface->u_bounds[0], surface->u_bounds[1], surface->v_bounds[0],
                           surface->v_bounds[1]};
    const int limit = 7;
    const double step_tol = 3.0 * gdx_Tol(MODEL_SPACE_PNT_TOL), perp_tol = 4e-05;
    const int grid_u = poles & (1 | 4) ? 15 : 5, grid_v = poles & (2 | 8) ? 15 : 5;
    double dev = *deviation;

    const auto take = [&dev](const double* P, const double* Q) {
        dev = std::max(dev, mth_GetDistance(3, P, Q));
    };
    const auto project = [&](int i, const double* t, int count, double* uv, double* xyz) {
        const double* a = run->uv_pnts + 2 * (i - 1);
        const double* b = a + 2;
        const double window[4] = {std::min(a[0], b[0]), std::max(a[0], b[0]),
                                  std::min(a[1], b[1]), std::max(a[1], b[1])};
        double P[2][3];
        bool newton = true;
        for (int k = 0; k < count; ++k) {
            gdx__EvalNurbCurveDerivs(0, curve, t[k], 0, P[k]);
            if (gdx__ProjectPtSurfaceNewton(0, surface, surface->u_closed, surface->v_closed, box,
                                            P[k], 0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]),
                                            limit, step_tol, perp_tol, poles, uv + 2 * k,
                                            uv + 2 * k + 1, xyz + 3 * k) <= 0)
                newton = false;
        }
        if (newton) {
            for (int k = 0; k < count; ++k) take(P[k], xyz + 3 * k);
            return KXX_CODE{0};
        }
        // A lone midpoint searches a grid of its own; the two points of a span share one.
        double*** grid = nullptr;
        int nu = grid_u, nv = grid_v;
        for (int k = 0; k < count; ++k) {
            const int mode = count == 1 ? -1 : k == 0 ? 0 : 1;
            int status = 0;
            const KXX_CODE rc = gdx__ProjectPtSurfaceGlobal(
                0, surface, P[k], box[0] - 1, box[2] - 1, mode, &nu, &nv, &grid, window, limit,
                step_tol, perp_tol, poles, uv + 2 * k, uv + 2 * k + 1, xyz + 3 * k, &status);
            if (rc != 0) {
                if (grid != nullptr) gdx__FreeArray3D(grid);
                return rc;
            }
            take(P[k], xyz + 3 * k);
        }
        if (grid != nullptr) gdx__FreeArray3D(grid);
        return KXX_CODE{0};
    };
    if (const KXX_CODE rc = gdx__ResampleParmRun(run, knots, degree, ncp, project)) return rc;
    *deviation = dev;
    return 0;
}
