#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalExtSurfDerivs(int options, const gdx_ext_surf* s, int nd, double u, double v,
                               double* d) {
    double t = 0.0, f = 1.0;
    if (const KXX_CODE rc = gdx__ExtCurveParm(s, u, v, &t, &f)) return rc;
    const int nc = std::min(nd, 3);
    double C[4][3] = {};
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(options & GDX_EVAL_LEFT, s->gen_curve, t, nc, C[0]))
        return rc;
    const double zero[3] = {0.0, 0.0, 0.0};
    gdx__Combine(d, 1.0, C[0], v, s->extrude_vec);
    double fk = 1.0;
    for (int o = 1; o <= nc; ++o) {
        fk *= f;
        gdx__Combine(gdx_SurfDeriv(d, o, 0), fk, C[o], 0.0, zero);
        for (int j = 1; j <= o; ++j)
            gdx__Combine(gdx_SurfDeriv(d, o - j, j), (o == 1 ? 1.0 : 0.0), s->extrude_vec, 0.0, zero);
    }
    gdx__ZeroSurfOrders(d, 4, nd);
    return 0;
}
