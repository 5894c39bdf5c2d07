/*
 * Passes the surface to the template for swept surfaces, instantiated for gdx_rev_surf with
 * GDX_REV_SURF_TF as its kind.
 */
#include "kxelib/gdx/gdx_surfcont_int.h"

KXX_CODE gdx_GetRevSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                  int* v_cont) {
    return gdx__SweptSurfContinuity<gdx_rev_surf>(options, surface, GDX_REV_SURF_TF, tol, 2, u_cont, v_cont);
}
