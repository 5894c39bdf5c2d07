#include "kxelib/gdx/gdx_cbs_int.h"

int gdx__FaceSurfSubDivCritMet(int options, MDA_PTR surf, MDA_PTR curve, int accept_all, double t0,
                               double t1, const double* box, const double* P0, const double* P1,
                               double* tm, double* Pm) {
    if (accept_all) return 1;
    const double M[3] = {(P0[0] + P1[0]) * 0.5, (P0[1] + P1[1]) * 0.5, (P0[2] + P1[2]) * 0.5};
    *tm = (t0 + t1) * 0.5;
    double uv[2];
    // An interval that cannot be evaluated is taken as it is: the subdivision stops there.
    if (gdx__FaceCurveSurfPnt(options & GDX_EVAL_NORMALISED, surf, box, curve, *tm, uv, Pm) != 0)
        return 1;
    return mth_GetSquaredDistance(3, Pm, M) <= gdx__ApproxData->tolerance_sq ? 1 : 0;
}
