/*
 * Pulls the parameter points from first onwards onto their least squares line when such a line
 * fits, so that a nearly straight run becomes straight. The moved coordinates are then snapped to
 * the seam values, and the model point is evaluated again where the parameters moved by more than
 * the parameter tolerance. Without parameter points or a fitted line nothing changes and the call
 * still returns 0.
 */
#include <cmath>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// A parameter value snapped onto the seam values 0, 1 and 2 it lies next to.
double gdx__CanonicalParm(double x, double ptol) {
    if (x < 0.0) return 0.0;
    if (x > 2.0) return 2.0;
    if (std::fabs(x) < ptol) return 0.0;
    if (std::fabs(1.0 - x) < ptol) return 1.0;
    if (std::fabs(2.0 - x) < ptol) return 2.0;
    return x;
}

bool gdx__IsSeamValue(double x) { return x == 0.0 || x == 1.0 || x == 2.0; }
}  // namespace

KXX_CODE gdx__ApproxCheckColinParmVals(int /*options*/, MDA_PTR surf, int u_closed, int v_closed,
                                       int first, double tol) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = ws != nullptr && ws->parm_points.present() ? ws->num_of_pnts - first : 0;
    if (n <= 0) return 0;
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    double mn[2], mx[2];
    mth_FindMinMaxCoord(0, 2, n, ws->parm(first), mn, mx);
    // With du 0.1, dv 0.5 and a tol of 0.001 the limit s becomes 0.01.
    const double du = mx[0] - mn[0], dv = mx[1] - mn[1];
    // The tolerance scales with the smaller extent when the curve has both.
    const double s = du < dv && du > 0.0 ? tol / du : dv != 0.0 && du != 0.0 ? tol / dv : tol;
    double p0[2], d[2];
    if (mth_LeastSquaresLine2D(2, ws->parm(first), n, 2, tol, p0, d) != 0) return 0;
    // Copied, because the loop may overwrite the first point while later points still compare with
    // it.
    const double first_uv[2] = {ws->parm(first)[0], ws->parm(first)[1]};
    const double extent[2] = {du, dv};
    const int closed[2] = {u_closed, v_closed};
    for (int i = first; i < ws->num_of_pnts; ++i) {
        double* uv = ws->parm(i);
        double f[2], t = 0.0;
        mth_PointToLine2D(2, p0, d, uv, f, &t);
        for (int c = 0; c < 2; ++c) {
            // The order matters: a coordinate that hardly varies takes the first point's value,
            // but a point already on 0, 1 or 2 then gets its own value back.
            if (extent[c] < ptol || std::fabs(f[c] - first_uv[c]) < ptol) f[c] = first_uv[c];
            if (gdx__IsSeamValue(uv[c])) f[c] = uv[c];
            if (!closed[c] && f[c] > 1.0) f[c] = 1.0;
        }
        const double q = mth_GetSquaredDistance(2, uv, f);
        if (!(q > 0.0 && q <= s * s)) continue;
        for (double& x : f) x = gdx__CanonicalParm(x, ptol);
        uv[0] = f[0], uv[1] = f[1];
        if (std::sqrt(q) > ptol)
            gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, f[0] > 1.0 ? f[0] - 1.0 : f[0],
                               f[1] > 1.0 ? f[1] - 1.0 : f[1], ws->point(i));
    }
    return 0;
}
