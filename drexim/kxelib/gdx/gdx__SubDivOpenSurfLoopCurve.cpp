/*
 * Approximates a curve lying on a surface by points that carry surface parameters, working from
 * break to break. Each break is evaluated to a parameter pair and a model point, the interval
 * before it is sampled, and the last break's point is added after the loop. The point type is
 * switched to parameters for this work, so the caller's type is saved before the switch and put
 * back at the end.
 */
#include "kxelib/gdx/gdx_loopcurve_int.h"

KXX_CODE gdx__SubDivOpenSurfLoopCurve(int options, MDA_PTR surf, MDA_PTR curve,
                                      const double* breaks, int count) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (breaks == nullptr || count < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    double box[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surf, box)) return rc;
    const double lo[2] = {box[0], box[2]}, hi[2] = {box[1], box[3]};
    const int saved_segs = gdx__ApproxData->num_of_segs;
    const int saved_type = gdx__ApproxData->point_type;
    if (const KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS)) return rc;

    double t_prev = breaks[0], uv_prev[2], P_prev[3];
    if (const KXX_CODE rc =
            gdx__FaceCurveSurfPnt(options, surf, box, curve, t_prev, uv_prev, P_prev))
        return rc;
    // A single break stands for its own point.
    double uv_k[2] = {uv_prev[0], uv_prev[1]}, P_k[3] = {P_prev[0], P_prev[1], P_prev[2]};
    for (int k = 1; k < count; ++k) {
        const double t_k = breaks[k];
        if (const KXX_CODE rc = gdx__FaceCurveSurfPnt(options, surf, box, curve, t_k, uv_k, P_k))
            return rc;
        const gdx_approx_data* ws = gdx__ApproxData;
        int n = 1;
        // In this mode the interval is cut by parameter length, capped at per_seg - 1. A length of
        // 1.0 with tolerance 0.3 wants 4: per_seg 10 gives n = 4, per_seg 4 gives 3.
        if (ws->method == GDX_APPROX_PER_SEG && t_k - t_prev > ws->tolerance) {
            const int per_seg = ws->settings->pnts_per_seg;
            if (ws->tolerance > gdx_Tol(ZERO_TOL)) {
                const double want = std::ceil((t_k - t_prev) / ws->tolerance);
                // The comparison is made in double before the cast, so a huge quotient never
                // reaches the int.
                n = want >= per_seg ? per_seg - 1 : static_cast<int>(want);
            } else {
                n = per_seg - 1;
            }
            // A per_seg of 1 would otherwise give 0.
            n = std::max(n, 1);
        }
        if (const KXX_CODE rc = gdx__SampleLoopInterval(options, surf, curve, box, &t_prev, t_k,
                                                        P_prev, P_k, uv_prev, lo, hi, n))
            return rc;
        // t_prev goes to the sampler by address, but uv_prev has to be carried forward here.
        uv_prev[0] = uv_k[0], uv_prev[1] = uv_k[1];
        gdx_approx_data* w = gdx__ApproxData;
        // Later points never merge into the intervals stored so far; the last interval's end may
        // still merge with a straight run that ends at it.
        if (k < count - 1 || mth_GetDistance(3, P_prev, P_k) <= w->tolerance)
            w->run_start = w->num_of_pnts;
    }
    if (!gdx__LoopPointFinite(P_k)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(P_k, gdx__ApproxData->tolerance, uv_k[0],
                                                        uv_k[1], lo[0], lo[1], hi[0], hi[1]))
        return rc;
    gdx__ApproxData->point_type = saved_type;
    return gdx__EndLoopRun(saved_segs);
}
