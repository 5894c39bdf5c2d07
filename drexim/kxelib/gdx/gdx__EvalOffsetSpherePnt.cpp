#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffsetSpherePnt(int options, const gdx_sphere* s, double distance, double u, double v,
                                  double* point) {
    return gdx__OffsetPointOf(GdxOffNormal::kKeepSmall, distance, point,
                              [&](double* d) { return gdx_EvalSphereDerivs(options, s, 1, u, v, d); });
}
