#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalParmSplSurfPnt(int options, const gdx_spline_surf* s, double u, double v,
                                double* point) {
    return gdx_EvalParmSplSurfDerivs(options, s, 0, 0, u, v, point);
}
