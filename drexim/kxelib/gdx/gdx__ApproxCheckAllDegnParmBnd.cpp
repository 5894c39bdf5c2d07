/*
 * Makes sure a set of closed loops has an outer one, adding the natural boundary of the surface
 * when no loop's signed area marks it as such.
 */
#include "kxelib/gdx/gdx_cbs_approx_int.h"

KXX_CODE gdx__ApproxCheckAllDegnParmBnd(int /*options*/, MDA_PTR surf, std::int32_t* u_open,
                                        std::int32_t* v_open, std::int32_t* open_loop,
                                        std::int32_t* num_loops, std::int32_t* total,
                                        std::int32_t** counts, double** xyz, double** uv) {
    if (*u_open || *v_open) return 0;
    double area = 0.0;
    std::int64_t start = 0;
    for (int l = 0; l < *num_loops; ++l) {
        area = mth_Get2DArea((*counts)[l], 2, *uv + 2 * start);
        // The first loop of positive area is taken as the outer one, and the loops after it are
        // not looked at.
        if (area > gdx_Tol(ZERO_TOL)) {
            *open_loop = l;
            return 0;
        }
        start += (*counts)[l];
    }
    // A lone loop that is not clockwise is the outer one as it stands.
    if (*num_loops == 1 && area > -gdx_Tol(PARM_SPACE_PNT_TOL)) return 0;
    return gdx__AddApproxAllParmBndry(0, surf, num_loops, open_loop, total, counts, xyz, uv);
}
