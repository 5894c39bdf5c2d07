#include <cmath>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

// The image of a parameter curve on a flat patch: its control points mapped through the patch's
// edges over the knot domain, knots and weights unchanged.
KXX_CODE gdx__ParNurbCurToModCurOnPlane(int options, int model, const gdx_nurb_curve* curve,
                                        const gdx_nurb_surf* surface, GDX_OUT* out) {
    GdxFlatPatch f;
    if (!gdx__FlatNurbPatch(surface, &f)) return GDX_NOPLANE;
    const double nmt = gdx_Tol(NORMAL_MAG_TOL);
    const bool xy = std::fabs(f.N_raw[0]) <= nmt && std::fabs(f.N_raw[1]) <= nmt &&
                    std::fabs(f.P00[2]) <= gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double Ua = f.Ua, Ub = f.Ub, Va = f.Va, Vb = f.Vb;
    // A knot domain of no width maps no parameter.
    if (!(Ub != Ua) || !(Vb != Va)) return GDX_BADDATA;
    gdx_nurb_curve* r = nullptr;
    if (const KXX_CODE rc = gdx__NewCurveLike(model, curve, true, &r)) return rc;
    r->xy_planar = xy ? 1 : 0;
    for (int k = 0; k < 3; ++k) r->plane_normal[k] = xy ? (k == 2 ? 1.0 : 0.0) : f.N[k];
    for (int i = 0; i < curve->num_of_ctrl_pts; ++i) {
        const double* h = curve->ctrl_pts + 4 * i;
        const double w = curve->rational ? h[3] : 1.0;
        const double s = (h[0] / w - Ua) / (Ub - Ua), t = (h[1] / w - Va) / (Vb - Va);
        double* q = r->ctrl_pts + 4 * i;
        for (int k = 0; k < 3; ++k) q[k] = w * (f.P00[k] + s * f.du[k] + t * f.dv[k]);
        q[3] = w;
    }
    return gdx__Deliver(options & GDX_CONVERT_ENTER, r, out);
}
