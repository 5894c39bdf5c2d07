#include <array>

#include "kxelib/gdx/gdx_parmspace_int.h"

// Least squares on the first partial derivatives: G (du, dv) = (S_u.w, S_v.w). A derivative no
// longer than MODEL_SPACE_PNT_TOL counts as vanishing, so along a pole edge the other one alone
// gives the direction.
KXX_CODE gdx__ParmVecFromDerivs(const double* Su, const double* Sv, const double* w, double* out) {
    const double a = mth_DotVector(3, Su, Su), b = mth_DotVector(3, Su, Sv);
    const double c = mth_DotVector(3, Sv, Sv);
    const double G[4] = {a, b, b, c};
    const double r[2] = {mth_DotVector(3, Su, w), mth_DotVector(3, Sv, w)};
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double t = tol * tol;
    if (mth_SolveTwoLinearEqs(G, r, t, out) == 0) return 0;
    if (a <= t && c > t) {
        out[0] = 0.0, out[1] = r[1] / c;
        return 0;
    }
    if (c <= t && a > t) {
        out[0] = r[0] / a, out[1] = 0.0;
        return 0;
    }
    return GDX_SINGULAREQS;
}

KXX_CODE gdx__ModVecSurfToParmVec(int /*options*/, MDA_PTR surface, double u, double v,
                                  const double* w, double* out) {
    std::array<double, 3 * (kGdxSurfDerivRow + 1)> d{};
    if (const KXX_CODE rc = gdx_EvalSurfaceDerivs(0, surface, u, v, 1, d.data())) return rc;
    return gdx__ParmVecFromDerivs(gdx_SurfDeriv(d.data(), 1, 0), gdx_SurfDeriv(d.data(), 0, 1), w,
                                  out);
}
