/*
 * Gets both continuities of a gdx_ext_surf from the shared template gdx__SweptSurfContinuity.
 */
#include "kxelib/gdx/gdx_surfcont_int.h"

KXX_CODE gdx_GetExtSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                  int* v_cont) {
    return gdx__SweptSurfContinuity<gdx_ext_surf>(options, surface, GDX_EXT_SURF_TF, tol, 1, u_cont, v_cont);
}
