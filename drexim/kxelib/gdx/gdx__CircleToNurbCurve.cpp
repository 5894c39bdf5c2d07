#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// Point and tangent (length r) at an angle, sine and cosine snapped near the axes.
void gdx__ArcPointTangent(const gdx_arc* arc, double a, double* P, double* T) {
    double s = std::sin(a), c = std::cos(a);
    if (std::fabs(c) <= 1e-13) {
        c = 0.0, s = s < 0.0 ? -1.0 : 1.0;
    } else if (std::fabs(s) <= 1e-13) {
        s = 0.0, c = c < 0.0 ? -1.0 : 1.0;
    }
    const double r = arc->radius;
    P[0] = arc->center[0] + r * c, P[1] = arc->center[1] + r * s, P[2] = 0.0;
    T[0] = -r * s, T[1] = r * c, T[2] = 0.0;
}
}  // namespace

// Exact rational quadratic form: one to four segments of equal sweep joined by double knots.
KXX_CODE gdx__CircleToNurbCurve(int options, int model, const gdx_arc* arc, GDX_OUT* out) {
    const double a0 = arc->start_angle, sweep = arc->end_angle - a0;
    const int n = gdx__SweepSegments(sweep);
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewBezierChain(model, n, &c)) return rc;
    mda_SetOrigDbptr(0, c, arc->hdr.orig_db_ptr);
    c->type = GDX_NURB_CIRCLE;
    c->rational = 1;
    const double z = arc->z_depth;
    c->xy_planar = std::fabs(z) <= gdx_Tol(COPLANAR_TOL);
    double angles[5];
    angles[0] = a0, angles[n] = arc->end_angle;
    for (int i = 1; i < n; ++i) angles[i] = a0 + i * (sweep / n);
    c->closed = n == 4 && std::fabs(sweep - kGdxTwoPiC) <= gdx_Tol(ANGLE_TOL);
    if (c->closed) angles[4] = a0;  // the last point from the first one's angle

    double P0[3], T0[3], P1[3], T1[3], w = 1.0;
    gdx__ArcPointTangent(arc, angles[0], P0, T0);
    double* cp = c->ctrl_pts;
    cp[0] = P0[0], cp[1] = P0[1], cp[2] = z, cp[3] = 1.0;
    for (int i = 0; i < n; ++i) {
        gdx__ArcPointTangent(arc, angles[i + 1], P1, T1);
        double Q[3] = {0.0, 0.0, 0.0};
        // Tangents are parallel by |T0 x T1| / |T0| (r sin of the sweep): the line routine's own
        // measure divides by T0's x component and so would change with the arc's start angle.
        const double l0 = std::hypot(T0[0], T0[1]), cross = T0[0] * T1[1] - T0[1] * T1[0];
        const KXX_CODE rc = l0 > 0.0 && std::fabs(cross) / l0 > gdx_Tol(PARALLEL_LINES_TOL)
                                ? mth_Intersect2DLines(2, 0.0, P0, T0, P1, T1, nullptr, nullptr, Q)
                                : MTH_PARALLELLINES;
        if (rc != 0) {
            Q[0] = (P0[0] + P1[0]) / 2, Q[1] = (P0[1] + P1[1]) / 2;
            mpm__SetError(0, rc, MPM_WARNING);
        }
        if (i == 0) {
            double u[3] = {Q[0] - P0[0], Q[1] - P0[1], 0.0}, v[3] = {P1[0] - P0[0], P1[1] - P0[1], 0.0};
            const double lu = mth_GetVectorMag(3, u), lv = mth_GetVectorMag(3, v);
            // A segment without length (radius 0) is its own chord: weight 1, not 0/0.
            w = lu > 0.0 && lv > 0.0 ? mth_DotVector(3, u, v) / (lu * lv) : 1.0;
        }
        double* m = cp + 4 * (2 * i + 1);
        m[0] = w * Q[0], m[1] = w * Q[1], m[2] = w * z, m[3] = w;
        m[4] = P1[0], m[5] = P1[1], m[6] = z, m[7] = 1.0;
        for (int k = 0; k < 3; ++k) P0[k] = P1[k], T0[k] = T1[k];
    }
    if (arc->matrix != nullptr) {
        gdx__PlaceConicNurb(c, arc->matrix);
        for (int i = 0; i < c->num_of_ctrl_pts && c->xy_planar; ++i)
            if (std::fabs(cp[4 * i + 2]) > gdx_Tol(ZERO_TOL)) c->xy_planar = 0;
    }
    return gdx__Deliver(options, c, out);
}
