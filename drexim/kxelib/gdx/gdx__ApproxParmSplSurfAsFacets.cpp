#include <cstdlib>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// How many values a fixed list of one direction holds, at least 2.
long long SplFixedCount(int method, int degree, int nsegs, int per_seg, int num) {
    const long long n = degree <= 1 && method == GDX_APPROX_NUM_OR_LINEAR ? nsegs + 1LL
                        : method == GDX_APPROX_PER_SEG ? (per_seg - 1LL) * nsegs + 1
                                                       : num;
    return std::max(n, 2LL);
}

// n evenly spaced values, or pnts_per_seg per segment over the breakpoints (method 3).
std::vector<double> SplFixedList(int method, long long n, int nsegs, const double* brk,
                                 int per_seg) {
    std::vector<double> list;
    list.reserve(n);
    if (method == GDX_APPROX_PER_SEG && n > 2 && per_seg > 1) {
        list.push_back(0.0);
        const double span = brk[nsegs] - brk[0];
        for (int i = 1; i <= nsegs; ++i) {
            const double d = (brk[i] - brk[i - 1]) / (per_seg - 1);
            for (int j = 1; j <= per_seg - 1; ++j)
                list.push_back((brk[i - 1] + j * d - brk[0]) / span);
        }
    } else {
        for (int k = 0; k < n; ++k) list.push_back(gdx__StepValue(k, static_cast<int>(n)));
    }
    list.back() = 1.0;
    return list;
}

// Appends a trial iso line, takes one coordinate of its parameter points into the list (the
// first line) or merges them in, and removes the line again.
KXX_CODE SplProbe(const gdx_spline_surf* s, int selector, double value, int coordinate, bool take,
               int P0, int L0, std::vector<double>* list) {
    gdx_approx_data* ws = gdx__ApproxData;
    ws->run_start = P0;
    KXX_CODE rc = gdx__ApproxIsoParmSplSurf(1, s, selector, value, 0.0, 1.0);
    if (gdx__ApproxData != ws || rc != 0) return rc;
    const int n = ws->num_of_pnts - P0;
    if (take) {
        list->clear();
        for (int i = 0; i < n; ++i) list->push_back(ws->parm(P0 + i)[coordinate - 1]);
    } else if (n > 0) {
        int count = static_cast<int>(list->size());
        auto* merged = static_cast<double*>(std::malloc(sizeof(double) * std::max(count, 1)));
        if (merged == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        std::copy(list->begin(), list->end(), merged);
        rc = gdx__ParmMerge(n, ws->parm(P0), coordinate, &count, &merged);
        if (rc == 0) list->assign(merged, merged + count);
        std::free(merged);
    }
    ws->num_of_pnts = P0;
    ws->num_of_segs = L0;
    return rc;
}
}  // namespace

// A grid of the surface's points over a u list and a v list, fixed by the method and the
// segments or probed from the surface's own iso lines, evaluated in one pass.
KXX_CODE gdx__ApproxParmSplSurfAsFacets(int /*options*/, const gdx_spline_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    // Degrees or orders the patches cannot hold would have them read past their rows.
    if (s->nusegs < 1 || s->nvsegs < 1 || !gdx__ParmSplDegreesFit(s) ||
        s->u_order != s->u_degree + 1 || s->v_order != s->v_degree + 1)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int P0 = ws->num_of_pnts, L0 = ws->num_of_segs, T0 = ws->point_type, R0 = ws->run_start;
    const int method = ws->method;
    const bool fixed = method == GDX_APPROX_NUM_PNTS ||
                       (method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0) ||
                       (method == GDX_APPROX_NUM_OR_LINEAR && (s->u_degree > 1 || s->v_degree > 1));
    std::vector<double> ul, vl;
    if (fixed) {
        const gdx_approx_settings& st = *ws->settings;
        const long long nu = SplFixedCount(method, s->u_degree, s->nusegs, st.pnts_per_seg, st.num_of_pnts);
        const long long nv = SplFixedCount(method, s->v_degree, s->nvsegs, st.v_pnts_per_seg, st.num_of_pnts);
        // A grid beyond what a workspace counts is refused before its lists are made.
        if (nu > 0x7fffffff || nv > 0x7fffffff) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, nu * nv)) return rc;
        ul = SplFixedList(method, nu, s->nusegs, s->ubrkpt, st.pnts_per_seg);
        vl = SplFixedList(method, nv, s->nvsegs, s->vbrkpt, st.v_pnts_per_seg);
    } else {
        if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
        ws->point_type = GDX_APPROX_POINTS_PARMS;
        KXX_CODE rc = SplProbe(s, 1, 0.0, 1, true, P0, L0, &ul);
        if (rc == 0 && s->u_degree > 1) rc = SplProbe(s, 1, 1.0, 1, false, P0, L0, &ul);
        if (rc == 0 && s->v_degree <= 1) {
            const double span = s->vbrkpt[s->nvsegs] - s->vbrkpt[0];
            vl = {0.0};
            for (int i = 1; i < s->nvsegs; ++i) vl.push_back((s->vbrkpt[i] - s->vbrkpt[0]) / span);
            vl.push_back(1.0);
        } else if (rc == 0) {
            for (int k = 1; rc == 0 && k <= s->v_degree - 1; ++k)
                rc = SplProbe(s, 1, std::min(1.0, double(k) / s->v_degree), 1, false, P0, L0, &ul);
            for (std::size_t k = 0; rc == 0 && k < ul.size(); ++k)
                rc = SplProbe(s, 0, ul[k], 2, k == 0, P0, L0, &vl);
        }
        if (gdx__ApproxData != ws) return rc;
        ws->run_start = R0;
        if (rc != 0) return rc;
        ws->point_type = T0;
        // A collapsed edge gives one value; the ends always stand.
        if (ul.size() < 2) ul = {0.0, 1.0};
        if (vl.size() < 2) vl = {0.0, 1.0};
    }
    const int nu = static_cast<int>(ul.size()), nv = static_cast<int>(vl.size());
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(nu) * nv)) return rc;
    if (const KXX_CODE rc = gdx__GetParmSplSurfGridPoints(GDX_GRID_NORMALISED, s, ul.data(), nu,
                                                          vl.data(), nv, ws->point(ws->num_of_pnts)))
        return rc;
    return gdx__ApproxGridRows(ws, ul.data(), nu, vl.data(), nv);
}
