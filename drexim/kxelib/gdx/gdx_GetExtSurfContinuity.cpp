#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfcont.h"

KXX_CODE gdx_GetExtSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                  int* v_cont) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        const KXX_CODE rc =
            gdx_GetCurveContinuity(options, lock.as<gdx_ext_surf>()->gen_curve, tol, u_cont);
        if (rc == 0) *v_cont = 1;
        return rc;
    });
}
