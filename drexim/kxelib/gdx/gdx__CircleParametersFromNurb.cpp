/*
 * Recovers centre, mean radius and, when asked, the sweep in degrees of a NURBS curve that the
 * caller already takes to be circular. The centre is where the normals at two curve points meet,
 * each normal being the cross product of plane_normal and the tangent, so plane_normal must be set
 * beforehand.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__CircleParametersFromNurb(int options, const gdx_nurb_curve* curve, double* centre,
                                       double* radius, double* sweep) {
    constexpr double kEps = 2.220446049250313e-16;
    const double* U = curve->knots;
    const double first = U[0], last = U[curve->num_of_knots - 1];
    const double t0 = first;
    // The end of a closed curve is its start: test a third of the way instead.
    double t1 = curve->closed ? (last + 2 * t0) / 3 : last;
    double D0[6], D1[6];
    gdx__EvalNurbCurveDerivs(0, curve, t0, 1, D0);
    gdx__EvalNurbCurveDerivs(0, curve, t1, 1, D1);
    const double l0 = mth_GetVectorMag(3, D0 + 3), l1 = mth_GetVectorMag(3, D1 + 3);
    // A vanishing derivative has no direction, so no normal could be built from it.
    if (l0 <= kEps || l1 <= kEps) return mpm__SetError(0, GDX_DEGNURBCURVE, MPM_ERROR);
    const double cs = mth_DotVector(3, D0 + 3, D1 + 3) / (l0 * l1);
    // Parallel tangents, as at the two ends of a half circle, have parallel normals that do not
    // cross; the parameter midpoint replaces the second point.
    if (std::fabs(1.0 - std::fabs(cs)) <= 100 * kEps) {
        t1 = (t0 + t1) / 2;
        gdx__EvalNurbCurveDerivs(0, curve, t1, 1, D1);
    }
    double N0[3], N1[3], C[3];
    mth_CrossVector(curve->plane_normal, D0 + 3, N0);
    mth_CrossVector(curve->plane_normal, D1 + 3, N1);
    const double ptol = gdx_Tol(PARALLEL_LINES_TOL);
    const KXX_CODE rc = curve->xy_planar
                            ? mth_Intersect2DLines(2, ptol, D0, N0, D1, N1, nullptr, nullptr, C)
                            : mth_Intersect3DLines(6, ptol, D0, N0, D1, N1, nullptr, nullptr, C);
    if (rc != 0) return mpm__SetError(0, GDX_DEGNURBCURVE, MPM_ERROR);
    if (curve->xy_planar) C[2] = 0.0;
    const double r = (mth_GetDistance(3, D0, C) + mth_GetDistance(3, D1, C)) / 2;
    for (int k = 0; k < 3; ++k) centre[k] = C[k];
    *radius = r;
    if (!(options & 2)) return 0;
    if (curve->closed) {
        *sweep = 360.0;
        return 0;
    }
    // D1 may still hold the midpoint, while the sweep needs the true end.
    if (t1 != last) gdx__EvalNurbCurveDerivs(0, curve, last, 0, D1);
    double R0[3], R1[3], N[3], M[3], Rm[3], X[3];
    for (int k = 0; k < 3; ++k) R0[k] = (D0[k] - C[k]) / r, R1[k] = (D1[k] - C[k]) / r;
    mth_CrossVector(R0, R1, N);
    // A point a third of the way along shows the direction of travel. For a 270 degree arc the
    // angle a is 90, N and X point opposite ways, and the result is 360 - 90 = 270. At a half
    // circle both choices give 180.
    gdx__EvalNurbCurveDerivs(0, curve, (last + 2 * t0) / 3, 0, M);
    for (int k = 0; k < 3; ++k) Rm[k] = M[k] - C[k];
    mth_CrossVector(R0, Rm, X);
    // Sine and cosine together: the arc cosine loses half its digits near a half circle, and
    // R0, R1 are unit only to the precision of the mean radius.
    const double a = std::atan2(mth_GetVectorMag(3, N), mth_DotVector(3, R0, R1));
    *sweep = (mth_DotVector(3, N, X) > 0.0 ? a : kGdxTwoPiC - a) * 180.0 / 3.141592653589793;
    return 0;
}
