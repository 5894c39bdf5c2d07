/*
 * Chooses whether approximation yields points alone or points with parameters.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxPointType(int type) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (type != GDX_APPROX_POINTS && type != GDX_APPROX_POINTS_PARMS)
        return mpm__SetError(0, GDX_INVALIDPNTTYPE, MPM_ERROR);
    // Parameter storage comes first, so a failed allocation leaves the old point type in force.
    if (type == GDX_APPROX_POINTS_PARMS)
        if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
    gdx__ApproxData->point_type = type;
    return 0;
}
