/*
 * Tests straightness on the control points alone: seen from each inner point, the first and last
 * points must lie in opposite directions to within the angle tolerance.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

int gdx__CheckNurbCurveLine(const gdx_nurb_curve* curve) {
    if (curve->closed) return 0;
    const int n = curve->num_of_ctrl_pts;
    if (n == 2) return 1;
    const double c = std::cos(gdx_Tol(ANGLE_TOL));
    const auto point = [curve](int i, double* q) {
        gdx__GetNurbCurveCtrlPoint(curve, i, q);
        if (curve->xy_planar) q[2] = 0.0;
    };
    double F[3], L[3];
    point(0, F), point(n - 1, L);
    // Coincident ends give no direction to measure against.
    if (mth_GetDistance(3, F, L) <= gdx_Tol(ZERO_TOL)) return 0;
    for (int i = 1; i < n - 1; ++i) {
        double Q[3], a[3], b[3];
        point(i, Q);
        for (int k = 0; k < 3; ++k) a[k] = F[k] - Q[k], b[k] = L[k] - Q[k];
        // Q lies between F and L; a Q on an end gives NaN, which passes.
        const double q = mth_DotVector(3, a, b) / (mth_GetVectorMag(3, a) * mth_GetVectorMag(3, b));
        // Exactly opposite directions give -1; a point beyond either end gives +1 and fails.
        if (q > -c) return 0;
    }
    return 1;
}
