#include <vector>

#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {

void gdx__LoopBox(int first, double* lo, double* hi) {
    const gdx_approx_data* ws = gdx__ApproxData;
    lo[0] = lo[1] = kGdxUnbounded, hi[0] = hi[1] = -kGdxUnbounded;
    for (int i = first; i < ws->num_of_pnts; ++i)
        for (int d = 0; d < 2; ++d)
            lo[d] = std::min(lo[d], gdx__LoopUV(i, d)), hi[d] = std::max(hi[d], gdx__LoopUV(i, d));
}

// A flagged loop that begins (2, 1, >1) or ends (>1, 1, 2) on the far copy of the seam is brought
// down one turn, a loop that begins there being rotated to start at its last point below 1.
KXX_CODE gdx__SettleFlaggedEnds(int first, int d) {
    const int n = gdx__ApproxData->num_of_pnts;
    const bool start = gdx__LoopUV(first, d) == 2.0 && gdx__LoopUV(first + 1, d) == 1.0 &&
                       gdx__LoopUV(first + 2, d) > 1.0;
    const bool end =
        gdx__LoopUV(n - 1, d) == 2.0 && gdx__LoopUV(n - 2, d) == 1.0 && gdx__LoopUV(n - 3, d) > 1.0;
    if (!start && !end) return 0;
    if (gdx__LoopUV(first, d) == 2.0) {
        int e = n - 2;
        while (e > first && gdx__LoopUV(e, d) > 1.0) --e;
        if (e <= first) return 0;  // no point below the far side to start from
        for (int i = e; i < n; ++i) gdx__LoopUV(i, d) -= 1.0;
        gdx__LoopUV(first, d) -= 1.0;
        std::vector<GdxLoopPoint> moved;
        try {
            moved.reserve(e - first - 1);
        } catch (const std::bad_alloc&) {
            return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        }
        for (int i = first + 1; i < e; ++i) moved.push_back(gdx__GetLoopPoint(i));
        gdx_approx_data* ws = gdx__ApproxData;
        const int run = n - 1 - e;
        std::memmove(ws->point(first + 1), ws->point(e), sizeof(double) * 3 * run);
        std::memmove(ws->parm(first + 1), ws->parm(e), sizeof(double) * 2 * run);
        for (std::size_t i = 0; i < moved.size(); ++i)
            gdx__PutLoopPoint(first + 1 + run + int(i), moved[i]);
        const GdxLoopPoint head = gdx__GetLoopPoint(first + 1);
        gdx__PutLoopPoint(n - 1, head);
        gdx__PutLoopPoint(first, head);
        const double seam = gdx__LoopUV(first, d) == 1.0 ? 0.0 : 1.0;
        gdx__LoopUV(first, d) = gdx__LoopUV(n - 1, d) = seam;
        return 0;
    }
    int c = first + 1;
    while (c < n && gdx__LoopUV(c, d) > 1.0) ++c;
    for (int i = first; i <= c && i < n; ++i) gdx__LoopUV(i, d) -= 1.0;
    gdx__LoopUV(n - 1, d) -= 1.0;
    return 0;
}

// A loop that lies wholly on the far side along the seam comes down a turn; the flag stays only
// while the loop still runs across the seam.
void gdx__CheckFlaggedRange(int first, int d, double eps, std::int32_t* seam, double* lo,
                            double* hi) {
    const int o = 1 - d;
    const int n = gdx__ApproxData->num_of_pnts;
    if (lo[d] >= 1.0 && hi[d] <= 2.0) {
        int c = first;
        while (c + 1 < n && !(gdx__LoopUV(c, d) == 2.0 && gdx__LoopUV(c + 1, d) == 2.0)) ++c;
        if (c + 1 >= n) return;
        for (int e = first; e < n; ++e) {
            gdx__LoopUV(e, d) -= 1.0;
            if (e > first && std::fabs(gdx__LoopUV(e, o) - gdx__LoopUV(e - 1, o)) <= eps &&
                1.0 - std::fabs(gdx__LoopUV(e, d) - gdx__LoopUV(e - 1, d)) <= eps) {
                if (gdx__LoopUV(e, d) == 1.0)
                    gdx__LoopUV(e, d) = 0.0;
                else
                    gdx__LoopUV(e - 1, d) = 0.0;
            }
        }
        gdx__LoopBox(first, lo, hi);
        if (std::fabs(hi[o] - lo[o]) > eps) *seam = 0;
    } else if (lo[d] <= 1.0 && hi[d] <= 1.0) {
        *seam = 0;
    }
}

