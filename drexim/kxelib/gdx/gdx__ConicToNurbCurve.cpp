#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__ConicToNurbCurve(int options, int model, const gdx_conic* conic, GDX_OUT* out) {
    const double* k = conic->coeffs;
    const double t0 = conic->t0, t1 = conic->t1;
    gdx_nurb_curve* c = nullptr;
    if (conic->crvtyp == GDX_ELLIPSE) {
        const double centre[3] = {k[2], k[3], k[4]};
        if (const KXX_CODE rc = gdx__EllipseArcToNurb(model, centre, k[0], k[1], conic->angle, t0,
                                                      t1, conic->matrix, &c))
            return rc;
        c->type = GDX_NURB_ELLIPSE;
    } else if (conic->crvtyp == GDX_PARABOLA || conic->crvtyp == GDX_HYPERBOLA) {
        if (const KXX_CODE rc = gdx__NewNurbCurve(model, 2, 3, &c)) return rc;
        // Homogeneous quadratic over s in [0, 1]: its Bezier points are the weighted points.
        // Parabola in t itself; hyperbola in u = tan(t / 2): sec t = (1 + u^2) / (1 - u^2),
        // tan t = 2u / (1 - u^2).
        const bool parabola = conic->crvtyp == GDX_PARABOLA;
        const double v0 = parabola ? t0 : std::tan(t0 / 2), v1 = parabola ? t1 : std::tan(t1 / 2);
        const auto poly = [&](double v, double* h) {  // value at v
            if (parabola) {
                h[0] = k[0] + 0.5 * k[2] * v * v, h[1] = k[1] + k[2] * v, h[3] = 1.0;
            } else {
                const double w = 1.0 - v * v;
                h[0] = k[2] * w + k[0] * (1.0 + v * v), h[1] = k[3] * w + 2.0 * k[1] * v, h[3] = w;
            }
            h[2] = k[4] * h[3];
        };
        const auto slope = [&](double v, double* h) {  // derivative in v
            if (parabola) {
                h[0] = k[2] * v, h[1] = k[2], h[3] = 0.0;
            } else {
                h[0] = -2.0 * k[2] * v + 2.0 * k[0] * v, h[1] = -2.0 * k[3] * v + 2.0 * k[1];
                h[3] = -2.0 * v;
            }
            h[2] = k[4] * h[3];
        };
        double H0[4], H2[4], D0[4];
        poly(v0, H0);
        poly(v1, H2);
        slope(v0, D0);
        double* P = c->ctrl_pts;
        for (int q = 0; q < 4; ++q) {
            P[q] = H0[q];
            P[4 + q] = H0[q] + 0.5 * (v1 - v0) * D0[q];
            P[8 + q] = H2[q];
        }
        const double knots[6] = {t0, t0, t0, t1, t1, t1};
        for (int q = 0; q < 6; ++q) c->knots[q] = knots[q];
        c->bounds[0] = t0, c->bounds[1] = t1;
        c->rational = !parabola;
        c->type = parabola ? GDX_NURB_PARABOLA : GDX_NURB_HYPERBOLA;
        if (std::fabs(conic->angle) > gdx_Tol(ANGLE_TOL)) {
            double rot[12];
            gdx_CreateMatrixFromXYZAngles(0, 0.0, 0.0, conic->angle, 0.0, 0.0, 0.0, rot);
            gdx_ApplyMatrix4D(0, 3, rot, 1, P, P);
        }
        if (conic->matrix != nullptr) gdx_ApplyMatrix4D(0, 3, conic->matrix, 1, P, P);
        gdx_SetNurbCurvePlanarFlag(0, c, gdx_Tol(COPLANAR_TOL));
        c->closed = 0;
    } else {
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    }
    // A conic whose range falls runs from t0 down to t1: the points stay as built, from t0's end,
    // on the knots reflected in the middle of the range, so that they rise from t1 to t0.
    if (t0 > t1) {
        double* U = c->knots;
        const int m = c->num_of_knots - 1;
        for (int i = 0; i <= m; ++i) U[i] = U[i] == t0 ? t1 : U[i] == t1 ? t0 : (t0 + t1) - U[i];
        c->bounds[0] = t1, c->bounds[1] = t0;
    }
    c->hdr.orig_db_ptr = conic->hdr.orig_db_ptr;
    return gdx__Deliver(options, c, out);
}
