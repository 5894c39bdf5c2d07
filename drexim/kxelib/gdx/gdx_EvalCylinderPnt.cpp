#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalCylinderPnt(int options, const gdx_cylinder* s, double u, double v, double* point) {
    return gdx_EvalCylinderDerivs(options, s, 0, u, v, point);
}
