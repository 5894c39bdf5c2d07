#include <algorithm>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

KXX_CODE gdx__GenModelToParmUtility4(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                                     gdx_parm_run* run, const double* knots, int degree,
                                     int num_ctrl, gdx_rect_mesh** grid, double* dev) {
    double deviation = *dev;
    // Each new point is projected from the midpoint of the (u, v) of its old neighbours.
    const auto project = [&](int i, const double* t, int count, double* uv, double* xyz) {
        const double* a = run->uv_pnts + 2 * (i - 1);
        const double* b = a + 2;
        for (int k = 0; k < count; ++k) {
            double P[3];
            if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, t[k], 0, P)) return rc;
            const KXX_CODE rc = gdx_ProjectPointSurfaceGrid(
                flags, model, surface, grid, P, 0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 15,
                xyz + 3 * k, uv + 2 * k, uv + 2 * k + 1);
            if (rc != 0 && rc != GDX_NOCONVERGE) return rc;
            deviation = std::max(deviation, mth_GetDistance(3, P, xyz + 3 * k));
        }
        return KXX_CODE{0};
    };
    if (const KXX_CODE rc = gdx__ResampleParmRun(run, knots, degree, num_ctrl, project)) return rc;
    *dev = deviation;
    return 0;
}
