/*
 * Evaluates a cone as a direction W turning with u, scaled by a radius linear in v, plus a shift
 * of v along the frame's Z. Derivatives up to order three are written in closed form.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalConeDerivs(int options, const gdx_cone* s, int nd, double u, double v, double* d) {
    if (const KXX_CODE rc = gdx__CheckAxialSurfRange(options, &u, &v, s->top_parm)) return rc;
    // Scaling follows the range check, so a normalised u of 0.5 becomes half a turn.
    if (options & GDX_EVAL_NORMALISED) u *= kGdxTwoPi, v *= s->top_parm;
    const GdxFrame f(s);
    double su = 0.0, cu = 0.0;
    mth_GetAngleSinCos(u, &su, &cu);
    const double t = std::tan(s->angle), rho = s->radius + v * t;
    double W[3], Wp[3];
    gdx__Combine(W, cu, f.X, su, f.Y);
    gdx__Combine(Wp, -su, f.X, cu, f.Y);
    for (int k = 0; k < 3; ++k) d[k] = f.C[k] + rho * W[k] + v * f.Z[k];
    const double zero[3] = {0.0, 0.0, 0.0};
    const auto set = [&](int i, int j, double a, const double* A, double b = 0.0,
                         const double* B = nullptr) {
        gdx__Combine(gdx_SurfDeriv(d, i, j), a, A, b, B != nullptr ? B : zero);
    };
    if (nd >= 1) set(1, 0, rho, Wp), set(0, 1, t, W, 1.0, f.Z);
    // The point is linear in v, so any derivative taken twice or more in v is zero.
    if (nd >= 2) set(2, 0, -rho, W), set(1, 1, t, Wp), set(0, 2, 0.0, zero);
    if (nd >= 3) set(3, 0, -rho, Wp), set(2, 1, -t, W), set(1, 2, 0.0, zero), set(0, 3, 0.0, zero);
    gdx__ZeroSurfOrders(d, 4, nd);
    return 0;
}
