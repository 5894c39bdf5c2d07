#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// Room for one more entry above the current one. Growing keeps only the counted entries, so the
// current one, written but not counted, is carried over by hand.
KXX_CODE gdx__RoomAboveCurrent() {
    const int cur = gdx__ApproxData->num_of_pnts;
    double point[3], parm[2];
    std::memcpy(point, gdx__ApproxData->point(cur), sizeof point);
    std::memcpy(parm, gdx__ApproxData->parm(cur), sizeof parm);
    while (gdx__ApproxData->num_of_pnts + 2 > gdx__ApproxData->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    std::memcpy(gdx__ApproxData->point(cur), point, sizeof point);
    std::memcpy(gdx__ApproxData->parm(cur), parm, sizeof parm);
    return 0;
}

// Entries from..to (both arrays) one place up, the top one first.
void gdx__MoveEntriesUp(gdx_approx_data* ws, int from, int to) {
    for (int k = to; k >= from; --k) {
        std::memcpy(ws->point(k + 1), ws->point(k), sizeof(double) * 3);
        std::memcpy(ws->parm(k + 1), ws->parm(k), sizeof(double) * 2);
    }
}

// One pass on coordinate c of the fixed pair prv, cur.
KXX_CODE gdx__AdjustPass(int c, int cross, int first, int cur, std::int32_t* count,
                         std::int32_t* open) {
    gdx_approx_data* ws = gdx__ApproxData;
    const auto uv = [ws, c](int i) -> double& { return ws->parm(i)[c]; };
    const int prv = cur - 1;
    // A seam point takes its neighbour's side; an unwrapped run goes on past the seam.
    if (uv(cur) <= 0.0 && uv(prv) > 0.5)
        uv(cur) = 1.0;
    else if (uv(prv) <= 0.0 && uv(cur) > 0.5)
        uv(prv) = 1.0;
    else if (std::fabs(uv(prv) - uv(cur)) > 0.5 && uv(prv) >= 1.0)
        uv(cur) += 1.0;
    if (!cross || !(cur - 1 > first)) return 0;
    // The run of points below 1 that ends at the previous point, and the ends of the step.
    int lo = cur - 1;
    while (lo > first && uv(lo - 1) < 1.0) --lo;
    const int j = lo == first ? first : lo == cur - 1 && uv(cur) == 1.0 ? cur - 1 : lo - 1;
    const int hi = cur > 0 && uv(cur - 1) == 1.0 ? cur - 1 : cur;
    const double A = uv(hi), B = uv(j);
    const bool suspect = std::fabs(A - B) >= 1.0 || (j == first && A == 1.0 && uv(hi - 1) < 0.5) ||
                         (A - B == 0.0 && (std::fabs(A - uv(hi - 1)) > 0.5 ||
                                           std::fabs(B - uv(j + 1)) > 0.5)) ||
                         (hi - j == 1 && A == 1.0 && B > 1.0);
    if (!suspect) return 0;
    bool crossing = hi - j <= 1 && B - 1.0 > 0.5;
    if (!crossing) {
        const bool at_seam =
            B == 0.0 || (A == 1.0 && B < 0.5) || (B == 1.0 && uv(hi - 1) < 0.5) ||
            (hi != cur && A == 1.0 && uv(hi - 1) < 0.5 && uv(hi + 1) > 0.5);
        if (!at_seam) return 0;
        const bool turns = (uv(j + 1) < 0.5 && uv(hi - 1) > 0.5) || (uv(j + 1) > 0.5 && uv(hi - 1) < 0.5);
        crossing = (B == 0.0 && A == 1.0 && uv(hi - 1) > 0.5) ||
                   (B == 1.0 && A == 0.0 && uv(j + 1) > 0.5) ||
                   (((A == 1.0 && B == 1.0) || (A == 0.0 && B == 0.0)) && turns);
        // The run is unwrapped past the seam whether or not the loop goes round.
        for (int k = lo; k <= hi - 1; ++k) uv(k) += 1.0;
    }
    if (!crossing) return 0;
    *open = 1;
    if (const KXX_CODE rc = gdx__RoomAboveCurrent()) return rc;
    ws = gdx__ApproxData;
    // The seam point is given its copy on the other side.
    if (uv(hi - 1) - 1.0 < 0.5) {
        gdx__MoveEntriesUp(ws, j, cur);
        uv(j + 1) += 1.0;
    } else {
        gdx__MoveEntriesUp(ws, hi, hi == cur ? cur : hi + 1);
        uv(hi) += 1.0;
    }
    ++*count;
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxAdjustParmBndry(int /*options*/, int u_closed, int v_closed, int u_cross,
                                    int v_cross, int first, std::int32_t* count,
                                    std::int32_t* open_u, std::int32_t* open_v) {
    const int cur = *count;
    if (cur == first) return 0;
    if (u_closed)
        if (const KXX_CODE rc = gdx__AdjustPass(0, u_cross, first, cur, count, open_u)) return rc;
    if (v_closed) return gdx__AdjustPass(1, v_cross, first, cur, count, open_v);
    return 0;
}
