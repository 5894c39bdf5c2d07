/*
 * Tests whether a stretch of a curve can be replaced by one conic segment and, if so, returns its
 * control points and middle weight. A zero return with *flag still 0 means the shape did not
 * qualify, and cps and weight are then untouched. The samples that yield the weight are also the
 * ones projected onto a temporary curve to check the fit.
 */
#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

// One rational quadratic Bezier segment through the stretch's ends, its apex where the end
// tangents meet and its middle weight from five jittered samples, accepted when the samples lie
// within the fit tolerance of it.
KXX_CODE gdx__CurveSegmentToBezierConic(int /*options*/, MDA_PTR curve, double ta, double tb,
                                        double ptol, double ftol, int* flag, double* cps,
                                        double* weight) {
    *flag = 0;
    const double plt = gdx_Tol(PARALLEL_LINES_TOL);
    double A[6], B[6];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, ta, 1, A)) return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, tb, 1, B)) return rc;
    const double *E0 = A, *D0 = A + 3, *E1 = B, *D1 = B + 3;
    double P[5][3], L[5];
    const double h = (tb - ta) / 6.0;
    for (int i = 0; i < 5; ++i) {
        const double r = std::rand() & 0x7fff;
        // The shift is at most 0.2 h either way, so the samples stay in order: with ta = 0 and tb
        // = 6 the first lies between 0.8 and 1.2.
        const double t = ta + (i + 1) * h + (0.5 - r / 32767.0) * 0.4 * h;
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, t, 0, P[i])) return rc;
        L[i] = (i == 0 ? 0.0 : L[i - 1]) + mth_GetDistance(3, i == 0 ? E0 : P[i - 1], P[i]);
    }
    const double total = L[4] + mth_GetDistance(3, E1, P[4]);
    if (total <= ptol) return GDX_DEGEN_CURVE;
    if (mth_GetDistance(3, E0, E1) <= ptol) return 0;
    double s = 0.0, u = 0.0, B1[3];
    // The apex must lie ahead of the start tangent and behind the end tangent, hence s > 0 and u <
    // 0.
    if (mth_Intersect3DLines(3, plt, E0, D0, E1, D1, &s, &u, B1) != 0 || !(s > 0.0) || !(u < 0.0))
        return 0;
    double chord[3];
    mth_MakeVector(3, E0, E1, chord);
    double mean = 0.0;
    for (int i = 0; i < 5; ++i) {
        double v[3];
        mth_MakeVector(3, P[i], B1, v);
        double sv = 0.0, uc = 0.0;
        // v points from the sample to the apex, so the chord beyond the sample is met at a
        // negative sv, and strictly between its ends.
        if (mth_Intersect3DLines(1, plt, B1, v, E0, chord, &sv, &uc, nullptr) != 0 || !(sv < 0.0) ||
            !(uc > 0.0 && uc < 1.0))
            return 0;
        // Inverts uc = tau^2 / ((1 - tau)^2 + tau^2): uc = 0.8 gives rho = 2 and tau = 2/3.
        const double rho = std::sqrt(uc / (1.0 - uc)), tau = rho / (1.0 + rho);
        double p0[3], p1[3];
        mth_MakeVector(3, E0, P[i], p0);
        mth_MakeVector(3, E1, P[i], p1);
        const double wi = ((1 - tau) * (1 - tau) * mth_DotVector(3, v, p0) +
                           tau * tau * mth_DotVector(3, v, p1)) /
                          (2 * tau * (1 - tau) * mth_DotVector(3, v, v));
        // Averages w / (1 + w) instead of w, which damps large weights. Five weights of 1 add 0.1
        // each, and the mean 0.5 turns back into w = 1.
        mean += wi / (1.0 + wi) / 5.0;
    }
    const double w = mean / (1.0 - mean);
    if (!(w > 0.0)) return 0;
    gdx_nurb_curve* temp = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(mda_PtrModel(curve), 2, 3, &temp)) return rc;
    static constexpr double kKnots[6] = {0, 0, 0, 1, 1, 1};
    for (int k = 0; k < 6; ++k) temp->knots[k] = kKnots[k];
    for (int c = 0; c < 3; ++c) {
        temp->ctrl_pts[c] = E0[c];
        temp->ctrl_pts[4 + c] = w * B1[c];
        temp->ctrl_pts[8 + c] = E1[c];
    }
    temp->ctrl_pts[3] = temp->ctrl_pts[11] = 1.0;
    temp->ctrl_pts[7] = w;
    temp->rational = 1;
    temp->bounds[0] = 0.0, temp->bounds[1] = 1.0;
    bool fits = true;
    for (int i = 0; i < 5 && fits; ++i) {
        double parm = 0.0, foot[3];
        // The share of chord length covered so far serves as the starting parameter of the
        // projection.
        const int res =
            gdx__ProjectPtCurveNewton(0, temp, P[i], L[i] / total, 8, ptol, 1e-05, &parm, foot);
        fits = res != -2 && res != -3 && mth_GetDistance(3, P[i], foot) <= ftol;
    }
    gdx__Discard(temp);
    if (!fits) return 0;
    *flag = 1;
    *weight = w;
    for (int c = 0; c < 3; ++c) cps[c] = E0[c], cps[3 + c] = B1[c], cps[6 + c] = E1[c];
    return 0;
}
