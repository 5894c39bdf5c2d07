/*
 * Splits a surface's four pole bits into 0/1 flags, querying with a tenfold model-space tolerance
 * that is restored before returning.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__ReadParmPoleFlags(MDA_PTR surface, int* bits, int* flags) {
    const double saved = gdx_Tol(MODEL_SPACE_PNT_TOL);
    gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 10.0 * saved;
    *bits = 0;
    const KXX_CODE rc = gdx_GetSurfPoles(0, surface, bits);
    gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved;
    for (int k = 0; k < 4; ++k) flags[k] = (*bits >> k) & 1;
    return rc;
}
