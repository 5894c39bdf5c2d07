#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// One edge of the unit square, counterclockwise: the iso-parameter line tessellated, and on a
// pole the widest line's points moved onto the pole.
struct gdx__SquareEdge {
    int selector;      // 1: v held, 0: u held
    double value;      // the held value
    bool reversed;     // run from 1 down to 0
    bool keep_last;    // the last edge keeps its closing corner
    bool pole;         // a pole edge
    double corner[2];  // the pole's corner, whose surface point every point takes
};

KXX_CODE gdx__ApproxSquareEdge(MDA_PTR surf, const gdx__SquareEdge& e, const double* widest) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int first = ws->num_of_pnts;
    // The pole line is divided as the widest line of constant parameter.
    const double value = e.pole ? widest[e.selector] : e.value;
    if (const KXX_CODE rc = gdx__ApproxIsoParmSurf(1, surf, e.selector, value, 0.0, 1.0)) return rc;
    ws = gdx__ApproxData;
    const int last = ws->num_of_pnts - 1;
    if (e.pole) {
        double pole[3];
        gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, e.corner[0], e.corner[1], pole);
        for (int i = first; i <= last; ++i) {
            ws->parm(i)[e.selector] = e.value;
            std::copy_n(pole, 3, ws->point(i));
        }
    }
    if (e.reversed)
        for (int i = first, j = last; i < j; ++i, --j) {
            std::swap_ranges(ws->point(i), ws->point(i) + 3, ws->point(j));
            std::swap_ranges(ws->parm(i), ws->parm(i) + 2, ws->parm(j));
        }
    // The next edge starts at this one's last corner.
    if (!e.keep_last) --ws->num_of_pnts;
    ws->run_start = ws->num_of_pnts;
    return 0;
}

// The natural boundary of the surface appended to the loop set as its outer loop.
KXX_CODE gdx__AddNaturalBndryLoop(MDA_PTR surf, int closed_u, int closed_v, bool two_poles,
                                  const double* widest, std::int32_t* num_loops,
                                  std::int32_t* outer, std::int32_t* num_points,
                                  std::int32_t** counts, double** pnts, double** parm_pnts) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n_in = ws->num_of_pnts, seg_in = ws->num_of_segs;
    const bool pole_u = two_poles && closed_u, pole_v = two_poles && closed_v;
    const gdx__SquareEdge edges[4] = {
        {1, 0.0, false, false, pole_u, {0, 0}},
        {0, 1.0, false, false, pole_v, {1, 0}},
        {1, 1.0, true, false, pole_u, {1, 1}},
        {0, 0.0, true, true, pole_v, {0, 1}},
    };
    for (const gdx__SquareEdge& e : edges)
        if (const KXX_CODE rc = gdx__ApproxSquareEdge(surf, e, widest)) return rc;
    ws = gdx__ApproxData;
    const std::int64_t m = ws->num_of_pnts - n_in, total = *num_points + m;
    if (const KXX_CODE rc = gdx__GrowLoopArray(pnts, 3, total)) return rc;
    if (const KXX_CODE rc = gdx__GrowLoopArray(parm_pnts, 2, total)) return rc;
    auto* grown = static_cast<std::int32_t*>(
        std::realloc(*counts, sizeof(std::int32_t) * (static_cast<std::size_t>(*num_loops) + 1)));
    if (grown == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    *counts = grown;
    std::memcpy(*pnts + 3 * *num_points, ws->point(n_in), sizeof(double) * 3 * m);
    std::memcpy(*parm_pnts + 2 * *num_points, ws->parm(n_in), sizeof(double) * 2 * m);
    ws->num_of_pnts = n_in;
    ws->num_of_segs = seg_in;
    // A surface that closes on itself has no boundary to miss.
    const bool closed_both = closed_u && closed_v, closed_one = (closed_u != 0) != (closed_v != 0);
    if (!closed_both && !(closed_one && two_poles)) gdx__ApproxWarning(GDX_MISSINGBNDRY);
    (*counts)[*num_loops] = static_cast<std::int32_t>(m);
    *outer = *num_loops;
    ++*num_loops;
    *num_points = static_cast<std::int32_t>(total);
    return 0;
}
}  // namespace

KXX_CODE gdx__AddApproxAllParmBndry(int /*options*/, MDA_PTR surf, std::int32_t* num_loops,
                                    std::int32_t* outer, std::int32_t* num_points,
                                    std::int32_t** counts, double** pnts, double** parm_pnts) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    int closed_u = 0, closed_v = 0;
    gdx_GetSurfaceClosure(0, surf, &closed_u, &closed_v);
    double mn[2] = {0.0, 0.0}, mx[2] = {0.0, 0.0};
    mth_FindMinMaxCoord(0, 2, *num_points, *parm_pnts, mn, mx);
    // Loops reaching a seam are stitched across it, on a surface closed in both directions
    // across both seams.
    const bool reach_u = closed_u && mx[0] >= 1.0, reach_v = closed_v && mx[1] >= 1.0;
    const bool stitch = reach_u || reach_v, stitch_both = stitch && closed_u && closed_v;
    const int type_in = ws->point_type;
    if (const KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS)) return rc;
    ws->run_start = ws->num_of_pnts;
    int two_poles = 0;
    double widest[2] = {0.0, 0.0};
    if ((closed_u != 0) != (closed_v != 0))
        if (const KXX_CODE rc = gdx__Find2PoleSurfMaxParm(0, surf, closed_u, &two_poles, widest))
            return rc;
    if (const KXX_CODE rc =
            stitch_both ? gdx__AddApproxSeamStitch2(surf, num_loops, outer, num_points, counts, pnts, parm_pnts)
            : stitch    ? gdx__AddApproxSeamStitch1(surf, reach_u ? 0 : 1, two_poles != 0, widest,
                                               num_loops, outer, num_points, counts, pnts,
                                               parm_pnts)
                     : gdx__AddNaturalBndryLoop(surf, closed_u, closed_v, two_poles != 0, widest,
                                                num_loops, outer, num_points, counts, pnts,
                                                parm_pnts))
        return rc;
    return gdx_SetLinearApproxPointType(type_in);
}
