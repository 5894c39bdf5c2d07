/*
 * Represents a point as a curve with all control points coincident, either by collapsing the curve
 * the caller supplies or by delivering a new degree 1 curve.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__PointToNurbCurve(int options, int model, const double* point, GDX_OUT* out) {
    gdx_nurb_curve* c = nullptr;
    const bool in_place = (options & GDX_CONVERT_POINT_IN_PLACE) != 0;
    if (in_place) {
        // In place, out->entity must already hold a curve with its weights set.
        c = static_cast<gdx_nurb_curve*>(out->entity);
    } else if (const KXX_CODE rc = gdx__NewNurbCurve(model, 1, 2, &c)) {
        return rc;
    }
    c->type = GDX_NURB_POINT;
    c->planar = 0, c->periodic = 0;
    c->plane_normal[0] = c->plane_normal[1] = c->plane_normal[2] = 0.0;
    c->xy_planar = std::fabs(point[2]) <= gdx_Tol(COPLANAR_TOL);
    if (in_place) {
        for (int i = 0; i < c->num_of_ctrl_pts; ++i) {
            double* P = c->ctrl_pts + 4 * i;
            // Weights, knots and bounds stay as they were, so coordinates are scaled: x = 3 at
            // weight 2 is stored as 6.
            for (int k = 0; k < 3; ++k) P[k] = P[3] * point[k];
        }
        return 0;
    }
    c->closed = 0, c->rational = 0;
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) c->ctrl_pts[4 * i + k] = point[k];
        c->ctrl_pts[4 * i + 3] = 1.0;
    }
    const double knots[4] = {0.0, 0.0, 1.0, 1.0};
    for (int k = 0; k < 4; ++k) c->knots[k] = knots[k];
    c->bounds[0] = 0.0, c->bounds[1] = 1.0;
    return gdx__Deliver(options, c, out);
}
