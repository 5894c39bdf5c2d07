#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// The list and knot vector of the direction as the caller holds them (malloc blocks); whatever
// they hold on the way out goes back to the caller.
struct GdxDirection {
    double* list;
    int n;
    double* knots;
    int nc;
};

KXX_CODE gdx__EvalList(const gdx_nurb_curve* c, const GdxDirection& d, std::vector<double>& pts) {
    pts.resize(3 * static_cast<std::size_t>(d.n));
    for (int i = 0; i < d.n; ++i)
        if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, c, d.list[i], 0, &pts[3 * i]))
            return rc;
    return 0;
}

KXX_CODE gdx__ResampleRuns(const std::vector<int>& state, int p, GdxDirection& d) {
    return gdx__ResampleFlaggedRuns(state, p, d.knots, false, &d.list, &d.n);
}

// A new list of (at least) n values from the knot vector.
KXX_CODE gdx__RebuildList(int p, double t0, double t1, int n, GdxDirection& d) {
    std::free(d.list);
    d.list = nullptr;
    d.n = n;
    return gdx__GetParmValuesUtility(0, d.knots, d.nc + p + 1, t0, t1, &d.list, &d.n);
}

// Whether the fit stays within tol of the iso-curve at q points of span s.
bool gdx__SpanPasses(const gdx_nurb_curve* fit, const gdx_nurb_curve* iso, double t_start,
                     double t_end, double t_last, int q, double tol2) {
    const double step = (t_end - t_start) / (q - 1);
    for (int j = 0; j < q; ++j) {
        const double t = std::min(t_start + j * step, t_last);
        double P[3], Q[3], foot = t;
        if (gdx__EvalNurbCurveDerivs(0, fit, t, 0, P) != 0) return false;
        gdx__ProjectPtCurveNewton(0, iso, P, t, 8, gdx_Tol(PNT_PROJ_TOL), gdx_Tol(ANGLE_TOL),
                                  &foot, Q);
        if (!(mth_GetSquaredDistance(3, P, Q) <= tol2)) return false;
    }
    return true;
}

KXX_CODE gdx__SplitFailedSpans(int p, const std::vector<char>& failed, std::vector<int>& state,
                               GdxDirection& d) {
    return gdx__SplitFailedKnotSpans(p, failed, state, &d.knots, &d.nc);
}
}  // namespace

