#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalPlaneDerivs(int options, const gdx_plane* s, int nd, double u, double v,
                             double* d) {
    if ((options & GDX_EVAL_NORMALISED) || s->u_parm >= 0.0)
        if (const KXX_CODE rc = gdx__CheckSurfParmRange(options, &u, &v, 0.0, s->u_parm, 0.0,
                                                        s->v_parm))
            return rc;
    if (options & GDX_EVAL_NORMALISED) u *= s->u_parm, v *= s->v_parm;
    const GdxFrame f(s);
    for (int k = 0; k < 3; ++k) d[k] = f.C[k] + u * f.X[k] + v * f.Y[k];
    if (nd >= 1) {
        for (int k = 0; k < 3; ++k) gdx_SurfDeriv(d, 1, 0)[k] = f.X[k];
        for (int k = 0; k < 3; ++k) gdx_SurfDeriv(d, 0, 1)[k] = f.Y[k];
    }
    gdx__ZeroSurfOrders(d, 2, nd);
    return 0;
}
