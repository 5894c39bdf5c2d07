/*
 * Allocates loose surface arrays with a null owner; a knot count of 0 skips that vector, and after
 * a failure the earlier arrays remain in the struct.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__NewSurfArrays(int nku, int nkv, int nv, int u_coords, GdxSurfArrays* a) {
    if (nku > 0)
        if (const KXX_CODE rc = mda_Malloc(0, nullptr, sizeof(double) * nku, &a->u_knots))
            return rc;
    if (nkv > 0)
        if (const KXX_CODE rc = mda_Malloc(0, nullptr, sizeof(double) * nkv, &a->v_knots))
            return rc;
    return mda_MallocArray(0, nullptr, sizeof(double), &a->ctrl_pts, 2, nv, u_coords);
}
