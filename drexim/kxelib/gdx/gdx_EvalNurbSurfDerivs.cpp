#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalNurbSurfDerivs(int options, const gdx_nurb_surf* s, int nu, int nv, double u,
                                double v, double* d) {
    const int p = s->u_degree, q = s->v_degree;
    if (const KXX_CODE rc = gdx__CheckSurfParmRange(
            options, &u, &v, s->u_knots[p], s->u_knots[s->num_of_u_knots - p - 1], s->v_knots[q],
            s->v_knots[s->num_of_v_knots - q - 1]))
        return rc;
    if (options & GDX_EVAL_NORMALISED) {
        u = gdx__FromNormalised(u, s->u_bounds[0], s->u_bounds[1]);
        v = gdx__FromNormalised(v, s->v_bounds[0], s->v_bounds[1]);
    }
    return gdx__EvalNurbSurfDerivs(options, s, nu > nv ? nu : nv, u, v, d);
}
