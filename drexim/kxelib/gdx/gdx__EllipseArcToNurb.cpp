#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_kernel_int.h"

// Exact rational quadratic form of centre + (a cos t, b sin t), rotated by `angle` about the
// origin of its plane and placed by the matrix; pieces of at most a quarter turn, knots at the
// angles of the piece ends.
KXX_CODE gdx__EllipseArcToNurb(int model, const double* centre, double a, double b, double angle,
                               double t0, double t1, const double* matrix,
                               gdx_nurb_curve** result) {
    const double span = t1 - t0;
    int pieces = static_cast<int>(std::ceil(std::fabs(span) / (std::numbers::pi / 2) - 1e-12));
    if (pieces < 1) pieces = 1;
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, 2, 2 * pieces + 1, &c)) return rc;
    const double step = span / pieces, w = std::cos(step / 2);
    const double ca = std::cos(angle), sa = std::sin(angle);
    const auto put = [&](int i, double x, double y, double weight) {
        // Local ellipse point, then the in-plane rotation about the plane's origin.
        const double px = centre[0] + x, py = centre[1] + y;
        double* P = c->ctrl_pts + 4 * i;
        P[0] = (px * ca - py * sa) * weight;
        P[1] = (px * sa + py * ca) * weight;
        P[2] = centre[2] * weight;
        P[3] = weight;
    };
    for (int k = 0; k <= pieces; ++k) {
        const double t = t0 + k * step;
        put(2 * k, a * std::cos(t), b * std::sin(t), 1.0);
        if (k < pieces) {
            const double tm = t + step / 2;
            put(2 * k + 1, a * std::cos(tm) / w, b * std::sin(tm) / w, w);
        }
    }
    double* U = c->knots;
    U[0] = U[1] = U[2] = t0;
    for (int k = 1; k < pieces; ++k) U[2 * k + 1] = U[2 * k + 2] = t0 + k * step;
    U[2 * pieces + 1] = U[2 * pieces + 2] = U[2 * pieces + 3] = t1;
    c->bounds[0] = t0, c->bounds[1] = t1;
    c->rational = 1;
    c->planar = 1;
    c->plane_normal[2] = 1.0;
    c->xy_planar = std::fabs(centre[2]) <= gdx_Tol(COPLANAR_TOL);
    if (matrix != nullptr) {
        gdx_ApplyMatrix4D(0, c->num_of_ctrl_pts, matrix, 1, c->ctrl_pts, c->ctrl_pts);
        gdx_SetNurbCurvePlanarFlag(0, c, gdx_Tol(COPLANAR_TOL));
    }
    gdx_SetNurbCurveClosedFlag(0, c, gdx_Tol(MODEL_SPACE_PNT_TOL));
    *result = c;
    return 0;
}
