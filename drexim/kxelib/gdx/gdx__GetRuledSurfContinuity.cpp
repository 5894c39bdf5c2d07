#include "kxelib/gdx/gdx_surfcont_int.h"

KXX_CODE gdx__GetRuledSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                     int* v_cont) {
    if (const KXX_CODE rc = gdx__CheckSurfKind(surface, GDX_RULED_SURF_TF)) return rc;
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        const auto* s = lock.as<gdx_ruled_surf>();
        int first = 0, second = 0;
        if (const KXX_CODE rc = gdx_GetCurveContinuity(options, s->first_curve, tol, &first))
            return rc;
        if (const KXX_CODE rc = gdx_GetCurveContinuity(options, s->second_curve, tol, &second))
            return rc;
        *u_cont = first < second ? first : second;
        *v_cont = 1;
        return KXX_CODE{0};
    });
}
