#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalSpherePnt(int options, const gdx_sphere* s, double u, double v, double* point) {
    return gdx_EvalSphereDerivs(options, s, 0, u, v, point);
}
