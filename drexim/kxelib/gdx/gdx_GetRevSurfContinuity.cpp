#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfcont.h"

KXX_CODE gdx_GetRevSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                  int* v_cont) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        const KXX_CODE rc =
            gdx_GetCurveContinuity(options, lock.as<gdx_rev_surf>()->gen_curve, tol, u_cont);
        if (rc == 0) *v_cont = 2;
        return rc;
    });
}
