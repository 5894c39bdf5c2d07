/*
 * Offsets the surface point in d along the normal su x sv; rule decides what a vanishing normal
 * does: raise an error, give no offset, or be used unscaled.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__OffsetPointFromDerivs(GdxOffNormal rule, const double* d, double distance,
                                    double* point) {
    double su[3], sv[3], n[3];
    for (int k = 0; k < 3; ++k) su[k] = gdx_SurfDeriv(d, 1, 0)[k], sv[k] = gdx_SurfDeriv(d, 0, 1)[k];
    if (rule == GdxOffNormal::kUnitFirst) {
        // Unit tangents make the length of n the sine of their angle, so the tolerance test no
        // longer depends on how fast the parameters run.
        mth_UnitizeVector(3, su, su);
        mth_UnitizeVector(3, sv, sv);
    }
    mth_CrossVector(su, sv, n);
    if (rule == GdxOffNormal::kRefuse) {
        if (mth_UnitizeVector(3, n, n) != 0) return mpm__SetError(0, GDX_DEGEN_PARM, MPM_ERROR);
    } else if (mth_GetVectorMag(3, n) > gdx_Tol(NORMAL_MAG_TOL)) {
        mth_UnitizeVector(3, n, n);
    } else if (rule != GdxOffNormal::kKeepSmall) {
        n[0] = n[1] = n[2] = 0.0;
    }
    for (int k = 0; k < 3; ++k) point[k] = d[k] + distance * n[k];
    return 0;
}
