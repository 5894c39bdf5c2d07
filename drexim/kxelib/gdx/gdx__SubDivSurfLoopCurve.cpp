/*
 * Approximates a closed surface's parameter loop, made of several curve pieces, by points with
 * parameters that stay continuous across the seam. Loop values run up to 2, with 1 as the seam:
 * each step is folded into 0 to 1 for evaluation, sampled, and its stored values are then lifted
 * by 1 where the loop is past the seam. The two fold states, one per direction, carry this from
 * step to step, so steps must be taken in order. The seam flags report the directions in which a
 * step or the loop's end met the far copy of the seam.
 */
#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {
// The fold of one direction of the loop: the value to evaluate at and whether the loop's current
// point lies past the seam.
struct GdxSeamFold {
    bool wrap = false;
    double prev = 0.0, cur = 0.0;
};

// Folds the step from a to b. From 1.0 to 1.25, cur becomes 0.25 and prev drops from 1 to 0, so
// that the step does not run backwards across the whole surface. Coming back from 1.25 to 1.0, cur
// becomes 0 and wrap stays set, because the point is reached from the far side.
void gdx__FoldLoopValue(GdxSeamFold* f, double a, double b, double itol) {
    if (b - 1.0 > itol) {
        f->cur = b - 1.0;
        if (1.0 - f->prev < itol && std::fabs(b - a) > itol) f->prev -= 1.0;
        f->wrap = true;
    } else if (f->wrap && 1.0 - b < itol && std::fabs(b - a) > itol) {
        f->cur = b - 1.0;
    } else {
        f->cur = b;
        f->wrap = false;
    }
}
}  // namespace

