#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__CheckSubRectangle(MDA_PTR surface, double u0, double u1, double v0, double v1,
                                double* b) {
    if (u1 == u0 || v1 == v0) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    // Written so that a bound that is no number fails too.
    if (!(u0 >= b[0] && u1 <= b[1] && v0 >= b[2] && v1 <= b[3]))
        return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    int uc = 0, vc = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &uc, &vc)) return rc;
    // A decreasing range runs across the seam, which only a closed direction has.
    if ((!uc && u1 < u0) || (!vc && v1 < v0))
        return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    return 0;
}