// One new knot in the middle of every failed span; both halves are tested again.
KXX_CODE gdx__SplitFailedKnotSpans(int p, const std::vector<char>& failed, std::vector<int>& state,
                                   double** knots, int* nc) {
    const int spans = static_cast<int>(state.size());
    const int f = static_cast<int>(std::count(failed.begin(), failed.end(), 1));
    const double* old = *knots;
    const int m = *nc + p;
    auto* K = static_cast<double*>(std::malloc(sizeof(double) * (m + 1 + f)));
    if (K == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    std::vector<int> next;
    next.reserve(static_cast<std::size_t>(spans + f));
    int k = 0;
    for (int i = 0; i < p; ++i) K[k++] = old[i];
    for (int s = 0; s < spans; ++s) {
        const double a = old[p + s], b = old[p + s + 1];
        K[k++] = a;
        if (failed[s]) {
            K[k++] = (a + b) * 0.5;
            next.push_back(1), next.push_back(1);
        } else {
            next.push_back(state[s]);
        }
    }
    for (int i = m - p; i <= m; ++i) K[k++] = old[i];
    std::free(*knots);
    *knots = K, *nc += f;
    state.swap(next);
    return 0;
}

// 2r new values between the neighbours of each run of r flagged spans, the values inside the
// run dropped, the others kept; with mid_of_jumped, a knot span that two new values would step
// over gets its midpoint first.
KXX_CODE gdx__ResampleFlaggedRuns(const std::vector<int>& state, int p, const double* K,
                                  bool mid_of_jumped, double** list, int* count) {
    const double* old = *list;
    const int n = *count, spans = static_cast<int>(state.size());
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(n) + 3 * spans + 2);
    int idx = 0;
    for (int s = 0; s < spans; ++s) {
        if (state[s] != 1 || (s > 0 && state[s - 1] == 1)) continue;
        int r = 1;
        while (s + r < spans && state[s + r] == 1) ++r;
        const double a = K[p + s], b = K[p + s + r];
        while (idx < n && old[idx] <= a) out.push_back(old[idx++]);
        const double t_lo = out.empty() ? old[0] : out.back();
        while (idx < n && old[idx] <= b) ++idx;
        if (idx == n) idx = n - 1;  // the last value closes the run and is kept
        const double t_hi = old[idx];
        for (int j = 1; j <= 2 * r; ++j) {
            const double t = t_lo + j * (t_hi - t_lo) / (2 * r + 1);
            const double before = out.empty() ? t_lo : out.back();
            // A span wholly between two new values would get no sample of its own.
            for (int q = s; mid_of_jumped && q < s + r; ++q)
                if (K[p + q] > before && K[p + q + 1] < t)
                    out.push_back(0.5 * (K[p + q] + K[p + q + 1]));
            out.push_back(t);
        }
    }
    while (idx < n) out.push_back(old[idx++]);
    auto* fresh = static_cast<double*>(std::malloc(sizeof(double) * out.size()));
    if (fresh == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    std::copy(out.begin(), out.end(), fresh);
    std::free(*list);
    *list = fresh, *count = static_cast<int>(out.size());
    return 0;
}

// Refines the knots of one direction of a surface fit from an iso-curve: the curve is fitted
// with the direction's knots and parameter list, every span that misses tol gets a knot in its
// middle, until every span passes or the passes run out (NOCONVERGE, not posted). The list the
// last fit was made on, the knots and the control count go back to the caller.
KXX_CODE gdx__NurbSurfApproxUtility(int /*options*/, int model, const gdx_nurb_curve* curve,
                                    double** list, int* count, double** knots, int p, int* nc,
                                    double tol, int passes) {
    if (*nc == 2) return 0;
    GdxDirection d{*list, *count, *knots, *nc};
    const auto hand_back = [&](KXX_CODE rc, bool counts) {
        *list = d.list, *knots = d.knots;
        if (counts) *count = d.n, *nc = d.nc;
        return rc;
    };
    const double tol2 = tol * tol;
    const double t0 = curve->knots[0], t1 = curve->knots[curve->num_of_knots - 1];
    std::vector<double> pts;
    bool have = false;
    if (p > 5 && d.n < 4 * d.nc) {
        d.n = 2 * d.nc;  // rebuilt by the first pass
    } else {
        if (const KXX_CODE rc = gdx__EvalList(curve, d, pts)) return hand_back(rc, false);
        have = true;
    }
    std::vector<int> state(static_cast<std::size_t>(d.nc - p), 1);
    const int k = std::max(static_cast<int>(curve->degree), p);
    const int q = std::min(k + k % 2 + 1, 7);
    GdxCurvePtr fit;
    bool done = false;
    for (int pass = 1; pass <= passes && !done; ++pass) {
        fit.reset();
        KXX_CODE rc = GDX_BADDATA;
        if (d.n > d.nc + 5 && have) {
            gdx_nurb_curve* raw = nullptr;
            rc = gdx_LeastSquaresNurbCurve(0, pts.data(), d.n, 3, &d.list, 1, &d.knots, 1, nullptr,
                                           0, d.nc, p + 1, gdx_Tol(MODEL_SPACE_PNT_TOL), model,
                                           &raw);
            fit.reset(raw);
        }
        if (rc != 0 && rc != GDX_BADDATA && rc != GDX_SINGULAREQS) return hand_back(rc, false);
        const int spans = static_cast<int>(state.size());
        const int flagged = static_cast<int>(std::count(state.begin(), state.end(), 1));
        if (rc == GDX_BADDATA || (rc == GDX_SINGULAREQS && 2 * flagged >= spans)) {
            have = false;
            if (const KXX_CODE e = gdx__RebuildList(p, t0, t1, 2 * d.n, d))
                return hand_back(e, false);
            if (const KXX_CODE e = gdx__EvalList(curve, d, pts)) return hand_back(e, false);
            have = true;
            continue;
        }
        if (rc == GDX_SINGULAREQS) {
            if (const KXX_CODE e = gdx__ResampleRuns(state, p, d)) return hand_back(e, false);
            if (const KXX_CODE e = gdx__EvalList(curve, d, pts)) return hand_back(e, false);
            continue;
        }
        std::vector<char> failed(static_cast<std::size_t>(spans), 0);
        int f = 0;
        for (int s = 0; s < spans; ++s) {
            if (state[s] < 0) continue;
            if (gdx__SpanPasses(fit.get(), curve, d.knots[p + s], d.knots[p + s + 1],
                                d.knots[d.nc + p], q, tol2)) {
                --state[s];
            } else {
                state[s] = 1, failed[s] = 1, ++f;
            }
        }
        if (f == 0) {
            done = true;
            break;
        }
        if (const KXX_CODE e = gdx__SplitFailedSpans(p, failed, state, d))
            return hand_back(e, false);
        if (p > 5 && d.n < 4 * d.nc) {
            have = false;  // the next pass rebuilds the list from the knots
            d.n = 3 * d.nc;
        }
    }
    return hand_back(done ? 0 : GDX_NOCONVERGE, true);
}