// A closed loop whose ends lie a turn apart at the same other value runs round the surface: it
// is lifted onto one turn and doubled where it reaches 2.
KXX_CODE gdx__LiftRoundLoop(int first, int d, double eps, std::int32_t* seam) {
    const int o = 1 - d;
    const int n = gdx__ApproxData->num_of_pnts;
    if (!(1.0 - std::fabs(gdx__LoopUV(first, d) - gdx__LoopUV(n - 1, d)) <= eps &&
          std::fabs(gdx__LoopUV(first, o) - gdx__LoopUV(n - 1, o)) <= eps))
        return 0;
    *seam = 1;
    const bool down = 1.0 - gdx__LoopUV(first, d) <= eps;
    for (int i = 0; i < n - first; ++i) {
        const int c = down ? n - 1 - i : first + i;
        gdx__LoopUV(c, d) += 1.0;
        if (gdx__LoopUV(c, d) < 2.0) continue;
        if (const KXX_CODE rc = gdx_ReallocApproxPoints(0, 1)) return rc;
        gdx__InsertLoopCopy(c);
        if (down)
            gdx__LoopUV(c, d) -= 1.0;
        else
            gdx__LoopUV(c + 1, d) -= 1.0;
        break;
    }
    return 0;
}

// In a loop without seam flags, a stretch that drops back from 2 and returns to it is lifted
// onto the far side and the point it dropped to is taken out.
void gdx__LiftExcursions(int first, int d) {
    int c = first;
    while (c < gdx__ApproxData->num_of_pnts && gdx__LoopUV(c, d) != 2.0) ++c;
    for (int e = c + 1; e < gdx__ApproxData->num_of_pnts; ++e) {
        if (!(gdx__LoopUV(e, d) < 2.0 && gdx__LoopUV(e - 1, d) == 2.0 &&
              (gdx__LoopUV(e, d) == 1.0 || (e - 2 >= first && gdx__LoopUV(e - 2, d) < 2.0))))
            continue;
        int f = e + 1;
        while (f < gdx__ApproxData->num_of_pnts && gdx__LoopUV(f, d) != 2.0)
            gdx__LoopUV(f++, d) += 1.0;
        gdx__RemoveLoopPoint(e);
        // The point at 2 that ends the lifted run stays, and the loop leaving it goes on as it
        // was: the scan resumes past it.
        e = f;
    }
}
}  // namespace

KXX_CODE gdx__CECSeamFinalForm(int first, int u_closed, int v_closed, int loop_closed, double eps,
                               std::int32_t* u_seam, std::int32_t* v_seam, int crossings) {
    std::int32_t* seam[2] = {u_seam, v_seam};
    const int closed[2] = {u_closed, v_closed};
    if (gdx__ApproxData->num_of_pnts - first < 1) return 0;
    if ((*u_seam || *v_seam) && gdx__ApproxData->num_of_pnts - first > 2) {
        for (int d = 0; d < 2; ++d)
            if (*seam[d])
                if (const KXX_CODE rc = gdx__SettleFlaggedEnds(first, d)) return rc;
        double lo[2], hi[2];
        gdx__LoopBox(first, lo, hi);
        for (int d = 0; d < 2; ++d)
            if (*seam[d]) gdx__CheckFlaggedRange(first, d, eps, seam[d], lo, hi);
    }
    {
        const int n = gdx__ApproxData->num_of_pnts;
        if (crossings == 0 &&
            mth_GetDistance(2, gdx__ApproxData->parm(first), gdx__ApproxData->parm(n - 1)) > eps) {
            if (const KXX_CODE rc = gdx__LoopRoomForOne()) return rc;
            gdx__PutLoopPoint(n, gdx__GetLoopPoint(first));
            ++gdx__ApproxData->num_of_pnts;
            *u_seam = *v_seam = 0;
        }
    }
    for (int d = 0; d < 2; ++d)
        if (closed[d] && *seam[d] == 0 && loop_closed)
            if (const KXX_CODE rc = gdx__LiftRoundLoop(first, d, eps, seam[d])) return rc;
    if (*u_seam == 0 && *v_seam == 0) {
        double lo[2], hi[2];
        gdx__LoopBox(first, lo, hi);
        for (int d = 0; d < 2; ++d)
            if (hi[d] >= 2.0) gdx__LiftExcursions(first, d);
    }
    return 0;
}
