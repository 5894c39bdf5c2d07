#include <cstdlib>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surface_int.h"

// Spans are numbered from 1: span s runs from K[s + p - 1] to K[s + p]. Only spans still to be
// tested (states 1 and 2) cost projections; a span is split at most once per check.
KXX_CODE gdx__GenModToParmConvChecker(int /*options*/, const gdx_nurb_curve* curve,
                                      MDA_PTR surface, const double* uv_pnts, int n,
                                      const double* fit_parms, double tol,
                                      const double* model_pnts, int** span_flags,
                                      double** new_knots, int* n_add) {
    *new_knots = nullptr;
    *n_add = 0;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const int p = curve->degree;
    const double* K = curve->knots;
    const int m = curve->num_of_knots - 1;
    const int spans = m - 2 * p;
    int* flags = *span_flags;
    const double tol2 = tol * tol;
    const double min_span = (K[m] - K[0]) * 0.0001;
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const auto snap = [ptol](double x, double lo, double hi) {
        if (x < lo && lo - x < ptol) return lo;
        if (x > hi && x - hi < ptol) return hi;
        return x;
    };
    const auto pass_span = [&](int& i, int k) {
        while (i < n - 1 && fit_parms[i] < K[k]) ++i;
    };

    int bad = 0;
    for (int s = 1, k = p + 1, i = 2; i < n - 1;) {
        if (k <= m - p && fit_parms[i] >= K[k]) {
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
        const double P[3] = {uv_pnts[2 * i], uv_pnts[2 * i + 1], 0.0};
        double t = 0.0, foot[3];
        gdx__ProjectPtCurveNewton(0, curve, P, fit_parms[i], 8, 5e-07, 1e-06, &t, foot);
        const double u = snap(foot[0], b[0], b[1]), v = snap(foot[1], b[2], b[3]);
        double d2 = 0.0;
        // A point whose foot lies outside the surface is not counted.
        if (u >= b[0] && u <= b[1] && v >= b[2] && v <= b[3]) {
            double S[3];
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, u, v, S)) return rc;
            d2 = mth_GetSquaredDistance(3, S, model_pnts + 3 * i);
        }
        if (d2 > tol2) {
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
    if (n >= 2 && fit_parms[n - 2] < K[m - p - 1] && flags[spans] == GDX_SPAN_TEST) ++bad;
    if (bad == 0) return 0;

    // Every span still to be tested is halved; only the spans found bad are in that state when
    // the fit holds a tested point in each span, as a fit by least squares does.
    bad = 0;
    for (int s = 1; s <= spans; ++s) bad += flags[s] == GDX_SPAN_TEST;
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
