/*
 * Approximates a model curve as points, projects each one onto a surface and leaves matching
 * parameter points, normalised to 0..1, in the shared workspace gdx__ApproxData. The main loop
 * must take the points in order, because the parameters found for one point are the start guess of
 * the next and the reference for its pole and seam treatment. Later passes close the loop in
 * parameter space and mend remaining seam jumps before the segment is ended. Growth may replace
 * the workspace, so its pointer is read again after calls that can grow it.
 */
#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {

// The first collapsed side (u low, u high, v low, v high) that the normalised point lies on, or -1.
int gdx__PoleSide(const double* uv, int poles) {
    // The mask bits are 8 for u low, 2 for u high, 1 for v low and 4 for v high. The exact
    // comparisons rely on the caller having snapped values near 0 and 1 beforehand.
    if (uv[0] == 0.0 && (poles & 8)) return 0;
    if (uv[0] == 1.0 && (poles & 2)) return 1;
    if (uv[1] == 0.0 && (poles & 1)) return 2;
    if (uv[1] == 1.0 && (poles & 4)) return 3;
    return -1;
}

// A point on the seam of direction d is put on the side its neighbour lies on; a run along the
// seam that goes the wrong way for that side is moved to the other.
void gdx__SeamSide(int j, int d) {
    // Needs j to be at least 1, since the entry before j is read and may be changed.
    const int o = 1 - d;
    const double x = gdx__LoopUV(j, d);
    if (x != 0.0 && x != 1.0) return;
    // The accepted direction is counterclockwise round the unit square: v falls on u = 0 and rises
    // on u = 1, while u rises on v = 0 and falls on v = 1.
    const bool backwards = d == 0 ? ((x == 0.0 && gdx__LoopUV(j, o) > gdx__LoopUV(j - 1, o)) ||
                                     (x == 1.0 && gdx__LoopUV(j, o) < gdx__LoopUV(j - 1, o)))
                                  : ((x == 0.0 && gdx__LoopUV(j, o) < gdx__LoopUV(j - 1, o)) ||
                                     (x == 1.0 && gdx__LoopUV(j, o) > gdx__LoopUV(j - 1, o)));
    if (x == gdx__LoopUV(j - 1, d) && backwards) {
        // Looks back past the run for the point that led to it. With that point at 0.1 and the run
        // at 0 the run stays, since moving it to 1 would open a jump of 0.9.
        int k = j - 2;
        while (k >= 0 && gdx__LoopUV(k, d) == x) --k;
        if (k < 0 || std::fabs(x - gdx__LoopUV(k, d)) > 0.5) {
            gdx__LoopUV(j - 1, d) = 1.0 - gdx__LoopUV(j - 1, d);
            gdx__LoopUV(j, d) = gdx__LoopUV(j - 1, d);
        }
    }
    if (gdx__LoopUV(j - 1, d) == 1.0 && gdx__LoopUV(j, d) == 0.0)
        gdx__LoopUV(j, d) = 1.0;
    else if (gdx__LoopUV(j - 1, d) == 0.0 && gdx__LoopUV(j, d) == 1.0)
        gdx__LoopUV(j, d) = 0.0;
}
}  // namespace

