/*
 * Recovers radius, height and axis points from a NURBS surface that the caller takes to be a
 * cylinder. It compares the normal at one corner with another taken 20 percent along a parameter
 * direction.
 */
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The axis where two normal lines across the circles meet; the rulings are the direction along
// which the normal does not turn.
KXX_CODE gdx__CylinderParametersFromNurb(int /*options*/, const gdx_nurb_surf* s, double* radius,
                                         double* height, double* axis_pnt, double* axis_end,
                                         double* first, int* straight) {
    const double u0 = s->u_knots[0], v0 = s->v_knots[0];
    const double u1 = u0 + 0.2 * (s->u_knots[s->num_of_u_knots - 1] - u0);
    const double v1 = v0 + 0.2 * (s->v_knots[s->num_of_v_knots - 1] - v0);
    double N1[3], P2[3], N2[3], extra[9];
    int status = 0;
    if (const KXX_CODE rc = gdx_EvalNurbSurfNormal(0, s, u0, v0, first, N1, extra, &status))
        return rc;
    const bool probe_u = s->u_degree > s->v_degree;
    const auto at = [&](bool in_u) {
        return gdx_EvalNurbSurfNormal(0, s, in_u ? u1 : u0, in_u ? v0 : v1, P2, N2, extra, &status);
    };
    if (const KXX_CODE rc = at(probe_u)) return rc;
    bool rulings_u = !probe_u;
    // The direction of higher degree is probed first. If the normal turned by less than about 5.7
    // degrees, that direction holds the rulings and the other is probed, so P2 and N2 end up
    // across the rulings.
    if (mth_DotVector(3, N1, N2) > 1.0 - 0.005) {
        rulings_u = probe_u;
        if (const KXX_CODE rc = at(!probe_u)) return rc;
    }
    *straight = rulings_u ? 1 : 2;
    const double* Q = rulings_u ? s->ctrl_pts[0] + 4 * (s->num_of_u_ctrl_pts - 1)
                                : s->ctrl_pts[s->num_of_v_ctrl_pts - 1];
    // Control points are homogeneous, so the far end of the ruling is divided by its weight.
    const double q[3] = {Q[0] / Q[3], Q[1] / Q[3], Q[2] / Q[3]};
    double a = 0.0, t = 0.0;
    // t measures from P2 along N2 to the axis, and its sign depends on which way the normal
    // points.
    if (const KXX_CODE rc = mth_Intersect3DLines(1 | 2 | 4, gdx_Tol(PARALLEL_LINES_TOL), first, N1,
                                                 P2, N2, &a, &t, axis_pnt))
        return rc;
    *radius = std::fabs(t);
    for (int k = 0; k < 3; ++k) axis_end[k] = q[k] + axis_pnt[k] - first[k];
    *height = mth_GetDistance(3, first, q);
    return 0;
}
