/*
 * Tests whether two surfaces agree at a shared point to order k, from their evaluated derivatives.
 * Order 0 compares positions, geometric orders 1 and 2 compare tangent directions and curvatures,
 * and other cases compare derivative vectors. Just the order asked for is tested.
 */
#include <cmath>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surfcont.h"

namespace {
// The angle between two derivative directions, or -1 when either is too short to have one.
double gdx__TangentAngle(const double* a, const double* b) {
    const double mag = gdx_Tol(NORMAL_MAG_TOL);
    const double la = mth_GetVectorMag(3, a), lb = mth_GetVectorMag(3, b);
    if (la < mag || lb < mag) return -1.0;
    double c = mth_DotVector(3, a, b) / (la * lb);
    // Rounding can take the cosine just past 1 or -1, outside the domain of acos.
    if (std::fabs(c) > 1.0) c = c > 0.0 ? 1.0 : -1.0;
    return std::acos(c);
}
}  // namespace

int gdx_TestSurfContinuity(int options, const double* tol, int k, const double* right,
                           const double* left) {
    const bool geometric = (options & GDX_CONT_GEOMETRIC) != 0;
    if (k == 0) return mth_GetDistance(3, right, left) <= tol[0] ? 1 : 0;
    if (k == 1 && geometric) {
        const double au = gdx__TangentAngle(gdx_SurfDeriv(right, 1, 0), gdx_SurfDeriv(left, 1, 0));
        const double av = gdx__TangentAngle(gdx_SurfDeriv(right, 0, 1), gdx_SurfDeriv(left, 0, 1));
        // -1 would pass the comparison below as a small angle, so a missing direction has to be
        // caught first.
        if (au < 0.0 || av < 0.0) return 0;
        return au < tol[1] && av < tol[1] ? 1 : 0;
    }
    if (k == 2 && geometric) {
        double cr[5], cl[5];
        gdx_GetSurfCurvature(0, nullptr, right, cr);
        gdx_GetSurfCurvature(0, nullptr, left, cl);
        // One undefined value on either side fails the test, before any differences are taken.
        for (const double value : {cr[1], cr[2], cl[1], cl[2]})
            if (value == kGdxUndefinedCurvature) return 0;
        return std::fabs(cr[1] - cl[1]) < tol[2] && std::fabs(cr[2] - cl[2]) < tol[2] ? 1 : 0;
    }
    // Covers every partial derivative of total order k: for k = 2 these are (2,0), (1,1) and
    // (0,2).
    for (int a = 0; a <= k; ++a)
        if (!mth_CompareVector(3, gdx_SurfDeriv(right, k - a, a), gdx_SurfDeriv(left, k - a, a),
                               tol[3]))
            return 0;
    return 1;
}