KXX_CODE gdx__ApproxProjOpenSurfLoopCrv(int /*options*/, int model, MDA_PTR surf,
                                        gdx_rect_mesh** grid, MDA_PTR model_curve,
                                        double* deviation) {
    *deviation = 0.0;
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    int closed[2] = {0, 0}, poles = 0;
    double box[4];
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surf, &closed[0], &closed[1])) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surf, box)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surf, &poles)) return rc;
    const double mtol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    // If the square of the model tolerance underflows to zero, the closing test would demand exact
    // equality, so the projection tolerance is used instead.
    const double ptol = mtol * mtol == 0.0 ? gdx_Tol(PNT_PROJ_TOL) : mtol;
    const double close_sq = ptol * ptol;
    const double parm_tol = gdx_Tol(PARM_SPACE_PNT_TOL);

    gdx_approx_data* ws = gdx__ApproxData;
    const int saved_type = ws->point_type, saved_attr = ws->attr_proc;
    const int first = ws->num_of_pnts, saved_segs = ws->num_of_segs;
    const int facets = ws->settings->facets == 1 ? 1 : 0;
    if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
    ws->point_type = GDX_APPROX_POINTS;
    ws->attr_proc = 0;
    ws->run_start = first;
    gdx_SetLinearApproxFacets(0);
    if (const KXX_CODE rc = gdx_ApproxCurve(0, model_curve)) {
        // The settings go back only if the same workspace is still current; after a replacement ws
        // must not be touched.
        if (gdx__ApproxData == ws) ws->point_type = saved_type, ws->attr_proc = saved_attr;
        return rc;
    }
    ws = gdx__ApproxData;
    // Undoes any change the curve approximation made to the segment count, because the final call
    // ends the whole loop as one segment.
    ws->num_of_segs = saved_segs;
    ws->point_type = saved_type;
    ws->attr_proc = saved_attr;
    gdx_SetLinearApproxFacets(facets);

    // A negative guess makes the projection search the surface instead of starting from known
    // parameters.
    double guess[2] = {-1.0, -1.0};
    bool loop_closed = false, pending = false;
    int pole_side = -1;
    double worst = 0.0;
    for (int j = first; j < gdx__ApproxData->num_of_pnts; ++j) {
        ws = gdx__ApproxData;
        // A last point that meets the first within tolerance starts from the first one's
        // parameters, so that the projection does not begin on the far side of a seam.
        if (j == ws->num_of_pnts - 1 && j - first > 1 &&
            mth_GetSquaredDistance(3, ws->point(first), ws->point(j)) <= close_sq) {
            guess[0] = gdx__LoopUV(first, 0), guess[1] = gdx__LoopUV(first, 1);
            loop_closed = true;
        }
        const int opts =
            GDX_EVAL_NORMALISED | (guess[0] < 0.0 || guess[1] < 0.0 ? GDX_SURF_PROJ_SEARCH : 0);
        double Q[3], uv[2];
        const KXX_CODE prc = gdx_ProjectPointSurfaceGrid(opts, model, surf, grid, ws->point(j),
                                                         guess[0], guess[1], 10, Q, &uv[0], &uv[1]);
        // Failing to converge is not fatal: the result is kept, and the next point is searched
        // afresh.
        if (prc != 0 && prc != GDX_NOCONVERGE) return prc;
        const double dj = mth_GetSquaredDistance(3, Q, ws->point(j));
        std::copy_n(Q, 3, ws->point(j));
        for (double& x : uv) {
            if (std::fabs(x) <= parm_tol)
                x = 0.0;
            else if (std::fabs(1.0 - x) <= parm_tol)
                x = 1.0;
        }
        gdx__LoopUV(j, 0) = uv[0], gdx__LoopUV(j, 1) = uv[1];
        const bool after_pole = pending;
        if (!after_pole) {
            const int side = gdx__PoleSide(ws->parm(j), poles);
            if (side >= 0) {
                // The pole's own parameter along the collapsed side comes from its neighbour.
                if (j > first) {
                    // Bits 1 and 4 are the collapsed v sides, along which u is free; otherwise v
                    // is the free coordinate.
                    if (poles & 5)
                        gdx__LoopUV(j, 0) = gdx__LoopUV(j - 1, 0);
                    else
                        gdx__LoopUV(j, 1) = gdx__LoopUV(j - 1, 1);
                }
                pending = true;
                pole_side = side;
            }
        } else {
            pending = false;
            const int p = j - 1;
            if (j != first + 1 && (j < ws->num_of_pnts - 1 || !loop_closed)) {
                // The pole is stored twice: once at the coordinate the loop came with, once at
                // the one it leaves with, so that the parameter loop runs along the pole side.
                if (const KXX_CODE rc = gdx_ReallocApproxPoints(0, 1)) return rc;
                ws = gdx__ApproxData;
                const int n = ws->num_of_pnts;
                // Example for a pole at v = 0: arriving at u = 0.2 and leaving to (0.7, 0.1)
                // stores (0.2, 0), (0.7, 0), (0.7, 0.1). Model points are shifted up to the end,
                // but just one parameter pair, since the later ones are not yet computed.
                std::memmove(ws->point(j + 1), ws->point(j), sizeof(double) * 3 * (n - j));
                std::copy_n(ws->point(p), 3, ws->point(j));
                std::copy_n(ws->parm(j), 2, ws->parm(j + 1));
                static constexpr double kSideValue[4] = {0.0, 1.0, 0.0, 1.0};
                gdx__LoopUV(j, pole_side < 2 ? 0 : 1) = kSideValue[pole_side];
                ++ws->num_of_pnts;
                ++j;
            } else if (j == first + 1) {
                // The loop began on the pole, so there is no arriving value and the first entry
                // simply takes the free coordinate of the second.
                if (poles & 5)
                    gdx__LoopUV(p, 0) = gdx__LoopUV(j, 0);
                else
                    gdx__LoopUV(p, 1) = gdx__LoopUV(j, 1);
            }
        }
        // Taken before the seam adjustments below, which may move this entry to the other side.
        guess[0] = gdx__LoopUV(j, 0), guess[1] = gdx__LoopUV(j, 1);
        if (j >= 1)
            for (int d = 0; d < 2; ++d) {
                if (!closed[d] || std::fabs(gdx__LoopUV(j, d) - gdx__LoopUV(j - 1, d)) <= 0.5)
                    continue;
                // A step of more than half a period counts as a jump over the seam, and the entry
                // is held at its neighbour's value: after 1.0, a 0.02 becomes 1.0.
                if (j > 1) {
                    gdx__LoopUV(j, d) = gdx__LoopUV(j - 1, d);
                } else {
                    const double x = gdx__LoopUV(1, d);
                    if ((0.5 < x && x < 1.0) || (0.0 < x && x < 0.5))
                        gdx__LoopUV(0, d) = x;
                    else
                        gdx__LoopUV(1, d) = gdx__LoopUV(0, d);
                }
            }
        worst = std::max(worst, dj);
        if (prc == GDX_NOCONVERGE) guess[0] = -1.0;
        if (j >= 1)
            for (int d = 0; d < 2; ++d)
                if (closed[d]) gdx__SeamSide(j, d);
    }
    ws = gdx__ApproxData;
    int last = ws->num_of_pnts - 1;
    if (loop_closed &&
        mth_GetSquaredDistance(2, ws->parm(first), ws->parm(last)) > gdx_Tol(ZERO_TOL)) {
        if (!pending) {
            // The last entry has been fitted to the points before it, so the first one is
            // overwritten and not the reverse.
            std::copy_n(ws->parm(last), 2, ws->parm(first));
            std::copy_n(ws->point(last), 3, ws->point(first));
        } else {
            if (const KXX_CODE rc = gdx_ReallocApproxPoints(0, 1)) return rc;
            // The loop ends on a pole: a copy of the first entry is appended, which closes the
            // parameter loop along the collapsed side.
            gdx__PutLoopPoint(last + 1, gdx__GetLoopPoint(first));
            ++gdx__ApproxData->num_of_pnts;
        }
    }
    ws = gdx__ApproxData;
    for (int d = 0; d < 2; ++d) {
        if (!closed[d]) continue;
        // Runs forward so that a corrected entry is the reference for the next one: after 0.9, a 0
        // becomes 1, and a following 0 then becomes 1 too.
        for (int k = first + 1; k < ws->num_of_pnts; ++k) {
            const double x = gdx__LoopUV(k, d);
            if ((x <= parm_tol || 1.0 - x <= parm_tol) &&
                std::fabs(x - gdx__LoopUV(k - 1, d)) > 0.5)
                gdx__LoopUV(k, d) = 1.0 - x;
        }
    }
    *deviation = worst > 0.0 ? std::sqrt(worst) : 0.0;
    return gdx__ApproxEndSeg(ws);
}
