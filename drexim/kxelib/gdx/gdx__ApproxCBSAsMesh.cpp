#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs_approx_int.h"

namespace {
// The lines of constant parameter d (0: u, 1: v) clipped to the inside of the loops, each inside
// stretch a polyline of its own.
KXX_CODE gdx__CBSMeshLines(MDA_PTR surf, const GdxParmLoopSet& loops, int d, int lines, int open,
                           double eps) {
    const int o = 1 - d;
    const double ztol = gdx_Tol(ZERO_TOL), itol = gdx_Tol(INTERSECT_TOL);
    const double step = loops.range[d] / (lines - 1);
    // A bound that goes once round the closed direction gets lines half a step off its edges,
    // so that none falls on the seam.
    const bool round = open && std::fabs(loops.range[d] - 1.0) < ztol;
    double t = loops.min[d] + (round ? 0.5 * step : step);
    const int count = round ? lines - 1 : lines - 2;
    const double reach = loops.range[o] + 0.02;
    for (int i = 0; i < count; ++i, t += step) {
        double seg[4];
        seg[d] = t, seg[o] = loops.min[o] - 0.01;
        seg[2 + d] = t, seg[2 + o] = loops.max[o] + 0.01;
        const double at = t > 1.0 ? std::min(t - 1.0, 1.0) : t < 0.0 ? std::max(t + 1.0, 0.0) : t;
        std::int32_t hits = 0;
        double* pos = nullptr;
        if (const KXX_CODE rc = mth_GetLineStringInter2D(seg, loops.num_loops, loops.counts,
                                                         loops.uv, &hits, &pos))
            return rc;
        const std::unique_ptr<double, decltype(&std::free)> owned(pos, &std::free);
        if (hits > 0) mth_SortDouble(1, hits, pos);
        for (int k = 0; k + 1 < hits; k += 2) {
            if (pos[k + 1] - pos[k] <= itol) continue;
            gdx_approx_data* ws = gdx__ApproxData;
            ws->run_start = ws->num_of_pnts;
            const auto snap = [eps](double x) {
                return std::fabs(x - 1.0) <= eps ? 1.0 : std::fabs(x) <= eps ? 0.0 : x;
            };
            const double a = snap(-0.01 + reach * pos[k] + loops.min[o]);
            const double b = snap(-0.01 + reach * pos[k + 1] + loops.min[o]);
            // Ends past the seam lie on the second turn of a bound that runs across it.
            if (0.0 <= a && a <= 2.0 && b <= 2.0)
                if (const KXX_CODE rc = gdx__ApproxIsoParmAcrossSeam(surf, d, at, a, b)) return rc;
            if (const KXX_CODE rc = gdx__ApproxEndSeg(gdx__ApproxData)) return rc;
        }
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxParmLoopsAsMesh(MDA_PTR surf, const GdxParmLoopSet& loops) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int mu = ws->u_mesh_curves, mv = ws->v_mesh_curves;
    if (mu > 2 || mv > 2) {
        double eps[2] = {0.0, 0.0};
        if (const KXX_CODE rc = gdx__FindCBSParmEps(0, surf, loops.min, loops.max, &eps[0], &eps[1]))
            return rc;
        // Ends of constant-u lines run in v and snap with the v epsilon, and the other way round.
        if (mu > 2)
            if (const KXX_CODE rc = gdx__CBSMeshLines(surf, loops, 0, mu, loops.u_open, eps[1]))
                return rc;
        if (mv > 2)
            if (const KXX_CODE rc = gdx__CBSMeshLines(surf, loops, 1, mv, loops.v_open, eps[0]))
                return rc;
    }
    std::int64_t start = 0;
    for (int l = 0; l < loops.num_loops; ++l) {
        const int n = loops.counts[l];
        if (const KXX_CODE rc = gdx__ApproxReserve(gdx__ApproxData, n)) return rc;
        ws = gdx__ApproxData;
        ws->run_start = ws->num_of_pnts;
        std::memcpy(ws->point(ws->num_of_pnts), loops.xyz + 3 * start, sizeof(double) * 3 * n);
        if (ws->point_type == GDX_APPROX_POINTS_PARMS)
            std::memcpy(ws->parm(ws->num_of_pnts), loops.uv + 2 * start, sizeof(double) * 2 * n);
        ws->num_of_pnts += n;
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        start += n;
    }
    return 0;
}

KXX_CODE gdx__ApproxCBSAsMesh(int /*options*/, const gdx_curve_bounded_surf* cbs,
                              double* deviation) {
    *deviation = 0.0;
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const std::int32_t attr_in = ws->attr_proc, type_in = ws->point_type;
    GdxParmLoopSet loops;
    if (const KXX_CODE rc = loops.build(cbs, deviation)) return rc;
    if (const KXX_CODE rc = gdx__ApproxParmLoopsAsMesh(cbs->surf, loops)) return rc;
    ws = gdx__ApproxData;
    ws->attr_proc = attr_in;
    ws->point_type = type_in;
    return 0;
}
