/*
 * Fits one conic to a curve of any kind and returns its type, frame, radii and range. The turning
 * of the tangent decides between one fitted segment and three; three results are averaged, and
 * each must lie close to the average. A curve that is no conic gives return code 0 with *flag
 * still 0, so a nonzero code only passes on a failed call. With three segments the averaged conic
 * no longer meets the curve's ends exactly, so AdjustEnd shifts the range, except for a full
 * ellipse.
 */
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

namespace {

// Point of a conic of the recognition's description at parameter t.
void ConicPoint(int type, const double* centre, const double* x, const double* y, double a,
                double b, double t, double* p) {
    double u, v;
    // Type 1 is a parabola with focal length a, type 2 an ellipse, and anything else the hyperbola
    // branch on the positive x side.
    if (type == 1)
        u = a * t * t, v = 2.0 * a * t;
    else if (type == 2)
        u = a * std::cos(t), v = b * std::sin(t);
    else
        u = a * std::cosh(t), v = b * std::sinh(t);
    for (int c = 0; c < 3; ++c) p[c] = centre[c] + u * x[c] + v * y[c];
}

// Moves one end of the range so that the conic ends where the curve does.
double AdjustEnd(int type, const double* centre, const double* x, const double* y, double a,
                 double b, double t, double h, const double* target, double ptol) {
    double P[3];
    ConicPoint(type, centre, x, y, a, b, t, P);
    double d = mth_GetDistance(3, target, P);
    if (d <= 0.01 * ptol) return t;
    for (int k = 0; k < 10; ++k) {
        double Q[3], step[3], aim[3];
        ConicPoint(type, centre, x, y, a, b, t + h, Q);
        mth_MakeVector(3, P, Q, step);
        mth_MakeVector(3, P, target, aim);
        // The target lies behind, so the search turns round with a shorter step. Ahead but no
        // nearer means the step is too long and is halved. A step is taken only if it brings the
        // point nearer, so the distance never grows.
        if (mth_DotVector(3, step, aim) < 0.0) {
            h = -0.6 * h;
        } else if (mth_GetDistance(3, Q, target) >= d) {
            h = h / 2.0;
        } else {
            t += h;
            for (int c = 0; c < 3; ++c) P[c] = Q[c];
            d = mth_GetDistance(3, Q, target);
            if (d <= 0.01 * ptol) break;
        }
    }
    return t;
}

}  // namespace

