#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalRuledSurfPnt(int options, const gdx_ruled_surf* s, double u, double v,
                              double* point) {
    return gdx_EvalRuledSurfDerivs(options, s, 0, u, v, point);
}
