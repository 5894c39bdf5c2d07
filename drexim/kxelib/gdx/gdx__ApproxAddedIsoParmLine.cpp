#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// The fixed value and the ends of the line between points g and h, taken back from the
// unwrapped frame; the shifts say what to give back to the inserted points.
struct gdx__IsoStretch {
    double c, a, b;
};
void gdx__ReadStretch(const double* uv, std::int64_t g, std::int64_t h, int k, int f,
                      bool fixed_from_one, gdx__IsoStretch* s, double* shift_f, double* shift_k) {
    s->c = uv[2 * g + f];
    if (fixed_from_one ? s->c >= 1.0 : s->c > 1.0) s->c -= 1.0, *shift_f = 1.0;
    s->a = uv[2 * g + k], s->b = uv[2 * h + k];
    if (s->a > 1.0 || s->b > 1.0) s->a -= 1.0, s->b -= 1.0, *shift_k = 1.0;
}

// The points of the current workspace turned round, parameter points with them.
void gdx__ReverseApproxPoints(gdx_approx_data* ws) {
    for (int i = 0, j = ws->num_of_pnts - 1; i < j; ++i, --j) {
        std::swap_ranges(ws->point(i), ws->point(i) + 3, ws->point(j));
        std::swap_ranges(ws->parm(i), ws->parm(i) + 2, ws->parm(j));
    }
}
}  // namespace

KXX_CODE gdx__ApproxAddedIsoParmLine(int /*options*/, MDA_PTR surf, int u_flag, int /*v_flag*/,
                                     int index, int loop, std::int32_t* total, std::int32_t* sizes,
                                     double** xyz, double** uv) {
    const int k = u_flag ? 1 : 0, f = 1 - k;
    const std::int64_t start = gdx__LoopStart(sizes, loop);
    std::int64_t g = start + index;
    double shift_f = 0.0, shift_k = 0.0;
    gdx__IsoStretch s{};
    gdx__ReadStretch(*uv, g, g + 1, k, f, false, &s, &shift_f, &shift_k);
    // No length to fill: the stretch before it gives the line, and its points go there, so that
    // the loop does not run back over them.
    if (std::fabs(s.b - s.a) <= gdx_Tol(ZERO_TOL)) {
        // At the loop's first point the point before belongs to another loop.
        if (g <= start) return 0;
        gdx__ReadStretch(*uv, g - 1, g, k, f, true, &s, &shift_f, &shift_k);
        --g;
    }
    if (s.a == s.b) return 0;
    if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
    gdx_approx_data* ws = gdx__ApproxData;
    ws->attr_proc = 0;
    KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0)
        rc = gdx__ApproxIsoParmSurf(1, surf, u_flag ? 0 : 1, s.c, std::min(s.a, s.b),
                                    std::max(s.a, s.b));
    if (rc == 0 && s.a > s.b) gdx__ReverseApproxPoints(ws);
    // The line's ends repeat the two loop points: only its interior goes in.
    const std::int64_t m = rc == 0 ? ws->num_of_pnts - 2 : 0;
    if (m > 0) {
        rc = gdx__GrowLoopArray(xyz, 3, *total + m);
        if (rc == 0) rc = gdx__GrowLoopArray(uv, 2, *total + m);
    }
    if (rc == 0 && m > 0) {
        const std::int64_t after = *total - (g + 1);
        std::memmove(*xyz + 3 * (g + 1 + m), *xyz + 3 * (g + 1), sizeof(double) * 3 * after);
        std::memmove(*uv + 2 * (g + 1 + m), *uv + 2 * (g + 1), sizeof(double) * 2 * after);
        for (std::int64_t i = 0; i < m; ++i) {
            std::memcpy(*xyz + 3 * (g + 1 + i), ws->point(int(i + 1)), sizeof(double) * 3);
            double* p = *uv + 2 * (g + 1 + i);
            p[0] = ws->parm(int(i + 1))[0], p[1] = ws->parm(int(i + 1))[1];
            p[f] += shift_f, p[k] += shift_k;
        }
        *total += static_cast<std::int32_t>(m);
        sizes[loop] += static_cast<std::int32_t>(m);
    }
    if (gdx__ApproxData == ws) gdx__FreeApprox();
    return rc;
}
