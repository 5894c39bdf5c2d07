/*
 * Decides whether a curve is circular and, if so, returns its centre, unit axes, radius and sweep
 * in radians, with x pointing from the centre to the curve's start. The verdict is in flag: a
 * return of 0 with flag 0 means no circle was found, so both have to be tested.
 */
#include <cmath>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

// Five samples on one circle within the fit tolerance; a closed curve is the full circle, an open
// one the arc from its start towards its middle and end.
KXX_CODE gdx__CircleParamsFromCurve(int /*options*/, MDA_PTR curve, const double* tols, int* flag,
                                    double* centre, double* x, double* y, double* radius,
                                    double* sweep) {
    *flag = 0;
    const double ptol = tols[0], ftol = tols[1], plt = gdx_Tol(PARALLEL_LINES_TOL);
    constexpr double kTurn = 6.283185307179586;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    double P[6][3];
    const double f[5] = {0.0, 0.216, 0.431, 0.712, 0.927};
    for (int i = 0; i < 5; ++i)
        if (const KXX_CODE rc =
                gdx_EvalCurveDerivs(0, curve, range[0] + f[i] * (range[1] - range[0]), 0, P[i]))
            return rc;
    // The end stays out of the fit, since on a closed curve it would repeat P[0].
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, range[1], 0, P[5])) return rc;
    double fc[3], rf = 0.0, normal[3];
    if (!mth_PointsDefineCircle(&P[0][0], 5, 3, plt, ftol, fc, &rf, normal)) return 0;
    if (mth_GetDistance(3, P[0], P[5]) <= ptol) {
        mth_MakeVector(3, fc, P[0], x);
        const double r = mth_GetVectorMag(3, x);
        // Equivalent to a circumference of 2 pi r no longer than the point tolerance.
        if (r <= ptol / kTurn) return GDX_DEGEN_CURVE;
        for (int c = 0; c < 3; ++c) centre[c] = fc[c];
        *flag = 1;
        *radius = r;
        mth_CrossVector(normal, x, y);
        mth_UnitizeVector(3, x, x);
        mth_UnitizeVector(3, y, y);
        *sweep = kTurn;
        return 0;
    }
    double v[3];
    mth_MakeVector(3, fc, P[2], v);
    const double lv = mth_GetVectorMag(3, v);
    if (lv <= ptol) return GDX_DEGEN_CURVE;
    // Moves the middle sample radially onto the fitted circle before the arc is rebuilt through
    // start, middle and end.
    for (int c = 0; c < 3; ++c) P[2][c] = fc[c] + rf / lv * v[c];
    double M1[3], M2[3], A[3], B[3], N[3], D1[3], D2[3];
    // The perpendicular bisectors of the chords start-middle and middle-end meet in the new
    // centre, which puts the start and the end at the same distance from it.
    for (int c = 0; c < 3; ++c) {
        M1[c] = 0.5 * (P[0][c] + P[2][c]), M2[c] = 0.5 * (P[2][c] + P[5][c]);
        A[c] = P[2][c] - P[0][c], B[c] = P[5][c] - P[2][c];
    }
    mth_CrossVector(B, A, N);
    // Three points in line have no common normal and define no circle.
    if (mth_UnitizeVector(3, N, N) != 0) return 0;
    mth_CrossVector(N, A, D1);
    mth_CrossVector(N, B, D2);
    double s = 0.0, t = 0.0;
    if (mth_Intersect3DLines(2, plt, M1, D1, M2, D2, &s, &t, centre) != 0) return 0;
    *radius = mth_GetDistance(3, P[0], centre);
    // The fit did not see the end point; an end off the circle shifts this radius and is caught
    // here. Centre and radius are already written, so they count only when flag is 1.
    if (std::fabs(*radius - rf) > ftol) return 0;
    *flag = 1;
    double Nn[3], toP2[3], w[3], xw[3];
    mth_MakeVector(3, centre, P[0], x);
    mth_UnitizeVector(3, x, x);
    mth_MakeVector(3, centre, P[2], toP2);
    // Start towards middle gives the sense of travel. If the end's cross product points the other
    // way the arc exceeds a half turn: for 270 degrees alpha is 90 and the sweep 360 - 90.
    mth_CrossVector(x, toP2, Nn);
    mth_CrossVector(Nn, x, y);
    mth_UnitizeVector(3, y, y);
    mth_MakeVector(3, centre, P[5], w);
    const double alpha = std::acos(mth_CosineTwoVectors(w, x, 3));
    mth_CrossVector(x, w, xw);
    *sweep = mth_DotVector(3, Nn, xw) < 0.0 ? kTurn - alpha : alpha;
    return 0;
}
