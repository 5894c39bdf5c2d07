#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffsetRuledSurfPnt(int options, const gdx_ruled_surf* s, double distance, double u, double v,
                                     double* point) {
    return gdx__OffsetPointOf(GdxOffNormal::kUnitFirst, distance, point,
                              [&](double* d) { return gdx_EvalRuledSurfDerivs(options, s, 1, u, v, d); });
}
