/*
 * Turns a bounded piece of a plane into a bilinear NURBS surface with two by two control points.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx__BoundedPlaneToNurbSurf(int options, int model, const double* coeffs,
                                     const double* points, GDX_OUT* out) {
    double P[4][3];
    // With the flag set, points holds four corners, twelve doubles, already in row order; each is
    // put onto the plane.
    if (options & GDX_PLANE_CORNERS) {
        for (int k = 0; k < 4; ++k) mth_PointToPlane(0, points + 3 * k, coeffs, P[k]);
    } else {
        // Corners 2 and 3 swap: a square 0, 1, 2, 3 gives rows 0-1 and 3-2; unswapped, the surface
        // would cross itself.
        double c[4][3];
        gdx__GetExtentsPlaneBounds(0, coeffs, points, &c[0][0]);
        // Both rows run the same way round the square.
        for (int k = 0; k < 3; ++k)
            P[0][k] = c[0][k], P[1][k] = c[1][k], P[2][k] = c[3][k], P[3][k] = c[2][k];
    }
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, 1, 1, 2, 2, &s)) return rc;
    s->type = 1, s->rational = 0;
    s->u_closed = s->v_closed = s->u_periodic = s->v_periodic = 0;
    gdx__LinearDirection(s->u_knots, s->u_bounds);
    gdx__LinearDirection(s->v_knots, s->v_bounds);
    for (int k = 0; k < 4; ++k) {
        // Points are four doubles apart: k = 3 lands in row 1 at offset 4.
        double* Q = s->ctrl_pts[k / 2] + 4 * (k % 2);
        std::copy_n(P[k], 3, Q);
        Q[3] = 1.0;
    }
    return gdx__DeliverSurf(options, 0, s, out);
}
