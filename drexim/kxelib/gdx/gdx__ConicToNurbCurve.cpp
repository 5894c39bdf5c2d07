/*
 * Converts a conic entity into a chain of quadratic Bezier segments. The work is done in the
 * conic's own plane: end points and tangents come from the coefficients, and each middle control
 * point is where the two end tangents meet. The chain is then rotated by the conic's angle and
 * placed by its matrix, in that order, before it is delivered.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

// Exact quadratic form of a parabola (non-rational), ellipse (one to four segments) or
// hyperbola; the middle weight comes from the conic's point at the middle parameter.
KXX_CODE gdx__ConicToNurbCurve(int options, int model, const gdx_conic* conic, GDX_OUT* out) {
    const int kind = conic->crvtyp;
    const double* k = conic->coeffs;
    const double sweep = conic->t1 - conic->t0;
    const int n = kind == GDX_ELLIPSE ? gdx__SweepSegments(sweep) : 1;
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewBezierChain(model, n, &c)) return rc;
    mda_SetOrigDbptr(0, c, conic->hdr.orig_db_ptr);
    const bool rational = kind != GDX_PARABOLA;
    c->type = kind == GDX_PARABOLA  ? GDX_NURB_PARABOLA
              : kind == GDX_ELLIPSE ? GDX_NURB_ELLIPSE
                                    : GDX_NURB_HYPERBOLA;
    c->rational = rational;
    c->closed = kind == GDX_ELLIPSE && n == 4 && std::fabs(sweep - kGdxTwoPiC) <= gdx_Tol(ANGLE_TOL);
    const double z = k[4];
    c->xy_planar = std::fabs(z) <= gdx_Tol(COPLANAR_TOL);
    double p[5];
    // A closed curve evaluates its last point at the start parameter, so that both ends coincide
    // exactly without rounding.
    p[0] = conic->t0, p[n] = c->closed ? conic->t0 : conic->t1;
    for (int i = 1; i < n; ++i) p[i] = conic->t0 + i * (sweep / n);

    const double ptol = gdx_Tol(PARALLEL_LINES_TOL), ztol = gdx_Tol(ZERO_TOL);
    double P0[3], T0[3], P1[3], T1[3], w = 1.0;
    gdx__EvalCoefPntTang(k, 2, p[0], P0, T0, kind);
    double* cp = c->ctrl_pts;
    cp[0] = P0[0], cp[1] = P0[1], cp[2] = z, cp[3] = 1.0;
    for (int j = 0; j < n; ++j) {
        gdx__EvalCoefPntTang(k, 2, p[j + 1], P1, T1, kind);
        double Q[3] = {0.0, 0.0, 0.0};
        bool found = mth_Intersect2DLines(2, ptol, P0, T0, P1, T1, nullptr, nullptr, Q) == 0;
        // Retries with ever smaller tolerances while they stay above ZERO_TOL.
        for (double tau = ptol * 0.1; !found && tau > ztol; tau *= 0.1)
            found = mth_Intersect2DLines(2, tau, P0, T0, P1, T1, nullptr, nullptr, Q) == 0;
        // With no intersection at any tolerance the segment becomes its chord, with the middle
        // point halfway and weight 1.
        if (!found) {
            Q[0] = (P0[0] + P1[0]) * 0.5, Q[1] = (P0[1] + P1[1]) * 0.5;
            w = 1.0;
        } else if (j == 0 && rational) {
            // The weight of the Bezier (P0, Q, P1) through the conic's middle point.
            double M[3], d1[2], chord[2], sigma = 0.5, t = 0.5;
            // The weight is computed for the first segment only. The segments cover equal
            // parameter steps of one ellipse, so the others have the same weight.
            gdx__EvalCoef(k, 2, (p[0] + p[1]) * 0.5, M, kind);
            d1[0] = M[0] - Q[0], d1[1] = M[1] - Q[1];
            chord[0] = P1[0] - P0[0], chord[1] = P1[1] - P0[1];
            if (mth_Intersect2DLines(1, ptol, Q, d1, P0, chord, &sigma, &t, nullptr) != 0) {
                w = 1.0;
            } else {
                // sigma places the chord on the line from Q through M, and t is the crossing's
                // position along the chord. For a quarter circle t = 0.5 gives v = 0.5, sigma is
                // about 1.707 and kappa about 0.414, so w is about 0.707, the cosine of 45
                // degrees.
                const double rho = std::sqrt(t / (1.0 - t)), u = rho / (1.0 + rho);
                const double v = 2.0 * u * (1.0 - u), kappa = (sigma - 1.0) / sigma;
                w = ((1.0 - v) * kappa) / ((1.0 - kappa) * v);
            }
        }
        double* m = cp + 4 * (2 * j + 1);
        const double mw = rational ? w : 1.0;
        // Control points are stored multiplied by their weight; end points have weight 1 and need
        // no factor.
        m[0] = mw * Q[0], m[1] = mw * Q[1], m[2] = mw * z, m[3] = mw;
        m[4] = P1[0], m[5] = P1[1], m[6] = z, m[7] = 1.0;
        for (int q = 0; q < 3; ++q) P0[q] = P1[q], T0[q] = T1[q];
    }
    if (std::fabs(conic->angle) > gdx_Tol(ANGLE_TOL))
        for (int i = 0; i < c->num_of_ctrl_pts; ++i)
            mth_RotateVector2D(conic->angle, cp + 4 * i, cp + 4 * i);
    if (conic->matrix != nullptr) {
        gdx__PlaceConicNurb(c, conic->matrix);
        // The flag was set from the height before placement, and the matrix can tilt or lift the
        // curve, so a single nonzero z clears it.
        for (int i = 0; i < c->num_of_ctrl_pts && c->xy_planar; ++i)
            if (cp[4 * i + 2] != 0.0) c->xy_planar = 0;
    }
    return gdx__Deliver(options, c, out);
}
