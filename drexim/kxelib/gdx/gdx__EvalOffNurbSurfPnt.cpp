#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffNurbSurfPnt(int options, const gdx_nurb_surf* s, double distance, double u,
                                 double v, double* point) {
    if (options & GDX_EVAL_NORMALISED) {
        u = gdx__FromNormalised(u, s->u_bounds[0], s->u_bounds[1]);
        v = gdx__FromNormalised(v, s->v_bounds[0], s->v_bounds[1]);
    }
    return gdx__OffsetPointOf(GdxOffNormal::kUnitFirst, distance, point, [&](double* d) {
        return gdx__EvalNurbSurfDerivs(options, s, 1, u, v, d);
    });
}
