/*
 * Cuts parameter-space runs at a surface's seams by opening a seam search for gdx__CutRunsAtSeams;
 * a failed open returns before the runs are passed on.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__FindSeamCrossForUtility1(int /*options*/, MDA_PTR surface, gdx_parm_run** head,
                                       gdx_parm_run** tail, double tol_u, double tol_v,
                                       int* poles) {
    GdxSeamSearch s;
    s.poles = poles;
    if (const KXX_CODE rc = s.open(surface)) return rc;
    return gdx__CutRunsAtSeams(s, head, tail, tol_u, tol_v);
}
