#include <cstring>

#include "kxelib/gdx/gdx_kernel_int.h"

// The blocks are resized through the entity's own fields, so that the store's chain records
// where each block is referenced and copies of the curve can relocate them.
KXX_CODE gdx__SetNurbArrays(gdx_nurb_curve* curve, int num_knots, const double* knots,
                            int num_ctrl_pts, const double* ctrl_pts) {
    if (const KXX_CODE rc =
            mda_Realloc(0, curve, curve->knots, sizeof(double) * num_knots, &curve->knots))
        return rc;
    // A collapsed range leaves no knots: no block to copy into.
    if (num_knots > 0) std::memmove(curve->knots, knots, sizeof(double) * num_knots);
    curve->num_of_knots = num_knots;
    if (const KXX_CODE rc = mda_Realloc(0, curve, curve->ctrl_pts,
                                        sizeof(double) * 4 * num_ctrl_pts, &curve->ctrl_pts))
        return rc;
    if (num_ctrl_pts > 0) std::memmove(curve->ctrl_pts, ctrl_pts, sizeof(double) * 4 * num_ctrl_pts);
    curve->num_of_ctrl_pts = num_ctrl_pts;
    return 0;
}
