#include <algorithm>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__GetPointsForUtility1(int flags, int model, MDA_PTR surface, MDA_PTR curve,
                                   int* count, double* uv, double* C, double* S, int* map,
                                   const double* model_pnts, double p, double* m,
                                   gdx_rect_mesh** grid) {
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, curve, &closed)) return rc;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const int n = *count;
    for (int i = 1; i < n; ++i) {
        map[i] = i;
        if (closed && i == n - 1) {
            uv[2 * i] = uv[0], uv[2 * i + 1] = uv[1];
            continue;
        }
        *m = std::max(*m, mth_GetSquaredDistance(3, C, S));
        for (int k = 0; k < 3; ++k) C[k] = model_pnts[3 * i + k];
        double u = 0.0, v = 0.0;
        gdx_ProjectPointSurfaceGrid(flags, model, surface, grid, C, uv[2 * (i - 1)],
                                    uv[2 * (i - 1) + 1], 15, S, &u, &v);
        if (u < b[0] + p)
            u = b[0];
        else if (u > b[1] - p)
            u = b[1];
        if (v < b[2] + p)
            v = b[2];
        else if (v > b[3] - p)
            v = b[3];
        uv[2 * i] = u, uv[2 * i + 1] = v;
    }
    return 0;
}
