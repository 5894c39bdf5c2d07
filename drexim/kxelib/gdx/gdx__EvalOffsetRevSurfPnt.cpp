#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffsetRevSurfPnt(int options, const gdx_rev_surf* s, double distance, double u, double v,
                                   double* point) {
    return gdx__OffsetPointOf(GdxOffNormal::kDropSmall, distance, point,
                              [&](double* d) { return gdx_EvalRevSurfDerivs(options, s, 1, u, v, d); });
}
