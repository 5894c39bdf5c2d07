/*
 * Resizes a stored cylinder in place to cover an axial range plus a margin.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__CylinderBound(int /*options*/, MDA_PTR surf, double fraction, double lo, double hi,
                            int* changed) {
    *changed = 0;
    return gdx__BoundInPlace<gdx_cylinder>(surf, GDX_CYLINDER_TF, [&](gdx_cylinder* c, bool* modified) {
        const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
        if (c->top_parm > -gdx_Tol(ZERO_TOL) && lo > tol && hi < c->top_parm - tol) return 0;
        const double m = gdx__BoundMargin(lo, hi, fraction);
        *modified = true;
        if (lo > tol) {
            c->top_parm = hi + m;
            return 0;
        }
        // The base moves as well, so the margin counts twice: lo = -1, hi = 4 and m = 0.5 give
        // length 6 from a base at -1.5.
        c->top_parm = (hi - lo) + 2 * m;
        *changed = 1;
        return mth_OffsetPointAlongAxis(0, c->center, lo - m, c->axis_vec, c->center);
    });
}
