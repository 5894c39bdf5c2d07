#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffsetPlanePnt(int options, const gdx_plane* s, double distance, double u, double v,
                                 double* point) {
    return gdx__OffsetPointOf(GdxOffNormal::kKeepSmall, distance, point,
                              [&](double* d) { return gdx_EvalPlaneDerivs(options, s, 1, u, v, d); });
}
