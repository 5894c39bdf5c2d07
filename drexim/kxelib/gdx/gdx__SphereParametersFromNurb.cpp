/*
 * Recovers a sphere from a NURBS surface: it evaluates point and normal at two parameter pairs and
 * intersects the two normal lines. The point at the first knots is also handed back through first,
 * and a failed evaluation or intersection returns its code.
 */
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The centre where two normal lines meet: at the first knots and a fifth of the way on.
KXX_CODE gdx__SphereParametersFromNurb(int /*options*/, const gdx_nurb_surf* s, double* radius,
                                       double* centre, double* first) {
    const double u0 = s->u_knots[0], v0 = s->v_knots[0];
    // Each range is measured from its first knot: knots running from 2 to 7 give 3.
    const double u1 = u0 + 0.2 * (s->u_knots[s->num_of_u_knots - 1] - u0);
    const double v1 = v0 + 0.2 * (s->v_knots[s->num_of_v_knots - 1] - v0);
    double N1[3], P2[3], N2[3], extra[9];
    int status = 0;
    if (const KXX_CODE rc = gdx_EvalNurbSurfNormal(0, s, u0, v0, first, N1, extra, &status))
        return rc;
    if (const KXX_CODE rc = gdx_EvalNurbSurfNormal(0, s, u1, v1, P2, N2, extra, &status)) return rc;
    double a = 0.0, t = 0.0;
    if (const KXX_CODE rc = mth_Intersect3DLines(1 | 2 | 4, gdx_Tol(PARALLEL_LINES_TOL), first, N1,
                                                 P2, N2, &a, &t, centre))
        return rc;
    *radius = std::fabs(t);
    return 0;
}
