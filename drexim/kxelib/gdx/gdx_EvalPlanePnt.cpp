#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalPlanePnt(int options, const gdx_plane* s, double u, double v, double* point) {
    return gdx_EvalPlaneDerivs(options, s, 0, u, v, point);
}
