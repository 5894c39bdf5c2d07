#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_cbs_approx_int.h"

KXX_CODE gdx__ApproxCheckOpenParmLoop(int /*options*/, int u_seam, int v_seam, int n,
                                      std::int32_t* total, std::int32_t* counts, double* xyz,
                                      double* uv, std::int32_t* num_loops,
                                      std::int32_t* open_loop, std::int32_t* u_open,
                                      std::int32_t* v_open) {
    const gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    n = std::clamp(n, 0, ws->num_of_pnts);
    std::int64_t at = *total;
    // Appends points a..b of the workspace, model and parameter points alike.
    const auto copy = [&](int a, int b) {
        for (int i = a; i <= b; ++i, ++at) {
            std::memcpy(xyz + 3 * at, ws->point(i), sizeof(double) * 3);
            std::memcpy(uv + 2 * at, ws->parm(i), sizeof(double) * 2);
        }
    };
    // A bound that runs across both seams is taken open in u: its points go in once.
    const int c = u_seam ? 0 : v_seam ? 1 : -1;
    if (c < 0) {
        copy(0, n - 1);
        counts[(*num_loops)++] = n;
        *total = static_cast<std::int32_t>(at);
        return 0;
    }
    const double eps = gdx_Tol(INTERSECT_TOL), ztol = gdx_Tol(ZERO_TOL);
    const auto P = [ws, c](int i) { return ws->parm(i)[c]; };
    // The first point back in the base period before (after) i, -1 when none.
    const auto back_before = [&](int i) {
        for (int m = i - 1; m >= 0; --m)
            if (P(m) < 1.0 + eps) return m;
        return -1;
    };
    const auto back_after = [&](int i) {
        for (int k = i + 1; k < n; ++k)
            if (P(k) < 1.0 + eps) return k;
        return -1;
    };
    bool copied = false;
    for (int j = 0; j < n && !copied; ++j) {
        const bool seam = P(j) >= 2.0 - eps ||
                          (j + 1 < n && std::fabs(P(j) - P(j + 1)) == 1.0 && P(j + 1) != 2.0);
        if (!seam) continue;
        if (j == n - 1) {
            if (back_before(j) >= 0) copy(0, j), copied = true;
            continue;
        }
        const int k = back_after(j);
        if (k < 0) continue;
        copied = true;
        if (k > j + 1) {
            // Rotated to start at j; the closing point is dropped where it repeats the first.
            const bool repeat = mth_GetDistance(2, ws->parm(n - 1), ws->parm(0)) <= ztol;
            copy(j, repeat ? n - 2 : n - 1);
            copy(0, j - 1);
        } else if (const int m = back_before(j); m >= 0) {
            // Rotated to start at j + 1; the last point repeats the first.
            copy(j + 1, n - 2);
            copy(0, j);
        } else {
            copy(j + 1, n - 1);
            const double last = uv[2 * (at - 1) + c];
            copy(std::fabs(P(0) - last) > ztol ? 0 : 1, j);
        }
    }
    const std::int64_t added = at - *total;
    // A piece that never meets its seam gives nothing, and opens no loop.
    if (added == 0) return 0;
    if (*u_open || *v_open) {
        if (*open_loop < 0 || *open_loop >= *num_loops) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        const std::int64_t end = gdx__LoopStart(counts, *open_loop) + counts[*open_loop];
        // The new points follow the open loop's own, ahead of the loops after it.
        if (*num_loops - *open_loop > 1) {
            std::rotate(xyz + 3 * end, xyz + 3 * *total, xyz + 3 * at);
            std::rotate(uv + 2 * end, uv + 2 * *total, uv + 2 * at);
        }
        counts[*open_loop] += static_cast<std::int32_t>(added);
    } else {
        counts[*num_loops] = static_cast<std::int32_t>(added);
        *open_loop = (*num_loops)++;
        (c == 0 ? *u_open : *v_open) = 1;
    }
    *total = static_cast<std::int32_t>(at);
    return 0;
}
