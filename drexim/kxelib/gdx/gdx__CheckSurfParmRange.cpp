/*
 * Settles u before v, so a failure in v can return with u already moved.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__CheckSurfParmRange(int options, double* u, double* v, double u0, double u1, double v0,
                                 double v1) {
    if (const KXX_CODE rc = gdx__CheckParmRange(options, u, u0, u1)) return rc;
    return gdx__CheckParmRange(options, v, v0, v1);
}
