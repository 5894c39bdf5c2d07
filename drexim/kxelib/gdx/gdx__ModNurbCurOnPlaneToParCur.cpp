#include <cmath>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

// On a flat parallelogram patch the map from (u, v) is affine: the control points of the curve
// go across through the patch's edge frame, knots and weights unchanged.
KXX_CODE gdx__ModNurbCurOnPlaneToParCur(int options, int model, const gdx_nurb_curve* curve,
                                        const gdx_nurb_surf* surface, GDX_OUT* out) {
    GdxFlatPatch f;
    if (!gdx__FlatNurbPatch(surface, &f)) return GDX_NOPLANE;
    const double ztol = gdx_Tol(ZERO_TOL);
    if (std::fabs(mth_GetDistance(3, f.P10, f.P00) - mth_GetDistance(3, f.P11, f.P01)) > ztol ||
        std::fabs(mth_GetDistance(3, f.P01, f.P00) - mth_GetDistance(3, f.P11, f.P10)) > ztol)
        return GDX_NOPLANE;
    gdx_nurb_curve* r = nullptr;
    if (const KXX_CODE rc = gdx__NewCurveLike(model, curve, true, &r)) return rc;
    r->xy_planar = 1;
    r->plane_normal[0] = r->plane_normal[1] = 0.0, r->plane_normal[2] = 1.0;
    const double uv = mth_DotVector(3, f.du, f.dv);
    const double G[4] = {mth_DotVector(3, f.du, f.du), uv, uv, mth_DotVector(3, f.dv, f.dv)};
    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double *ub = surface->u_bounds, *vb = surface->v_bounds;
    // Within MODEL_SPACE_PNT_TOL outside the box a point is put on its side.
    const auto snap = [mspt](double x, double lo, double hi) {
        if (x < lo && lo - x <= mspt) return lo;
        if (x > hi && x - hi <= mspt) return hi;
        return x;
    };
    for (int i = 0; i < curve->num_of_ctrl_pts; ++i) {
        const double* h = curve->ctrl_pts + 4 * i;
        const double w = curve->rational ? h[3] : 1.0;
        double rel[3];
        for (int k = 0; k < 3; ++k) rel[k] = h[k] / w - f.P00[k];
        const double rhs[2] = {mth_DotVector(3, f.du, rel), mth_DotVector(3, f.dv, rel)};
        double st[2] = {0.0, 0.0};
        // Parallel edges span no plane: no parameter answers a point.
        if (mth_SolveTwoLinearEqs(G, rhs, mspt * mspt, st) != 0) {
            gdx__Discard(r);
            return GDX_BADDATA;
        }
        // (s, t) run over the knot domain; the bounds may lie inside it.
        const double u = snap(f.Ua + st[0] * (f.Ub - f.Ua), ub[0], ub[1]);
        const double v = snap(f.Va + st[1] * (f.Vb - f.Va), vb[0], vb[1]);
        double* q = r->ctrl_pts + 4 * i;
        q[0] = w * u, q[1] = w * v, q[2] = 0.0, q[3] = w;
    }
    return gdx__Deliver(options & GDX_CONVERT_ENTER, r, out);
}
