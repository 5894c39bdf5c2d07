#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// The loop set as the stitching reads it.
struct gdx__LoopSet {
    std::int32_t n_loops;
    const std::int32_t* counts;
    const double *xyz, *uv;
    std::int64_t start(int k) const {
        std::int64_t s = 0;
        for (int l = 0; l < k; ++l) s += std::abs(counts[l]);
        return s;
    }
};

// Tessellates an iso-parameter line into the workspace and hands its points to f; the workspace
// gets its counts back.
template <class F>
KXX_CODE gdx__IsoLinePoints(MDA_PTR surf, int selector, double value, double from, double to, F f) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n_in = ws->num_of_pnts, seg_in = ws->num_of_segs;
    if (const KXX_CODE rc = gdx__ApproxIsoParmSurf(1, surf, selector, value, from, to)) return rc;
    ws = gdx__ApproxData;
    f(ws, n_in, ws->num_of_pnts - n_in);
    ws->num_of_pnts = n_in;
    ws->num_of_segs = seg_in;
    return 0;
}

// A point on a seam line of coordinate d whose other coordinate e matches x itself or, unwrapped,
// x + 1.
bool gdx__SeamPointAt(const double* uv, int d, double x) {
    const int e = 1 - d;
    return (uv[d] == 0.0 || uv[d] == 1.0) && (uv[e] == x || (uv[e] > 1.0 && uv[e] == x + 1.0));
}

// The seam values of e at which the loops touch the seam lines of d, at most the smallest and the
// largest of each loop, completed to pairs of stretches inside the surface; the tangent ranges
// of the bound edges e = 0 and e = 1 follow the runs along them.
KXX_CODE gdx__SeamValues(const gdx__LoopSet& set, int d, double* low, double* high,
                         std::vector<double>* list) {
    const int e = 1 - d;
    for (int k = 0; k < set.n_loops; ++k) {
        const std::int64_t s = set.start(k), c = set.counts[k];
        if (c < 2) continue;
        const auto u = [&](std::int64_t i) { return set.uv[2 * i + d]; };
        const auto touches = [&](std::int64_t i, std::int64_t next, std::int64_t prev) {
            return (u(i) == 1.0 && !(u(next) == 1.0 && u(prev) == 1.0)) ||
                   (u(i) == 0.0 && !(u(next) == 0.0 && u(prev) == 0.0));
        };
        for (std::int64_t i = s; i < s + c; ++i)
            if (touches(i, i + 1 < s + c ? i + 1 : s + 1, i > s ? i - 1 : s + c - 2))
                gdx__ApproxFindTangentParms(0, set.uv + 2 * s, int(c), int(i - s), e, low, high);
        const std::size_t before = list->size();
        for (std::int64_t i = s; i < s + c; ++i)
            if (touches(i, i + 1 < s + c ? i + 1 : s, i > s ? i - 1 : s + c - 1)) {
                const double v = set.uv[2 * i + e];
                list->push_back(v > 1.0 ? v - 1.0 : v);
            }
        if (list->size() - before > 2) {
            std::sort(list->begin() + before, list->end());
            const double hi = list->back();
            list->resize(before + 2);
            (*list)[before + 1] = hi;
        }
    }
    return gdx__CompleteSeamValues(list);
}
}  // namespace

