#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// Where the loop leaves the period and where it comes back, in coordinate d; -1 when not found.
void gdx__FindPeriodEnds(const double* uv, int d, std::int64_t start, std::int64_t end,
                         std::int64_t* i0, std::int64_t* i1) {
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const auto x = [uv, d](std::int64_t i) { return uv[2 * i + d]; };
    *i0 = *i1 = -1;
    for (std::int64_t i = start; i < end; ++i) {
        if (x(i) >= 2.0 - ptol) {
            *i0 = i;
            if (i != start) {
                *i1 = end - 1;
            } else {
                for (std::int64_t j = i + 1; j < end && *i1 < 0; ++j)
                    if (std::fabs(1.0 - x(j)) <= ptol) *i1 = j;
            }
            return;
        }
        if (i == start && std::fabs(x(start) - x(end - 1)) >= 1.0 - ptol) {
            *i0 = start, *i1 = end - 1;
            return;
        }
        if (std::fabs(1.0 - x(i)) <= ptol) {
            *i0 = i;
            for (std::int64_t j = i + 1; j < end && *i1 < 0; ++j)
                if (x(j) >= 2.0 - ptol || (j + 1 < end && std::fabs(x(j + 1) - x(j)) >= 1.0 - ptol))
                    *i1 = j;
            return;
        }
    }
}
}  // namespace

KXX_CODE gdx__AddApproxDegenParmBndry(int /*options*/, MDA_PTR surf, int u_flag, int /*v_flag*/,
                                      int loop, int /*num_loops*/, std::int32_t* total,
                                      std::int32_t* sizes, double** xyz, double** uv) {
    const int d = u_flag ? 0 : 1, o = 1 - d;
    const std::int64_t start = gdx__LoopStart(sizes, loop), end = start + sizes[loop];
    std::int64_t i0 = -1, i1 = -1;
    gdx__FindPeriodEnds(*uv, d, start, end, &i0, &i1);
    if (i0 < 0 || i1 < 0) return 0;
    // A loop point repeated after where it comes back is dropped: the points behind it close
    // up over it, so that the last point of the arrays is kept. The first point of the next
    // loop is not this loop's to drop.
    const bool repeated =
        i1 + 1 < end && mth_GetDistance(2, *uv + 2 * i1, *uv + 2 * (i1 + 1)) <= gdx_Tol(ZERO_TOL);
    if (repeated) --sizes[loop], --*total;
    if (const KXX_CODE rc = gdx__GrowLoopArray(xyz, 3, *total + 2)) return rc;
    if (const KXX_CODE rc = gdx__GrowLoopArray(uv, 2, *total + 2)) return rc;
    const std::int64_t after = *total - (i1 + 1), a = i1 + 1, b = i1 + 2, from = i1 + 1 + repeated;
    std::memmove(*xyz + 3 * (i1 + 3), *xyz + 3 * from, sizeof(double) * 3 * std::max<std::int64_t>(after, 0));
    std::memmove(*uv + 2 * (i1 + 3), *uv + 2 * from, sizeof(double) * 2 * std::max<std::int64_t>(after, 0));
    double* U = *uv;
    // The pole line lies at the far bound when the loop reached the far copy of the seam.
    const double beta = (d == 0 && U[2 * i1] == 2.0) || (d == 1 && U[2 * i0 + 1] == 2.0) ? 1.0 : 0.0;
    U[2 * a + d] = U[2 * i1 + d];
    U[2 * a + o] = beta;
    const double held[2] = {std::clamp(U[2 * a], 0.0, 1.0), std::clamp(U[2 * a + 1], 0.0, 1.0)};
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, held[0], held[1], *xyz + 3 * a))
        return rc;
    U[2 * b + d] = U[2 * i0 + d];
    U[2 * b + o] = beta;
    std::memcpy(*xyz + 3 * b, *xyz + 3 * a, sizeof(double) * 3);
    *total += 2;
    sizes[loop] += 2;
    return gdx__ApproxAddedIsoParmLine(0, surf, d == 0, 0, static_cast<int>(i1 - start), loop,
                                       total, sizes, xyz, uv);
}
