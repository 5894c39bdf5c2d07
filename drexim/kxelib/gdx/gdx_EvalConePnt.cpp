#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalConePnt(int options, const gdx_cone* s, double u, double v, double* point) {
    return gdx_EvalConeDerivs(options, s, 0, u, v, point);
}
