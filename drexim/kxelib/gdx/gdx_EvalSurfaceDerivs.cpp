#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalSurfaceDerivs(int options, MDA_PTR surface, double u, double v, int nd,
                               double* derivs) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, surface, &e)) return rc;
    const KXX_CODE rc = gdx__EvalSurfaceDerivs(options, e, u, v, nd, derivs);
    mda_UnlockEntity(0, surface);
    return rc;
}
