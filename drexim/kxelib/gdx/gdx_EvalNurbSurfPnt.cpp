#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalNurbSurfPnt(int options, const gdx_nurb_surf* s, double u, double v,
                             double* point) {
    return gdx_EvalNurbSurfDerivs(options, s, 0, 0, u, v, point);
}
