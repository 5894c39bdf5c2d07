#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalSurfacePnt(int options, MDA_PTR surface, double u, double v, double* point) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, surface, &e)) return rc;
    const KXX_CODE rc = gdx__EvalSurfacePnt(options, e, u, v, point);
    mda_UnlockEntity(0, surface);
    return rc;
}
