#include "kxelib/gdx/gdx_kernel_int.h"

// Exact: each power-basis segment becomes a Bezier piece; breakpoints are knots of
// multiplicity p.
KXX_CODE gdx__ParmSplToNurbCurve(int options, int model, const gdx_spline_curve* spline,
                                 double /*tol*/, GDX_OUT* out) {
    const int p = spline->degree, n = spline->nsegs;
    if (p < 1 || p > GDX_MAX_DEG || n < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    double** inv = nullptr;
    if (const KXX_CODE rc = gdx__AllocateBezierMatrix(1, p + 1, &inv)) return rc;
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, p, n * p + 1, &c)) {
        gdx__FreeBezierMatrix(0, inv);
        return rc;
    }
    const double* B = spline->t;
    for (int i = 0; i < n; ++i) {
        const double h = B[i + 1] - B[i];
        const double* row = spline->xyz_coefs[i];
        for (int j = (i == 0 ? 0 : 1); j <= p; ++j) {
            double* P = c->ctrl_pts + 4 * (i * p + j);
            for (int a = 0; a < 3; ++a) {
                // Coefficients in s = u / h, then the inverse Bezier matrix.
                double v = 0.0, hq = 1.0;
                for (int q = 0; q <= j; ++q, hq *= h) v += inv[j][q] * row[a * (p + 1) + q] * hq;
                P[a] = v;
            }
            if (spline->xy_planar) P[2] = 0.0;
            P[3] = 1.0;
        }
    }
    gdx__FreeBezierMatrix(0, inv);
    double* U = c->knots;
    int k = 0;
    for (int q = 0; q <= p; ++q) U[k++] = B[0];
    for (int i = 1; i < n; ++i)
        for (int q = 0; q < p; ++q) U[k++] = B[i];
    for (int q = 0; q <= p; ++q) U[k++] = B[n];
    c->bounds[0] = B[0], c->bounds[1] = B[n];
    c->type = GDX_NURB_GENERAL;
    gdx_SetNurbCurvePlanarFlag(0, c, gdx_Tol(COPLANAR_TOL));
    gdx_SetNurbCurveClosedFlag(0, c, gdx_Tol(MODEL_SPACE_PNT_TOL));
    mda_SetOrigDbptr(0, c, spline->hdr.orig_db_ptr);
    return gdx__Deliver(options, c, out);
}
