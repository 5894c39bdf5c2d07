#include "kxelib/gdx/gdx_surface_int.h"

// u runs about the tube, v about the axis from X towards -Y.
KXX_CODE gdx_EvalTorusDerivs(int options, const gdx_torus* s, int nd, double u, double v,
                             double* d) {
    if (const KXX_CODE rc = gdx__CheckSurfParmRange(options, &u, &v, 0.0, kGdxTwoPi, 0.0, kGdxTwoPi))
        return rc;
    if (options & GDX_EVAL_NORMALISED) u *= kGdxTwoPi, v *= kGdxTwoPi;
    const GdxFrame f(s);
    const double r = s->min_radius, su = std::sin(u), cu = std::cos(u), sv = std::sin(v),
                 cv = std::cos(v), rho = s->maj_radius + r * cu;
    double W[3], Wp[3];
    gdx__Combine(W, cv, f.X, -sv, f.Y);
    gdx__Combine(Wp, -sv, f.X, -cv, f.Y);
    for (int k = 0; k < 3; ++k) d[k] = f.C[k] + rho * W[k] + r * su * f.Z[k];
    const double zero[3] = {0.0, 0.0, 0.0};
    const auto set = [&](int i, int j, double a, const double* A, double b = 0.0,
                         const double* B = nullptr) {
        gdx__Combine(gdx_SurfDeriv(d, i, j), a, A, b, B != nullptr ? B : zero);
    };
    if (nd >= 1) set(1, 0, -r * su, W, r * cu, f.Z), set(0, 1, rho, Wp);
    if (nd >= 2) set(2, 0, -r * cu, W, -r * su, f.Z), set(1, 1, -r * su, Wp), set(0, 2, -rho, W);
    if (nd >= 3) {
        set(3, 0, r * su, W, -r * cu, f.Z), set(2, 1, -r * cu, Wp), set(1, 2, r * su, W);
        set(0, 3, -rho, Wp);
    }
    gdx__ZeroSurfOrders(d, 4, nd);
    return 0;
}
