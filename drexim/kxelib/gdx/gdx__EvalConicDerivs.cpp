/*
 * Computes a conic's point and derivatives from closed forms in its local frame, then turns them
 * by the conic's angle and carries them through its optional matrix. The parameter is
 * range-checked before it is mapped from normalised form. Placement comes last because the closed
 * forms take no account of it.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx__EvalConicDerivs(int options, const gdx_conic* conic, double t, int nder,
                              double* der) {
    // The stored ends may descend, so they are sorted for the range check.
    const double lo = conic->t0 < conic->t1 ? conic->t0 : conic->t1;
    const double hi = conic->t0 < conic->t1 ? conic->t1 : conic->t0;
    if (const KXX_CODE rc = gdx__CheckParmRange(options, &t, lo, hi)) return rc;
    // A normalised parameter runs from t0 to t1 in stored order.
    if (options & GDX_EVAL_NORMALISED) t = gdx__FromNormalised(t, conic->t0, conic->t1);

    const double* c = conic->coeffs;
    switch (conic->crvtyp) {
        case GDX_PARABOLA:
            der[0] = c[0] + 0.5 * c[2] * t * t, der[1] = c[1] + c[2] * t, der[2] = c[4];
            for (int k = 1; k <= nder; ++k) {
                // Order k occupies three doubles from der + 3 * k, the point being order 0.
                double* e = der + 3 * k;
                // With c[2] = 2 at t = 3 the first derivative is (6, 2), the second (2, 0), and
                // higher orders vanish.
                e[0] = k == 1 ? c[2] * t : k == 2 ? c[2] : 0.0;
                e[1] = k == 1 ? c[2] : 0.0;
                e[2] = 0.0;
            }
            break;
        case GDX_ELLIPSE: {
            double s, co;
            mth_GetAngleSinCos(t, &s, &co);
            der[0] = c[2] + c[0] * co, der[1] = c[3] + c[1] * s, der[2] = c[4];
            gdx__CycleDerivs(c[0], c[1], s, co, nder, der);
            break;
        }
        case GDX_HYPERBOLA: {
            const double s = 1.0 / std::cos(t), g = std::tan(t);
            const double s2 = s * s, g2 = g * g;
            der[0] = c[2] + c[0] * s, der[1] = c[3] + c[1] * g, der[2] = c[4];
            // Row k - 1 holds order k, built from s' = s * g and g' = s2, where s is the secant
            // and g the tangent.
            const double terms[4][2] = {
                {c[0] * s * g, c[1] * s2},
                {c[0] * (s2 * s + s * g2), 2.0 * c[1] * s2 * g},
                {c[0] * (2.0 * s * g + 3.0 * (g * s2 * s + g2 * g * s)),
                 2.0 * c[1] * (s2 * s2 + 2.0 * g2 * s2)},
                {c[0] * (5.0 * s2 * s2 * s + 18.0 * s2 * s * g2 + s * g2 * g2),
                 c[1] * (16.0 * s2 * s2 * g + 8.0 * s2 * g2 * g)}};
            for (int k = 1; k <= nder; ++k) {
                double* e = der + 3 * k;
                e[0] = k <= 4 ? terms[k - 1][0] : 0.0;
                e[1] = k <= 4 ? terms[k - 1][1] : 0.0;
                e[2] = 0.0;
            }
            break;
        }
        default:
            // No form to evaluate: refuse rather than hand back an unwritten array.
            return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    }
    // Rotation is linear, so the point and each derivative turn by the same angle.
    if (std::fabs(conic->angle) > gdx_Tol(ANGLE_TOL))
        for (int k = 0; k <= nder; ++k) mth_RotateVector2D(conic->angle, der + 3 * k, der + 3 * k);
    if (conic->matrix != nullptr) {
        gdx_ApplyMatrix3D(0, 1, conic->matrix, der, der);
        gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, nder, conic->matrix, der + 3, der + 3);
    }
    return 0;
}
