/*
 * Builds a degree 1 NURBS curve through n points: the points become its poles with weight 1, and
 * the parameter counts them from 0, so u = i gives point i. The plane flags come from the z
 * direction for 2D input and from a plane fit for 3D input.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx__PolylineToNurbCurve(int options, int model, int xy, double z, int n,
                                  const double* points, double closure_tol, GDX_OUT* out) {
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, 1, n, &c)) return rc;
    c->type = GDX_NURB_GENERAL;
    const int dim = xy ? 2 : 3;
    const double ptol = gdx_Tol(COPLANAR_TOL);
    if (xy) {
        c->planar = 1;
        c->plane_normal[0] = c->plane_normal[1] = 0.0, c->plane_normal[2] = 1.0;
        c->xy_planar = std::fabs(z) <= ptol;
    } else {
        double d = 0.0;
        const int r = mth_PointsInPlane(0, points, n, ptol, c->plane_normal, &d);
        if (r < 1) {
            c->plane_normal[0] = c->plane_normal[1] = c->plane_normal[2] = 0.0;
            c->planar = c->xy_planar = 0;
        } else {
            c->planar = 1;
            c->xy_planar = r == 2;
        }
    }
    c->closed = mth_GetDistance(dim, points, points + dim * (n - 1)) <= closure_tol;
    c->knots[0] = 0.0;
    // Both end values stand twice among the n + 2 knots: for n = 4 they are 0, 0, 1, 2, 3, 3,
    // which holds the curve to its first and last point.
    for (int i = 0; i < n; ++i) c->knots[i + 1] = i;
    c->knots[n + 1] = n - 1;
    c->bounds[0] = 0.0, c->bounds[1] = n - 1;
    for (int i = 0; i < n; ++i) {
        double* P = c->ctrl_pts + 4 * i;
        P[0] = points[dim * i], P[1] = points[dim * i + 1];
        P[2] = xy ? z : points[dim * i + 2];
        P[3] = 1.0;
    }
    return gdx__Deliver(options, c, out);
}
