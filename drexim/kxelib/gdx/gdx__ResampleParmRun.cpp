/*
 * Adds points to a run whose fit needs more data, then renews its fit parameters by chord length.
 * If knots of an earlier fit are given and points are plentiful, only knot spans without data get
 * two points each; otherwise every interval gets its middle. The project callback supplies uv and
 * model points. All results go to a new block, so a failure leaves the run unchanged.
 */
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__ResampleParmRun(gdx_parm_run* run, const double* knots, int degree, int num_ctrl,
                              const GdxResample& project) {
    const int n = run->num_of_pnts;
    // New points go between old ones; a run without a pair has no place for them.
    if (n < 2) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double* s = run->fit_parms;
    const double* t = run->crv_parms;
    const double* uv = run->uv_pnts;
    const double* mp = run->model_pnts;

    // Knot spans of the last attempt that hold no fit parameter, by the point they precede.
    std::vector<std::vector<int>> empty(n);
    int E = 0;
    for (int k = degree + 1, j = 1; knots != nullptr && k <= num_ctrl; ++k) {
        while (j < n - 1 && s[j] < knots[k]) ++j;
        // Point j is the first at or past the span's end. With s = 0, 0.2, 0.6, 1 and a span from
        // 0.3 to 0.5, j is 2 and s[1] = 0.2 lies before the span, so it is empty.
        if (s[j - 1] <= knots[k - 1]) {
            empty[j].push_back(k);
            ++E;
        }
    }
    // With 10 control points the local way needs n of at least 17; without knots E stays 0 and
    // intervals are halved.
    const bool local = n - 1 >= 3 * num_ctrl / 2 && E > 0 && n - num_ctrl >= 7;
    const int m = local ? n + 2 * E : 2 * n - 1;

    auto* block = static_cast<double*>(std::calloc(7 * static_cast<std::size_t>(m), sizeof(double)));
    if (block == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    gdx_parm_run out{};
    gdx__SetParmRunBlock(&out, m, block);
    int w = 0;
    const auto copy = [&](int i) {
        out.uv_pnts[2 * w] = uv[2 * i], out.uv_pnts[2 * w + 1] = uv[2 * i + 1];
        out.crv_parms[w] = t[i];
        for (int k = 0; k < 3; ++k) out.model_pnts[3 * w + k] = mp[3 * i + k];
        ++w;
    };
    // New points at the curve parameters tn between old points i - 1 and i.
    const auto add = [&](int i, const double* tn, int count) {
        for (int k = 0; k < count; ++k) out.crv_parms[w + k] = tn[k];
        const KXX_CODE rc = project(i, tn, count, out.uv_pnts + 2 * w, out.model_pnts + 3 * w);
        w += count;
        return rc;
    };
    copy(0);
    for (int i = 1; i < n; ++i) {
        if (!local) {
            const double tn = 0.5 * (t[i - 1] + t[i]);
            if (const KXX_CODE rc = add(i, &tn, 1)) {
                std::free(block);
                return rc;
            }
        } else {
            for (const int k : empty[i]) {
                double tn[2];
                for (int f = 0; f < 2; ++f) {
                    // The new points sit at 30% and 70% of the span, 0.36 and 0.44 for 0.3 to 0.5,
                    // and are carried over linearly to the curve parameter between the
                    // neighbouring points.
                    const double sigma = knots[k - 1] + (f ? 0.7 : 0.3) * (knots[k] - knots[k - 1]);
                    tn[f] = t[i - 1] + (t[i] - t[i - 1]) / (s[i] - s[i - 1]) * (sigma - s[i - 1]);
                }
                if (const KXX_CODE rc = add(i, tn, 2)) {
                    std::free(block);
                    return rc;
                }
            }
        }
        copy(i);
    }

    // Normalised chord length; points that all coincide are spread evenly.
    double total = 0.0;
    for (int i = 1; i < m; ++i) total += mth_GetDistance(2, out.uv_pnts + 2 * (i - 1), out.uv_pnts + 2 * i);
    double run_length = 0.0;
    out.fit_parms[0] = 0.0;
    for (int i = 1; i < m - 1; ++i) {
        run_length += mth_GetDistance(2, out.uv_pnts + 2 * (i - 1), out.uv_pnts + 2 * i);
        out.fit_parms[i] = total > 0.0 ? run_length / total : double(i) / (m - 1);
    }
    out.fit_parms[m - 1] = 1.0;

    // s, t, uv and mp point into the old block, so it is released only after their last use.
    std::free(run->uv_pnts);
    gdx__SetParmRunBlock(run, m, block);
    return 0;
}
