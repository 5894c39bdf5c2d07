#include <cstdlib>

#include "kxelib/gdx/gdx_parmspace_int.h"

// Spans are numbered from 1: span s runs from K[s + p - 1] to K[s + p]. Only spans still under
// watch (states 1 and 2) cost measurements; a span is split at most once per check.
KXX_CODE gdx__CheckFitSpans(const gdx_nurb_curve* curve, const double* parms, int n, int first,
                            double min_frac, double bound2, bool all_untested,
                            const GdxSpanMeasure& measure, int** span_flags, double** new_knots,
                            int* n_add, double* max_d2) {
    *new_knots = nullptr;
    *n_add = 0;
    *max_d2 = 0.0;
    const int p = curve->degree;
    const double* K = curve->knots;
    const int m = curve->num_of_knots - 1;
    const int spans = m - 2 * p;
    int* flags = *span_flags;
    const double min_span = (K[m] - K[0]) * min_frac;
    const auto pass_span = [&](int& i, int k) {
        while (i < n - 1 && parms[i] < K[k]) ++i;
    };

    int bad = 0;
    for (int s = 1, k = p + 1, i = first; i < n - 1;) {
        if (k <= m - p && parms[i] >= K[k]) {
            --flags[s], ++s, ++k;
            continue;
        }
        if (k > m - p) break;
        if (flags[s] <= 0 || K[k] - K[k - 1] <= min_span) {
            flags[s] = GDX_SPAN_DONE;
            if (k >= m - p) break;
            pass_span(i, k);
            ++s, ++k;
            continue;
        }
        double d2 = 0.0;
        if (const KXX_CODE rc = measure(i, &d2)) return rc;
        if (d2 > *max_d2) *max_d2 = d2;
        // A distance that is no number fails: a fit or a point that is none must not pass.
        if (!(d2 <= bound2)) {
            ++bad;
            flags[s] = GDX_SPAN_TEST;
            if (k >= m - p) break;
            pass_span(i, k);
            ++s, ++k;
            continue;
        }
        if (++i == n - 1) {
            --flags[s];
            break;
        }
    }
    if (!all_untested) {
        // Only the last span, when no measured point reaches it, is held back by its state.
        if (n >= 2 && parms[n - 2] < K[m - p - 1] && flags[spans] == GDX_SPAN_TEST) ++bad;
        if (bad == 0) return 0;
    }

    // Every span still marked for testing is halved.
    bad = 0;
    for (int s = 1; s <= spans; ++s) bad += flags[s] == GDX_SPAN_TEST;
    if (bad == 0) return 0;
    auto* knots = static_cast<double*>(std::malloc(sizeof(double) * (m + 1 + bad)));
    if (knots == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    if (flags[0] < spans + bad + 2) {
        const int capacity = 2 * flags[0] + 2;
        auto* grown = static_cast<int*>(std::realloc(flags, sizeof(int) * capacity));
        if (grown == nullptr) {
            std::free(knots);
            return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        }
        flags = *span_flags = grown;
        flags[0] = capacity;
    }
    int w = m + bad;
    for (int j = m; j >= m - p; --j) knots[w--] = K[j];
    for (int s = spans, ns = spans + bad; s >= 1; --s) {
        const int state = flags[s];
        if (state == GDX_SPAN_TEST) {
            knots[w--] = 0.5 * (K[s + p - 1] + K[s + p]);
            flags[ns--] = GDX_SPAN_TEST;
        }
        knots[w--] = K[s + p - 1];
        flags[ns--] = state;
    }
    for (int j = p - 1; j >= 0; --j) knots[w--] = K[j];
    *new_knots = knots;
    *n_add = bad;
    return 0;
}

GdxSpanMeasure gdx__ParmFitMeasure(const gdx_nurb_curve* curve, const double* b,
                                   const double* uv_pnts, const double* fit_parms,
                                   const double* model_pnts,
                                   std::function<KXX_CODE(double u, double v, double* S)> eval) {
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const double box[4] = {b[0], b[1], b[2], b[3]};
    return [=, eval = std::move(eval)](int i, double* d2) -> KXX_CODE {
        const auto snap = [ptol](double x, double lo, double hi) {
            if (x < lo && lo - x < ptol) return lo;
            if (x > hi && x - hi < ptol) return hi;
            return x;
        };
        const double P[3] = {uv_pnts[2 * i], uv_pnts[2 * i + 1], 0.0};
        double t = 0.0, foot[3];
        gdx__ProjectPtCurveNewton(0, curve, P, fit_parms[i], 8, 5e-07, 1e-06, &t, foot);
        const double u = snap(foot[0], box[0], box[1]), v = snap(foot[1], box[2], box[3]);
        *d2 = 0.0;
        // A point whose foot lies outside the surface is not counted.
        if (u < box[0] || u > box[1] || v < box[2] || v > box[3]) return 0;
        double S[3];
        if (const KXX_CODE rc = eval(u, v, S)) return rc;
        *d2 = mth_GetSquaredDistance(3, S, model_pnts + 3 * i);
        return 0;
    };
}
