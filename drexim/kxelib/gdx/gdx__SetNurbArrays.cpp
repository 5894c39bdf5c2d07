#include <cstring>

#include "kxelib/gdx/gdx_kernel_int.h"

// The blocks are resized through the entity's own fields, so that the store's chain records
// where each block is referenced and copies of the curve can relocate them. A block too small
// grows before anything changes and the others are cut to size once both arrays are in, so that
// a failed resize never leaves counts larger than their blocks.
KXX_CODE gdx__SetNurbArrays(gdx_nurb_curve* curve, int num_knots, const double* knots,
                            int num_ctrl_pts, const double* ctrl_pts) {
    const std::size_t knot_bytes = sizeof(double) * num_knots;
    const std::size_t pt_bytes = sizeof(double) * 4 * num_ctrl_pts;
    std::size_t have_knots = 0, have_pts = 0;
    mda_GetArraySize(MDA_GETSIZE_PLAIN, curve->knots, &have_knots);
    mda_GetArraySize(MDA_GETSIZE_PLAIN, curve->ctrl_pts, &have_pts);
    const bool grow_knots = curve->knots == nullptr || have_knots < knot_bytes;
    const bool grow_pts = curve->ctrl_pts == nullptr || have_pts < pt_bytes;
    if (grow_knots)
        if (const KXX_CODE rc = mda_Realloc(0, curve, curve->knots, knot_bytes, &curve->knots))
            return rc;
    if (grow_pts)
        if (const KXX_CODE rc = mda_Realloc(0, curve, curve->ctrl_pts, pt_bytes, &curve->ctrl_pts))
            return rc;
    // A collapsed range leaves no knots: no block to copy into.
    if (num_knots > 0) std::memmove(curve->knots, knots, knot_bytes);
    if (num_ctrl_pts > 0) std::memmove(curve->ctrl_pts, ctrl_pts, pt_bytes);
    curve->num_of_knots = num_knots;
    curve->num_of_ctrl_pts = num_ctrl_pts;
    if (!grow_knots)
        if (const KXX_CODE rc = mda_Realloc(0, curve, curve->knots, knot_bytes, &curve->knots))
            return rc;
    if (!grow_pts)
        if (const KXX_CODE rc = mda_Realloc(0, curve, curve->ctrl_pts, pt_bytes, &curve->ctrl_pts))
            return rc;
    return 0;
}
