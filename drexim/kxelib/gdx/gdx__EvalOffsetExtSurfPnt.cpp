#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffsetExtSurfPnt(int options, const gdx_ext_surf* s, double distance, double u, double v,
                                   double* point) {
    return gdx__OffsetPointOf(GdxOffNormal::kRefuse, distance, point,
                              [&](double* d) { return gdx_EvalExtSurfDerivs(options, s, 1, u, v, d); });
}