// One conic Bezier segment for a gentle curve, three for one that turns more than 145 degrees;
// their conics must agree, and the range's ends are moved onto the curve's ends.
KXX_CODE gdx__ConicParamsFromCurve(int /*options*/, MDA_PTR curve, const double* tols, int* flag,
                                   int* type, double* centre, double* x, double* y, double* a,
                                   double* b, double* p0, double* p1) {
    *flag = 0;
    const double ptol = tols[0], ftol = tols[1], atol = gdx_Tol(ANGLE_TOL);
    constexpr double kPi = std::numbers::pi;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    const double t0 = range[0], t1 = range[1];
    double D[3][6];
    const double at[3] = {t0, 0.5 * (t0 + t1), t1};
    for (int k = 0; k < 3; ++k)
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, at[k], 1, D[k])) return rc;
    // Measured in two halves, because a single angle between the end tangents cannot exceed 180
    // degrees. A half circle gives 90 + 90 = 180 and takes three segments; a quarter gives 45 + 45
    // = 90 and takes one.
    const double turning = std::acos(mth_CosineTwoVectors(D[0] + 3, D[1] + 3, 3)) +
                           std::acos(mth_CosineTwoVectors(D[1] + 3, D[2] + 3, 3));
    const int n = turning * 180.0 / kPi > 145.0 ? 3 : 1;
    double cps[3][9], w[3];
    const double ends[4] = {t0, (2 * t0 + t1) / 3, (t0 + 2 * t1) / 3, t1};
    for (int i = 0; i < n; ++i) {
        const double s = n == 1 ? t0 : ends[i], e = n == 1 ? t1 : ends[i + 1];
        int fit = 0;
        if (const KXX_CODE rc = gdx__CurveSegmentToBezierConic(
                0, curve, s, e, ptol, (n == 1 ? 1.2 : 0.6) * ftol, &fit, cps[i], &w[i]))
            return rc;
        if (!fit) return 0;
    }
    const double B = (n == 1 ? 0.3 : 0.5) * ftol;
    // A weight close to 1 counts as parabolic only if the change also stays small in model units.
    // With w = 0.95 and a bulge of 2, the estimate is 0.05 * 2 * 0.05 = 0.005, which must not
    // exceed B. A weight of exactly 1 is left out, since replacing it changes nothing and must not
    // set snapped.
    const auto near_parabolic = [&](int i) {
        double mid[3], bulge[3];
        for (int c = 0; c < 3; ++c) mid[c] = 0.5 * (cps[i][c] + cps[i][6 + c]);
        mth_MakeVector(3, mid, cps[i] + 3, bulge);
        const double h = 0.05 * mth_GetVectorMag(3, bulge);
        return std::fabs(1.0 - w[i]) <= 0.07 && w[i] != 1.0 && std::fabs(h * (1.0 - w[i])) <= B;
    };
    bool snapped = false;
    if (n == 1) {
        if (near_parabolic(0)) w[0] = 1.0;
    } else {
        bool all = true, any = false;
        for (int i = 0; i < 3; ++i) {
            const bool np = near_parabolic(i);
            all = all && (np || w[i] == 1.0);
            any = any || np;
        }
        // The segments must share one type. Either all three can be parabolic, or none may have
        // weight 1 and all must lie on the same side of it.
        if (all) {
            for (double& wi : w) wi = 1.0;
            snapped = any;
        } else {
            for (double wi : w)
                if (wi == 1.0) return 0;
            if (!((w[0] < 1 && w[1] < 1 && w[2] < 1) || (w[0] > 1 && w[1] > 1 && w[2] > 1)))
                return 0;
        }
    }
    // Replacing weights by 1 has already moved the segments, so the agreement test below is
    // stricter after it.
    const double C = (snapped ? 0.6 : 0.9) * ftol;
    double Q[3][3], X[3][3], Y[3][3], ai[3], bi[3], span = 0.0;
    for (int c = 0; c < 3; ++c) centre[c] = x[c] = y[c] = 0.0;
    *a = *b = 0.0;
    for (int i = 0; i < n; ++i) {
        // The end weights are 1 here, so a weight of exactly 1 gives exactly 0.25, the parabola's
        // value.
        const double k = 1.0 / (4.0 * w[i] * w[i]);
        double r = 0.0, e = 0.0;
        gdx__BezierConicToStep(cps[i], k, Q[i], X[i], Y[i], &ai[i], &bi[i], &r, &e);
        if (i >= 1) {
            // A segment may come back with its axes reversed. They are turned to match the
            // previous segment, or they would cancel in the average.
            if (mth_DotVector(3, X[i], X[i - 1]) < -0.9) mth_MultiplyVector(3, X[i], -1.0, X[i]);
            if (mth_DotVector(3, Y[i], Y[i - 1]) < -0.9) mth_MultiplyVector(3, Y[i], -1.0, Y[i]);
            // Only the width of a later segment's range is used, since its own start may refer to
            // reversed axes; the sign follows the span so far.
            span += span < 0.0 ? -std::fabs(e - r) : std::fabs(e - r);
        } else {
            *p0 = r;
            if (n == 1)
                *p1 = e;
            else
                span = e - r;
        }
        // The middle segment counts twice, hence the division by 4: radii 10, 10.2 and 10 average
        // to 40.4 / 4 = 10.1.
        const double f = n == 3 && i == 1 ? 2.0 : 1.0;
        for (int c = 0; c < 3; ++c)
            centre[c] += f * Q[i][c], x[c] += f * X[i][c], y[c] += f * Y[i][c];
        *a += f * ai[i];
        if (w[i] != 1.0) *b += f * bi[i];
    }
    if (n == 3) {
        *a /= 4.0;
        if (w[0] != 1.0) *b /= 4.0;
        for (int c = 0; c < 3; ++c) centre[c] /= 4.0, x[c] /= 4.0, y[c] /= 4.0;
        // The average of unit vectors that differ slightly is shorter than 1.
        mth_UnitizeVector(3, x, x);
        mth_UnitizeVector(3, y, y);
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(*a - ai[i]) < C) || (w[0] != 1.0 && !(std::fabs(*b - bi[i]) < C)) ||
                !(mth_GetDistance(3, centre, Q[i]) < C) || !(mth_GetDistance(3, x, X[i]) < C) ||
                !(mth_GetDistance(3, y, Y[i]) < C))
                return 0;
        *p1 = *p0 + span;
    }
    *flag = 1;
    *type = w[0] == 1.0 ? 1 : w[0] < 1.0 ? 2 : 3;
    if (n == 1) return 0;
    if (*type == 2) {
        if (*p1 - *p0 > 2 * kPi) *p1 = *p0 + 2 * kPi;
        if (*p1 - *p0 >= 2 * kPi - atol) return 0;
    } else if (*type == 3) {
        if (*p1 <= -kPi / 2) *p1 = -kPi / 2 + atol;
        if (*p1 >= kPi / 2) *p1 = kPi / 2 - atol;
    }
    *p0 = AdjustEnd(*type, centre, x, y, *a, *b, *p0, (*p1 - *p0) / 250.0, cps[0], ptol);
    *p1 = AdjustEnd(*type, centre, x, y, *a, *b, *p1, -(*p1 - *p0) / 250.0, cps[2] + 6, ptol);
    return 0;
}