KXX_CODE gdx__SubDivSurfLoopCurve(int options, MDA_PTR surf, double* loop_uv,
                                  const std::int32_t* piece_ends, const MDA_PTR* piece_curves,
                                  const double* piece_parms, int count, std::int32_t* u_seam,
                                  std::int32_t* v_seam) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (count < 1 || loop_uv == nullptr || piece_ends == nullptr || piece_curves == nullptr ||
        piece_parms == nullptr)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double itol = gdx_Tol(INTERSECT_TOL);
    // One-sided, so values above 2 count as well, whereas at1 accepts only a narrow band around 1.
    const auto at2 = [itol](double x) { return 2.0 - x < itol; };
    const auto at1 = [itol](double x) { return std::fabs(1.0 - x) < itol; };
    double(*UV)[2] = reinterpret_cast<double(*)[2]>(loop_uv);
    const double* T = piece_parms;

    const int saved_segs = gdx__ApproxData->num_of_segs;
    const int saved_type = gdx__ApproxData->point_type;
    // Points of earlier loops may already be stored, so this index marks where the present loop
    // begins.
    const int first = gdx__ApproxData->num_of_pnts;
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (!gdx__ApproxData->parm_points.present()) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    double box[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surf, box)) return rc;
    const double unit_lo[2] = {0.0, 0.0}, unit_hi[2] = {1.0, 1.0};

    double t_prev = T[0];
    GdxSeamFold f[2];
    for (int d = 0; d < 2; ++d) {
        f[d].prev = UV[0][d];
        // A start at 1.2 is evaluated at 0.2 and marked as past the seam; a start at exactly 1
        // stays on the near side.
        if (f[d].prev > 1.0) f[d].prev -= 1.0, f[d].wrap = true;
        f[d].cur = f[d].prev;
    }
    std::int32_t* seam[2] = {u_seam, v_seam};
    *u_seam = 0, *v_seam = 0;
    int piece = 0;
    MDA_PTR curve = piece_curves[0];
    double P_prev[3];
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(options, surf, f[0].prev, f[1].prev, P_prev))
        return rc;
    // A loop with no step long enough to sample ends on its own first point.
    double P_k[3] = {P_prev[0], P_prev[1], P_prev[2]};
    const auto last_parm = [](int d) {
        const gdx_approx_data* ws = gdx__ApproxData;
        return ws->parm(ws->num_of_pnts - 1)[d];
    };

    for (int k = 1; k < count; ++k) {
        // A piece that added no point of its own (a member shrunk to a point) ends where the
        // one before it does: it is passed over, not followed in place of the next.
        if (k == piece_ends[piece]) {
            while (k == piece_ends[piece]) ++piece;
            curve = piece_curves[piece];
            // Parameters restart at 0 on each piece's curve. With the old piece's end value kept,
            // t_k - t_prev could be negative and the step would go unsampled below.
            t_prev = 0.0;
        }
        const int n_start = gdx__ApproxData->num_of_pnts;
        const double t_k = T[k];
        for (int d = 0; d < 2; ++d) gdx__FoldLoopValue(&f[d], UV[k - 1][d], UV[k][d], itol);
        // The fold leaves values up to itol above 1 as they are; they are cut back to 1 before the
        // surface is evaluated.
        for (int d = 0; d < 2; ++d)
            f[d].prev = std::min(f[d].prev, 1.0), f[d].cur = std::min(f[d].cur, 1.0);

        // Where the loop meets the seam the point there is stored on the near side as well.
        if (count == 2) {
            for (int d = 0; d < 2; ++d)
                if ((at2(UV[0][d]) && at1(UV[1][d])) || (at1(UV[0][d]) && at2(UV[1][d])))
                    *seam[d] = 1;
        } else {
            // Both cases are steps over a full period in some direction: case_a runs from 1 to 2,
            // case_b from 2 to 1.
            const bool case_a =
                (at2(UV[k][0]) && at1(UV[k - 1][0])) || (at2(UV[k][1]) && at1(UV[k - 1][1]));
            const bool case_b = !case_a && ((at2(UV[k - 1][0]) && at1(UV[k][0])) ||
                                            (at2(UV[k - 1][1]) && at1(UV[k][1])));
            if (case_a || case_b) {
                // This point is written straight into the arrays, so room must be made first and
                // the workspace pointer read after the resize.
                if (gdx__ApproxData->num_of_pnts + 1 > gdx__ApproxData->capacity)
                    if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
                gdx_approx_data* ws = gdx__ApproxData;
                const int at = ws->num_of_pnts;
                if (const KXX_CODE rc =
                        gdx_EvalSurfacePnt(options, surf, f[0].prev, f[1].prev, ws->point(at)))
                    return rc;
                double* pp = ws->parm(at);
                pp[0] = UV[k - 1][0], pp[1] = UV[k - 1][1];
                for (int d = 0; d < 2; ++d)
                    if (at2(case_a ? UV[k][d] : UV[k - 1][d])) *seam[d] = 1;
                for (int d = 0; d < 2; ++d) {
                    if (!f[d].wrap) continue;
                    // For a step from 1 to 2 the point is stored as 0 if it opens the loop or
                    // follows a value below 1, otherwise as cur + 1 = 2. The test on first comes
                    // first because the point before it would not belong to this loop.
                    if (at == first || ws->parm(at - 1)[d] < 1.0)
                        pp[d] -= 1.0;
                    else
                        pp[d] = f[d].cur + 1.0;
                }
                f[0].wrap = f[1].wrap = false;
                ++ws->num_of_pnts;
            }
        }
        if (n_start > first)
            for (int d = 0; d < 2; ++d) {
                const double a = UV[k - 1][d], b = UV[k][d];
                // A direction that stands still while its last stored value is below 1 has not
                // crossed the seam. The caller's loop value is rewritten too, say 1.3 to 0.3, so
                // that the next step folds from there.
                if (f[d].wrap && b == a && last_parm(d) < 1.0) {
                    f[d].wrap = false;
                    if (b > 1.0) UV[k][d] = b - 1.0;
                }
            }
        if (t_k - t_prev > gdx_Tol(PARM_SPACE_PNT_TOL)) {
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(options, surf, f[0].cur, f[1].cur, P_k))
                return rc;
            const gdx_approx_data* ws = gdx__ApproxData;
            const int n =
                ws->method == GDX_APPROX_PER_SEG ? std::max(ws->settings->pnts_per_seg - 1, 1) : 1;
            const double uv_prev[2] = {f[0].prev, f[1].prev};
            if (const KXX_CODE rc =
                    gdx__SampleLoopInterval(options, surf, curve, box, &t_prev, t_k, P_prev, P_k,
                                            uv_prev, unit_lo, unit_hi, n))
                return rc;
            // A first stored value a whole period away from the folded start, such as 2 against 0,
            // shows that the step lies past the seam although wrap was cleared above.
            for (int d = 0; d < 2; ++d)
                if (!f[d].wrap && gdx__ApproxData->num_of_pnts > n_start &&
                    std::fabs(gdx__ApproxData->parm(n_start)[d] - f[d].prev) >= 1.0)
                    f[d].wrap = true;
        }
        for (int d = 0; d < 2; ++d) f[d].prev = f[d].cur;
        gdx_approx_data* ws = gdx__ApproxData;
        if (k < count - 1 || mth_GetDistance(3, P_prev, P_k) <= ws->tolerance)
            ws->run_start = ws->num_of_pnts;
        // Past the seam the stored values run on above 1.
        for (int d = 0; d < 2; ++d) {
            if (!f[d].wrap) continue;
            // The seam is carried on as 1 instead of 0: a next step to 0.75 then starts from the
            // near side, while for one to 1.25 the fold takes the 1 off again.
            if (f[d].prev < itol) f[d].prev += 1.0;
            // Values already above 1 are passed over, so no point is lifted twice.
            for (int i = n_start; i < ws->num_of_pnts; ++i)
                if (ws->parm(i)[d] <= 1.0) ws->parm(i)[d] += 1.0;
        }
    }
    if (!gdx__LoopPointFinite(P_k)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(P_k, gdx__ApproxData->tolerance, f[0].cur,
                                                        f[1].cur, 0.0, 0.0, 1.0, 1.0))
        return rc;
    // The end point was stored after the loop's own lifting, so it needs its lift here: 0.3
    // becomes 1.3.
    for (int d = 0; d < 2; ++d)
        if (f[d].wrap) gdx__ApproxData->parm(gdx__ApproxData->num_of_pnts - 1)[d] += 1.0;
    // A loop ending on the far copy of the seam where it began on the near one is closed there.
    for (int d = 0; d < 2; ++d) {
        if (!at2(UV[count - 1][d])) continue;
        *seam[d] = 1;
        // The first point is repeated so that the run ends on the very parameters it began with.
        // The comparison is exact: a value merely near 1 or 2 adds no point.
        if (last_parm(d) == 2.0 && gdx__ApproxData->parm(first)[d] == 1.0) {
            if (gdx__ApproxData->num_of_pnts + 1 > gdx__ApproxData->capacity)
                if (const KXX_CODE rc = gdx_ReallocApproxPoints(0, 1)) return rc;
            gdx_approx_data* ws = gdx__ApproxData;
            std::copy_n(ws->point(first), 3, ws->point(ws->num_of_pnts));
            std::copy_n(ws->parm(first), 2, ws->parm(ws->num_of_pnts));
            ++ws->num_of_pnts;
        }
    }
    gdx__ApproxData->point_type = saved_type;
    return gdx__EndLoopRun(saved_segs);
}
