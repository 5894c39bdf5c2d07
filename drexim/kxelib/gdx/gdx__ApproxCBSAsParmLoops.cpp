/*
 * Approximates the bounds of a trimmed surface one after the other and collects them as polylines,
 * each point held both in parameter space and in model space. A bound is first approximated into a
 * temporary workspace, then gdx__ApproxCheckOpenParmLoop puts its points into the arrays of a
 * GdxLoopWork, either as a new loop or onto the loop left open by an earlier seam crossing. On a
 * surface closed in both directions the loops are completed after each bound, otherwise after the
 * last one. The extents are measured on the finished set, and the arrays pass to the caller at the
 * end.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_approx_int.h"
#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {
// The loop set being assembled; its arrays are released unless handed on.
struct GdxLoopWork {
    // Loops lie one after another in uv and xyz, so loop l starts at the sum of the counts before
    // it, and total is the sum of them all.
    std::int32_t num_loops = 0, total = 0, open_loop = -1, u_open = 0, v_open = 0;
    std::int32_t* counts = nullptr;
    double *uv = nullptr, *xyz = nullptr;
    ~GdxLoopWork() { std::free(counts), std::free(uv), std::free(xyz); }
};
}  // namespace

// On success the caller owns counts, uv and xyz and releases them with std::free. On failure
// deviation may have changed, but the other outputs are left as they were.
KXX_CODE gdx__ApproxCBSAsParmLoops(int /*options*/, const gdx_curve_bounded_surf* cbs,
                                   std::int32_t* num_loops, std::int32_t** counts, double** uv,
                                   double** xyz, std::int32_t* num_points, std::int32_t* open_loop,
                                   std::int32_t* u_open, std::int32_t* v_open, double* min,
                                   double* max, double* range, double* deviation) {
    *deviation = 0.0;
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const MDA_PTR surf = cbs->surf;
    // With no bounds the loop below does not run, total stays 0 and the call ends in
    // GDX_ZEROAREASURFACE.
    const int bounds = cbs->num_of_bounds > 0 && cbs->comp_edge_curve != nullptr ? cbs->num_of_bounds : 0;
    GdxScratchApprox temp;
    if (const KXX_CODE rc = temp.push()) return rc;
    int closed_u = 0, closed_v = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surf, &closed_u, &closed_v)) return rc;
    GdxLoopWork w;
    w.counts = static_cast<std::int32_t*>(std::calloc(bounds > 0 ? bounds : 1, sizeof(std::int32_t)));
    if (w.counts == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    temp.get()->attr_proc = 0;
    if (const KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS)) return rc;
    int last_open = -1, seams_u = 0, seams_v = 0;
    // seams_u and seams_v count the bounds that crossed each seam. Two crossings in u cancel out
    // and nothing is added; a single one in u or in v calls for the degenerate boundary.
    const auto add_degenerate = [&]() -> KXX_CODE {
        if (seams_u % 2 == 0 && seams_v % 2 == 0) return 0;
        return gdx__AddApproxDegenParmBndry(0, surf, w.u_open, w.v_open, w.open_loop, w.num_loops,
                                            &w.total, w.counts, &w.xyz, &w.uv);
    };
    for (int b = 0; b < bounds; ++b) {
        if (const KXX_CODE rc = gdx_ApproxCurve(GDX_CEC_CLOSE_LOOP, cbs->comp_edge_curve[b])) return rc;
        gdx_approx_data* ws = temp.get();
        // A failed growth has popped the temporary workspace with its points.
        if (ws == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        if (ws->edge_result > *deviation) *deviation = ws->edge_result;
        const int u_seam = ws->edge_result_a, v_seam = ws->edge_result_b, n = ws->num_of_pnts;
        bool joined = false;
        if (n > 1) {
            // gdx__ApproxCheckOpenParmLoop gets plain pointers and cannot grow the arrays, so room
            // for all n points must exist before it runs.
            if (const KXX_CODE rc = gdx__GrowLoopArray(&w.xyz, 3, std::int64_t(w.total) + n)) return rc;
            if (const KXX_CODE rc = gdx__GrowLoopArray(&w.uv, 2, std::int64_t(w.total) + n)) return rc;
            // A loop set completed by the natural boundary has more loops than bounds.
            auto* grown = static_cast<std::int32_t*>(
                std::realloc(w.counts, sizeof(std::int32_t) * (std::size_t(w.num_loops) + 1)));
            if (grown == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            w.counts = grown;
            const int open_before = w.open_loop;
            // Taken before the call, since it raises this count when it extends the open loop.
            // With 12 points there, last_open is 11, the index of the old end within the loop.
            const std::int32_t open_count = open_before >= 0 ? w.counts[open_before] : 0;
            if (open_before >= 0) last_open = open_count - 1;
            if (const KXX_CODE rc = gdx__ApproxCheckOpenParmLoop(0, u_seam, v_seam, n, &w.total,
                                                                 w.counts, w.xyz, w.uv,
                                                                 &w.num_loops, &w.open_loop,
                                                                 &w.u_open, &w.v_open))
                return rc;
            // Only a piece added to the open loop is joined to its previous end.
            joined = open_before >= 0 && w.open_loop == open_before && w.counts[open_before] > open_count;
            if (u_seam) ++seams_u;
            if (v_seam) ++seams_v;
        }
        if (closed_u && closed_v) {
            if (const KXX_CODE rc = add_degenerate()) return rc;
            if (w.total > 0) {
                if (const KXX_CODE rc = gdx__ApproxCheckParmLoopClosed(0, surf, w.u_open, w.v_open,
                                                                       w.open_loop, w.num_loops,
                                                                       &w.total, w.counts, &w.xyz,
                                                                       &w.uv))
                    return rc;
                if (const KXX_CODE rc = gdx__ApproxCheckAllDegnParmBnd(0, surf, &w.u_open, &w.v_open,
                                                                       &w.open_loop, &w.num_loops,
                                                                       &w.total, &w.counts, &w.xyz,
                                                                       &w.uv))
                    return rc;
                // The loops are complete now, so the next bound starts a loop of its own if it
                // crosses a seam, and its crossings are counted from zero.
                w.u_open = w.v_open = 0;
                seams_u = seams_v = 0;
                joined = false;
            }
        }
        ws = temp.get();
        if (ws == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        // Emptied so that the n read for the next bound counts its own points alone.
        ws->num_of_pnts = 0;
        ws->num_of_segs = 0;
        if (joined && last_open >= 0 && (w.u_open || w.v_open))
            if (const KXX_CODE rc = gdx__ApproxAddedIsoParmLine(0, surf, w.u_open, w.v_open, last_open,
                                                                w.open_loop, &w.total, w.counts,
                                                                &w.xyz, &w.uv))
                return rc;
    }
    temp.pop();
    if (const KXX_CODE rc = add_degenerate()) return rc;
    // A loop still open across the seam of a surface closed in one direction is closed along
    // the seam line: the sweeps and crossing tests read every loop as closed, and the stretch
    // between the loop's ends would otherwise be missing.
    if ((w.u_open || w.v_open) && w.open_loop >= 0 && w.counts[w.open_loop] > 1) {
        const std::int64_t first = gdx__LoopStart(w.counts, w.open_loop);
        const std::int64_t last = first + w.counts[w.open_loop] - 1;
        // Ends a whole turn apart, such as u 0 and u 1 on a surface closed in u, meet in model
        // space but not here, so the test is made on the parameters.
        if (mth_GetDistance(2, w.uv + 2 * first, w.uv + 2 * last) > gdx_Tol(ZERO_TOL))
            if (const KXX_CODE rc = gdx__ApproxCheckParmLoopClosed(0, surf, w.u_open, w.v_open,
                                                                   w.open_loop, w.num_loops,
                                                                   &w.total, w.counts, &w.xyz,
                                                                   &w.uv))
                return rc;
    }
    double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
    if (w.total > 0) mth_FindMinMaxCoord(0, 2, w.total, w.uv, lo, hi);
    const double span[2] = {hi[0] - lo[0], hi[1] - lo[1]};
    // A set squeezed onto a line is refused too: u from 0.2 to 0.8 with v fixed at 0.5 has a span
    // of 0 in v.
    if (w.total <= 0 || span[0] < gdx_Tol(ZERO_TOL) || span[1] < gdx_Tol(ZERO_TOL))
        return mpm__SetError(0, GDX_ZEROAREASURFACE, MPM_ERROR);
    *num_loops = w.num_loops;
    *counts = w.counts, *uv = w.uv, *xyz = w.xyz;
    // Cleared so that the destructor of w does not free what the caller now owns.
    w.counts = nullptr, w.uv = nullptr, w.xyz = nullptr;
    *num_points = w.total;
    *open_loop = w.open_loop;
    *u_open = w.u_open, *v_open = w.v_open;
    min[0] = lo[0], min[1] = lo[1], max[0] = hi[0], max[1] = hi[1];
    range[0] = span[0], range[1] = span[1];
    return 0;
}
