/*
 * Estimates the curve point nearest to a given point from m samples whose parameters run over the
 * normalised range 0 to 1. With two samples or degree 1 each chord is measured; otherwise the
 * nearest sample is found first and the chords on its two sides may improve it. The indices i0 and
 * i1 name the samples around the result, and dist2 is a squared distance.
 */
#include <limits>

#include "kxelib/gdx/gdx_curvegeom_int.h"

// The best sample or chord of a curve's linear approximation, refined on the chords next to it.
KXX_CODE gdx__CoarseProjectPointCurve(const double* point, MDA_PTR curve, int degree, int closed,
                                      int m, const double* pts, const double* parms, int* i0,
                                      int* i1, double* parm, double* dist2, double* foot) {
    *i0 = *i1 = 0;
    double s = 0.0, e = std::numeric_limits<double>::max();
    const auto P = [pts](int i) { return pts + 3 * i; };
    const auto eval = [&](double t, double* p) {
        return gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t, 0, p);
    };
    if (m == 2 || degree == 1) {
        for (int i = 1; i < m; ++i) {
            double f = 0.0, ft[3];
            mth_PointToLine(0, P(i - 1), P(i), point, ft, &f);
            if (f < 0.0) f = 0.0;
            if (f > 1.0) f = 1.0;
            // The foot lies on the unbounded line, so beyond a chord's end the end point itself is
            // used.
            const double* q = f == 0.0 ? P(i - 1) : f == 1.0 ? P(i) : ft;
            const double d = mth_GetSquaredDistance(3, q, point);
            if (d < e) {
                s = (1.0 - f) * parms[i - 1] + f * parms[i], e = d, *i0 = i - 1, *i1 = i;
                if (d == 0.0) break;
            }
        }
    } else {
        // Squared, to compare with squared distances. A sample this close is returned at once with
        // i0 equal to i1.
        const double tola = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
        int k = 0;
        for (int i = 0; i < m; ++i) {
            const double d = mth_GetSquaredDistance(3, P(i), point);
            if (d < e) {
                e = d, k = i, s = parms[i];
                if (d < tola) {
                    *i0 = *i1 = i;
                    for (int c = 0; c < 3; ++c) foot[c] = P(i)[c];
                    *parm = s, *dist2 = d;
                    return 0;
                }
            }
        }
        *i0 = k;
        // -1 means no neighbour. On a closed curve the first and last samples coincide, so the
        // search steps over the duplicate: with m = 5 and k = 0, prev is 3 and next is 1.
        int prev = -1, next = -1;
        if (k == 0) {
            *i1 = 1, prev = closed ? m - 2 : -1, next = 1;
        } else if (k == m - 1) {
            *i1 = m - 2, prev = m - 2, next = closed ? 1 : -1;
        } else {
            *i1 = k - 1, prev = k - 1, next = k + 1;
        }
        double f = 0.0, ft[3], q[3];
        if (prev >= 0) {
            mth_PointToLine(0, P(prev), P(k), point, ft, &f);
            if (f < 1.0) {
                // The closing chord must end at the last parameter, not the first. With parms[3] =
                // 0.75, parms[4] = 1 and f = 0.6, t is 0.9; using parms[0] = 0 would give 0.3.
                const int pk = k == 0 && closed ? m - 1 : k;
                const double t = (1.0 - f) * parms[prev] + f * parms[pk];
                // The foot may lie far behind the chord, which would carry t out of range.
                if (const KXX_CODE rc = eval(t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t, q)) return rc;
                const double d = mth_GetSquaredDistance(3, q, point);
                if (d < e) s = t, e = d, *i0 = prev, *i1 = pk;
            }
        }
        // Measured against e as the previous side left it, so the better side wins.
        if (next >= 0) {
            mth_PointToLine(0, P(k), P(next), point, ft, &f);
            if (f > 0.0) {
                // Mirror case: sample 0 stands in for the last one, so t starts from the low end.
                const int pk = k == m - 1 && closed ? 0 : k;
                const double t = (1.0 - f) * parms[pk] + f * parms[next];
                if (const KXX_CODE rc = eval(t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t, q)) return rc;
                const double d = mth_GetSquaredDistance(3, q, point);
                if (d < e) s = t, e = d, *i0 = pk, *i1 = next;
            }
        }
    }
    s = s < 0.0 ? 0.0 : s > 1.0 ? 1.0 : s;
    // The chord search measured distances to chords; evaluating here puts the foot on the curve
    // and dist2 is taken from it.
    if (const KXX_CODE rc = eval(s, foot)) return rc;
    *parm = s;
    *dist2 = mth_GetSquaredDistance(3, foot, point);
    return 0;
}
