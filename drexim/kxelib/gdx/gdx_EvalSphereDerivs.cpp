#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalSphereDerivs(int options, const gdx_sphere* s, int nd, double u, double v,
                              double* d) {
    if (const KXX_CODE rc =
            gdx__CheckSurfParmRange(options, &u, &v, 0.0, kGdxTwoPi, -kGdxHalfPi, kGdxHalfPi))
        return rc;
    if (options & GDX_EVAL_NORMALISED) u *= kGdxTwoPi, v = v * kGdxPi - kGdxHalfPi;
    const GdxFrame f(s);
    const double R = s->radius, su = std::sin(u), cu = std::cos(u), sv = std::sin(v),
                 cv = std::cos(v);
    double W[3], Wp[3];
    gdx__Combine(W, cu, f.X, su, f.Y);
    gdx__Combine(Wp, -su, f.X, cu, f.Y);
    for (int k = 0; k < 3; ++k) d[k] = f.C[k] + R * (cv * W[k] + sv * f.Z[k]);
    const double zero[3] = {0.0, 0.0, 0.0};
    const auto set = [&](int i, int j, double a, const double* A, double b = 0.0,
                         const double* B = nullptr) {
        gdx__Combine(gdx_SurfDeriv(d, i, j), a, A, b, B != nullptr ? B : zero);
    };
    if (nd >= 1) set(1, 0, R * cv, Wp), set(0, 1, R * cv, f.Z, -R * sv, W);
    if (nd >= 2) set(2, 0, -R * cv, W), set(1, 1, -R * sv, Wp), set(0, 2, -R * sv, f.Z, -R * cv, W);
    if (nd >= 3) {
        set(3, 0, -R * cv, Wp), set(2, 1, R * sv, W), set(1, 2, -R * cv, Wp);
        set(0, 3, -R * cv, f.Z, R * sv, W);
    }
    gdx__ZeroSurfOrders(d, 4, nd);
    return 0;
}
