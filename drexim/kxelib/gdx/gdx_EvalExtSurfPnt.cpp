#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalExtSurfPnt(int options, const gdx_ext_surf* s, double u, double v, double* point) {
    double t = 0.0, f = 1.0;
    if (const KXX_CODE rc = gdx__ExtCurveParm(s, u, v, &t, &f)) return rc;
    double C[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(options & GDX_EVAL_LEFT, s->gen_curve, t, 0, C))
        return rc;
    gdx__Combine(point, 1.0, C, v, s->extrude_vec);
    return 0;
}
