#include "kxelib/gdx/gdx_approx_int.h"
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
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    if (!(mth_GetSquaredDistance(3, Pm, M) <= tol_sq)) return 0;
    // A surface curve that crosses its chord in the middle (an S over the interval) meets the
    // middle test while straying from the chord on either side.
    const auto at = [&](double t, double* q) {
        double w[2];
        return gdx__FaceCurveSurfPnt(options & GDX_EVAL_NORMALISED, surf, box, curve, t, w, q);
    };
    return gdx__QuartersNearChord(at, t0, t1, P0, P1, tol_sq) ? 1 : 0;
}
