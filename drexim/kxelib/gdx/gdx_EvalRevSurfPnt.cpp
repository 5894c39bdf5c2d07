#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalRevSurfPnt(int options, const gdx_rev_surf* s, double u, double v, double* point) {
    return gdx_EvalRevSurfDerivs(options, s, 0, u, v, point);
}
