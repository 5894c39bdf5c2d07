#include "kxelib/gdx/gdx_kernel_int.h"

// A member's share of the composite's parameter: parm_range when given, else its own span.
KXX_CODE gdx__CompMemberLength(const gdx_comp_curve* curve, int i, double* length,
                               double* range) {
    if (i < 0 || i >= curve->num_of_curves || !gdx__CompArraysHoldCount(curve))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (curve->parm_range != nullptr) {
        *length = curve->parm_range[i];
        return 0;
    }
    double own[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve->curves[i], own)) return rc;
    *length = own[1] - own[0];
    if (range != nullptr) range[0] = own[0], range[1] = own[1];
    return 0;
}
