/*
 * Derives curvatures from the first and second fundamental forms, built from the partial
 * derivatives in derivs. out[0] is written only when the direction option is set; out[1] and
 * out[2] take the Gaussian and mean curvature, and out[3] and out[4] the principal ones, smaller
 * first. A value whose denominator fails its test becomes kGdxUndefinedCurvature.
 */
#include <cmath>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surfcont.h"

KXX_CODE gdx_GetSurfCurvature(int options, const double* direction, const double* derivs,
                              double* out) {
    const double zero = gdx_Tol(ZERO_TOL);
    const double* Su = gdx_SurfDeriv(derivs, 1, 0);
    const double* Sv = gdx_SurfDeriv(derivs, 0, 1);
    double n[3];
    mth_CrossVector(Su, Sv, n);
    mth_UnitizeVector(3, n, n);
    const double E = mth_DotVector(3, Su, Su), F = mth_DotVector(3, Su, Sv);
    const double G = mth_DotVector(3, Sv, Sv);
    const double L = mth_DotVector(3, n, gdx_SurfDeriv(derivs, 2, 0));
    const double M = mth_DotVector(3, n, gdx_SurfDeriv(derivs, 1, 1));
    const double N = mth_DotVector(3, n, gdx_SurfDeriv(derivs, 0, 2));
    if (options & GDX_CURVATURE_DIRECTION) {
        const double a = direction[0], b = direction[1];
        const double den = E * a * a + 2.0 * F * a * b + G * b * b;
        // The minus sign gives out[0] the opposite sense to the principal values below.
        out[0] = std::fabs(den) > zero ? -(L * a * a + 2.0 * M * a * b + N * b * b) / den
                                       : kGdxUndefinedCurvature;
    }
    const double det = E * G - F * F;
    double K = kGdxUndefinedCurvature, H = kGdxUndefinedCurvature;
    if (std::fabs(det) > zero) {
        K = (L * N - M * M) / det;
        if (std::fabs(K) <= zero) K = 0.0;
    }
    // H needs only a non-zero determinant, so it can be defined where K, held to the tolerance, is
    // not.
    if (det != 0.0) {
        H = (E * N + G * L - 2.0 * F * M) / (2.0 * det);
        if (std::fabs(H) <= zero) H = 0.0;
    }
    out[1] = K, out[2] = H;
    if (K != kGdxUndefinedCurvature && H != kGdxUndefinedCurvature) {
        // With E = G = 1, F = M = 0, L = 2 and N = 4, K is 8 and H is 3, so d is 1 and the results
        // are 2 and 4. Where the two curvatures are equal, rounding can push H * H - K just below
        // zero; the absolute value keeps the root real.
        const double d = std::sqrt(std::fabs(H * H - K));
        out[3] = H - d, out[4] = H + d;
    } else {
        out[3] = out[4] = kGdxUndefinedCurvature;
    }
    return 0;
}
