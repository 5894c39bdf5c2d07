#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

int gdx__SameNurbCurve(int options, const gdx_nurb_curve* a, const gdx_nurb_curve* b, double tol) {
    if (a->rational != b->rational || a->degree != b->degree) return 0;
    // Point counts are compared even without the knots, so the walk stays inside both curves.
    if (a->num_of_ctrl_pts != b->num_of_ctrl_pts) return 0;
    if (!(options & GDX_SAME_NO_KNOTS)) {
        if (a->num_of_knots != b->num_of_knots) return 0;
        for (int i = 0; i < a->num_of_knots; ++i)
            if (a->knots[i] != b->knots[i]) return 0;
    }
    const int d = a->rational ? 4 : 3;
    for (int i = 0; i < a->num_of_ctrl_pts; ++i)
        if (mth_GetSquaredDistance(d, a->ctrl_pts + 4 * i, b->ctrl_pts + 4 * i) > tol * tol)
            return 0;
    return 1;
}
