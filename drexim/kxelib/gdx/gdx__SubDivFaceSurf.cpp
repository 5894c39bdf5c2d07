#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_loopcurve_int.h"

KXX_CODE gdx__SubDivFaceSurf(int options, MDA_PTR surf, MDA_PTR curve, int accept_all, double* t0,
                             double t1, const double* box, double* P0, const double* P1) {
    const double converge = gdx_Tol(CONVERGE_TOL);
    double tm = *t0, Pm[3];
    // Halves are taken from the front until the rest of the interval meets the criterion; each
    // split halves it, so an interval shorter than the convergence tolerance ends the descent.
    while (!gdx__FaceSurfSubDivCritMet(options, surf, curve, accept_all, *t0, t1, box, P0, P1, &tm,
                                       Pm) &&
           std::fabs(tm - *t0) > converge) {
        // A middle that is not a number fails every test: halving it would not end.
        if (!gdx__LoopPointFinite(Pm)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        if (const KXX_CODE rc =
                gdx__SubDivFaceSurf(options, surf, curve, accept_all, t0, tm, box, P0, Pm))
            return rc;
    }
    // An interval taken whole by the caller's flag has no middle to measure.
    if (!accept_all && std::fabs(tm - *t0) < converge) gdx__ApproxWarning(GDX_NOCONVERGE);
    double uv[2];
    if (const KXX_CODE rc = gdx__FaceCurveUV(options & GDX_EVAL_NORMALISED, box, curve, *t0, uv))
        return rc;
    if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(P0, gdx__ApproxData->tolerance, uv[0],
                                                        uv[1], box[0], box[2], box[1], box[3]))
        return rc;
    std::copy_n(P1, 3, P0);
    *t0 = t1;
    return 0;
}
