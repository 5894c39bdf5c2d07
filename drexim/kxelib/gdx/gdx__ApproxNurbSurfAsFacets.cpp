/*
 * Turns a NURBS surface into a grid of points over a list of u values and a list of v values,
 * appended to the shared workspace gdx__ApproxData. The lists come either from point counts and
 * knots alone, or from trial iso lines whose parameter points are collected and then dropped from
 * the workspace. On the second path a curved v direction is sampled along one line per u value, so
 * the u list has to be finished first. Room for the whole grid is reserved only once both list
 * lengths are known.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
// A heap list of doubles that the merge service may replace.
struct ParmList {
    double* values = nullptr;
    int count = 0;
    ParmList() = default;
    ParmList(const ParmList&) = delete;
    ParmList& operator=(const ParmList&) = delete;
    ~ParmList() { std::free(values); }
    // The old values go first and the new ones are left unset. At least two entries are allocated,
    // so both ends exist even for a smaller n. After a failed allocation count is already n while
    // values is null, so the caller has to stop there.
    bool make(int n) {
        std::free(values);
        values = static_cast<double*>(std::malloc(sizeof(double) * std::max(n, 2)));
        count = n;
        return values != nullptr;
    }
};

struct Direction {
    int degree, ctrl_pts, num_knots, per_seg;
    const double* knots;
    const double* bounds;
};

// Grid values of one direction: control-point count for a linear direction under method 1,
// per-segment values in every knot span under method 3, else the number of points.
KXX_CODE gdx__GridList(const Direction& d, int method, int N, ParmList* list) {
    const double ktol = gdx_Tol(KNOT_TOL);
    const double a = d.bounds[0], b = d.bounds[1];
    int distinct = 0;
    double* values = nullptr;
    int* mult = nullptr;
    int n = 0;
    if (d.degree <= 1 && method == GDX_APPROX_NUM_OR_LINEAR) {
        n = d.ctrl_pts;
    } else if (method == GDX_APPROX_PER_SEG) {
        if (const KXX_CODE rc = gdx_GetKnotInfo(0, d.num_knots, d.knots, &distinct, &values, &mult))
            return rc;
        std::free(mult);
        int i = 1;
        while (i < distinct && !(values[i] > a)) ++i;
        int j = distinct - 1;
        while (j >= i && !(values[j] < b)) --j;
        // i is the first knot above a and j the last below b, so j - i + 1 knots lie inside and
        // cut the range into one span more. Knots 0, 1, 2, 3 with bounds 0.5 and 2.5 give i = 1, j
        // = 2 and K = 3; with per_seg 4, neighbours sharing their end points, n is 3 * 3 + 1 = 10.
        int K = j - i + 2;
        if (K <= 0) K = 1;
        n = (d.per_seg - 1) * K + 1;
    } else {
        n = N;
    }
    n = std::max(n, 2);
    if (!list->make(n)) {
        std::free(values);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    list->values[0] = 0.0;
    if (method == GDX_APPROX_PER_SEG && values != nullptr && n > 2) {
        int i = 0;
        while (i < distinct && !(values[i] > a)) ++i;
        double prev = a, next = a;
        int index = 1;
        do {
            next = i < distinct ? std::min(values[i], b) : b;
            // A span no longer than the knot tolerance adds just its end value, so n is an upper
            // limit and the true count is set after the loop.
            const int m = next - prev <= ktol ? 2 : d.per_seg;
            // k starts at 1 because the span's start was written as the end of the one before.
            // Knots 0, 1, 4 with bounds 0 and 4 and per_seg 3 give 0, 0.125, 0.25, 0.625, 1.
            for (int k = 1; k <= m - 1 && index < n; ++k)
                list->values[index++] = (prev + k * (next - prev) / (m - 1) - a) / (b - a);
            prev = next;
            ++i;
        } while (next < b);
        list->count = index;
    } else {
        for (int k = 1; k <= n - 2; ++k) list->values[k] = list->values[k - 1] + 1.0 / (n - 1);
    }
    std::free(values);
    // Set outright, since repeated adding or dividing may leave the last value slightly off 1.
    list->values[list->count - 1] = 1.0;
    return 0;
}

// Appends one trial iso line, hands its parameter points to use and takes the points away again.
template <class F>
KXX_CODE gdx__TrialIso(const gdx_nurb_surf* s, int direction, double t, int P0, int L0, F use) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (const KXX_CODE rc = gdx__ApproxIsoParmNurbSurf(1, s, direction, t, 0.0, 1.0)) return rc;
    // The trial's points start at P0, and the counts are put back after use, so the next trial
    // writes over them. The pointer is therefore good only during use, which has to copy what it
    // keeps.
    const int n = ws->num_of_pnts - P0;
    const KXX_CODE rc = use(n, n > 0 ? ws->parm(P0) : nullptr);
    ws->num_of_pnts = P0;
    ws->num_of_segs = L0;
    return rc;
}

// Lists taken from the points that tessellated iso lines have, merged.
KXX_CODE gdx__SampledLists(const gdx_nurb_surf* s, int P0, int L0, ParmList* ul, ParmList* vl) {
    const auto take = [](ParmList* list, int coordinate) {
        return [list, coordinate](int n, const double* pp) -> KXX_CODE {
            // Two points or fewer, even none, give the plain list 0, 1, so pp is not read and may
            // be null here.
            if (n <= 2) {
                if (!list->make(2)) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
                list->values[0] = 0.0, list->values[1] = 1.0;
                return 0;
            }
            if (!list->make(n)) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            for (int i = 0; i < n; ++i) list->values[i] = pp[2 * i + coordinate];
            return 0;
        };
    };
    const auto merge = [](ParmList* list, int coordinate) {
        return [list, coordinate](int n, const double* pp) -> KXX_CODE {
            if (n <= 0) return 0;
            // The merge service numbers coordinates from 1, while take uses an offset from 0: u is
            // 0 in take and 1 in merge, v is 1 and 2.
            return gdx__ParmMerge(n, pp, coordinate, &list->count, &list->values);
        };
    };
    int got = 0;
    if (const KXX_CODE rc = gdx__TrialIso(s, 1, 0.0, P0, L0, [&](int n, const double* pp) {
            got = n;
            return take(ul, 0)(n, pp);
        }))
        return rc;
    // A collapsed v_min edge takes its u values from the v_max edge.
    if (got < 2)
        if (const KXX_CODE rc = gdx__TrialIso(s, 1, 1.0, P0, L0, take(ul, 0))) return rc;
    if (s->u_degree > 1)
        if (const KXX_CODE rc = gdx__TrialIso(s, 1, 1.0, P0, L0, merge(ul, 1))) return rc;
    if (s->v_degree <= 1) {
        const double v0 = s->v_bounds[0], v1 = s->v_bounds[1];
        const int j0 = gdx__FindKnot(0, s->v_knots, s->num_of_v_knots, s->v_order, v0);
        const int j1 = gdx__FindKnot(0, s->v_knots, s->num_of_v_knots, s->v_order, v1) + 1;
        // A direction of degree 1 bends only at its knots, so these replace the sampling. For
        // v_knots 0, 0, 1, 2, 2 with j0 = 1 and j1 = 3, nv is 3 and the list is 0, 0.5, 1.
        const int nv = std::max(2, j1 - j0 + 1);
        if (!vl->make(nv)) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        vl->values[0] = 0.0;
        for (int k = 1; k <= nv - 2; ++k) vl->values[k] = (s->v_knots[j0 + k] - v0) / (v1 - v0);
        vl->values[nv - 1] = 1.0;
        return 0;
    }
    // Both v edges are done, so only lines between them are added: a cubic v direction gets them
    // at 1/3 and 2/3.
    for (int k = 1; k <= s->v_degree - 1; ++k)
        if (const KXX_CODE rc =
                gdx__TrialIso(s, 1, std::min(1.0, double(k) / s->v_degree), P0, L0, merge(ul, 1)))
            return rc;
    // The first line replaces the v list and the later ones merge into it. ul is not changed any
    // more, so its count is a steady limit.
    for (int k = 0; k < ul->count; ++k) {
        const KXX_CODE rc = k == 0 ? gdx__TrialIso(s, 0, ul->values[k], P0, L0, take(vl, 1))
                                   : gdx__TrialIso(s, 0, ul->values[k], P0, L0, merge(vl, 2));
        if (rc != 0) return rc;
    }
    return 0;
}
}  // namespace

// A grid of surface points, one polyline per row of constant u, and facet strips joining each
// pair of rows.
KXX_CODE gdx__ApproxNurbSurfAsFacets(int /*options*/, const gdx_nurb_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int P0 = ws->num_of_pnts, L0 = ws->num_of_segs, T0 = ws->point_type;
    const int method = ws->method;
    const bool grid = method == GDX_APPROX_NUM_PNTS ||
                      (method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0) ||
                      (method == GDX_APPROX_NUM_OR_LINEAR && (s->u_degree > 1 || s->v_degree > 1));
    ParmList ul, vl;
    if (grid) {
        const int N = ws->settings->num_of_pnts;
        const Direction du{s->u_degree, s->num_of_u_ctrl_pts, s->num_of_u_knots,
                           ws->settings->pnts_per_seg, s->u_knots, s->u_bounds};
        const Direction dv{s->v_degree, s->num_of_v_ctrl_pts, s->num_of_v_knots,
                           ws->settings->v_pnts_per_seg, s->v_knots, s->v_bounds};
        if (const KXX_CODE rc = gdx__GridList(du, method, N, &ul)) return rc;
        if (const KXX_CODE rc = gdx__GridList(dv, method, N, &vl)) return rc;
    } else {
        // The trial lines are read back through ws->parm, so the parameter storage has to exist
        // before they run.
        if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
        ws->point_type = 2;
        const KXX_CODE rc = gdx__SampledLists(s, P0, L0, &ul, &vl);
        // If the workspace is no longer the one held in ws, ws is not written to. Otherwise
        // point_type is restored before rc is tested, so a failure does not leave the trial
        // setting behind.
        if (gdx__ApproxData != ws) return rc;
        ws->point_type = T0;
        if (rc != 0) return rc;
    }
    const int nu = ul.count, nv = vl.count;
    // The product is formed as long long, as 50000 by 50000 would overflow an int. Reserving has
    // to come before ws->point, whose address is handed to the evaluator to fill.
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(nu) * nv)) return rc;
    // All points at once, then the rows, edges and strips over them.
    if (const KXX_CODE rc = gdx__GetNurbSurfGridPoints(GDX_GRID_NORMALISED, s, ul.values, nu,
                                                       vl.values, nv, ws->point(ws->num_of_pnts)))
        return rc;
    return gdx__ApproxGridRows(ws, ul.values, nu, vl.values, nv);
}