KXX_CODE gdx__AddApproxSeamStitch1(MDA_PTR surf, int d, bool two_poles, const double* widest,
                                   std::int32_t* num_loops, std::int32_t* outer,
                                   std::int32_t* num_points, std::int32_t** counts, double** pnts,
                                   double** parm_pnts) {
    // d: the closed coordinate, whose seam lines are d = 0 and 1; the bound edges hold e at 0
    // and 1. Closed in u the loop runs from (0, 0) along v = 0, up u = 1, back along v = 1 and
    // down u = 0; closed in v from (1, 0) up u = 1, along v = 1 towards u = 0, down u = 0 and
    // along v = 0 back.
    const int e = 1 - d;
    if (!two_poles) gdx__ApproxWarning(GDX_MISSINGBNDRY);
    GdxLoopPoints stitch, far;
    const double open_e = d == 0 ? 0.0 : 1.0, close_e = 1.0 - open_e;
    const double open_corner[2] = {d == 0 ? 0.0 : 1.0, 0.0}, close_corner[2] = {0.0, d == 0 ? 1.0 : 0.0};
    double corner[3];
    // The opening edge, its last corner left to the seam line.
    gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, open_corner[0], open_corner[1], corner);
    const double open_value = two_poles ? widest[e] : open_e;
    if (const KXX_CODE rc = gdx__IsoLinePoints(surf, e, open_value, 0.0, 1.0, [&](gdx_approx_data* ws, int f, int n) {
            for (int i = f; i < f + n - 1; ++i)
                stitch.add(open_value != open_e ? corner : ws->point(i), ws->parm(i), e, open_e);
        }))
        return rc;
    const gdx__LoopSet set{*num_loops, *counts, *pnts, *parm_pnts};
    double low[2] = {0.0, 0.0}, high[2] = {1.0, 1.0};
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__SeamValues(set, d, low, high, &list)) return rc;
    std::vector<std::int32_t> live(*counts, *counts + *num_loops);
    const std::size_t pairs = list.size() / 2;
    for (std::size_t n = 0; n < pairs; ++n) {
        // Closed in u the pairs go up the list, closed in v down it.
        const std::size_t i = d == 0 ? 2 * n : 2 * (pairs - 1 - n);
        const double a = list[i], b = list[i + 1];
        const bool last_pair = n + 1 == pairs;
        // Along the seam line d = 1 from the pair's one end to the other; its copy on d = 0 goes
        // to the far side.
        int seg_points = 0;
        if (const KXX_CODE rc = gdx__IsoLinePoints(surf, d, 1.0, a, b, [&](gdx_approx_data* ws, int f, int n_pts) {
                seg_points = n_pts - 1;
                if (last_pair && d == 1 && seg_points <= 0) return;
                if (d == 1)
                    for (int x = f, y = f + n_pts - 1; x < y; ++x, --y) {
                        std::swap_ranges(ws->point(x), ws->point(x) + 3, ws->point(y));
                        std::swap_ranges(ws->parm(x), ws->parm(x) + 2, ws->parm(y));
                    }
                for (int j = f; j < f + n_pts - (last_pair ? 0 : 1); ++j) {
                    stitch.add(ws->point(j), ws->parm(j)[0], ws->parm(j)[1]);
                    far.add(ws->point(j), ws->parm(j), d, ws->parm(j)[d] - 1.0);
                }
            }))
            return rc;
        if (last_pair) continue;
        // Where the loop is entered, and the seam value where it is left for the next stretch.
        const double enter = d == 0 ? b : a;
        const double leave = d == 0 ? list[i + 2] : list[i - 1];
        int k = -1;
        std::int64_t p = -1;
        for (int l = 0; l < *num_loops && p < 0; ++l) {
            // Closed in u only loops not yet taken in are searched; closed in v every loop.
            if (d == 0 && live[l] <= 0) continue;
            const std::int64_t s = set.start(l);
            for (std::int64_t j = s; j < s + std::abs(live[l]) && p < 0; ++j)
                if (gdx__SeamPointAt(set.uv + 2 * j, d, enter)) p = j, k = l;
        }
        // A seam value no loop holds: the loops do not meet the seam as their values say.
        if (p < 0) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        const std::int64_t s = set.start(k), c = std::abs(live[k]);
        const auto next = [&](std::int64_t j) { return j + 1 >= s + c ? s : j + 1; };
        const auto prev = [&](std::int64_t j) { return j - 1 < s ? s + c - 1 : j - 1; };
        std::int64_t q = next(p);
        while (q != p && !gdx__SeamPointAt(set.uv + 2 * q, d, leave)) q = next(q);
        std::int64_t l = p;
        do {
            const double *uv = set.uv + 2 * l, *xyz = set.xyz + 3 * l;
            // Points on a bound edge outside the loop's own run along it are the edge's.
            const bool take = uv[e] == 1.0 ? uv[d] < high[1] : uv[e] == 0.0 ? uv[d] <= high[0] : true;
            if (take) stitch.add(xyz, uv[0], uv[1]);
            l = next(l);
        } while (l != q);
        l = p;
        do {
            far.add(set.xyz + 3 * l, set.uv + 2 * l, d, set.uv[2 * l + d] - 1.0);
            l = prev(l);
        } while (l != q);
        live[k] = -std::abs(live[k]);
    }
    // The closing edge, run backwards, its interior only.
    gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, close_corner[0], close_corner[1], corner);
    const double close_value = two_poles ? widest[e] : close_e;
    if (const KXX_CODE rc = gdx__IsoLinePoints(surf, e, close_value, 0.0, 1.0, [&](gdx_approx_data* ws, int f, int n) {
            for (int i = f + n - 2; i >= f + 1; --i)
                stitch.add(close_value != close_e ? corner : ws->point(i), ws->parm(i), e, close_e);
        }))
        return rc;
    for (std::size_t j = far.size(); j-- > 0;) stitch.add(&far.xyz[3 * j], far.uv[2 * j], far.uv[2 * j + 1]);
    // The stitch loop first, then the loops it did not take in.
    std::int64_t kept_points = static_cast<std::int64_t>(stitch.size());
    int kept_loops = 1;
    for (int l = 0; l < *num_loops; ++l)
        if (live[l] > 0) kept_points += live[l], ++kept_loops;
    auto* new_counts = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * kept_loops));
    auto* new_xyz = static_cast<double*>(std::malloc(sizeof(double) * 3 * std::max<std::int64_t>(kept_points, 1)));
    auto* new_uv = static_cast<double*>(std::malloc(sizeof(double) * 2 * std::max<std::int64_t>(kept_points, 1)));
    if (new_counts == nullptr || new_xyz == nullptr || new_uv == nullptr) {
        std::free(new_counts), std::free(new_xyz), std::free(new_uv);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    new_counts[0] = static_cast<std::int32_t>(stitch.size());
    std::memcpy(new_xyz, stitch.xyz.data(), sizeof(double) * stitch.xyz.size());
    std::memcpy(new_uv, stitch.uv.data(), sizeof(double) * stitch.uv.size());
    std::int64_t at = static_cast<std::int64_t>(stitch.size());
    int n = 1;
    for (int l = 0; l < *num_loops; ++l) {
        if (live[l] <= 0) continue;
        const std::int64_t s = set.start(l);
        std::memcpy(new_xyz + 3 * at, *pnts + 3 * s, sizeof(double) * 3 * live[l]);
        std::memcpy(new_uv + 2 * at, *parm_pnts + 2 * s, sizeof(double) * 2 * live[l]);
        new_counts[n++] = live[l];
        at += live[l];
    }
    std::free(*counts), std::free(*pnts), std::free(*parm_pnts);
    *counts = new_counts, *pnts = new_xyz, *parm_pnts = new_uv;
    *num_loops = kept_loops;
    *outer = 0;
    *num_points = static_cast<std::int32_t>(kept_points);
    return 0;
}
