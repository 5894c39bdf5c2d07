#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx__EvalOffsetCurveDerivs(int options, const gdx_offset_curve* curve, double t, int nder,
                                    double* der) {
    if (nder > 4) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc = gdx__CheckAndMap(options, &t, curve->t0, curve->t1)) return rc;
    options &= ~GDX_EVAL_NORMALISED;

    // The base with one derivative more than asked, up to the fourth.
    double D[6][3] = {};
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(options, curve->curve, t, nder + 1, &D[0][0]))
        return rc;
    const double m = mth_GetVectorMag(3, D[1]);
    double T[4][3] = {};
    if (mth_DivideVector(3, D[1], m, T[0]) != 0) {
        // No tangent direction: the offset is not defined there.
        return mpm__SetError(0, GDX_DEGNURBCURVE, MPM_ERROR);
    }
    const double p = mth_DotVector(3, D[1], D[2]);
    const double q = mth_DotVector(3, D[1], D[3]) + mth_DotVector(3, D[2], D[2]);
    const double r = mth_DotVector(3, D[2], D[3]);
    const double w = mth_DotVector(3, D[1], D[4]);
    const double m2 = m * m, m3 = m2 * m, m4 = m2 * m2, m5 = m4 * m, m7 = m5 * m2;
    for (int c = 0; c < 3; ++c) {
        T[1][c] = (m * D[2][c] - p * T[0][c]) / m2;
        T[2][c] = (m3 * D[3][c] - 2.0 * m * p * D[2][c] + (3.0 * p * p - m2 * q) * T[0][c]) / m4;
        T[3][c] = D[4][c] / m - 3.0 * p * D[3][c] / m3 - 3.0 * q * D[2][c] / m3 +
                  9.0 * p * p * D[2][c] / m5 - (3.0 * r + w) * D[1][c] / m3 +
                  9.0 * p * q * D[1][c] / m5 - 15.0 * p * p * p * D[1][c] / m7;
    }
    const double d = curve->off_distance;
    for (int k = 0; k <= nder; ++k) {
        double* e = der + 3 * k;
        if (k > 3) {
            e[0] = e[1] = e[2] = 0.0;
            continue;
        }
        double side[3];
        mth_CrossVector(curve->plane_normal, T[k], side);
        for (int c = 0; c < 3; ++c) e[c] = D[k][c] + d * side[c];
    }
    return 0;
}
